#pragma once
// Where COM port N lives: /dev/ttyS<N-1> unless the environment variable
// QRV_COM<N> names another device (a USB adapter, or a pseudo-terminal in
// tests).
#include <string>

namespace pcomm {

std::string ComPortPath(int port);

}  // namespace pcomm
