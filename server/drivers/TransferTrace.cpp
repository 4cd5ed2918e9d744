#include "drivers/TransferTrace.h"

#include <algorithm>
#include <cstdio>

namespace qrv::drivers {

std::string TransferTraceLine(const std::string& peer, const char* direction,
                              const uint8_t* bytes, int count, int hexLimit) {
    char number[16];
    std::snprintf(number, sizeof number, "%04d", count);
    std::string line = "(" + peer + ") " + direction + ": [" + number + "] ";
    const int shown = std::max(0, std::min(count, hexLimit));
    line.reserve(line.size() + size_t(shown) * 3);
    for (int i = 0; i < shown; ++i) {
        char hex[4];
        std::snprintf(hex, sizeof hex, "%02X ", bytes[i]);
        line += hex;
    }
    return line;
}

}  // namespace qrv::drivers
