#pragma once
// TDevicePluginCalls: the host side of the plug-in entry points for one
// device: loads the protocol library for the device on its node thread,
// runs the protocol's global init once per run, stores the entry points in
// the device and its record, and wraps every later call (init, read,
// write, slave processing, close, global close) with its log lines, the
// capture of what the plug-in throws, fixed return codes and the mark the
// crash report names the protocol by.
//
// Threads: every call but CallPluginGlobalClose runs on the thread that
// drives the device; devices of one protocol on several node threads call
// in at once. The global init and close run under the entry's protocol
// lock, so each runs at most once between the other.
#include <string>

#include "drivers/MyMBBuf.h"
#include "drivers/PluginCatalogue.h"
#include "drivers/PluginDevice.h"

namespace qrv::drivers {

class TDevicePluginCalls {
public:
    explicit TDevicePluginCalls(const TPluginCatalogue& catalogue) : catalogue_(catalogue) {}

    // The device's own load of its library, or null (then the device keeps
    // no entry points). An exception of OPCQX_PLUGIN_GLOBAL_INIT goes on to
    // the caller, the global init then counting as not done.
    void* InitDevicePlugin(IPluginDevice& device);
    // init's result; -1 without init entry point (no module of the device)
    // or when init raises.
    int ReinitDevicePlugin(IPluginDevice& device);
    // read's result; -3 without read entry point, -2 when it raises.
    int ReadDevicePlugin(IPluginDevice& device);
    // write's result; -3 without write entry point, -2 when it raises.
    int WriteDevicePlugin(IPluginDevice& device);
    // close's result; 0 without close entry point, -1 when it raises.
    int CloseDevicePlugin(IPluginDevice& device);
    // Drops the device's reference to its library; 0.
    static int UnloadPluginDll(void* module);
    // Offers a slave request to the record's plug-in; true when it handled
    // it, its answer then appended to `response`.
    static bool ProcessPluginSlaveRequest(OpcQX_plugin_t* record, const MyMBBuf& request,
                                          MyMBBuf& response);
    // Runs the protocol's global close with the kept init result once after
    // each global init; false when there was nothing to close or it raised.
    bool CallPluginGlobalClose(const std::string& protocol);
    static void ApplyPluginRepeatCounts(IPluginDevice& device);

private:
    static void RunGlobalInit(_PluginProperties& entry);
    static void FillRecord(IPluginDevice& device, void* module);
    static void RunFirstInit(IPluginDevice& device, OpcQX_EntryPoint init);

    const TPluginCatalogue& catalogue_;
};

}  // namespace qrv::drivers
