#pragma once
// The server element of a new configuration.
#include <cstdint>
#include <string>
#include <vector>

namespace qrv::app {

// The remote password a new configuration is given, until a setting says
// otherwise; nothing reads it.
inline constexpr const char* DefaultRemotePassword = "70864";

// The 36 lines of the Main element, "Category=Main" first: OPT1 holds the
// tick count as decimal text and OPT2 the no-password marker, both in the
// codec text.
std::vector<std::string> NewMainLines(uint32_t tickCount, const std::string& remotePassword);

}  // namespace qrv::app
