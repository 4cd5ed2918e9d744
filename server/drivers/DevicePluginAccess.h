#pragma once
// The run-time device as the device plug-in calls see it: its settings,
// record and library load from TBaseDevice and TDevice, its log lines
// through the core's message router with the device's full name as source.
#include "core/BaseDevice.h"
#include "drivers/PluginDevice.h"

namespace qrv::drivers {

class TDevicePluginAccess : public IPluginDevice {
public:
    explicit TDevicePluginAccess(TBaseDevice& device);

    std::string ProtocolName() const override;
    std::string DeviceID() const override;
    bool IsEnabled() const override { return device_.Enabled; }
    bool IsNodeEnabled() const override { return device_.IsNodeEnabled(); }
    OpcQX_plugin_t* PluginRecord() const override { return device_.PluginRecord; }
    void SetPluginRunning(bool running) override { device_.PluginRunning = running; }
    void* PluginModule() const override;
    void SetRepeatCounts(int forReads, int forWrites) override;
    void LogMessage(const std::string& level, const std::string& text) override;

private:
    TBaseDevice& device_;
    // Null for a device that is no TDevice.
    TDevice* const pluginDevice_;
};

}  // namespace qrv::drivers
