#pragma once
// Text conversions between Windows-1251, UTF-8 and UTF-16.
// Windows-1251 uses the full Windows table, never the locale, so files agree
// with those made on Windows: every byte has a character (0x98 is U+0098, as
// Windows maps it) and characters the code page lacks become "?".
// Decoders never read past the input: a malformed or truncated UTF-8
// sequence and a lone surrogate each become U+FFFD.
#include <string>
#include <string_view>

namespace win {

std::u16string Windows1251ToUtf16(std::string_view text);
std::string Windows1251ToUtf8(std::string_view text);
std::string Utf16ToWindows1251(std::u16string_view text);
std::string Utf8ToWindows1251(std::string_view text);

std::u16string Utf8ToUtf16(std::string_view text);
// True when the bytes are well-formed UTF-8 throughout (no overlong form,
// surrogate or code point above U+10FFFF; a zero byte is a character).
bool IsValidUtf8(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view text);

}  // namespace win
