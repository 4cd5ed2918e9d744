// Text forms of NodeId: "i=", "s=", "g=", "b=", with an optional "ns=N;".
#include <charconv>
#include <cstdio>

#include "core/Base64.h"
#include "core/Types.h"

namespace opcua {
namespace {

// The whole text must be digits: the end check refuses "12x", and from_chars itself refuses blanks
// and values too big for T. For a uint16_t, "65535" parses and "65536" fails.
template <typename T>
bool ParseNumber(std::string_view text, T& out) {
    if (text.empty()) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

bool ParseHex(std::string_view text, uint64_t& out) {
    if (text.empty()) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out, 16);
    return ec == std::errc() && end == text.data() + text.size();
}

// The length and the four hyphen positions fix the width of each group, so no group holds more
// digits than its field and the narrowing casts below drop nothing. Hex digits of either case are
// accepted.
bool ParseGuid(std::string_view t, Guid& g) {
    // XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX
    if (t.size() != 36 || t[8] != '-' || t[13] != '-' || t[18] != '-' || t[23] != '-') return false;
    uint64_t a, b, c, d, e;
    if (!ParseHex(t.substr(0, 8), a) || !ParseHex(t.substr(9, 4), b) || !ParseHex(t.substr(14, 4), c) ||
        !ParseHex(t.substr(19, 4), d) || !ParseHex(t.substr(24, 12), e))
        return false;
    g.data1 = uint32_t(a);
    g.data2 = uint16_t(b);
    g.data3 = uint16_t(c);
    g.data4[0] = uint8_t(d >> 8);
    g.data4[1] = uint8_t(d);
    // The last group is 48 bits, written most significant byte first: "0123456789AB" puts 0x01 in
    // data4[2] and 0xAB in data4[7].
    for (int i = 0; i < 6; ++i) g.data4[2 + i] = uint8_t(e >> (8 * (5 - i)));
    return true;
}

std::string GuidText(const Guid& g) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X", g.data1, g.data2,
                  g.data3, g.data4[0], g.data4[1], g.data4[2], g.data4[3], g.data4[4], g.data4[5], g.data4[6],
                  g.data4[7]);
    return buf;
}

}  // namespace

// An id outside namespace 0 is never null, even with an empty or zero identifier.
bool NodeId::IsNull() const {
    if (ns != 0) return false;
    switch (kind) {
    case Kind::Numeric: return numeric == 0;
    case Kind::String: return text.empty();
    case Kind::Guid: return guid == Guid();
    case Kind::Opaque: return opaque.empty();
    }
    return false;
}

// Namespace 0 is left out of the text; Parse restores it, since a fresh NodeId starts with ns 0.
std::string NodeId::ToString() const {
    std::string out = ns ? "ns=" + std::to_string(ns) + ";" : std::string();
    switch (kind) {
    case Kind::Numeric: return out + "i=" + std::to_string(numeric);
    case Kind::String: return out + "s=" + text;
    case Kind::Guid: return out + "g=" + GuidText(guid);
    case Kind::Opaque: return out + "b=" + Base64Encode(opaque);
    }
    return out;
}

// Fills a local id and moves it to out only at the end, so out is unchanged when the result is
// false.
bool NodeId::Parse(std::string_view t, NodeId& out) {
    NodeId id;
    if (t.starts_with("ns=")) {
        size_t semi = t.find(';');
        // For "ns=1;s=Dev" the semicolon is at 4, the number is the one character from 3, and
        // "s=Dev" remains for the steps below.
        if (semi == std::string_view::npos || !ParseNumber(t.substr(3, semi - 3), id.ns)) return false;
        t.remove_prefix(semi + 1);
    }
    if (t.size() < 2 || t[1] != '=') return false;
    std::string_view body = t.substr(2);
    switch (t[0]) {
    case 'i':
        if (!ParseNumber(body, id.numeric)) return false;
        break;
    case 's':
        id.kind = Kind::String;
        // Taken as it stands: it may be empty or hold more semicolons, since only the first one
        // after "ns=" ends the namespace.
        id.text = std::string(body);
        break;
    case 'g':
        id.kind = Kind::Guid;
        if (!ParseGuid(body, id.guid)) return false;
        break;
    case 'b': {
        id.kind = Kind::Opaque;
        auto bytes = Base64Decode(body);
        if (!bytes) return false;
        id.opaque = std::move(*bytes);
        break;
    }
    default:
        return false;
    }
    out = std::move(id);
    return true;
}

}  // namespace opcua
