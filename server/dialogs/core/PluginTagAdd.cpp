#include <cmath>

#include "config/JsonDocument.h"
#include "config/PluginPropertyDefs.h"
#include "config/ScriptTextCodec.h"
#include "config/TextCase.h"
#include "config/TreeAccess.h"
#include "dialogs/core/CommNodeAdd.h"
#include "dialogs/core/NameChecks.h"
#include "dialogs/core/PluginChoosers.h"
#include "dialogs/core/PluginElementAdd.h"
#include "dialogs/core/PluginJson.h"

namespace qrv::dialogs {

const char* const kDefaultTagReadScript =
    "-- initialize \r\n function OnInit()\r\n end\r\n-- deinitialize\r\n function OnClose()\r\n end\r\n"
    "-- handling\r\n function OnRead()\r\n end\r\n";
const char* const kDefaultTagWriteScript =
    "-- initialize \r\n function OnInit()\r\n end\r\n-- deinitialize \r\n function OnClose()\r\n end\r\n"
    "-- handling \r\n function OnWrite()\r\n end\r\n";

namespace {

constexpr int kMaxHdaRecords = 4080;
constexpr int kDefaultHdaRecords = 1000;

const char* Bool(bool value) { return value ? "true" : "false"; }

// The "inival" of a member of the entry's "properties", or the fallback
// when the property is missing.
std::string InitialValue(const cJSON* entry, const char* property, const char* fallback) {
    const cJSON* definition = Member(Member(entry, "properties"), property);
    const cJSON* inival = Member(definition, "inival");
    return inival ? config::JsonStringValue(inival) : fallback;
}

int HdaRecordCount(const std::string& text) {
    const std::optional<double> number = config::ParsePluginPropertyNumber(text);
    if (!number || !std::isfinite(*number)) return kDefaultHdaRecords;
    const double count = std::trunc(*number);
    if (count > kMaxHdaRecords) return kMaxHdaRecords;
    if (count < 1) return kDefaultHdaRecords;
    return int(count);
}

}  // namespace

void FillNewPluginTagProperties(config::TPropertyList& list, const std::string& deviceType, const cJSON* entry,
                                const std::string& comment, bool enDel, bool enCopy, bool enRen, bool enMove) {
    std::string name = MemberText(entry, "name");
    if (name.empty()) name = "Tag";
    const cJSON* hda = Member(entry, "hdaproperties");
    const std::vector<std::string> head = {
        "Category=Teg",
        "NameInTree=" + name,
        "Comment=" + comment,
        "Enabled=true",
        "Invisible=false",
        "Owner=PLUGIN",
        "NameDevice=" + deviceType,
        "PluginProperties=" + PrintWrapped("tag", entry),
        "Region=Protocol",
        "AddressInRegion=Device",
        "Type=" + InitialValue(entry, "_type_", "float"),
        "Access=" + InitialValue(entry, "_access_", "ReadWrite"),
        "EnableProgramAfterTagRead=false",
        "SourceCodeRead=" + config::EncodeScriptText(kDefaultTagReadScript),
        "EnableProgramBeforeTagWrite=false",
        "SourceCodeWrite=" + config::EncodeScriptText(kDefaultTagWriteScript),
        "Level=0",
    };
    for (const std::string& line : head) list.AddLine(line);
    if (hda) {
        list.AddLine("IsHDA=true");
        list.AddLine("HDACountRecords=" + std::to_string(HdaRecordCount(MemberText(hda, "countrecords"))));
        list.AddLine("HDASaveToFile=false");
        list.AddLine(std::string("HDASaveAutomatic=") + Bool(MemberText(hda, "mode") == "automatic"));
        list.AddLine(std::string("HDASaveIfChange=") + Bool(MemberText(hda, "typerecord") == "bychanged"));
    } else {
        for (const char* line : {"IsHDA=false", "HDACountRecords=1000", "HDASaveToFile=false",
                                 "HDASaveAutomatic=false", "HDASaveIfChange=false"})
            list.AddLine(line);
    }
    list.AddLine(std::string("en_del=") + Bool(enDel));
    list.AddLine(std::string("en_copy=") + Bool(enCopy));
    list.AddLine(std::string("en_ren=") + Bool(enRen));
    list.AddLine(std::string("en_move=") + Bool(enMove));
    for (const char* line : {"IEC104_Connect=false", "IEC104_Address=1", "IEC104_Reason=true", "IEC104_Write=false"})
        list.AddLine(line);
}

bool PrepareNewPluginTag(TDialogsContext& context, const std::string& deviceType, config::TreeNode* parent,
                         const cJSON* entry, const std::string& comment, config::TPropertyList& list) {
    if (!parent) return false;
    if (parent->ChildCount() >= kMaxChildren) {
        context.Host.ShowServerMessage(context.T(kLevelFullMessage));
        return false;
    }
    FillNewPluginTagProperties(list, deviceType, entry, comment, MemberIsTrueNoCase(entry, "en_del"),
                               MemberIsTrueNoCase(entry, "en_copy"), MemberIsTrueNoCase(entry, "en_ren"),
                               MemberIsTrueNoCase(entry, "en_move"));
    list.SetValue("DeviceID", MemberText(entry, "deviceid"));
    list.SetValue("SubDeviceID", MemberText(entry, "subdeviceid"));
    list.SetValue("GroupID", MemberText(entry, "groupid"));
    list.SetValue("TagID", MemberText(entry, "tagid"));
    const std::string turnOff = MemberText(entry, "turnoffenable");
    list.SetValue("TurnOffEnable", turnOff.empty() ? "false" : turnOff);
    // Trimmed before it is made free, so that "Pump " beside "Pump" cannot
    // become a second "Pump".
    std::string name(TrimControls(list.Value("NameInTree")));
    if (name.empty()) name = "Tag";
    context.NewPluginTagName = FreeNameCountingOn(parent, name);
    list.SetValue("NameInTree", context.NewPluginTagName);
    return true;
}

config::TreeNode* InsertPluginTag(TDialogsContext& context, config::ObjectTree& tree, config::TreeNode* parent,
                                  const config::TPropertyList& prepared) {
    config::TreeNode* node = tree.AddChild(parent);
    config::TPropertyList& list = node->Properties();
    list = prepared;
    node->Data().IconIndex = 4;
    list.SetValue("NameInTree", context.NewPluginTagName);
    list.SetValue("Level", std::to_string(node->Level()));
    return node;
}

bool AddPluginSingleTag(TDialogsContext& context, const std::string& deviceType, const std::string& comment,
                        const std::string& protocol, int index, config::ObjectTree& tree,
                        config::TreeNode* parent) {
    if (!parent || !context.IsCatalogued(protocol)) return false;
    TDesignTimerPause pause(context.Host);
    const cJSON* device =
        reinterpret_cast<const cJSON*>(context.Catalogue->FindPluginDeviceDescription(protocol, deviceType));
    const cJSON* entry = MemberAt(Member(device, "singletags"), index);
    if (!entry) return false;
    config::TPropertyList list;
    if (!PrepareNewPluginTag(context, deviceType, parent, entry, comment, list)) {
        context.Host.SelectTreeNode(tree.FocusedNode());
        return false;
    }
    config::TreeNode* node = InsertPluginTag(context, tree, parent, list);
    context.Host.SelectTreeNode(node);
    context.Host.SetModifiedOnInsert();
    config::UpdateItemImages(tree);
    return true;
}

namespace {

// Each tag entry of the container under the parent, commented with its
// "description" or not at all; false at the first that cannot be prepared.
bool AddTagEntries(TDialogsContext& context, const std::string& deviceType, const cJSON* tags,
                   config::ObjectTree& tree, config::TreeNode* parent, bool withDescriptions) {
    for (int i = 0; i < MemberCount(tags); ++i) {
        const cJSON* entry = MemberAt(tags, i);
        config::TPropertyList list;
        const std::string comment = withDescriptions ? MemberText(entry, "description") : std::string();
        if (!PrepareNewPluginTag(context, deviceType, parent, entry, comment, list)) return false;
        InsertPluginTag(context, tree, parent, list);
    }
    return true;
}

bool AddSubDevices(TDialogsContext& context, const std::string& protocol, const std::string& deviceType,
                   const cJSON* subDevices, config::ObjectTree& tree, config::TreeNode* parent, bool newDevice,
                   bool recordUndo) {
    std::vector<int> flags(size_t(MemberCount(subDevices)), 0);
    const int count = CountSubDeviceMembers(subDevices);
    if (count > 1) {
        ShowAddProtocolSubDevice(context, subDevices, flags, newDevice);
    } else if (count == 1) {
        for (size_t j = 0; j < flags.size(); ++j)
            if (IsSubDeviceMember(MemberAt(subDevices, int(j)))) flags[j] = 1;
    }
    bool chosen = false;
    for (int flag : flags) chosen = chosen || flag != 0;
    const bool undoStep = chosen && recordUndo && !newDevice;
    if (undoStep) context.Host.SetModifiedBeforeChange();
    bool created = false;
    bool complete = true;
    for (size_t j = 0; j < flags.size() && complete; ++j) {
        if (!flags[j]) continue;
        const cJSON* entry = MemberAt(subDevices, int(j));
        std::string name = MemberText(entry, "name");
        if (name.empty()) name = "SubDevice";
        config::TreeNode* node = AddPluginSubDeviceNode(context, protocol, deviceType, name, entry, tree, parent);
        if (!node) continue;
        created = true;
        const cJSON* nested = Member(entry, "subdevices");
        if (CountSubDeviceMembers(nested) > 0)
            AddSubDevices(context, protocol, deviceType, nested, tree, node, newDevice, false);
        const cJSON* groups = Member(entry, "groups");
        if (MemberCount(groups) > 0) AddPluginGroups(context, protocol, deviceType, groups, tree, node);
        complete = AddTagEntries(context, deviceType, Member(entry, "tags"), tree, node, true);
    }
    if (undoStep) context.Host.SetModifiedAfterChange();
    return complete && created;
}

}  // namespace

bool AddPluginTags(TDialogsContext& context, const std::string& protocol, const std::string& deviceType,
                   const cJSON* tags, config::ObjectTree& tree, config::TreeNode* parent) {
    if (!parent || !context.IsCatalogued(protocol)) return false;
    return AddTagEntries(context, deviceType, tags, tree, parent, false);
}

bool AddPluginGroups(TDialogsContext& context, const std::string& protocol, const std::string& deviceType,
                     const cJSON* groups, config::ObjectTree& tree, config::TreeNode* parent) {
    if (!parent || !context.IsCatalogued(protocol)) return false;
    for (int i = 0; i < MemberCount(groups); ++i) {
        const cJSON* group = MemberAt(groups, i);
        config::TreeNode* node = AddPluginGroup(context, group, tree, parent, parent);
        if (!node) continue;
        if (const cJSON* nested = Member(group, "groups"))
            AddPluginGroups(context, protocol, deviceType, nested, tree, node);
        if (!AddTagEntries(context, deviceType, Member(group, "tags"), tree, node, true)) return false;
    }
    return true;
}

bool AddPluginSubDevice(TDialogsContext& context, const std::string& protocol, const std::string& deviceType,
                        const cJSON* subDevices, config::ObjectTree& tree, config::TreeNode* parent,
                        bool newDevice) {
    if (!parent || !context.IsCatalogued(protocol)) return false;
    return AddSubDevices(context, protocol, deviceType, subDevices, tree, parent, newDevice, true);
}

}  // namespace qrv::dialogs
