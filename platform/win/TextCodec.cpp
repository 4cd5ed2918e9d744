/*
 * Converts text by passing one code point at a time from a decoder to an encoder. Each Next
 * function reads at an index and moves it on, each Append function writes one code point, and
 * Convert joins any pair of them, so the public functions only choose the pair. Bad input never
 * stops a conversion: decoders turn it into U+FFFD, and the Windows-1251 encoder turns whatever it
 * cannot write into "?".
 */
#include "win/TextCodec.h"

#include <algorithm>
#include <array>
#include <utility>

namespace win {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Characters of the bytes 0x80..0xBF; 0xC0..0xFF are U+0410..U+044F.
constexpr std::array<char16_t, 64> kUpperHalf = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // B8
};

constexpr char16_t Windows1251Char(unsigned char byte) {
    if (byte < 0x80) return byte;
    if (byte < 0xC0) return kUpperHalf[byte - 0x80];
    // The last 64 bytes follow Unicode order, so an offset is enough: 0xE0 gives 0x0410 + 0x20 =
    // U+0430.
    return char16_t(0x0410 + (byte - 0xC0));
}

using ReverseEntry = std::pair<char16_t, unsigned char>;

// The bytes 0x80..0xFF sorted by their character, for the encoder.
constexpr std::array<ReverseEntry, 128> MakeReverseTable() {
    std::array<ReverseEntry, 128> table{};
    for (int i = 0; i < 128; ++i) {
        const auto byte = static_cast<unsigned char>(0x80 + i);
        table[i] = {Windows1251Char(byte), byte};
    }
    // Pairs compare by character first, which is the order the binary search in ToWindows1251
    // depends on.
    std::sort(table.begin(), table.end());
    return table;
}

constexpr auto kReverse = MakeReverseTable();

char ToWindows1251(char32_t c) {
    if (c < 0x80) return static_cast<char>(c);
    // The key stays 32 bits wide; cut to 16 bits, U+10410 would be taken for U+0410 and written as
    // a letter instead of "?".
    const auto it = std::lower_bound(kReverse.begin(), kReverse.end(), c,
                                     [](const ReverseEntry& e, char32_t key) { return e.first < key; });
    if (it == kReverse.end() || it->first != c) return '?';
    return static_cast<char>(it->second);
}

char32_t NextWindows1251(std::string_view s, size_t& i) {
    return Windows1251Char(static_cast<unsigned char>(s[i++]));
}

// One code point; a malformed sequence gives U+FFFD and consumes its maximal
// valid prefix, so the next lead byte is decoded on its own.
char32_t NextUtf8(std::string_view s, size_t& i) {
    // The lead byte is consumed whatever follows, so every call makes progress and the loops over
    // a text end.
    const auto lead = static_cast<unsigned char>(s[i++]);
    if (lead < 0x80) return lead;
    int extra = 0;
    char32_t c = 0;
    unsigned char low = 0x80, high = 0xBF;  // range of the first continuation byte
    // C0 and C1 could only begin overlong forms, so they fall through to the replacement, as do
    // stray continuation bytes and F5 to FF.
    if (lead >= 0xC2 && lead <= 0xDF) {
        extra = 1;
        c = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        extra = 2;
        c = lead & 0x0F;
        if (lead == 0xE0) low = 0xA0;   // overlong
        if (lead == 0xED) high = 0x9F;  // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        extra = 3;
        c = lead & 0x07;
        if (lead == 0xF0) low = 0x90;   // overlong
        if (lead == 0xF4) high = 0x8F;  // above U+10FFFF
    } else {
        return kReplacement;
    }
    for (; extra > 0; --extra) {
        if (i >= s.size()) return kReplacement;
        const auto b = static_cast<unsigned char>(s[i]);
        // The offending byte is left unread. F0 9F 41 gives one U+FFFD for the first two bytes,
        // and the next call reads 41 as "A".
        if (b < low || b > high) return kReplacement;
        c = (c << 6) | (b & 0x3F);
        ++i;
        // The narrowed range applies to the first continuation byte only; later ones may be
        // anything from 80 to BF.
        low = 0x80;
        high = 0xBF;
    }
    return c;
}

char32_t NextUtf16(std::u16string_view s, size_t& i) {
    const char32_t unit = s[i++];
    if (unit < 0xD800 || unit > 0xDFFF) return unit;
    // A low surrogate with no high one before it, or a high one at the end of the text.
    if (unit >= 0xDC00 || i >= s.size()) return kReplacement;
    const char32_t second = s[i];
    // The second unit is not consumed, so an ordinary character after a lone high surrogate
    // survives.
    if (second < 0xDC00 || second > 0xDFFF) return kReplacement;
    ++i;
    // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
    return 0x10000 + ((unit - 0xD800) << 10) + (second - 0xDC00);
}

// Takes the shortest form that fits: U+0410 becomes D0 90. The decoders here yield neither
// surrogates nor values above U+10FFFF, so no check is made.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

void AppendUtf16(std::u16string& out, char32_t c) {
    if (c < 0x10000) {
        out += static_cast<char16_t>(c);
        return;
    }
    // The 20 bits left are split in halves: U+1F600 leaves 0xF600, which gives D83D and DE00.
    c -= 0x10000;
    out += static_cast<char16_t>(0xD800 + (c >> 10));
    out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
}

void AppendWindows1251(std::string& out, char32_t c) { out += ToWindows1251(c); }

template <class Out, class In, class Next, class Append>
Out Convert(In text, Next next, Append append) {
    Out out;
    // Only a first guess at the size; the output may still grow, as when one Windows-1251 byte
    // becomes two or three in UTF-8.
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) append(out, next(text, i));
    return out;
}

}  // namespace

std::u16string Windows1251ToUtf16(std::string_view text) {
    return Convert<std::u16string>(text, NextWindows1251, AppendUtf16);
}

std::string Windows1251ToUtf8(std::string_view text) {
    return Convert<std::string>(text, NextWindows1251, AppendUtf8);
}

std::string Utf16ToWindows1251(std::u16string_view text) {
    // A surrogate pair is decoded as one character and so yields a single "?".
    return Convert<std::string>(text, NextUtf16, AppendWindows1251);
}

std::string Utf8ToWindows1251(std::string_view text) {
    return Convert<std::string>(text, NextUtf8, AppendWindows1251);
}

std::u16string Utf8ToUtf16(std::string_view text) {
    return Convert<std::u16string>(text, NextUtf8, AppendUtf16);
}

bool IsValidUtf8(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        // Remembered so that the span just read can tell a real U+FFFD from a failure; a truncated
        // EF BF spans two bytes and is refused.
        const size_t start = i;
        // U+FFFD itself is the only three bytes that decode to it.
        if (NextUtf8(text, i) == kReplacement && text.substr(start, i - start) != "\xEF\xBF\xBD") return false;
    }
    return true;
}

std::string Utf16ToUtf8(std::u16string_view text) {
    return Convert<std::string>(text, NextUtf16, AppendUtf8);
}

}  // namespace win
