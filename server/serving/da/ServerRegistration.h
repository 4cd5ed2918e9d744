#pragma once
// Registration of the OPC DA and OPC HDA servers as COM local servers under
// their current identities (TServerIdentity), as the registration switches
// of program start carry it out. Failures are reported to nobody: callers
// do not look at a result.
#include <optional>
#include <string>

namespace qrv::serving {

class IServerRegistration {
public:
    virtual ~IServerRegistration() = default;

    // With a service name the server's AppID also names it as LocalService.
    virtual void RegisterDAServer(const std::optional<std::string>& serviceName) = 0;
    virtual void UnregisterDAServer() = 0;
    virtual void RegisterHDAServer(const std::optional<std::string>& serviceName) = 0;
    virtual void RemoveHDAServerRegistration() = 0;
};

}  // namespace qrv::serving
