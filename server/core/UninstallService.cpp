#include "core/UninstallService.h"

#include <cstdio>

#include "win/Time.h"

namespace qrv {

namespace {

std::string ErrorLine(const char* call, uint32_t error) {
    char line[96];
    std::snprintf(line, sizeof line, "%s failed w/err 0x%08lx\n", call, static_cast<unsigned long>(error));
    return line;
}

void StopService(win::IServiceHandle& service, const std::string& name, std::ostream& out,
                 uint32_t pollMs) {
    win::ServiceState state = win::ServiceState::Running;
    uint32_t error = 0;
    if (!service.ControlStop(state, error)) return;
    out << "Stopping " << name << "." << std::flush;
    win::Sleep(pollMs);
    while (service.QueryStatus(state) && state == win::ServiceState::StopPending) {
        out << "." << std::flush;
        win::Sleep(pollMs);
    }
    if (state == win::ServiceState::Stopped)
        out << "\n" << name << " is stopped.\n";
    else
        out << "\n" << name << " failed to stop.\n";
}

}  // namespace

bool UninstallService(win::IServiceManager& manager, const std::string& serviceName,
                      std::ostream& out, uint32_t pollMs) {
    uint32_t error = 0;
    const auto connection = manager.Connect(error);
    if (!connection) {
        out << ErrorLine("OpenSCManager", error);
        return false;
    }
    const auto service = connection->OpenService(serviceName, error);
    if (!service) {
        out << ErrorLine("OpenService", error);
        return false;
    }
    StopService(*service, serviceName, out, pollMs);
    if (!service->Delete(error)) {
        out << ErrorLine("DeleteService", error);
        return false;
    }
    out << serviceName << " is removed.\n";
    return true;
}

}  // namespace qrv
