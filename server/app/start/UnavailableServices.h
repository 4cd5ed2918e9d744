#pragma once
// The service manager and the COM registration of a build that has
// neither: connecting to the manager fails with ERROR_NOT_SUPPORTED, and
// each registration call says on stderr that it was not carried out.
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "serving/ServerRegistration.h"
#include "win/ServiceManager.h"

namespace qrv::app {

class TUnavailableServiceManager : public win::IServiceManager {
public:
    std::unique_ptr<win::IServiceManagerConnection> Connect(uint32_t& error) override {
        error = NotSupported;
        return nullptr;
    }

    static constexpr uint32_t NotSupported = 50;
};

class TUnavailableRegistration : public serving::IServerRegistration {
public:
    void RegisterDAServer(const std::optional<std::string>&) override { Refuse("RegisterDAServer"); }
    void UnregisterDAServer() override { Refuse("UnregisterDAServer"); }
    void RegisterHDAServer(const std::optional<std::string>&) override { Refuse("RegisterHDAServer"); }
    void RemoveHDAServerRegistration() override { Refuse("RemoveHDAServerRegistration"); }

private:
    static void Refuse(const char* call) {
        std::cerr << "qrv: " << call << " not carried out: this build has no COM registration\n";
    }
};

}  // namespace qrv::app
