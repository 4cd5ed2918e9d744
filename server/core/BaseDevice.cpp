#include "core/BaseDevice.h"

#include "core/Commands.h"
#include "core/CommNode.h"
#include "core/CoreContext.h"
#include "core/ObjectLog.h"
#include "core/PluginHost.h"
#include "core/SubDevice.h"
#include "core/TagValueConversion.h"
#include "core/Teg.h"
#include "core/ValueDistribution.h"
#include "win/TextCodec.h"

namespace qrv {

namespace {

// Plug-in tags whose value is taken into their host tag when the device's
// tags are marked never read.
constexpr const char* kRefreshedTagIds[] = {"UnscheduledRequest", "Available"};

}  // namespace

TBaseDevice::TBaseDevice(TDeviceContext& devices, TCommNode* node)
    : Devices(devices), Node(node), m_StartDeviceTime(devices.Clock->Now().DayMs) {}

TBaseDevice::~TBaseDevice() {
    SubDevices.clear();
    ExtProperties.clear();
    Tags.clear();
    CreateLogFile = 0;
    Log.reset();
}

void TBaseDevice::RegisterChildDeviceTags() {
    for (const auto& sub : SubDevices) {
        sub->DoRegisterTags();
        sub->RegisterChildDeviceTags();
    }
}

void TBaseDevice::CloseDevicePlugin() {
    if (IPluginHost* host = Devices.Core.PluginHost) host->CloseDevicePlugin(*this);
}

bool TBaseDevice::IsNodeEnabled() const { return Node && Node->Enabled; }

void TBaseDevice::SetThread(TCommands* thread) {
    Thread = thread;
    owner_ = std::this_thread::get_id();
}

bool TBaseDevice::OnOwnerThread() const {
    return Thread.load() && owner_.load() == std::this_thread::get_id();
}

TBaseDevice* TBaseDevice::TopDevice() {
    return ParentDevice ? static_cast<TBaseDevice*>(ParentDevice) : this;
}

void TBaseDevice::SetOnOff(bool on) {
    if (Enabled && !on) ResetCommands();
    Enabled = on;
    OffByCommand = !on;
    if (!OnOwnerThread() || ParentDevice) return;
    if (on) {
        SwitchOnNow();
    } else {
        SwitchOffNow();
    }
}

void TBaseDevice::SwitchOnNow() {
    if (PluginRunning) return;
    PluginRunning = true;
    if (IPluginHost* host = Devices.Core.PluginHost) host->ReinitDevicePlugin(*this);
    if (Devices.ReadPath) Devices.ReadPath->InitDeviceScripts(*this);
}

void TBaseDevice::SwitchOffNow() {
    if (!PluginRunning) return;
    PluginRunning = false;
    CloseDevicePlugin();
    MarkAllTagsUnread();
}

bool TBaseDevice::OwnsWrite(const TWriteEntry& entry) const {
    if (!entry.Tag) return false;
    const INodeDevice* owner = entry.Device;
    if (!owner) owner = entry.Tag->Device;
    if (owner == this) return true;
    for (const auto& sub : SubDevices)
        if (owner == sub.get()) return true;
    return false;
}

void TBaseDevice::ResetCommands() {
    TCommands* thread = Thread;
    if (!thread && Node) thread = Node->Thread;
    if (!thread) return;
    win::CriticalSectionLock lock(Devices.Core.WriteTagsLock);
    thread->IncomingWrites.RemoveIf([this](const TWriteEntry& entry) { return OwnsWrite(entry); });
}

void TBaseDevice::MarkTagsUnread() {
    const win::FILETIME now = win::GetSystemTimeAsFileTime();
    std::vector<_ZaprosFT*> records;
    for (const auto& tag : Tags) {
        if (!tag->RequestRecord) continue;
        _ZaprosFT& record = *tag->RequestRecord;
        win::CriticalSectionLock lock(record.Lock);
        record.Quality = kQualityNeverRead;
        record.TimeStamp = now;
        records.push_back(&record);
    }
    for (const char* id : kRefreshedTagIds) {
        OpcQX_tag_t* pluginTag = qrv_getPluginTagByID(PluginRecord, id);
        TTeg* host = Devices.Tags.Find(qrv_getTagInternalNumber(pluginTag));
        if (!pluginTag || !host || !host->RequestRecord) continue;
        char* text = qrv_getTagAsString(pluginTag);
        {
            win::CriticalSectionLock lock(host->RequestRecord->Lock);
            host->RequestRecord->ValueText = text ? text : "";
            SetTagValueFromText(*host);
        }
        qrv_free(PluginRecord, text);
    }
    if (OpcQX_tag_t* failure = qrv_getPluginTagByID(PluginRecord, "Failure")) {
        TTeg* host = Devices.Tags.Find(qrv_getTagInternalNumber(failure));
        if (host && host->RequestRecord) {
            win::CriticalSectionLock lock(host->RequestRecord->Lock);
            host->RequestRecord->ValueText = "1";
            SetTagValueFromText(*host);
        }
        qrv_setTagAsString(failure, "1", kQualityGood, nullptr);
    }
    UpdateTags(records);
}

void TBaseDevice::MarkAllTagsUnread() {
    MarkTagsUnread();
    for (const auto& sub : SubDevices) {
        sub->MarkTagsUnread();
        for (const auto& inner : sub->SubDevices) inner->MarkTagsUnread();
    }
}

void TBaseDevice::CollectTagsForNodeOff(std::vector<_ZaprosFT*>& records) {
    auto collect = [&records](const TBaseDevice& device) {
        for (const auto& tag : device.Tags) {
            if (!tag->RequestRecord) continue;
            win::CriticalSectionLock lock(tag->RequestRecord->Lock);
            tag->RequestRecord->Quality = kQualityNeverRead;
            records.push_back(tag->RequestRecord.get());
        }
    };
    collect(*this);
    for (const auto& sub : SubDevices)
        if (sub->Enabled) collect(*sub);
}

int TBaseDevice::GetExtProperty(const std::string& name, int& type, bool& boolValue,
                                int32_t& intValue, double& doubleValue,
                                std::string& textValue) const {
    for (const auto& property : ExtProperties) {
        if (win::Utf16ToUtf8(property->Name) != name) continue;
        switch (property->Type) {
            case 0: case 5: boolValue = property->Bool; break;
            case 1: intValue = property->Integer; break;
            case 2: doubleValue = property->Double; break;
            case 3: case 4: textValue = property->Text; break;
            default: return 1;
        }
        type = property->Type;
        return 0;
    }
    return 1;
}

void TBaseDevice::UpdateTags(const std::vector<_ZaprosFT*>& records) {
    if (records.empty() || !Devices.Core.Distribution) return;
    Devices.Core.Distribution->DistributeTagValues(Thread, records, false);
}

void TBaseDevice::UpdateTagsOutOfService(const std::vector<_ZaprosFT*>& records) {
    if (records.empty() || !Devices.Core.Distribution) return;
    Devices.Core.Distribution->DistributeTagValuesOutOfService(Thread, records);
}

bool TBaseDevice::WriteLog(int level, const std::string& text) {
    return WriteObjectLog(Devices.Core, Log, CreateLogFile, win::Utf16ToUtf8(FullName), level,
                          text);
}

void CompletePendingSwitchOffs(TCommNode& node) {
    for (const auto& device : node.Devices) {
        if (device->IsEnabled() || !device->IsPluginRunning()) continue;
        device->SetPluginRunning(false);
        device->CloseDevicePlugin();
        device->MarkAllTagsUnread();
    }
}

}  // namespace qrv
