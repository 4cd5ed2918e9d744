#pragma once
// Stops and deletes the server's service when its registration is removed,
// printing its progress and errors.
#include <cstdint>
#include <ostream>
#include <string>

#include "win/ServiceManager.h"

namespace qrv {

// pollMs is the pause before each look at a stopping service. True when the
// service was removed.
bool UninstallService(win::IServiceManager& manager, const std::string& serviceName,
                      std::ostream& out, uint32_t pollMs = 1000);

}  // namespace qrv
