#include "com/Guid.h"

#include <cstdio>
#include <random>

namespace com {

namespace {

std::string Format(const GUID& g, const char* format) {
    char text[40];
    std::snprintf(text, sizeof text, format, unsigned(g.Data1), unsigned(g.Data2),
                  unsigned(g.Data3), g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4],
                  g.Data4[5], g.Data4[6], g.Data4[7]);
    return text;
}

int HexDigit(char32_t c) {
    if (c >= '0' && c <= '9') return int(c - '0');
    if (c >= 'a' && c <= 'f') return int(c - 'a' + 10);
    if (c >= 'A' && c <= 'F') return int(c - 'A' + 10);
    return -1;
}

template <class Char>
std::optional<GUID> Parse(std::basic_string_view<Char> text) {
    static constexpr std::string_view kShape = "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}";
    if (text.size() != kShape.size()) return std::nullopt;
    uint8_t bytes[16] = {};
    int nibble = 0;
    for (size_t i = 0; i < kShape.size(); ++i) {
        if (kShape[i] != 'X') {
            if (char32_t(text[i]) != char32_t(kShape[i])) return std::nullopt;
            continue;
        }
        int digit = HexDigit(char32_t(text[i]));
        if (digit < 0) return std::nullopt;
        bytes[nibble / 2] = uint8_t(bytes[nibble / 2] << 4 | digit);
        ++nibble;
    }
    GUID g;
    g.Data1 = uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | bytes[3];
    g.Data2 = uint16_t(bytes[4] << 8 | bytes[5]);
    g.Data3 = uint16_t(bytes[6] << 8 | bytes[7]);
    for (int i = 0; i < 8; ++i) g.Data4[i] = bytes[8 + i];
    return g;
}

}  // namespace

std::string GuidToLowerText(const GUID& guid) {
    return Format(guid, "{%08x-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x}");
}

std::string GuidToRegistryText(const GUID& guid) {
    return Format(guid, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}");
}

std::optional<GUID> GuidFromText(std::string_view text) { return Parse(text); }
std::optional<GUID> GuidFromText(std::u16string_view text) { return Parse(text); }

GUID CoCreateGuid() {
    static thread_local std::mt19937_64 generator{std::random_device{}()};
    uint64_t high = generator();
    uint64_t low = generator();
    GUID g;
    g.Data1 = uint32_t(high >> 32);
    g.Data2 = uint16_t(high >> 16);
    g.Data3 = uint16_t((high & 0x0FFF) | 0x4000);
    for (int i = 0; i < 8; ++i) g.Data4[i] = uint8_t(low >> (56 - 8 * i));
    g.Data4[0] = uint8_t((g.Data4[0] & 0x3F) | 0x80);
    return g;
}

}  // namespace com
