#include "drivers/NodeDeviceSteps.h"

#include <string>

#include "core/BaseDevice.h"
#include "core/CommNode.h"
#include "core/CoreContext.h"
#include "core/Device.h"
#include "core/MessageRouter.h"
#include "core/NodeStepTrace.h"
#include "core/ObjectScriptEvents.h"
#include "core/PluginHost.h"
#include "core/SubDevice.h"
#include "win/TextCodec.h"

namespace qrv::drivers {

namespace {

std::string FullName(const TBaseDevice& device) { return win::Utf16ToUtf8(device.FullName); }

void BindSubDevice(TCommands& thread, TSubDevice& sub, OpcQX_plugin_t* owner) {
    sub.SetThread(&thread);
    if (!sub.PluginRecord) return;
    qrv_setPluginDevicePlugin(sub.PluginRecord, owner);
    qrv_setPluginID(sub.PluginRecord, win::Utf16ToUtf8(sub.SubDeviceID).c_str());
}

}  // namespace

std::vector<TBaseDevice*> NodeDevices(TCommNode& node) {
    std::vector<TBaseDevice*> devices;
    devices.reserve(node.Devices.size());
    for (const auto& device : node.Devices) {
        if (auto* base = dynamic_cast<TBaseDevice*>(device.get())) devices.push_back(base);
    }
    return devices;
}

bool IsPluginDevice(const TBaseDevice& device) {
    const auto* plugin = dynamic_cast<const TDevice*>(&device);
    return plugin && plugin->IsPlugin;
}

void RunDeviceScript(TCommands& thread, TBaseDevice& device, int event) {
    const std::string error = RunDeviceScriptEvent(device, event);
    if (!error.empty()) thread.LogDeviceMessage(Level::Script, error, FullName(device), &device);
}

void BindDevice(TCommands& thread, TBaseDevice& device) {
    device.SetThread(&thread);
    if (!IsPluginDevice(device)) return;
    for (const auto& sub : device.SubDevices) {
        BindSubDevice(thread, *sub, device.PluginRecord);
        for (const auto& inner : sub->SubDevices) BindSubDevice(thread, *inner, device.PluginRecord);
    }
    auto& plugin = static_cast<TDevice&>(device);
    if (thread.Context.PluginHost) plugin.PluginModule = thread.Context.PluginHost->InitDevicePlugin(device);
}

void ReinitDeviceIfNeeded(TCommands& thread, TBaseDevice& device) {
    if (device.PluginRunning) return;
    if (thread.Context.PluginHost) thread.Context.PluginHost->ReinitDevicePlugin(device);
    thread.InitDeviceScripts(device);
}

int RunWritePass(TCommands& thread, const std::function<void(TBaseDevice&)>& beforeDevice) {
    {
        win::CriticalSectionLock lock(thread.Context.WriteTagsLock);
        thread.TakeWriteQueue();
        thread.HasWrites = false;
    }
    thread.ProcessWriteQueue();
    for (TBaseDevice* device : NodeDevices(*thread.Node)) {
        if (beforeDevice) beforeDevice(*device);
        if (device->HasWrites) {
            const std::string name = FullName(*device);
            TraceStep(thread, {"\tHandleDeviceForWrite ", name});
            thread.HandleDeviceForWrite(*device);
            TraceStep(thread, {"\tHandleDeviceForWrite end ", name});
        }
        if (thread.IsTerminated()) return -1;
    }
    return 1;
}

}  // namespace qrv::drivers
