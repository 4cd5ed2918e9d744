/*
 * Compares two UTF-8 texts by decoding both in step, one code point at a time, folding each to
 * lower case and stopping at the first difference. No copy of either text is made.
 */
#include "win/TextCase.h"

#include <cstdint>

namespace win {
namespace {

// Reads one code point; a malformed byte stands for itself, so the
// comparison still sees every byte.
char32_t NextCodePoint(std::string_view text, size_t& pos) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    size_t length = 0;
    char32_t cp = 0;
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        cp = lead & 0x07;
    } else {
        ++pos;
        // Lifted above U+10FFFF so that a stray byte never equals the character of the same
        // number: a lone A9 gives 0x1100A9, not U+00A9.
        return 0x110000 + lead;
    }
    if (pos + length > text.size()) {
        ++pos;
        return 0x110000 + lead;
    }
    for (size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[pos + i]);
        if ((next & 0xC0) != 0x80) {
            ++pos;
            return 0x110000 + lead;
        }
        cp = (cp << 6) | (next & 0x3F);
    }
    pos += length;
    return cp;
}

// Each range lies a fixed distance from its small letters: U+0410 becomes U+0430, U+0401 becomes
// U+0451. Other characters pass unchanged.
char32_t FoldCase(char32_t cp) {
    if (cp >= U'A' && cp <= U'Z') return cp + 0x20;
    if (cp >= 0x0410 && cp <= 0x042F) return cp + 0x20;
    if (cp >= 0x0400 && cp <= 0x040F) return cp + 0x50;
    if (cp == 0x0490) return 0x0491;
    return cp;
}

}  // namespace

bool TextEqualsNoCase(std::string_view a, std::string_view b) {
    size_t i = 0;
    size_t j = 0;
    while (i < a.size() && j < b.size()) {
        if (FoldCase(NextCodePoint(a, i)) != FoldCase(NextCodePoint(b, j))) return false;
    }
    // When one text is a prefix of the other, only one index has reached its end.
    return i == a.size() && j == b.size();
}

}  // namespace win
