/*
 * Formats bytes as one line of hex text, reserving the full length beforehand.
 */
#include "drivers/ExchangeDump.h"

#include <algorithm>
#include <cstdio>

namespace qrv::drivers {

std::string ExchangeDump(const std::string& prefix, const uint8_t* data, int count, int shownBytes) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    char head[24];
    const int headLength = std::snprintf(head, sizeof head, "[%04d] ", count);
    // Null data or a negative count shows no bytes. With 3000 bytes and a limit of 2730 the head
    // still says "[3000] ".
    const int shown = data ? std::clamp(count, 0, shownBytes) : 0;
    std::string text;
    text.reserve(prefix.size() + size_t(headLength) + size_t(shown) * 3);
    text += prefix;
    text.append(head, size_t(headLength));
    for (int i = 0; i < shown; ++i) {
        const char hex[3] = {kHex[data[i] >> 4], kHex[data[i] & 0xF], ' '};
        text.append(hex, 3);
    }
    return text;
}

}  // namespace qrv::drivers
