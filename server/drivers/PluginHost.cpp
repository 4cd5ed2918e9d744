/*
 * Forwards the core's plug-in calls. Device calls go to the one TDevicePluginCalls through an
 * adapter around the device, and look-ups by protocol name go straight to the catalogue. The
 * catalogue is held by reference and must outlive the host.
 */
#include "drivers/PluginHost.h"

#include "drivers/DevicePluginAccess.h"

namespace qrv::drivers {

TPluginModule TPluginHost::InitDevicePlugin(TBaseDevice& device) {
    // The adapter ends with this call, so nothing may keep a pointer to it afterwards.
    TDevicePluginAccess access(device);
    return calls_.InitDevicePlugin(access);
}

int TPluginHost::ReinitDevicePlugin(TBaseDevice& device) {
    TDevicePluginAccess access(device);
    return calls_.ReinitDevicePlugin(access);
}

int TPluginHost::ReadDevicePlugin(TBaseDevice& device) {
    TDevicePluginAccess access(device);
    return calls_.ReadDevicePlugin(access);
}

int TPluginHost::WriteDevicePlugin(TBaseDevice& device) {
    TDevicePluginAccess access(device);
    return calls_.WriteDevicePlugin(access);
}

int TPluginHost::CloseDevicePlugin(TBaseDevice& device) {
    TDevicePluginAccess access(device);
    return calls_.CloseDevicePlugin(access);
}

std::string TPluginHost::GetPluginDllPath(const std::string& protocolName) {
    return catalogue_.GetPluginDllPath(protocolName);
}

win::TCriticalSection* TPluginHost::GetPluginProtocolLock(const std::string& protocolName) {
    return catalogue_.GetPluginProtocolLock(protocolName);
}

}  // namespace qrv::drivers
