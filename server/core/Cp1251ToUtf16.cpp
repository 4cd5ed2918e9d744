/*
 * Widens 8-bit text byte by byte with arithmetic, one UTF-16 unit per byte.
 */
#include "core/Cp1251ToUtf16.h"

namespace qrv {

std::u16string Cp1251ToUtf16(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (const char c : text) {
        const unsigned b = static_cast<unsigned char>(c);
        if (b == 0) break;
        // Example: 0xC0 + 0x50 = 0x110, masked to 0x10, gives U+0410.
        if (b < 0x80) out += char16_t(b);
        else if (b == 0xA8) out += u'\u0401';
        else if (b == 0xB8) out += u'\u0451';
        else out += char16_t(0x0400 + ((b + 0x50) & 0xFF));
    }
    return out;
}

}  // namespace qrv
