#pragma once
// The trace line of one request or answer: the prefix (for instance
// "(COM7) Tx: "), the byte count as at least four digits, and at most
// `shownBytes` bytes as "%02X " each; the count is the full count.
#include <cstdint>
#include <string>

namespace qrv::drivers {

// Bytes shown by the request and answer dumps, and by echo and slave dumps.
inline constexpr int kExchangeDumpBytes = 2730;
inline constexpr int kShortDumpBytes = 341;

std::string ExchangeDump(const std::string& prefix, const uint8_t* data, int count,
                         int shownBytes = kExchangeDumpBytes);

}  // namespace qrv::drivers
