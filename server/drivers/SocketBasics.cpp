#include "drivers/SocketBasics.h"

#include <fcntl.h>

#include <cstdio>
#include <ctime>

namespace qrv::drivers {

uint32_t MsOfDay() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const uint64_t ms = uint64_t(now.tv_sec) * 1000 + uint64_t(now.tv_nsec) / 1000000;
    return uint32_t(ms % 86400000);
}

uint32_t ParseDottedAddress(const std::string& text) {
    int parts[4] = {};
    if (std::sscanf(text.c_str(), "%d.%d.%d.%d", &parts[0], &parts[1], &parts[2], &parts[3]) != 4)
        return 0;
    uint32_t address = 0;
    auto* bytes = reinterpret_cast<unsigned char*>(&address);
    for (int i = 0; i < 4; ++i) {
        if (unsigned(parts[i]) > 255) return 0;
        bytes[i] = static_cast<unsigned char>(parts[i]);
    }
    return address;
}

bool SetNonBlocking(int socket, bool on) {
    const int flags = fcntl(socket, F_GETFL, 0);
    if (flags < 0) return false;
    return fcntl(socket, F_SETFL, on ? flags | O_NONBLOCK : flags & ~O_NONBLOCK) == 0;
}

}  // namespace qrv::drivers
