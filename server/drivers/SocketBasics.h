#pragma once
// Small pieces shared by the socket layer and the TCP/UDP node thread: the
// millisecond clock of a day, the dotted IPv4 address text and the
// descriptor flags.
#include <cstdint>
#include <string>

namespace qrv::drivers {

// The monotonic clock in milliseconds, modulo one day (86400000), so that
// GetElapsedMs can measure across its wrap.
uint32_t MsOfDay();

// "%d.%d.%d.%d" with exactly four numbers, each at most 255: the address in
// network byte order (first number in the lowest-addressed byte); anything
// else gives 0.
uint32_t ParseDottedAddress(const std::string& text);

// Switches O_NONBLOCK; false when fcntl fails.
bool SetNonBlocking(int socket, bool on);

}  // namespace qrv::drivers
