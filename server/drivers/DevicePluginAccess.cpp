/*
 * Adapts a run-time device to the interface the plug-in calls work with, converting its wide names
 * to UTF-8. The device is held by reference and must outlive the adapter.
 */
#include "drivers/DevicePluginAccess.h"

#include "core/CoreContext.h"
#include "core/Device.h"
#include "core/MessageRouter.h"
#include "win/TextCodec.h"

namespace qrv::drivers {

// For a device that is no TDevice the cast gives null, and protocol name and module then read as
// empty and null.
TDevicePluginAccess::TDevicePluginAccess(TBaseDevice& device)
    : device_(device), pluginDevice_(dynamic_cast<TDevice*>(&device)) {}

std::string TDevicePluginAccess::ProtocolName() const {
    return pluginDevice_ ? pluginDevice_->ProtocolName : std::string();
}

std::string TDevicePluginAccess::DeviceID() const { return win::Utf16ToUtf8(device_.DeviceID); }

void* TDevicePluginAccess::PluginModule() const {
    return pluginDevice_ ? pluginDevice_->PluginModule : nullptr;
}

void TDevicePluginAccess::SetRepeatCounts(int forReads, int forWrites) {
    device_.RepeatCount = forReads;
    device_.RepeatCountForWrite = forWrites;
}

void TDevicePluginAccess::LogMessage(const std::string& level, const std::string& text) {
    IMessageRouter* router = device_.Devices.Core.Router;
    if (!router) return;
    // A log line that fails is dropped, so logging cannot change the outcome of the plug-in call
    // around it.
    try {
        router->LogDeviceMessage(text, level, win::Utf16ToUtf8(device_.FullName), &device_);
    } catch (...) {
    }
}

}  // namespace qrv::drivers
