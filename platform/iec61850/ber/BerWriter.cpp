#include "BerWriter.h"

#include <charconv>
#include <vector>

namespace iec61850::ber {
namespace {

void AppendTag(Bytes& out, const Tag& tag) {
    const uint8_t head = uint8_t(uint8_t(tag.cls) << 6) | (tag.constructed ? 0x20 : 0);
    if (tag.number < 0x1F) {
        out.push_back(head | uint8_t(tag.number));
        return;
    }
    out.push_back(head | 0x1F);
    uint8_t groups[5];
    int n = 0;
    for (uint32_t v = tag.number; n == 0 || v != 0; v >>= 7) groups[n++] = v & 0x7F;
    while (n-- > 0) out.push_back(groups[n] | (n > 0 ? 0x80 : 0));
}

void AppendBase128(Bytes& out, uint64_t arc) {
    uint8_t groups[10];
    int n = 0;
    for (uint64_t v = arc; n == 0 || v != 0; v >>= 7) groups[n++] = v & 0x7F;
    while (n-- > 0) out.push_back(groups[n] | (n > 0 ? 0x80 : 0));
}

std::vector<uint64_t> Arcs(std::string_view dotted) {
    std::vector<uint64_t> arcs;
    size_t start = 0;
    while (start <= dotted.size()) {
        const size_t end = std::min(dotted.find('.', start), dotted.size());
        uint64_t arc = 0;
        std::from_chars(dotted.data() + start, dotted.data() + end, arc);
        arcs.push_back(arc);
        start = end + 1;
    }
    return arcs;
}

}  // namespace

void AppendLength(Bytes& out, size_t length) {
    if (length < 0x80) {
        out.push_back(uint8_t(length));
        return;
    }
    int octets = 0;
    for (size_t v = length; v; v >>= 8) ++octets;
    out.push_back(uint8_t(0x80 | octets));
    while (octets-- > 0) out.push_back(uint8_t(length >> (8 * octets)));
}

void AppendElement(Bytes& out, const Tag& tag, std::span<const uint8_t> content) {
    AppendTag(out, tag);
    AppendLength(out, content.size());
    out.insert(out.end(), content.begin(), content.end());
}

Bytes Tlv(const Tag& tag, std::span<const uint8_t> content) {
    Bytes out;
    AppendElement(out, tag, content);
    return out;
}

Bytes Join(std::initializer_list<std::span<const uint8_t>> parts) {
    Bytes out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

Bytes Constructed(const Tag& tag, std::initializer_list<std::span<const uint8_t>> parts) {
    return Tlv(tag, Join(parts));
}

Bytes Integer(const Tag& tag, int64_t value) {
    int octets = 8;
    while (octets > 1) {
        const int64_t top = value >> (8 * (octets - 1) - 1);
        if (top != 0 && top != -1) break;
        --octets;
    }
    Bytes content;
    for (int i = octets - 1; i >= 0; --i) content.push_back(uint8_t(uint64_t(value) >> (8 * i)));
    return Tlv(tag, content);
}

Bytes Unsigned(const Tag& tag, uint64_t value) {
    Bytes content;
    for (int i = 7; i >= 0; --i) {
        const uint8_t b = uint8_t(value >> (8 * i));
        if (content.empty() && b == 0 && i > 0) continue;
        if (content.empty() && (b & 0x80)) content.push_back(0);
        content.push_back(b);
    }
    return Tlv(tag, content);
}

Bytes Boolean(const Tag& tag, bool value) {
    const uint8_t content = value ? 0xFF : 0x00;
    return Tlv(tag, {&content, 1});
}

Bytes String(const Tag& tag, std::string_view text) {
    return Tlv(tag, {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
}

Bytes Null(const Tag& tag) { return Tlv(tag, {}); }

Bytes BitStringElement(const Tag& tag, const BitString& bits) {
    const size_t octets = (bits.bitCount + 7) / 8;
    Bytes content{uint8_t(octets * 8 - bits.bitCount)};
    for (size_t i = 0; i < octets; ++i) content.push_back(i < bits.bytes.size() ? bits.bytes[i] : 0);
    if (octets > 0) content.back() &= uint8_t(0xFF << content[0]);
    return Tlv(tag, content);
}

Bytes ObjectIdentifier(const Tag& tag, std::string_view dotted) {
    const auto arcs = Arcs(dotted);
    Bytes content;
    AppendBase128(content, arcs[0] * 40 + (arcs.size() > 1 ? arcs[1] : 0));
    for (size_t i = 2; i < arcs.size(); ++i) AppendBase128(content, arcs[i]);
    return Tlv(tag, content);
}

}  // namespace iec61850::ber
