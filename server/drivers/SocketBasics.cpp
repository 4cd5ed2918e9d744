/*
 * Reads the monotonic clock wrapped to one day and switches a descriptor's blocking mode through
 * fcntl.
 */
#include "drivers/SocketBasics.h"

#include <fcntl.h>

#include <ctime>

namespace qrv::drivers {

uint32_t MsOfDay() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const uint64_t ms = uint64_t(now.tv_sec) * 1000 + uint64_t(now.tv_nsec) / 1000000;
    return uint32_t(ms % 86400000);
}

bool SetNonBlocking(int socket, bool on) {
    // The present flags are read first and written back, so only O_NONBLOCK changes.
    const int flags = fcntl(socket, F_GETFL, 0);
    if (flags < 0) return false;
    return fcntl(socket, F_SETFL, on ? flags | O_NONBLOCK : flags & ~O_NONBLOCK) == 0;
}

}  // namespace qrv::drivers
