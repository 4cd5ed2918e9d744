/*
 * Makes, fills and frees the record through which a plug-in sees a device. SetupPlugin creates the
 * record, links it to its parent's record, and adds callbacks and settings; DoRegisterTags then
 * gives it one tag record per enabled tag. A parent must be set up before its subdevices, because
 * their records and tags are entered in the parent's record. The record holds plain pointers back
 * to the devices.
 */
#include "core/Device.h"

#include "core/CommNode.h"
#include "core/PluginCallbacks.h"
#include "core/SubDevice.h"
#include "core/Teg.h"
#include "win/TextCodec.h"

namespace qrv {

namespace {

// Node kinds as the plug-in record carries them.
int32_t PluginNodeType(const TCommNode* node) {
    // 0 stands for no node and for any kind not listed.
    if (!node) return 0;
    if (node->TypeNode == "PROGRAM") return 1;
    if (node->TypeNode == "COM") return 2;
    if (node->TypeNode == "TCPIP") return 3;
    return 0;
}

// The conversion to TBaseDevice* comes before the one to void*, so whoever reads the field must
// cast it back to TBaseDevice*.
void* AsDeviceField(TBaseDevice* device) { return device; }

}  // namespace

TDevice::TDevice(TDeviceContext& devices, TCommNode* node, TDevice* parent)
    : TBaseDevice(devices, node) {
    ParentDevice = parent;
}

// Only marks the device as a plug-in. The record comes with SetupPlugin, and until then
// DoRegisterTags does nothing.
TDevice::TDevice(TDeviceContext& devices, TCommNode* node, TDevice* parent, const std::string&,
                 win::TCriticalSection*)
    : TDevice(devices, node, parent) {
    IsPlugin = true;
}

TDevice::~TDevice() { FreePluginData(); }

// The pointer is cleared after freeing, so the destructor or a repeated call finds nothing left to
// free.
void TDevice::FreePluginData() {
    if (!PluginRecord) return;
    qrv_freePluginData(PluginRecord);
    PluginRecord = nullptr;
}

void TDevice::SetupPlugin(const std::string& dllPath, win::TCriticalSection* protocolLock) {
    PluginModule = nullptr;
    // A nested subdevice hangs its record under that of the subdevice above it, any other
    // subdevice under that of its device. A top-level device has no parent record, and this is
    // null.
    TBaseDevice* parentRecordOwner =
        ParentSubDevice ? static_cast<TBaseDevice*>(ParentSubDevice) : ParentDevice;
    // On a repeated setup the old record is taken out of the parent's list before it is freed;
    // otherwise the parent would keep a pointer to freed memory.
    if (PluginRecord) {
        if (parentRecordOwner)
            qrv_delPluginSubDevice(parentRecordOwner->PluginRecord, PluginRecord);
        FreePluginData();
    }
    PluginRecord = qrv_initPluginData();
    if (!PluginRecord) return;
    // In a subdevice's record the device field names ParentDevice, even for a nested one, and the
    // subdevice field names this object. A top-level device names itself and leaves the subdevice
    // field null.
    if (ParentDevice) {
        qrv_setPluginDevice(PluginRecord, AsDeviceField(ParentDevice));
        qrv_setPluginSubDevice(PluginRecord, AsDeviceField(this));
        qrv_addPluginSubDevice(parentRecordOwner->PluginRecord, PluginRecord);
    } else {
        qrv_setPluginDevice(PluginRecord, AsDeviceField(this));
        qrv_setPluginSubDevice(PluginRecord, nullptr);
    }
    DllPath = dllPath;
    // The plug-in's own entry points start empty; the callbacks installed next lead the other way,
    // from the plug-in into the core.
    qrv_setPluginMethodRead(PluginRecord, nullptr);
    qrv_setPluginMethodWrite(PluginRecord, nullptr);
    qrv_setPluginMethodClose(PluginRecord, nullptr);
    InstallCallbacks();
    CopySettings(dllPath, protocolLock);
}

void TDevice::InstallCallbacks() {
    qrv_setPluginMethodSleep(PluginRecord, DeviceSleep);
    qrv_setPluginMethodSendAndReceive(PluginRecord, DeviceSendAndReceive);
    qrv_setPluginMethodDataReady(PluginRecord, DeviceDataReady);
    qrv_setPluginMethodMessage(PluginRecord, DeviceMessage);
    qrv_setPluginMethodIsTerminated(PluginRecord, plugin_terminated);
    qrv_setPluginMethodSyncDriverData(PluginRecord, DeviceSyncDriverData);
    qrv_setPluginMethodWriteToHda(PluginRecord, DeviceWriteToHda);
    qrv_setPluginMethodSendToBuffer(PluginRecord, DeviceSendToBuffer);
    qrv_setPluginMethodGetFromBuffer(PluginRecord, DeviceGetFromBuffer);
    qrv_setPluginMethodSetPortOptions(PluginRecord, DeviceSetPortOptions);
    qrv_setPluginMethodGetPortOptions(PluginRecord, DeviceGetPortOptions);
}

// Copies the settings as they stand now: changing a field such as AnswerTimeOut later does not by
// itself change the record. The lock goes in as a pointer, so it must outlive its use through the
// record.
void TDevice::CopySettings(const std::string& dllPath, win::TCriticalSection* protocolLock) {
    qrv_setPluginDllName(PluginRecord, dllPath.c_str());
    qrv_setPluginMutex(PluginRecord, protocolLock);
    qrv_setPluginSamplingInterval(PluginRecord, ReadingInterval);
    qrv_setPluginAnswerTimeOut(PluginRecord, AnswerTimeOut);
    qrv_setPluginRepeatCount(PluginRecord, RepeatCount);
    qrv_setPluginRepeatCountForWrite(PluginRecord, RepeatCountForWrite);
    qrv_setPluginRepeatConnection(PluginRecord, RepeatConnection);
    qrv_setPluginReinitNode(PluginRecord, ReinitNode);
    qrv_setPluginEnableDebugMessages(PluginRecord, EnableDebugMessages);
    qrv_setPluginNodeType(PluginRecord, PluginNodeType(Node));
}

// Starts the record's tag list anew and registers the enabled tags in the order of Tags. A
// disabled tag gets no record here.
void TDevice::DoRegisterTags() {
    if (!IsPlugin || !PluginRecord) return;
    // Without its device's record nothing would own a subdevice's tag records.
    if (ParentDevice && !ParentDevice->PluginRecord) return;
    qrv_initPluginTags(PluginRecord);
    for (const auto& tag : Tags)
        if (tag->Enabled) RegisterTag(*tag);
}

void TDevice::RegisterTag(TTeg& tag) {
    qrv_Object* properties =
        Devices.TagProperties ? Devices.TagProperties->BuildTagPluginProperties(tag) : nullptr;
    // Every registered tag gets an object, so the record's property list
    // stays in tag order.
    if (!properties) properties = qrv_CreateObject();
    qrv_addTagProperties(PluginRecord, properties);
    const std::string fullName = win::Utf16ToUtf8(tag.FullName);
    const std::string name = win::Utf16ToUtf8(tag.Name);
    const std::string deviceId = win::Utf16ToUtf8(tag.DeviceID);
    const std::string subDeviceId = win::Utf16ToUtf8(tag.SubDeviceID);
    const std::string groupId = win::Utf16ToUtf8(tag.GroupID);
    const std::string tagId = win::Utf16ToUtf8(tag.TagID);
    // The tag record starts with the never-read quality, before any read has given it a value.
    OpcQX_tag_t* record = qrv_createPluginTagNew(
        PluginRecord, tag.Access, tag.Type, tag.TableIndex, kQualityNeverRead, fullName.c_str(),
        name.c_str(), deviceId.c_str(), subDeviceId.c_str(), groupId.c_str(), tagId.c_str(),
        tag.ReadAfterWrite, RepeatCountForWrite, 0, tag.IsHDA, tag.HDASaveAutomatic,
        tag.HDASaveIfChange, tag.HDACountRecords);
    if (!record) return;
    // A device's all-tags list owns the tag records, also those of its
    // subdevices.
    if (ParentDevice) qrv_addPluginAllTag(ParentDevice->PluginRecord, record);
    qrv_addPluginAllTag(PluginRecord, record);
    qrv_addPluginTag(PluginRecord, record);
    // ProcessWriteQueue puts a tag into the plug-in's write list only when this link is set.
    tag.PluginRecord = record;
}

}  // namespace qrv
