#pragma once
// Small pieces shared by the socket layer and the TCP/UDP node thread: the
// millisecond clock of a day and the descriptor flags. The address text is
// read by win::ParseDottedAddress.
#include <cstdint>

namespace qrv::drivers {

// The monotonic clock in milliseconds, modulo one day (86400000), so that
// GetElapsedMs can measure across its wrap.
uint32_t MsOfDay();

// Switches O_NONBLOCK; false when fcntl fails.
bool SetNonBlocking(int socket, bool on);

}  // namespace qrv::drivers
