#include "core/PluginCallbacks.h"

#include <algorithm>
#include <chrono>
#include <string>

#include "core/BaseDevice.h"
#include "core/Commands.h"
#include "core/CommNode.h"
#include "core/CoreContext.h"
#include "core/HdaHistory.h"
#include "core/MessageRouter.h"
#include "core/TagValueConversion.h"
#include "core/Teg.h"
#include "win/TextCodec.h"

namespace {

using qrv::TBaseDevice;

TBaseDevice* DeviceOf(OpcQX_plugin_t* plugin) {
    return static_cast<TBaseDevice*>(qrv_getPluginDevice(plugin));
}

// The subdevice of a subdevice's record, else the device.
TBaseDevice* OwnerOf(OpcQX_plugin_t* plugin) {
    if (auto* sub = static_cast<TBaseDevice*>(qrv_getPluginSubDevice(plugin))) return sub;
    return DeviceOf(plugin);
}

// The device should stop: switched off, or its plug-in closed.
bool Stopped(const TBaseDevice& device) { return !device.Enabled || !device.PluginRunning; }

// Sleeps in short slices, so that a switch-off ends the sleep as promptly as
// a stop of the thread does.
void SleepUnlessStopped(const TBaseDevice& device, qrv::TCommands& thread, int32_t milliseconds) {
    using Clock = std::chrono::steady_clock;
    constexpr Clock::duration kSlice = std::chrono::milliseconds(50);
    const Clock::time_point deadline =
        Clock::now() + std::chrono::milliseconds(std::max(milliseconds, 0));
    while (!thread.GetTerminated() && !Stopped(device)) {
        const Clock::duration left = deadline - Clock::now();
        if (left <= Clock::duration::zero()) return;
        const auto slice = std::chrono::ceil<std::chrono::milliseconds>(std::min(left, kSlice));
        thread.SleepUnlessTerminated(uint32_t(slice.count()));
    }
}

bool IsNetworkNode(const qrv::TCommNode& node) {
    return node.TypeNode == "TCPIP" || node.TypeNode == "UDP";
}

bool StoreHistoryOf(TBaseDevice& device, OpcQX_plugin_t* plugin, OpcQX_tag_t* tag) {
    qrv::TTeg* host = device.Devices.Tags.Find(qrv_getTagInternalNumber(tag));
    if (!host || !host->RequestRecord) return false;
    qrv::_ZaprosFT& record = *host->RequestRecord;
    win::CriticalSectionLock lock(record.Lock);
    if (!record.KeepsHistory()) return false;
    record.Quality = qrv_getTagQwality(tag);
    OpcQX_FILETIME stamp{};
    qrv_getTagTimeStamp(tag, &stamp);
    record.TimeStamp = win::FILETIME{stamp.dwLowDateTime, stamp.dwHighDateTime};
    char* text = qrv_getTagAsString(tag);
    if (!text) return true;
    qrv::StoreTypedValueFromText(text, record);
    qrv_free(plugin, text);
    qrv::AddHDARecord(record);
    return true;
}

}  // namespace

extern "C" {

bool DeviceSleep(OpcQX_plugin_t* plugin, OpcQX_Int32 milliseconds) {
    try {
        TBaseDevice* device = DeviceOf(plugin);
        if (!device) return false;
        if (Stopped(*device)) return true;
        qrv::TCommands* thread = device->Thread;
        if (!thread) return false;
        SleepUnlessStopped(*device, *thread, milliseconds);
        return thread->GetTerminated() || Stopped(*device);
    } catch (...) {
        return false;
    }
}

OpcQX_Int32 DeviceSendAndReceive(OpcQX_plugin_t* plugin, const void* request,
                                 OpcQX_Int32 requestLength, void* answer, OpcQX_Int32 answerSize) {
    try {
        TBaseDevice* device = DeviceOf(plugin);
        qrv::TCommands* thread = device ? device->Thread.load() : nullptr;
        if (!thread) return -1;
        int connection = 0;
        return thread->SendAndReceive(static_cast<const uint8_t*>(request), requestLength,
                                      static_cast<uint8_t*>(answer), answerSize, std::string(),
                                      &connection);
    } catch (...) {
        return -1;
    }
}

OpcQX_Int32 DeviceDataReady(OpcQX_plugin_t* plugin, OpcQX_Int32) {
    TBaseDevice* device = DeviceOf(plugin);
    if (!device) return 0;
    device->StartNow = true;
    if (auto* sub = static_cast<TBaseDevice*>(qrv_getPluginSubDevice(plugin))) {
        sub->StartNow = true;
        sub->DataReadyFlag = true;
        sub->NeedUpdate = false;
    }
    return 0;
}

bool DeviceMessage(OpcQX_plugin_t* plugin, const char* text) {
    try {
        TBaseDevice* device = DeviceOf(plugin);
        if (!device || !device->Node) return false;
        std::string source = device->Node->NameInTree + "." + win::Utf16ToUtf8(device->Name);
        if (qrv::IMessageRouter* router = device->Devices.Core.Router)
            router->LogDeviceMessage(text ? text : "", qrv::Level::Script, source, device);
        return true;
    } catch (...) {
        return false;
    }
}

bool DeviceSyncDriverData(OpcQX_plugin_t* plugin, OpcQX_tag_t** tags, OpcQX_Int32 count) {
    try {
        if (!plugin || !tags || count <= 0) return false;
        TBaseDevice* owner = OwnerOf(plugin);
        if (!owner) return false;
        qrv::IDeviceReadPath* readPath = owner->Devices.ReadPath;
        if (!readPath) return false;
        readPath->HandleReadFromDevice(*owner, tags, count);
        return true;
    } catch (...) {
        return false;
    }
}

bool DeviceWriteToHda(OpcQX_plugin_t* plugin, OpcQX_tag_t* tag) {
    try {
        TBaseDevice* device = DeviceOf(plugin);
        if (!device || !tag) return false;
        return StoreHistoryOf(*device, plugin, tag);
    } catch (...) {
        return false;
    }
}

OpcQX_Int32 DeviceSendToBuffer(OpcQX_plugin_t* plugin, const void* bytes, OpcQX_Int32 length) {
    try {
        TBaseDevice* device = DeviceOf(plugin);
        if (!device || !device->Node) return 0;
        return device->Node->SendToBuffer(static_cast<const uint8_t*>(bytes), length);
    } catch (...) {
        return 0;
    }
}

OpcQX_Int32 DeviceGetFromBuffer(OpcQX_plugin_t* plugin, void* buffer, OpcQX_Int32 size) {
    try {
        TBaseDevice* device = DeviceOf(plugin);
        if (!device || !device->Node) return 0;
        return device->Node->GetFromBuffer(static_cast<uint8_t*>(buffer), size);
    } catch (...) {
        return 0;
    }
}

void DeviceSetPortOptions(OpcQX_plugin_t* plugin, OpcQX_Int32 a, OpcQX_Int32 b, OpcQX_Int32 c,
                          OpcQX_Int32 d) {
    try {
        TBaseDevice* device = DeviceOf(plugin);
        qrv::TCommands* thread = device ? device->Thread.load() : nullptr;
        if (!thread || !device->Node) return;
        if (IsNetworkNode(*device->Node)) {
            thread->SetNetPortOptions(a, b, c, d);
        } else {
            thread->SetComPortOptions(a, b, c, d);
        }
    } catch (...) {
    }
}

void DeviceGetPortOptions(OpcQX_plugin_t* plugin, OpcQX_Int32* a, OpcQX_Int32* b, OpcQX_Int32* c,
                          OpcQX_Int32* d) {
    try {
        TBaseDevice* device = DeviceOf(plugin);
        qrv::TCommands* thread = device ? device->Thread.load() : nullptr;
        if (!thread || !device->Node) return;
        int values[4] = {a ? *a : 0, b ? *b : 0, c ? *c : 0, d ? *d : 0};
        if (IsNetworkNode(*device->Node)) {
            thread->GetNetPortOptions(values[0], values[1], values[2], values[3]);
        } else {
            thread->GetComPortOptions(values[0], values[1], values[2], values[3]);
        }
        OpcQX_Int32* outs[4] = {a, b, c, d};
        for (int i = 0; i < 4; ++i)
            if (outs[i]) *outs[i] = values[i];
    } catch (...) {
    }
}

bool plugin_terminated(OpcQX_plugin_t* plugin) {
    TBaseDevice* device = DeviceOf(plugin);
    if (!device) return false;
    if (Stopped(*device)) return true;
    qrv::TCommands* thread = device->Thread;
    return thread && thread->GetTerminated();
}

bool plugin_writed(OpcQX_plugin_t*) { return true; }

}  // extern "C"
