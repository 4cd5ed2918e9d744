#pragma once
// Installing the service build as a systemd unit through the project's
// install script, and the service manager over systemctl that the removal
// of a service uses. Both start their programs from argument arrays.
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>

#include "core/Log.h"
#include "win/Environment.h"
#include "win/ServiceManager.h"

namespace qrv::service {

// A-Z, a-z, 0-9, ":", "_", ".", "-", not "." or "..": the name becomes a
// file name and a program argument. Its unit file name "<name>.service"
// must fit the 255 bytes of a file name.
inline constexpr size_t MaxServiceNameLength = 255 - 8;
bool IsValidServiceName(const std::string& name);

struct TServiceTools {
    // scripts/install-service.sh, which the build copies beside the program.
    std::string InstallScript;
    std::string Shell = "/bin/bash";
    std::string Systemctl = "/usr/bin/systemctl";
};

// The tools of the program in programFolder; the environment variable
// QRV_SYSTEMCTL, when set, names systemctl.
TServiceTools ServiceToolsFor(const std::string& programFolder, const win::Environment& environment);

// Writes one line to `out`: "<name> is installed.", "OpenSCManager failed
// w/err 0x00000005" when not permitted (not root), "OpenSCManager failed
// w/err 0x000006ba" where systemd is not running, or "CreateService failed
// w/err 0x%08lx" (an invalid name 0x7b, else the script's exit status or
// start error); "GetModuleFileName failed w/err ..." for an empty program
// path. Why it failed goes to `reasons` (the script tells its own reasons
// on the program's stderr). True when the unit was installed.
bool InstallService(const std::string& name, const std::string& displayName, const std::string& programPath,
                    const TServiceTools& tools, std::ostream& out, std::ostream& reasons);
// Started on demand: the installer never enables the unit. 0 when it was
// installed, else 1, so that a failed installation is never taken for one.
int InstallServerService(const std::string& name, const std::string& displayName, const std::string& programPath,
                         const TServiceTools& tools, std::ostream& out, std::ostream& reasons);

class TSystemctlServiceManager : public win::IServiceManager {
public:
    explicit TSystemctlServiceManager(TServiceTools tools) : tools_(std::move(tools)) {}
    std::unique_ptr<win::IServiceManagerConnection> Connect(uint32_t& error) override;

    // Error codes the manager gives where systemctl has none of its own.
    static constexpr uint32_t AccessDenied = 5;
    static constexpr uint32_t InvalidName = 123;
    static constexpr uint32_t ServiceDoesNotExist = 1060;
    static constexpr uint32_t CannotAcceptControl = 1061;
    static constexpr uint32_t ServiceNotActive = 1062;
    static constexpr uint32_t ManagerUnavailable = 1722;

private:
    const TServiceTools tools_;
};

// The run's ServiceLog: a 100 KB cap, below the common application-data
// folder; left closed (and nothing made) when its folder is missing.
TLog* CreateServiceLog(const win::Environment& environment);
inline constexpr const char* ServiceLogPath = "/Kavro/Tandil Brelvan Modbus Server/SERVERLOGS/ServiceLog.log";

}  // namespace qrv::service
