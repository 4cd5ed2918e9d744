// The devices, subdevices and groups of a build.
#include "core/CommNode.h"
#include "core/Device.h"
#include "core/PluginHost.h"
#include "core/SubDevice.h"
#include "runtime/DevicePluginProperties.h"
#include "runtime/ExtendedProperties.h"
#include "runtime/KeyReaders.h"
#include "runtime/ReadingInterval.h"
#include "runtime/RunTimeModelBuilder.h"
#include "runtime/ScriptKeys.h"
#include "win/TextCodec.h"

namespace qrv {

namespace {

using config::TPropertyList;

constexpr int kDefaultWaitingTimeout = 4;

// A protocol name becomes part of a library file name: it must not leave
// the plug-in folder.
bool IsBareFileName(std::string_view name) {
    // The length 3 is given explicitly so that the zero byte belongs to the searched set; without
    // it the view would end before that byte. An empty name, "a/b" and "a..b" are refused, while
    // "a.b" passes.
    return !name.empty() && name.find_first_of(std::string_view("/\\\0", 3)) == name.npos &&
           name.find("..") == name.npos;
}

void ReadCycle(const TPropertyList& list, TBaseDevice& device) {
    device.ReadingInterval =
        IntervalToMilliseconds(list.Value("ReadingInterval"), list.Value("TReadingInterval"));
    device.BReadingInterval =
        IntervalToMilliseconds(list.Value("BReadingInterval"), list.Value("TBReadingInterval"));
    device.StartNow = GetBoolValue("StartNow", list);
}

// Plug-in and plain devices read the same keys with the same defaults
// (the constructor's are those of the plug-in readers); only plug-in
// devices have an owner phone.
void ReadTiming(TPropertyList& list, TDevice& device) {
    device.AnswerTimeOut = TextToIntOrDefault(list.Value("AnswerTimeOut"), 1000);
    device.RepeatCount = TextToIntOrDefault(list.Value("RepeatCount"), 3);
    device.RepeatCountForWrite = ReadIntKeyOrDefault(list, "RepeatCountForWrite", 3);
    device.RepeatConnection = TextToIntOrDefault(list.Value("RepeatConnection"), 10);
    device.ReinitNode = ReadBoolKeyOrDefault("ReinitNode", list, false);
    ReadCycle(list, device);
    device.EnableDebugMessages = ReadBoolKeyOrDefault("EnableDebugMessages", list, true);
    device.WaitingTimeout =
        TextToIntOrDefault(list.Value("WaitingTimeout"), kDefaultWaitingTimeout);
    if (!device.IsPlugin) return;
    device.OwnerPhoneEnable = GetBoolValue("OwnerPhoneEnable", list);
    device.OwnerPhone = win::Utf8ToUtf16(list.Value("OwnerPhone"));
}

void ReadCommon(TPropertyList& list, TBaseDevice& device) {
    device.Comment = win::Utf8ToUtf16(list.Value("Comment"));
    device.Enabled = GetBoolValue("Enabled", list);
    device.CreateLogFile = ReadIntKeyOrDefault(list, "CreateLogFile", 0);
    device.Invisible = GetBoolValue("Invisible", list);
}

void ReadScript(const TPropertyList& list, TBaseDevice& device) {
    device.EnableScript = GetBoolValue("EnableScript", list);
    // With the script switched off the text is not read and ScriptText keeps its initial value.
    if (device.EnableScript) device.ScriptText = ReadScriptKey(list, "SourceCodeScript");
}

void TakeDeviceCycle(const TDevice& from, TSubDevice& to) {
    to.ReadingInterval = from.ReadingInterval;
    to.BReadingInterval = from.BReadingInterval;
    // StartNow is atomic and cannot be assigned from another atomic, hence the load().
    to.StartNow = from.StartNow.load();
}

// A subdevice has no keys of its own for these values: BuildSubDevice always copies them, even
// when the subdevice keeps its own reading cycle. The device's timing must thus be read before its
// subdevices are built.
void TakeDeviceTransactions(const TDevice& from, TSubDevice& to) {
    to.AnswerTimeOut = from.AnswerTimeOut;
    to.RepeatCount = from.RepeatCount;
    to.RepeatCountForWrite = from.RepeatCountForWrite;
    to.RepeatConnection = from.RepeatConnection;
    to.ReinitNode = from.ReinitNode;
    to.WaitingTimeout = from.WaitingTimeout;
}

}  // namespace

// Without a host, or with a name that IsBareFileName refuses, the path is empty and the host is
// never asked.
std::string TRunTimeModelBuilder::PluginPath(const std::string& protocol) const {
    IPluginHost* host = context_.Core.PluginHost;
    if (!host || !IsBareFileName(protocol)) return {};
    return host->GetPluginDllPath(protocol);
}

// Makes the same tests as PluginPath, so a refused protocol gets an empty path together with a
// null lock.
win::TCriticalSection* TRunTimeModelBuilder::PluginLock(const std::string& protocol) const {
    IPluginHost* host = context_.Core.PluginHost;
    if (!host || !IsBareFileName(protocol)) return nullptr;
    return host->GetPluginProtocolLock(protocol);
}

// Creates the device, fills it from the element's keys, hands it to the node and only then sets up
// the plug-in and loads the properties. It becomes the current device, to which the subdevices and
// groups that follow belong, and path_ is restarted for them.
void TRunTimeModelBuilder::BuildDevice(config::TTreeNodeData& item) {
    TPropertyList& list = item.PropertyList;
    TCommNode& node = CurrentNode(list);
    path_.StartDevice();
    const std::string type = list.Value("TypeDevice");
    const bool plugin = type == "PLUGIN";
    const std::string protocol = plugin ? list.Value("SubTypeDevice") : std::string();
    const std::string dllPath = plugin ? PluginPath(protocol) : std::string();
    win::TCriticalSection* lock = plugin ? PluginLock(protocol) : nullptr;
    auto device = plugin
                      ? std::make_unique<TDevice>(*context_.Devices, &node, nullptr, dllPath, lock)
                      : std::make_unique<TDevice>(*context_.Devices, &node, nullptr);
    if (plugin) {
        device->DeviceID = win::Utf8ToUtf16(list.Value("DeviceID"));
        device->ProtocolName = protocol;
        device->IsScriptDevice = protocol == "SCRIPT";
        // Each plug-in device writes its protocol to the node, so the last one built decides;
        // plain devices leave it alone.
        node.ProtocolName = protocol;
    }
    device->TreeNode = item.Node;
    const std::string name = list.Value("NameInTree");
    device->Name = win::Utf8ToUtf16(name);
    if (context_.OPCUAConfigured)
        deviceFolder_ =
            context_.Serving->AddOPCUAFolderNode(nodeFolder_, name, list.Value("Comment"));
    device->FullName = win::Utf8ToUtf16(node.NameInTree + "." + name);
    ReadCommon(list, *device);
    device->TypeDevice = win::Utf8ToUtf16(type);
    ReadTiming(list, *device);
    ReadScript(list, *device);
    // The raw pointer is taken before the move, which leaves the unique_ptr null. The node owns
    // the device from then on; device_ only refers to it.
    device_ = device.get();
    node.Devices.push_back(std::move(device));
    // Called for plain devices too, with an empty path and a null lock. It stays ahead of
    // LoadPluginProperties, which does nothing while PluginRecord is null.
    device_->SetupPlugin(dllPath, lock);
    LoadPluginProperties(*device_, list, LogPluginPropertyErrors(context_, *device_));
    LoadExtendedProperties(*device_, list);
}

// Works like BuildDevice, but the new object goes either to the device or to another subdevice,
// depending on its level. Whether it is a plug-in is decided by its own TypeDevice key, not by the
// device's.
void TRunTimeModelBuilder::BuildSubDevice(config::TTreeNodeData& item) {
    TPropertyList& list = item.PropertyList;
    TCommNode& node = CurrentNode(list);
    TDevice& device = CurrentDevice(list);
    const int level = ReadLevel(item, TBuildPath::kHighestSubLevel);
    const std::string name = list.Value("NameInTree");
    const bool plugin = list.Value("TypeDevice") == "PLUGIN";
    const std::string protocol = plugin ? list.Value("SubTypeDevice") : std::string();
    const std::string dllPath = plugin ? PluginPath(protocol) : std::string();
    win::TCriticalSection* lock = plugin ? PluginLock(protocol) : nullptr;
    auto sub = plugin
                   ? std::make_unique<TSubDevice>(*context_.Devices, &node, &device, dllPath, lock)
                   : std::make_unique<TSubDevice>(*context_.Devices, &node, &device);
    if (plugin) {
        sub->DeviceID = win::Utf8ToUtf16(list.Value("DeviceID"));
        sub->SubDeviceID = win::Utf8ToUtf16(list.Value("SubDeviceID"));
        sub->ProtocolName = protocol;
    }
    // Null means that the subdevice hangs directly on the device. The owner is looked up before
    // AddSubDevice enters this subdevice at its own level.
    TSubDevice* owner = path_.OwnerOfSubDevice(level);
    sub->ParentSubDevice = owner;
    sub->TreeNode = item.Node;
    sub->Name = win::Utf8ToUtf16(name);
    // The name is built on the device, not on the owning subdevice: S2 below S1 of device N.D
    // becomes "N.D.S2".
    sub->FullName = device.FullName + u"." + sub->Name;
    ReadCommon(list, *sub);
    sub->TypeDevice = device.TypeDevice;
    // An empty key counts as "no", whatever GetBoolValue makes of an empty text, so the subdevice
    // then reads its own cycle.
    if (list.Value("UseCycleFromDevice").empty() || !GetBoolValue("UseCycleFromDevice", list))
        ReadCycle(list, *sub);
    else
        TakeDeviceCycle(device, *sub);
    sub->ReadingIntervalTakt = TextToIntOrDefault(list.Value("ReadingIntervalTakt"), 1);
    // The countdown starts at the full count: with ReadingIntervalTakt "3" it begins at 3, and
    // with an unreadable text at 1.
    sub->TaktCountdown = sub->ReadingIntervalTakt;
    TakeDeviceTransactions(device, *sub);
    ReadScript(list, *sub);
    // The reference stays valid after the move below, because only the pointer changes hands and
    // the object stays where it is.
    TSubDevice& added = *sub;
    (owner ? owner->SubDevices : device.SubDevices).push_back(std::move(sub));
    added.SetupPlugin(dllPath, lock);
    LoadPluginProperties(added, list, LogPluginPropertyErrors(context_, added));
    LoadExtendedProperties(added, list);
    path_.AddSubDevice(level, &added, name);
    if (context_.OPCUAConfigured) {
        // Level 3 is the first below a device. A level 5 element goes under the folder last made
        // at level 4, a level 3 element under the device's folder. This relies on parents being
        // built before their children, as each new folder overwrites the slot of its level.
        const int parent = level >= 4 ? uaFolderByLevel_[level - 1] : deviceFolder_;
        uaFolderByLevel_[level] =
            context_.Serving->AddOPCUAFolderNode(parent, name, list.Value("Comment"));
    }
}

// A group makes no model object: it adds its name to the path and, with OPC UA configured, a
// folder. It shares uaFolderByLevel_ with the subdevices, so a group at level 3 can be the parent
// folder of a subdevice at level 4.
void TRunTimeModelBuilder::BuildGroup(config::TTreeNodeData& item) {
    TPropertyList& list = item.PropertyList;
    CurrentDevice(list);
    const int level = ReadLevel(item, TBuildPath::kHighestSubLevel);
    const std::string name = list.Value("NameInTree");
    path_.AddGroup(level, name);
    if (!context_.OPCUAConfigured) return;
    const int parent = level >= 4 ? uaFolderByLevel_[level - 1] : deviceFolder_;
    uaFolderByLevel_[level] =
        context_.Serving->AddOPCUAFolderNode(parent, name, list.Value("Comment"));
}

}  // namespace qrv
