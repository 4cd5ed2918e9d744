#include "drivers/NodeDeviceStartup.h"

#include <string>

#include "core/CommNode.h"
#include "core/Commands.h"
#include "core/CoreContext.h"
#include "core/Device.h"
#include "core/MessageRouter.h"
#include "core/ObjectScriptEvents.h"
#include "core/PluginHost.h"
#include "core/ScriptFailure.h"
#include "core/SubDevice.h"
#include "drivers/DevicePluginCalls.h"
#include "win/TextCodec.h"

namespace qrv::drivers {
namespace {

TDevice* AsPluginDevice(INodeDevice& device) {
    auto* plugin = dynamic_cast<TDevice*>(&device);
    return plugin && plugin->IsPlugin ? plugin : nullptr;
}

void LinkSubDevice(TCommands& thread, TDevice& device, TSubDevice& sub) {
    sub.SetThread(&thread);
    qrv_setPluginDevicePlugin(sub.PluginRecord, device.PluginRecord);
    qrv_setPluginID(sub.PluginRecord, win::Utf16ToUtf8(sub.SubDeviceID).c_str());
}

void LoadPlugin(TCommands& thread, TDevice& device) {
    for (const auto& sub : device.SubDevices) {
        LinkSubDevice(thread, device, *sub);
        for (const auto& inner : sub->SubDevices) LinkSubDevice(thread, device, *inner);
    }
    if (thread.Context.PluginHost)
        device.PluginModule = thread.Context.PluginHost->InitDevicePlugin(device);
}

void StartDevice(TCommands& thread, TBaseDevice& device) {
    device.SetThread(&thread);
    if (TDevice* plugin = AsPluginDevice(device)) LoadPlugin(thread, *plugin);
    if (!device.Enabled) {
        device.ScriptsInitialised = false;
        return;
    }
    if (device.EnableScript) {
        const std::string error = RunDeviceScriptEvent(device, ScriptEvent::OnInit);
        if (!error.empty())
            thread.LogDeviceMessage(Level::Script, error, win::Utf16ToUtf8(device.FullName), &device);
    }
    thread.InitDeviceScripts(device);
}

void CloseDevice(TCommands& thread, TBaseDevice& device) {
    thread.CloseDeviceScripts(device);
    TDevice* plugin = AsPluginDevice(device);
    if (!plugin) return;
    if (plugin->PluginRunning) {
        plugin->PluginRunning = false;
        if (thread.Context.PluginHost) thread.Context.PluginHost->CloseDevicePlugin(*plugin);
    }
    TDevicePluginCalls::UnloadPluginDll(plugin->PluginModule);
    plugin->PluginModule = nullptr;
}

}  // namespace

void RunNodeScriptEvent(TCommands& thread, int event) {
    TCommNode& node = *thread.Node;
    if (!node.EnableScript) return;
    const std::string error = node.RunScriptEvent(event);
    if (error.empty()) return;
    thread.LogNodeMessage(Level::Script, error, node.NameInTree, &node);
    ShowFailedNodeScript(node, error);
}

bool StartNodeDevices(TCommands& thread) {
    TCommNode& node = *thread.Node;
    if (!node.Enabled || !node.FirstStart) return false;
    node.FirstStart = false;
    RunNodeScriptEvent(thread, ScriptEvent::OnInit);
    for (const auto& device : node.Devices) StartDevice(thread, static_cast<TBaseDevice&>(*device));
    return true;
}

void CloseNodeDevices(TCommands& thread) {
    TCommNode& node = *thread.Node;
    if (!node.Enabled) return;
    for (const auto& device : node.Devices) CloseDevice(thread, static_cast<TBaseDevice&>(*device));
    RunNodeScriptEvent(thread, ScriptEvent::OnClose);
}

}  // namespace qrv::drivers
