#pragma once
// What the device plug-in calls need of a plug-in device: its settings and
// plug-in record, the entry points and flags it keeps, and its log. The
// run-time device implements it through an adapter; tests fake it. Used
// on the thread that drives the device.
#include <string>

#include "qrvPlugin.h"

namespace qrv::drivers {

class IPluginDevice {
public:
    virtual ~IPluginDevice() = default;

    // The device's "SubTypeDevice".
    virtual std::string ProtocolName() const = 0;
    // "DeviceID"; empty when there is none.
    virtual std::string DeviceID() const = 0;
    virtual bool IsEnabled() const = 0;
    // The device has a node and that node is switched on.
    virtual bool IsNodeEnabled() const = 0;
    virtual OpcQX_plugin_t* PluginRecord() const = 0;

    // The plug-in-initialised flag (`PluginRunning`).
    virtual void SetPluginRunning(bool running) = 0;
    // The device's own load of its library, as the node driver kept it
    // from InitDevicePlugin; its entry points are the device's.
    virtual void* PluginModule() const = 0;
    virtual void SetRepeatCounts(int forReads, int forWrites) = 0;

    // A device message at the level word ("inf", "err").
    virtual void LogMessage(const std::string& level, const std::string& text) = 0;
};

}  // namespace qrv::drivers
