#include "config/TreeAccess.h"
#include "config/TreeLevels.h"
#include "dialogs/core/CommNodeAdd.h"
#include "dialogs/core/NameChecks.h"
#include "dialogs/core/PluginChoosers.h"
#include "dialogs/core/PluginElementAdd.h"
#include "dialogs/core/PluginJson.h"

namespace qrv::dialogs {

bool PrepareNewPluginTag(TDialogsContext& context, const std::string& deviceType, config::TreeNode* parent,
                         const cJSON* entry, const std::string& comment, config::TPropertyList& list) {
    if (!parent || RefusedByPlacement(context.Host, parent, "Teg")) return false;
    if (parent->ChildCount() >= config::kMaxChildrenPerElement) {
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
    config::StampLevels(node);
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
