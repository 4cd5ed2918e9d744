#include "config/JsonDocument.h"
#include "config/TreeAccess.h"
#include "config/TreeLevels.h"
#include "dialogs/core/NameChecks.h"
#include "dialogs/core/PluginElementAdd.h"
#include "dialogs/core/PluginJson.h"

namespace qrv::dialogs {

void FillNewPluginGroupProperties(TDialogsContext& context, config::TPropertyList& list, const std::string& name,
                                  const std::string& comment, bool enDel, bool enCopy, bool enRen, bool enMove) {
    // The device a group belongs to is the selected element when it is a
    // device or a group (during a device add, the new device).
    const config::TreeNode* selected = context.Host.SelectedTreeNode();
    const std::string category = config::GetNodeCategory(selected);
    const bool owned = category == "Device" || category == "Group";
    auto ownerValue = [&](const char* key) {
        return owned ? config::GetNodeValue(selected, key) : std::string("PROGRAM");
    };
    const std::vector<std::string> lines = {
        "Category=Group",
        "NameInTree=" + name,
        "Comment=" + comment,
        "Level=0",
        "Enabled=true",
        "Invisible=false",
        "Owner=PLUGIN",
        "TypeDevice=" + ownerValue("TypeDevice"),
        "SubTypeDevice=" + ownerValue("SubTypeDevice"),
        "NameDevice=" + ownerValue("NameDevice"),
        std::string("en_del=") + config::BoolText(enDel),
        std::string("en_copy=") + config::BoolText(enCopy),
        std::string("en_ren=") + config::BoolText(enRen),
        std::string("en_move=") + config::BoolText(enMove),
    };
    for (const std::string& line : lines) list.AddLine(line);
}

std::string MakeUniquePluginGroupName(const config::TreeNode* parent, const std::string& name) {
    return FreeNameCountingFromOne(parent, name);
}

config::TreeNode* FindPluginGroupInsertPoint(const config::TreeNode* node) {
    const std::string category = config::GetNodeCategory(node);
    if (category != "Group" && category != "SubDevice" && category != "Device") return nullptr;
    config::TreeNode* point = nullptr;
    for (config::TreeNode* child = node->LastChild(); child && config::GetNodeCategory(child) == "Teg";
         child = child->PrevSibling())
        point = child;
    return point;
}

config::TreeNode* AddPluginGroup(TDialogsContext& context, const cJSON* group, config::ObjectTree& tree,
                                 config::TreeNode* parent, config::TreeNode* owner) {
    if (!parent || RefusedByPlacement(context.Host, parent, "Group")) return nullptr;
    const std::string name = MakeUniquePluginGroupName(parent, MemberText(group, "name"));
    config::TPropertyList list;
    FillNewPluginGroupProperties(context, list, name, MemberText(group, "description"),
                                 MemberIsTrue(group, "en_del"), MemberIsTrue(group, "en_copy"),
                                 MemberIsTrue(group, "en_ren"), MemberIsTrue(group, "en_move"));
    config::TreeNode* point = FindPluginGroupInsertPoint(parent);
    config::TreeNode* node = point ? tree.InsertBefore(point) : tree.AddChild(parent);
    node->Properties() = std::move(list);
    node->Data().IconIndex = 3;
    const std::string ownerType = config::GetNodeValue(owner, "TypeDevice");
    if (!ownerType.empty()) node->Properties().SetValue("Owner", ownerType);
    config::StampLevels(node);
    node->Properties().SetValue("NameInTree", name);
    return node;
}

bool PluginHasManyGroups(const std::string& text) {
    if (text.empty()) return false;
    const config::JsonPtr root = config::ParseJson(text);
    const cJSON* groups = Member(root.get(), "groups");
    for (int i = 0; i < MemberCount(groups); ++i) {
        const cJSON* group = MemberAt(groups, i);
        if (Member(group, "en_many") && MemberText(group, "en_many") != "false") return true;
    }
    return false;
}

}  // namespace qrv::dialogs
