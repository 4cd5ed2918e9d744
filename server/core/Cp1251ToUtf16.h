#pragma once
// The system's own widening of 8-bit text: ASCII as is, 0xA8 and 0xB8 as
// Ё and ё, every other byte b from 0x80 as U+0400 + ((b + 0x50) mod 256),
// which gives the Cyrillic letters for 0xC0 to 0xFF. It is not the
// Windows-1251 table (0xAB, the guillemet there, becomes U+04FB): callers
// that read Windows-1251 files use the codec of the platform layer.
#include <string>
#include <string_view>

namespace qrv {

// Up to the first zero byte, if any.
std::u16string Cp1251ToUtf16(std::string_view text);

}  // namespace qrv
