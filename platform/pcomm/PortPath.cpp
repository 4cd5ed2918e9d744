/*
 * Reads the environment on every call; an empty variable counts as unset, so port 3 gives
 * /dev/ttyS2.
 */
#include "pcomm/PortPath.h"

#include <cstdlib>

namespace pcomm {

std::string ComPortPath(int port) {
    const std::string variable = "QRV_COM" + std::to_string(port);
    if (const char* path = std::getenv(variable.c_str()); path && *path) return path;
    return "/dev/ttyS" + std::to_string(port - 1);
}

}  // namespace pcomm
