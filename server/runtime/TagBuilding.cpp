// The tags of a build and their bindings.
#include <thread>

#include "core/CommNode.h"
#include "core/Device.h"
#include "core/MessageRouter.h"
#include "core/SubDevice.h"
#include "core/Teg.h"
#include "core/ZaprosFT.h"
#include "core/DoubleTexts.h"
#include "runtime/KeyReaders.h"
#include "runtime/RunTimeModelBuilder.h"
#include "runtime/ScriptKeys.h"
#include "runtime/TagTypes.h"
#include "win/TextCodec.h"

namespace qrv {

namespace {

using config::TPropertyList;

// Number of counted tags between two yields of the building thread.
constexpr int kYieldEvery = 1000;

std::u16string U16(const TPropertyList& list, std::string_view key) {
    return win::Utf8ToUtf16(list.Value(key));
}

void ReadMQTT(const TPropertyList& list, TTeg& tag) {
    tag.MQTT_Publish = GetBoolValue("MQTT_Publish", list);
    tag.MQTT_PublishTopic = list.Value("MQTT_PublishTopic");
    tag.MQTT_PublishOnChange = GetBoolValue("MQTT_PublishOnChange", list);
    tag.MQTT_Subscribe = GetBoolValue("MQTT_Subscribe", list);
    tag.MQTT_SubscribeTopic = list.Value("MQTT_SubscribeTopic");
    // A switch without its topic is turned off, so a set MQTT_Publish or MQTT_Subscribe guarantees
    // a topic that is not empty.
    if (tag.MQTT_PublishTopic.empty()) tag.MQTT_Publish = false;
    if (tag.MQTT_SubscribeTopic.empty()) tag.MQTT_Subscribe = false;
}

}  // namespace

// Copies the plain properties into the tag. EnableProgramAfterTagRead and
// EnableProgramBeforeTagWrite must already be set, because they decide at the end whether the
// script texts are decoded at all; BuildTag reads both before calling this.
void TRunTimeModelBuilder::ReadTagSettings(TPropertyList& list, TTeg& tag) {
    tag.DeviceID = U16(list, "DeviceID");
    tag.SubDeviceID = U16(list, "SubDeviceID");
    tag.GroupID = U16(list, "GroupID");
    tag.TagID = U16(list, "TagID");
    tag.TurnOffEnable = ReadBoolKey("TurnOffEnable", list);
    tag.IsProtocolTag = 1;
    tag.PluginProperties = U16(list, "PluginProperties");
    tag.Name = U16(list, "NameInTree");
    tag.Comment = U16(list, "Comment");
    tag.Enabled = ReadBoolKey("Enabled", list);
    tag.CreateLogFile = ReadIntKeyOrDefault(list, "CreateLogFile", 0);
    tag.Invisible = ReadBoolKey("Invisible", list);
    tag.ReadAfterWrite = ReadBoolKey("ReadAfterWrite", list);
    tag.TegCalculation = ReadBoolKey("TegCalculation", list);
    tag.KoffA = ParseDoubleText(list.Value("KoffA"));
    tag.KoffB = ParseDoubleText(list.Value("KoffB"));
    tag.IsBoundMin = ReadBoolKey("IsBoundMin", list);
    tag.BoundMin = ParseDoubleText(list.Value("BoundMin"));
    tag.IsBoundMax = ReadBoolKey("IsBoundMax", list);
    tag.BoundMax = ParseDoubleText(list.Value("BoundMax"));
    tag.IsHDA = ReadBoolKey("IsHDA", list);
    // The count the tag already has is the fallback, so an unreadable key does not reset it.
    tag.HDACountRecords = ReadIntKey(list, "HDACountRecords", tag.HDACountRecords);
    tag.HDASaveAutomatic = ReadBoolKey("HDASaveAutomatic", list);
    tag.HDASaveIfChange = ReadBoolKey("HDASaveIfChange", list);
    if (tag.EnableProgramAfterTagRead) tag.SourceCodeRead = ReadScriptKey(list, "SourceCodeRead");
    if (tag.EnableProgramBeforeTagWrite)
        tag.SourceCodeWrite = ReadScriptKey(list, "SourceCodeWrite");
}

// Connects the tag to IEC 104 and MQTT as far as these are switched on for the run. FullName, Type
// and the request record must be set before the call: the first two go into the IEC 104 point, the
// record into the topic registry.
void TRunTimeModelBuilder::ReadTagServices(TPropertyList& list, TTeg& tag, TTagBinding& binding) {
    if (context_.Services.IEC104Enabled && context_.Serving) {
        tag.IEC104_Connect = GetBoolValue("IEC104_Connect", list);
        if (tag.IEC104_Connect) {
            const std::string address = list.Value("IEC104_Address");
            // An empty address means 1, whereas text that does not read as a number keeps the
            // address the tag already had.
            tag.IEC104_Address =
                address.empty() ? 1 : ReadIntKey(list, "IEC104_Address", tag.IEC104_Address);
            const std::string sendType = list.Value("IEC104_SendType");
            tag.IEC104_SendType = sendType.empty() ? "AS_IN_SERVER" : sendType;
            tag.IEC104_Reason = GetBoolValue("IEC104_Reason", list);
            tag.IEC104_Write = GetBoolValue("IEC104_Write", list);
            binding.IECCause = tag.IEC104_Reason;
            binding.IECWrite = tag.IEC104_Write;
            const std::string fullName = win::Utf16ToUtf8(tag.FullName);
            std::string holder;
            // Type code 1 makes a boolean point. The call fills holder only when another tag has
            // the address.
            const auto point = context_.Serving->AddIEC104Point(
                TIEC104Point{fullName, tag.IEC104_Address, tag.Type == 1, tag.IEC104_Reason, tag.IEC104_Write},
                holder);
            // A taken address does not stop the build: the tag gets no point index, the clash is
            // logged, and the tag is still built and bound for the other interfaces.
            if (point)
                binding.IECPoint = *point;
            else
                ReportTakenIEC104Address(tag.IEC104_Address, holder, fullName);
        }
    }
    if (!context_.Services.MQTTEnabled) return;
    ReadMQTT(list, tag);
    // Only topics that are not whole numbers enter the registry: "plant/line1" is added with the
    // tag's record, "12" is not. ReadMQTT has already cleared the switch for an empty topic.
    if (tag.MQTT_Subscribe && !ParseWholeNumber(tag.MQTT_SubscribeTopic))
        context_.Core.Registries.AddMQTTTopic(tag.MQTT_SubscribeTopic, tag.RequestRecord.get());
}

void TRunTimeModelBuilder::ReportTakenIEC104Address(int32_t address, const std::string& holder,
                                                    const std::string& tag) {
    // The fixed words are translated piece by piece and the address and names are put between
    // them, so the texts looked up do not vary with the tag.
    context_.BuildMessages.Log(context_.Router,
                               context_.Core.Texts.TranslateTextUtf8("IEC 104: адрес") + " " +
                                   std::to_string(address) + " " +
                                   context_.Core.Texts.TranslateTextUtf8("уже у тега") + " " + holder + ", " +
                                   context_.Core.Texts.TranslateTextUtf8("тег") + " " + tag + " " +
                                   context_.Core.Texts.TranslateTextUtf8("по нему не обслуживается"),
                               Level::Error, "Server");
}

// Creates one tag from its tree item, places it in the model and passes it to BindTag. The order
// matters: settings, type and full name come first, then the request record, then the services
// that use all of these, and last the lists and serving interfaces.
void TRunTimeModelBuilder::BuildTag(config::TTreeNodeData& item) {
    TPropertyList& list = item.PropertyList;
    TCommNode& node = CurrentNode(list);
    TDevice& device = CurrentDevice(list);
    const int level = ReadLevel(item, TBuildPath::kHighestTagLevel);
    TSubDevice* container = path_.TagContainer(level);
    // A tag belongs to the sub-device that encloses it at its level, or directly to the device
    // when there is none.
    TBaseDevice& owner = container ? static_cast<TBaseDevice&>(*container) : device;
    auto made = std::make_unique<TTeg>(&node, &owner);
    TTeg& tag = *made;
    tag.EnableProgramAfterTagRead = ReadBoolKey("EnableProgramAfterTagRead", list);
    tag.EnableProgramBeforeTagWrite = ReadBoolKey("EnableProgramBeforeTagWrite", list);
    tag.TreeNode = item.Node;
    tag.OnScriptDevice = device.IsScriptDevice;
    ReadTagSettings(list, tag);
    const TTagAccessInfo access = TagAccessFromText(list.Value("Access"));
    tag.Access = access.Code;
    const TTagTypeInfo type =
        TagTypeFromText(list.Value("Type"), context_.Server.ConversionOPCDAInt64);
    tag.Type = type.TypeCode;
    tag.Int64Conversion = type.Int64Conversion;
    // Built from the node, the device, the path down to this level and the tag's own name.
    // Registry, lists and serving sides all identify the tag by it, so it must be final before
    // ReadTagServices and BindTag run.
    tag.FullName = win::Utf8ToUtf16(path_.TagFullName(
        node.NameInTree, win::Utf16ToUtf8(device.Name), level, list.Value("NameInTree")));

    _ZaprosFT& record = tag.CreateRequestRecord();
    record.TimeStamp = buildTime_;
    TTagBinding binding;
    binding.Record = &record;
    binding.VarType = type.VarType;
    binding.AccessRights = access.AccessRights;
    ReadTagServices(list, tag, binding);
    // Ownership passes to the device or sub-device. Moving the pointer leaves the tag at its
    // address, so the reference used below and the plain pointer in AllTags stay valid for as long
    // as the owner keeps it.
    owner.Tags.push_back(std::move(made));
    node.AllTags.push_back(&tag);
    BindTag(list, tag, level, std::move(binding));

    // Counts only while progress is wanted. The yield comes at tags 1000, 2000 and so on, giving
    // other threads, such as the one showing the progress, a chance to run.
    if (context_.ProgressCounting && ++context_.TagsLoaded % kYieldEvery == 0)
        std::this_thread::yield();
}

// Enters a finished tag in the run-time list, the name registry and the OPC UA and OPC DA sides,
// collecting in the binding the row or id each of them gives. The binding is taken by value and
// stored at the end, once it is complete.
void TRunTimeModelBuilder::BindTag(TPropertyList& list, TTeg& tag, int level, TTagBinding binding) {
    TRunTimeLists& lists = context_.Lists;
    const std::string fullName = win::Utf16ToUtf8(tag.FullName);
    // The size before the push is the index of the new entry, so the first tag gets row 0;
    // ViewIndex repeats it on the tag.
    binding.ViewRow = static_cast<int>(lists.RunTimeTagList.size());
    lists.RunTimeTagList.push_back(
        {fullName + "=VT_EMPTY,OUT_OF_SERVICE," + buildTimeText_, binding.Record});
    context_.Core.Registries.AddTagToRegistry(fullName, &tag);
    binding.NodeIdText = fullName;
    if (context_.OPCUAConfigured) {
        // From level 4 on, the parent is the folder recorded one level up, so a tag at level 5
        // uses uaFolderByLevel_[4]; a tag above that hangs directly under the device's folder.
        const int parent = level >= 4 ? uaFolderByLevel_[level - 1] : deviceFolder_;
        // Serving is used without a test of its own, so OPCUAConfigured may be true only while
        // Serving is set. The id returned replaces the full name and is also written back to the
        // tag's properties.
        binding.NodeIdText = context_.Serving->AddOPCUAVariableNode(TUAVariable{
            parent, binding.Record, win::Utf16ToUtf8(tag.Name), fullName, list.Value("Type"),
            list.Value("Access"), list.Value("Comment"), tag.IsHDA});
        list.SetValue("NodeId", binding.NodeIdText);
    }
    tag.ViewIndex = binding.ViewRow;
    if (!tag.Invisible) {
        binding.Served = true;
        // daRows_ goes on counting past the limit so that the warning comes once. With a limit of
        // 3, tags one to three get rows 0 to 2, the fourth finds 3 and logs, and the fifth finds 4
        // and stays silent.
        if (daRows_ < kDACacheRows)
            binding.DARow = daRows_++;
        else if (daRows_++ == kDACacheRows)
            context_.BuildMessages.Log(
                context_.Router,
                context_.Core.Texts.TranslateTextUtf8(
                    "Кэш OPC DA заполнен, строку кэша не получают тег и следующие за ним: ") +
                    fullName,
                "warn", "Server");
        // Tags beyond the cache limit are handed over too; they only lack a cache row.
        if (context_.Serving)
            context_.Serving->AddDAItem(TDAItem{&tag, win::Utf16ToUtf8(tag.Name), fullName,
                                                win::Utf16ToUtf8(tag.Comment), binding.VarType,
                                                binding.AccessRights, nodeIndex_});
        // Inside the visibility test, so an invisible tag is left out of the history list even
        // when IsHDA is set.
        if (tag.IsHDA) lists.HDATagList.push_back({fullName, binding.Record});
    }
    // Moved last, because binding.Record and the other fields are still read above.
    lists.Bindings.push_back(std::move(binding));
}

}  // namespace qrv
