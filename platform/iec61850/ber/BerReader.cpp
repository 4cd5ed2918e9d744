#include "BerReader.h"

namespace iec61850::ber {
namespace {

constexpr size_t kMaxLengthOctets = 4;
constexpr uint32_t kMaxTagNumber = 0x0FFFFFFF;

struct Cursor {
    std::span<const uint8_t> bytes;
    size_t at = 0;
    std::optional<uint8_t> Take() {
        if (at >= bytes.size()) return std::nullopt;
        return bytes[at++];
    }
};

std::optional<Tag> ReadTag(Cursor& c) {
    const auto first = c.Take();
    if (!first) return std::nullopt;
    Tag tag{TagClass(*first >> 6), (*first & 0x20) != 0, uint32_t(*first & 0x1F)};
    if (tag.number != 0x1F) return tag;
    tag.number = 0;
    for (;;) {
        const auto b = c.Take();
        if (!b || tag.number > (kMaxTagNumber >> 7)) return std::nullopt;
        tag.number = (tag.number << 7) | (*b & 0x7F);
        if (!(*b & 0x80)) return tag;
    }
}

std::optional<size_t> ReadLength(Cursor& c) {
    const auto first = c.Take();
    if (!first) return std::nullopt;
    if (!(*first & 0x80)) return *first;
    const size_t octets = *first & 0x7F;
    if (octets == 0 || octets > kMaxLengthOctets) return std::nullopt;
    size_t length = 0;
    for (size_t i = 0; i < octets; ++i) {
        const auto b = c.Take();
        if (!b) return std::nullopt;
        length = (length << 8) | *b;
    }
    return length;
}

}  // namespace

std::optional<Element> Reader::Next() {
    if (peeked_) {
        auto e = peeked_;
        peeked_.reset();
        return e;
    }
    if (failed_ || rest_.empty()) return std::nullopt;
    Cursor c{rest_};
    const auto tag = ReadTag(c);
    const auto length = tag ? ReadLength(c) : std::nullopt;
    if (!length || *length > rest_.size() - c.at) {
        failed_ = true;
        return std::nullopt;
    }
    Element e{*tag, rest_.subspan(c.at, *length)};
    rest_ = rest_.subspan(c.at + *length);
    return e;
}

const Tag* Reader::PeekTag() {
    if (!peeked_) peeked_ = Next();
    return peeked_ ? &peeked_->tag : nullptr;
}

std::optional<Element> Reader::NextIf(const Tag& tag) {
    const Tag* next = PeekTag();
    if (!next || !(*next == tag)) return std::nullopt;
    return Next();
}

std::optional<Element> Reader::Expect(const Tag& tag) {
    auto e = NextIf(tag);
    if (!e) failed_ = true;
    return e;
}

std::optional<int64_t> DecodeInteger(std::span<const uint8_t> content) {
    if (content.empty() || content.size() > 8) return std::nullopt;
    uint64_t value = (content[0] & 0x80) ? ~uint64_t(0) : 0;
    for (const uint8_t b : content) value = (value << 8) | b;
    return int64_t(value);
}

std::optional<uint64_t> DecodeUnsigned(std::span<const uint8_t> content) {
    if (content.empty() || (content[0] & 0x80)) return std::nullopt;
    if (content.size() == 9 && content[0] == 0) content = content.subspan(1);
    if (content.size() > 8) return std::nullopt;
    uint64_t value = 0;
    for (const uint8_t b : content) value = (value << 8) | b;
    return value;
}

std::optional<bool> DecodeBoolean(std::span<const uint8_t> content) {
    if (content.size() != 1) return std::nullopt;
    return content[0] != 0;
}

std::optional<BitString> DecodeBitString(std::span<const uint8_t> content) {
    if (content.empty() || content[0] > 7 || (content.size() == 1 && content[0] != 0)) return std::nullopt;
    BitString bits;
    bits.bytes.assign(content.begin() + 1, content.end());
    bits.bitCount = uint32_t(bits.bytes.size() * 8 - content[0]);
    if (!bits.bytes.empty()) bits.bytes.back() &= uint8_t(0xFF << content[0]);
    return bits;
}

std::optional<std::string> DecodeObjectIdentifier(std::span<const uint8_t> content) {
    if (content.empty() || (content.back() & 0x80)) return std::nullopt;
    std::string text;
    uint64_t arc = 0;
    bool first = true;
    for (const uint8_t b : content) {
        if (arc > (~uint64_t(0) >> 8)) return std::nullopt;
        arc = (arc << 7) | (b & 0x7F);
        if (b & 0x80) continue;
        if (first) {
            const uint64_t top = arc < 80 ? arc / 40 : 2;
            text = std::to_string(top) + "." + std::to_string(arc - top * 40);
            first = false;
        } else {
            text += "." + std::to_string(arc);
        }
        arc = 0;
    }
    return text;
}

bool IsNull(std::span<const uint8_t> content) { return content.empty(); }

std::string Text(std::span<const uint8_t> content) { return std::string(content.begin(), content.end()); }

Bytes Copy(std::span<const uint8_t> content) { return Bytes(content.begin(), content.end()); }

}  // namespace iec61850::ber
