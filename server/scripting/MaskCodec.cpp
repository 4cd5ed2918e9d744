#include "scripting/MaskCodec.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "core/SplitText.h"
#include "drivers/MyMBBuf.h"

namespace qrv {

namespace {

constexpr int MaxTextValue = 4095;

enum class TValueKind { Int16, UInt16, Int32, UInt32, Float, Double, String, Byte, SInt32, SDouble, Unknown };

TValueKind KindOf(const std::string& type) {
    static const struct {
        const char* name;
        TValueKind kind;
    } kTypes[] = {{"int16", TValueKind::Int16},   {"uint16", TValueKind::UInt16}, {"int32", TValueKind::Int32},
                  {"uint32", TValueKind::UInt32}, {"float", TValueKind::Float},   {"double", TValueKind::Double},
                  {"string", TValueKind::String}, {"byte", TValueKind::Byte},     {"sint32", TValueKind::SInt32},
                  {"sdouble", TValueKind::SDouble}};
    for (const auto& entry : kTypes)
        if (type == entry.name) return entry.kind;
    return TValueKind::Unknown;
}

int FixedSize(TValueKind kind) {
    switch (kind) {
        case TValueKind::Int16:
        case TValueKind::UInt16: return 2;
        case TValueKind::Int32:
        case TValueKind::UInt32:
        case TValueKind::Float: return 4;
        case TValueKind::Double: return 8;
        default: return 0;
    }
}

bool OrderValid(const std::string& order, int size) {
    if (int(order.size()) < size) return false;
    for (int i = 0; i < size; ++i)
        if (order[size_t(i)] < '0' || order[size_t(i)] >= char('0' + size)) return false;
    return true;
}

void Permute(uint8_t* bytes, int size, const std::string& order) {
    uint8_t copy[8];
    std::memcpy(copy, bytes, size_t(size));
    for (int i = 0; i < size; ++i) bytes[i] = copy[order[size_t(i)] - '0'];
}

// A whole decimal integer; false for anything else.
bool ParseInteger(const std::string& text, long long& value) {
    const char* first = text.data();
    const char* last = first + text.size();
    while (first < last && *first == ' ') ++first;
    const auto [end, error] = std::from_chars(first, last, value);
    return error == std::errc() && end == last && first != last;
}

int IntegerOr1(const std::string& text) {
    long long value = 0;
    if (!ParseInteger(text, value) || value > std::numeric_limits<int>::max() ||
        value < std::numeric_limits<int>::min())
        return 1;
    return int(value);
}

double NumberOfText(std::string text, bool decimal) {
    if (decimal) {
        if (const size_t comma = text.find(','); comma != std::string::npos) text[comma] = '.';
        const char* first = text.data();
        while (*first == ' ') ++first;
        if (*first == '+') ++first;
        double value = 0;
        const auto [end, error] = std::from_chars(first, text.data() + text.size(), value);
        return error == std::errc() && end == text.data() + text.size() && first != end ? value : 0;
    }
    long long value = 0;
    if (!ParseInteger(text, value) || value > std::numeric_limits<int32_t>::max() ||
        value < std::numeric_limits<int32_t>::min())
        return 0;
    return double(value);
}

double ReadFixed(TValueKind kind, const uint8_t* bytes) {
    switch (kind) {
        case TValueKind::Int16: {
            int16_t v;
            std::memcpy(&v, bytes, 2);
            return v;
        }
        case TValueKind::UInt16: {
            uint16_t v;
            std::memcpy(&v, bytes, 2);
            return v;
        }
        case TValueKind::Int32: {
            int32_t v;
            std::memcpy(&v, bytes, 4);
            return v;
        }
        case TValueKind::UInt32: {
            uint32_t v;
            std::memcpy(&v, bytes, 4);
            return v;
        }
        case TValueKind::Float: {
            float v;
            std::memcpy(&v, bytes, 4);
            return v;
        }
        default: {
            double v;
            std::memcpy(&v, bytes, 8);
            return v;
        }
    }
}

// Truncated toward zero into 64 bits; NaN and out-of-range values give 0
// or the nearest end, never undefined behaviour.
int64_t Truncated(double value) {
    if (std::isnan(value)) return 0;
    if (value >= 9223372036854775807.0) return std::numeric_limits<int64_t>::max();
    if (value <= -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
    return int64_t(value);
}

struct TAnswerItem {
    TValueKind Kind = TValueKind::Unknown;
    int Count = 1;
    std::string Order = DefaultByteOrder;
    int Width = 1;
    bool Decodes = true;
};

TAnswerItem ParseAnswerItem(const std::string& item) {
    const std::vector<std::string> fields = SplitTextToList(item, ":");
    TAnswerItem parsed;
    if (fields.empty() || fields.size() > 3) {
        parsed.Decodes = false;
        return parsed;
    }
    parsed.Kind = KindOf(fields[0]);
    if (fields.size() >= 2) parsed.Count = IntegerOr1(fields[1]);
    if (fields.size() == 3) {
        if (!fields[2].empty()) parsed.Order = fields[2];
        parsed.Width = std::max(1, IntegerOr1(fields[2]));
    }
    return parsed;
}

class TDecoder {
public:
    TDecoder(uint8_t* bytes, int length) : bytes_(bytes), length_(length) {}

    void Decode(const TAnswerItem& item) {
        if (!item.Decodes) return;
        if (const int size = FixedSize(item.Kind)) return DecodeFixed(item, size);
        switch (item.Kind) {
            case TValueKind::Byte:
                for (int i = 0; i < item.Count && p_ < length_; ++i) PushNumber(bytes_[p_++]);
                break;
            case TValueKind::String: PushText(std::min(length_ - p_, MaxTextValue)); break;
            case TValueKind::SInt32:
            case TValueKind::SDouble: DecodeTexts(item); break;
            default: break;
        }
    }
    std::vector<TMaskValue> Finish() {
        if (p_ < length_) PushText(length_ - p_);
        return std::move(values_);
    }

private:
    void DecodeFixed(const TAnswerItem& item, int size) {
        for (int i = 0; i < item.Count && p_ + size <= length_; ++i) {
            ReorderBytes(bytes_ + p_, size, item.Order);
            PushNumber(ReadFixed(item.Kind, bytes_ + p_));
            p_ += size;
        }
    }
    void DecodeTexts(const TAnswerItem& item) {
        for (int i = 0; i < item.Count && p_ + item.Width <= length_; ++i) {
            const char* start = reinterpret_cast<const char*>(bytes_ + p_);
            const std::string text(start, strnlen(start, size_t(item.Width)));
            PushNumber(NumberOfText(text, item.Kind == TValueKind::SDouble));
            p_ += item.Width;
        }
    }
    void PushNumber(double number) { values_.push_back({false, number, {}}); }
    void PushText(int count) {
        values_.push_back({true, 0, std::string(reinterpret_cast<const char*>(bytes_ + p_), size_t(count))});
        p_ += count;
    }

    uint8_t* bytes_;
    const int length_;
    int p_ = 0;
    std::vector<TMaskValue> values_;
};

}  // namespace

void ReorderBytes(uint8_t* bytes, int size, const std::string& order) {
    if (size != 2 && size != 4 && size != 8) return;
    Permute(bytes, size, OrderValid(order, size) ? order : std::string(DefaultByteOrder));
}

std::string EffectiveEncodeOrder(const std::string& order) {
    std::string effective = DefaultByteOrder;
    for (size_t i = 0; i < order.size() && i < 8; ++i) {
        if (order[i] < '0' || order[i] > '7') break;
        effective[i] = order[i];
    }
    return effective;
}

TRequestItem ParseRequestItem(const std::string& item) {
    const std::vector<std::string> fields = SplitTextToList(item, ":");
    if (fields.empty() || fields.size() >= 3) return {};
    return {fields[0], fields.size() == 2 ? fields[1] : std::string()};
}

void EncodeMaskValue(const std::string& type, double value, MyMBBuf& buffer, const std::string& order) {
    const TValueKind kind = KindOf(type);
    if (kind == TValueKind::String) return;
    uint8_t scratch[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    const int size = FixedSize(kind);
    const int64_t whole = Truncated(value);
    if (size == 0) {
        scratch[0] = uint8_t(whole & 0xFF);
        buffer.Append(scratch, 1);
        return;
    }
    if (kind == TValueKind::Float) {
        const float single = float(value);
        std::memcpy(scratch, &single, 4);
    } else if (kind == TValueKind::Double) {
        std::memcpy(scratch, &value, 8);
    } else {
        const uint64_t bits = uint64_t(whole);
        for (int i = 0; i < size; ++i) scratch[i] = uint8_t(bits >> (8 * i));
    }
    const std::string effective = EffectiveEncodeOrder(order);
    Permute(scratch, size, OrderValid(effective, size) ? effective : std::string(DefaultByteOrder));
    buffer.Append(scratch, size);
}

std::vector<TMaskValue> DecodeByMask(uint8_t* bytes, int length, const std::vector<std::string>& items) {
    TDecoder decoder(bytes, bytes ? std::max(length, 0) : 0);
    for (const std::string& item : items) decoder.Decode(ParseAnswerItem(item));
    return decoder.Finish();
}

}  // namespace qrv
