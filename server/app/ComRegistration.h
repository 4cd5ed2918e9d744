#pragma once
// The COM registration of the program's OPC DA and OPC HDA classes in the
// key store, under the identity the start has applied. A registration
// switch ends the program, so each call makes the serving object it needs
// for that call only.
#include <optional>
#include <string>

#include "app/start/AppContext.h"
#include "serving/da/ServerRegistration.h"

namespace qrv::app {

class TComRegistration : public serving::IServerRegistration {
public:
    explicit TComRegistration(TAppContext& app) : app_(app) {}

    void RegisterDAServer(const std::optional<std::string>& serviceName) override;
    void UnregisterDAServer() override;
    void RegisterHDAServer(const std::optional<std::string>& serviceName) override;
    void RemoveHDAServerRegistration() override;

private:
    TAppContext& app_;
};

}  // namespace qrv::app
