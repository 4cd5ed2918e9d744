#pragma once
// TPluginHost: the core's plug-in host interface over the catalogue and the
// device plug-in calls. The program makes one after the catalogue is
// loaded and sets it as the core context's PluginHost for the runs.
#include "core/PluginHost.h"
#include "drivers/DevicePluginCalls.h"
#include "drivers/PluginCatalogue.h"

namespace qrv::drivers {

class TPluginHost : public IPluginHost {
public:
    explicit TPluginHost(const TPluginCatalogue& catalogue) : catalogue_(catalogue), calls_(catalogue) {}

    TPluginModule InitDevicePlugin(TBaseDevice& device) override;
    int ReinitDevicePlugin(TBaseDevice& device) override;
    int ReadDevicePlugin(TBaseDevice& device) override;
    int WriteDevicePlugin(TBaseDevice& device) override;
    int CloseDevicePlugin(TBaseDevice& device) override;
    std::string GetPluginDllPath(const std::string& protocolName) override;
    win::TCriticalSection* GetPluginProtocolLock(const std::string& protocolName) override;
    bool CallPluginGlobalClose(const std::string& protocolName) override {
        return calls_.CallPluginGlobalClose(protocolName);
    }

    // For the node drivers.
    TDevicePluginCalls& Calls() { return calls_; }

private:
    const TPluginCatalogue& catalogue_;
    TDevicePluginCalls calls_;
};

}  // namespace qrv::drivers
