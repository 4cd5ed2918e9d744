#include "core/WriteValueConversion.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

#include "core/DoubleTexts.h"
#include "core/NumberParsing.h"
#include "core/TagScaling.h"
#include "core/Teg.h"

namespace qrv {

namespace {

using Real = long double;
using TKind = TDeviceWriteValue::TKind;

// The scaling runs in extended precision, where every 64-bit integer is exact.
static_assert(std::numeric_limits<Real>::digits >= 64);

bool OutOfBounds(const TTeg& tag, Real x) {
    return (tag.IsBoundMin && x < Real(tag.BoundMin)) || (tag.IsBoundMax && x > Real(tag.BoundMax));
}

// The whole numbers a type or a value slot holds: the largest magnitude
// below 0 and above it.
struct TWholeRange {
    uint64_t Below;
    uint64_t Above;
};

constexpr TWholeRange kInt32{uint64_t(1) << 31, INT32_MAX};
constexpr TWholeRange kUInt32{0, UINT32_MAX};
constexpr TWholeRange kInt64{uint64_t(1) << 63, INT64_MAX};
constexpr TWholeRange kUInt64{0, UINT64_MAX};

std::optional<TWholeRange> TypeRange(int type) {
    switch (type) {
        case OPCQX_TYPE_SBYTE: return TWholeRange{128, 127};
        case OPCQX_TYPE_BYTE: return TWholeRange{0, 255};
        case OPCQX_TYPE_INT16: return TWholeRange{32768, 32767};
        case OPCQX_TYPE_UINT16: return TWholeRange{0, 65535};
        case OPCQX_TYPE_INT32: return kInt32;
        case OPCQX_TYPE_UINT32: return kUInt32;
        case OPCQX_TYPE_INT64: return kInt64;
        case OPCQX_TYPE_UINT64: return kUInt64;
        default: return std::nullopt;
    }
}

// The tag's own value slot keeps the engineering value: 32 bits, signed or
// not as the type, for the smaller types; 64 bits for the 64-bit ones.
TWholeRange SlotRange(int type) {
    switch (type) {
        case OPCQX_TYPE_SBYTE:
        case OPCQX_TYPE_INT16:
        case OPCQX_TYPE_INT32: return kInt32;
        case OPCQX_TYPE_INT64: return kInt64;
        case OPCQX_TYPE_UINT64: return kUInt64;
        default: return kUInt32;
    }
}

bool Holds(const TWholeRange& range, const TWholeNumber& n) {
    return n.Magnitude <= (n.Negative ? range.Below : range.Above);
}

// Truncated toward zero; none when not finite or beyond 64 bits.
std::optional<TWholeNumber> Truncated(Real x) {
    if (!std::isfinite(x)) return std::nullopt;
    const Real whole = std::trunc(x);
    const Real magnitude = std::fabs(whole);
    if (magnitude > Real(UINT64_MAX)) return std::nullopt;
    return TWholeNumber{whole < 0, uint64_t(magnitude)};
}

Real AsReal(const TWholeNumber& n) {
    const Real magnitude = Real(n.Magnitude);
    return n.Negative ? -magnitude : magnitude;
}

std::string WholeText(const TWholeNumber& n) {
    const std::string digits = std::to_string(n.Magnitude);
    return n.Negative && n.Magnitude != 0 ? "-" + digits : digits;
}

TDeviceWriteValue TextValue(const std::string& text) {
    TDeviceWriteValue out;
    out.Kind = TKind::Text;
    out.Text = text;
    return out;
}

// The device gets the whole number, as the tag record's integer readers
// would cut the fraction off anyway.
TDeviceWriteValue IntegerValue(const TTeg& tag, const TWholeRange& type, const std::string& text,
                               int precision) {
    // A whole number is taken exactly; rounding would not change it.
    std::optional<TWholeNumber> engineering = ParseSignAndMagnitude(text);
    Real x = 0;
    if (engineering) {
        x = AsReal(*engineering);
    } else {
        const auto number = ParseExtendedNumber(text);
        if (!number) return {};
        x = RoundToPrecision(*number, precision);
        engineering = Truncated(x);
        if (!engineering) return {};
    }
    if (OutOfBounds(tag, x) || !Holds(SlotRange(tag.Type), *engineering)) return {};
    const auto raw = Truncated(RawValue(tag, x, precision));
    if (!raw || !Holds(type, *raw)) return {};
    return TextValue(WholeText(*raw));
}

TDeviceWriteValue RealValue(const TTeg& tag, const std::string& text, int precision) {
    const auto number = ParseExtendedNumber(text);
    if (!number) return {};
    const bool single = tag.Type == OPCQX_TYPE_FLOAT;
    const Real largest = single ? Real(FLT_MAX) : Real(DBL_MAX);
    // Infinity comes only from a text that names it; a finite value beyond
    // the type would become one.
    auto holds = [largest](Real v) { return !std::isfinite(v) || std::fabs(v) <= largest; };
    const Real x = RoundToPrecision(*number, precision);
    if (OutOfBounds(tag, x) || !holds(x)) return {};
    const Real raw = RawValue(tag, x, precision);
    if (!holds(raw)) return {};
    TDeviceWriteValue out;
    if (single) {
        out.Kind = TKind::Float;
        out.Float = float(raw);
    } else {
        out.Kind = TKind::Double;
        out.Double = double(raw);
    }
    return out;
}

bool BoolFits(const std::string& text) {
    if (text == "True" || text == "true" || text == "False" || text == "false") return true;
    return ParseIntegerIsNonZero(text).has_value();
}

// Blanks, an optional "+" and at least one digit, as "%lu" reads a 32-bit
// word; none for a value beyond 32 bits or a sign "-".
std::optional<uint32_t> ReadWord(std::string_view& text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    uint64_t value = 0;
    size_t digits = 0;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') {
        value = value * 10 + uint64_t(text[digits] - '0');
        if (value > UINT32_MAX) return std::nullopt;
        ++digits;
    }
    if (digits == 0) return std::nullopt;
    text.remove_prefix(digits);
    return uint32_t(value);
}

TDeviceWriteValue DateTimeValue(win::FILETIME value) {
    TDeviceWriteValue out;
    out.Kind = TKind::DateTime;
    out.DateTime = value;
    return out;
}

TDeviceWriteValue DateTimeFromWords(std::string_view text) {
    const auto high = ReadWord(text);
    if (!high || text.empty() || text.front() != ',') return {};
    text.remove_prefix(1);
    const auto low = ReadWord(text);
    if (!low) return {};
    return DateTimeValue(win::FILETIME{*low, *high});
}

// What ParseDoubleText reads whole: a sign, digits and a "." part; any
// other text would be read as another day than it says.
bool IsPlainDecimal(std::string_view text) {
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) text.remove_prefix(1);
    const size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction = point == std::string_view::npos ? "" : text.substr(point + 1);
    auto digits = [](std::string_view part) {
        return part.find_first_not_of("0123456789") == std::string_view::npos;
    };
    return !(whole.empty() && fraction.empty()) && digits(whole) && digits(fraction);
}

TDeviceWriteValue DateTimeFromDate(const std::string& text) {
    if (!IsPlainDecimal(text)) return {};
    uint64_t fileTime = 0;
    if (!win::OleDateToFileTime(ParseDoubleText(text), fileTime)) return {};
    // Calendar time has a resolution of one second.
    const uint64_t second = win::kFileTimeTicksPerSecond;
    return DateTimeValue(win::UInt64ToFileTime((fileTime + second / 2) / second * second));
}

}  // namespace

TDeviceWriteValue ConvertWriteValue(const TTeg& tag, const std::string& valueText, int precision) {
    if (precision < 0 || precision > 15) precision = 6;
    switch (tag.Type) {
        case OPCQX_TYPE_BYTESTRING:
        case OPCQX_TYPE_STRING: return TextValue(valueText);
        case OPCQX_TYPE_BOOL: return BoolFits(valueText) ? TextValue(valueText) : TDeviceWriteValue{};
        case OPCQX_TYPE_DATETIME:
            if (valueText.find(',') != std::string::npos) return DateTimeFromWords(valueText);
            return DateTimeFromDate(valueText);
        case OPCQX_TYPE_FLOAT:
        case OPCQX_TYPE_DOUBLE: return RealValue(tag, valueText, precision);
        default: break;
    }
    if (const auto range = TypeRange(tag.Type)) return IntegerValue(tag, *range, valueText, precision);
    return {};
}

}  // namespace qrv
