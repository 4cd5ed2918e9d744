/*
 * Drives a protocol plug-in through its life for a device: load, global init, record setup, first
 * init, then reads, writes and close through the entry points kept in the record. InitDevicePlugin
 * has to come first, since the later calls find their functions in what it stored or returned.
 * Exceptions of the device entry points become return codes and log lines here, while one from the
 * global init travels on. State shared by devices of one protocol lies in the catalogue entry and
 * is guarded by its lock.
 */
#include "drivers/DevicePluginCalls.h"

#include <mutex>

#include "drivers/PluginCallMark.h"
#include "drivers/PluginFileNames.h"
#include "drivers/PluginLibrary.h"
#include "drivers/TextFold.h"

namespace qrv::drivers {
namespace {

const char* const Info = "inf";
const char* const Error = "err";

// Calls an entry point with the record; `onThrow` when it raises.
int Guarded(OpcQX_EntryPoint entry, OpcQX_plugin_t* record, int onThrow, bool& raised) {
    // The flag tells a call that raised from one that returned the same number by itself: a read
    // may return -2 without having thrown.
    raised = false;
    try {
        return entry(record);
    } catch (...) {
        raised = true;
        return onThrow;
    }
}

// The crash report names the protocol as the catalogue spells it.
TPluginCallMark MarkDeviceCall(const IPluginDevice& device, const char* call) {
    return TPluginCallMark(ToUpperText(device.ProtocolName()), call);
}

// A slave request comes with the record only: its library's file name
// gives the protocol.
TPluginCallMark MarkRecordCall(OpcQX_plugin_t* record, const char* call) {
    const char* path = qrv_getPluginDllName(record);
    const std::string_view file = path ? path : "";
    const size_t slash = file.rfind('/');
    // Only the part after the last slash names the protocol: "/lib/abc.so" passes on "abc.so", and
    // a path without a slash is taken whole.
    return TPluginCallMark(
        ToUpperText(DeriveProtocolName(slash == file.npos ? file : file.substr(slash + 1))), call);
}

}  // namespace

// Once the library is loaded, each way out without a module unloads it again, so the caller owns a
// reference only when the result is not null.
void* TDevicePluginCalls::InitDevicePlugin(IPluginDevice& device) {
    OpcQX_plugin_t* record = device.PluginRecord();
    const char* path = qrv_getPluginDllName(record);
    _PluginProperties* entry = catalogue_.FindPluginEntry(device.ProtocolName());
    if (!entry) {
        device.LogMessage(Error, "QRV init = plugin not found (pcf or spl) ");
        return nullptr;
    }
    void* module = LoadPluginLibrary(path ? path : "");
    if (!module) {
        device.LogMessage(Error, "QRV init plugin (handle = NULL)");
        return nullptr;
    }
    // The create entry point is only checked for; it is not called here.
    if (!FindPluginSymbol(module, "OPCQX_PLUGIN_CREATE")) {
        device.LogMessage(Error, "QRV init plugin (pcreate = NULL)");
        UnloadPluginLibrary(module);
        return nullptr;
    }
    auto init = FindEntryPoint<OpcQX_EntryPoint>(module, "OPCQX_PLUGIN_INIT");
    if (!init) {
        device.LogMessage(Error, "QRV init plugin (pinit = NULL)");
        UnloadPluginLibrary(module);
        return nullptr;
    }
    // The global init runs before the device's own init. When it raises, the reference is dropped
    // before the exception goes on, as the caller receives no module to unload.
    try {
        RunGlobalInit(*entry);
    } catch (...) {
        UnloadPluginLibrary(module);
        throw;
    }
    // A failure in these two steps does not give up the library: the module is still returned and
    // stays the caller's to unload.
    try {
        FillRecord(device, module);
        RunFirstInit(device, init);
    } catch (...) {
    }
    return module;
}

void TDevicePluginCalls::RunGlobalInit(_PluginProperties& entry) {
    // The lock is held during the call itself, so a second device of the protocol waits until the
    // global init has finished and then finds it done.
    std::lock_guard<win::TCriticalSection> hold(entry.ProtocolLock);
    if (!entry.GlobalInit || entry.GlobalInitDone) return;
    const TPluginCallMark mark(entry.Name, "OPCQX_PLUGIN_GLOBAL_INIT");
    entry.GlobalInitResult = entry.GlobalInit();
    // Set after the call, so an init that raised is tried again by the next device. A protocol
    // without a global init never gets the flag, and its global close then has nothing to do.
    entry.GlobalInitDone = true;
}

void TDevicePluginCalls::FillRecord(IPluginDevice& device, void* module) {
    OpcQX_plugin_t* record = device.PluginRecord();
    qrv_setPluginDevicePlugin(record, record);
    qrv_setPluginID(record, device.DeviceID().c_str());
    // An entry point the library lacks is stored as null, which the later calls test for before
    // they use it.
    qrv_setPluginMethodClose(record, FindEntryPoint<OpcQX_EntryPoint>(module, "OPCQX_PLUGIN_CLOSE"));
    qrv_setPluginMethodWrite(record, FindEntryPoint<OpcQX_EntryPoint>(module, "OPCQX_PLUGIN_WRITE"));
    qrv_setPluginMethodRead(record, FindEntryPoint<OpcQX_EntryPoint>(module, "OPCQX_PLUGIN_READ"));
    qrv_setPluginMethodSlaveProcessing(
        record, FindEntryPoint<OpcQX_EntryPoint>(module, "OPCQX_PLUGIN_SLAVEPROCESSING"));
}

void TDevicePluginCalls::RunFirstInit(IPluginDevice& device, OpcQX_EntryPoint init) {
    // A switched-off device or node leaves with its record filled but without an init call.
    if (!device.IsNodeEnabled() || !device.IsEnabled()) return;
    device.SetPluginRunning(true);
    device.LogMessage(Info, "QRV plugin init");
    bool raised = false;
    const TPluginCallMark mark = MarkDeviceCall(device, "OPCQX_PLUGIN_INIT");
    Guarded(init, device.PluginRecord(), 0, raised);
    if (raised) {
        device.LogMessage(Error, "QRV plugin init BAD");
        return;
    }
    // The counts are taken over after init, so that values init puts into the record count; when
    // init raised, the device keeps the ones it had.
    ApplyPluginRepeatCounts(device);
    device.LogMessage(Info, "QRV plugin init OK");
}

void TDevicePluginCalls::ApplyPluginRepeatCounts(IPluginDevice& device) {
    OpcQX_plugin_t* record = device.PluginRecord();
    device.SetRepeatCounts(qrv_getPluginRepeatCount(record),
                           qrv_getPluginRepeatCountForWrite(record));
}

int TDevicePluginCalls::ReinitDevicePlugin(IPluginDevice& device) {
    // Init is not among the methods kept in the record, so it is looked up in the module again.
    auto init = FindEntryPoint<OpcQX_EntryPoint>(device.PluginModule(), "OPCQX_PLUGIN_INIT");
    if (!init) return -1;
    device.SetPluginRunning(true);
    device.LogMessage(Info, "QRV plugin work init");
    bool raised = false;
    const TPluginCallMark mark = MarkDeviceCall(device, "OPCQX_PLUGIN_INIT");
    const int result = Guarded(init, device.PluginRecord(), -1, raised);
    if (raised) {
        device.LogMessage(Error, "QRV plugin work init BAD");
        return -1;
    }
    ApplyPluginRepeatCounts(device);
    device.LogMessage(Info, "QRV plugin work init OK");
    return result;
}

int TDevicePluginCalls::ReadDevicePlugin(IPluginDevice& device) {
    OpcQX_EntryPoint read = qrv_getPluginMethodRead(device.PluginRecord());
    if (!read) {
        device.LogMessage(Error, "QRV read function == NULL");
        return -3;
    }
    bool raised = false;
    const TPluginCallMark mark = MarkDeviceCall(device, "OPCQX_PLUGIN_READ");
    const int result = Guarded(read, device.PluginRecord(), -2, raised);
    // A good read leaves no log line, unlike write and close, which report both outcomes.
    if (raised) device.LogMessage(Error, "QRV plugin read BAD");
    return result;
}

int TDevicePluginCalls::WriteDevicePlugin(IPluginDevice& device) {
    OpcQX_EntryPoint write = qrv_getPluginMethodWrite(device.PluginRecord());
    if (!write) return -3;
    device.LogMessage(Info, "QRV plugin write");
    bool raised = false;
    const TPluginCallMark mark = MarkDeviceCall(device, "OPCQX_PLUGIN_WRITE");
    const int result = Guarded(write, device.PluginRecord(), -2, raised);
    device.LogMessage(raised ? Error : Info, raised ? "QRV plugin write BAD" : "QRV plugin write OK");
    return result;
}

int TDevicePluginCalls::CloseDevicePlugin(IPluginDevice& device) {
    // The pointer leads into the library's code, so the close call has to come before
    // UnloadPluginDll.
    OpcQX_EntryPoint close = qrv_getPluginMethodClose(device.PluginRecord());
    if (!close) return 0;
    device.LogMessage(Info, "QRV plugin close");
    bool raised = false;
    const TPluginCallMark mark = MarkDeviceCall(device, "OPCQX_PLUGIN_CLOSE");
    const int result = Guarded(close, device.PluginRecord(), -1, raised);
    device.LogMessage(raised ? Error : Info, raised ? "QRV plugin close BAD" : "QRV plugin close OK");
    return result;
}

int TDevicePluginCalls::UnloadPluginDll(void* module) {
    UnloadPluginLibrary(module);
    return 0;
}

bool TDevicePluginCalls::ProcessPluginSlaveRequest(OpcQX_plugin_t* record, const MyMBBuf& request,
                                                   MyMBBuf& response) {
    OpcQX_EntryPoint slave = qrv_getPluginMethodSlaveProcessing(record);
    OpcQX_SendToBufferMethod send = qrv_getPluginMethodSendToBuffer(record);
    OpcQX_GetFromBufferMethod get = qrv_getPluginMethodGetFromBuffer(record);
    // The request needs all three functions: one to hand it over, one to process it and one to
    // fetch the answer.
    if (!slave || !send || !get) return false;
    const TPluginCallMark mark = MarkRecordCall(record, "OPCQX_PLUGIN_SLAVEPROCESSING");
    try {
        send(record, request.data, 0);
        send(record, request.data, request.length);
        if (slave(record) != 0) return false;
        // Asked with a null buffer, the plug-in gives the size of its answer. Zero or less means
        // the request was handled without one, and the response stays as it was.
        const int pending = get(record, nullptr, 0);
        if (pending <= 0) return true;
        auto* block = static_cast<uint8_t*>(qrv_malloc(record, pending));
        if (!block) return true;
        const int delivered = get(record, block, pending);
        // Only the number of bytes actually delivered is appended, which need not be the size
        // announced before.
        response.Append(block, delivered);
        qrv_free(record, block);
        return true;
    } catch (...) {
        return false;
    }
}

bool TDevicePluginCalls::CallPluginGlobalClose(const std::string& protocol) {
    _PluginProperties* entry = catalogue_.FindPluginEntry(protocol);
    if (!entry) return false;
    // The same lock as in RunGlobalInit, so closing cannot overlap an init of this protocol.
    std::lock_guard<win::TCriticalSection> hold(entry->ProtocolLock);
    if (!entry->GlobalClose || !entry->GlobalInitDone) return false;
    const TPluginCallMark mark(entry->Name, "OPCQX_PLUGIN_GLOBAL_CLOSE");
    try {
        entry->GlobalClose(entry->GlobalInitResult);
    } catch (...) {
        return false;
    }
    // Cleared only after a close that did not raise: a failed one can be called again, and after a
    // good one the next device runs the global init anew.
    entry->GlobalInitDone = false;
    return true;
}

}  // namespace qrv::drivers
