#include "drivers/ExchangeDump.h"

#include <algorithm>
#include <cstdio>

namespace qrv::drivers {

std::string ExchangeDump(const std::string& prefix, const uint8_t* data, int count, int shownBytes) {
    char head[24];
    std::snprintf(head, sizeof head, "[%04d] ", count);
    std::string text = prefix + head;
    const int shown = data ? std::clamp(count, 0, shownBytes) : 0;
    text.reserve(text.size() + size_t(shown) * 3);
    for (int i = 0; i < shown; ++i) {
        char hex[4];
        std::snprintf(hex, sizeof hex, "%02X ", data[i]);
        text += hex;
    }
    return text;
}

}  // namespace qrv::drivers
