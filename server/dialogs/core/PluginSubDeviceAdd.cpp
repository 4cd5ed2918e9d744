#include "config/JsonDocument.h"
#include "config/ScriptTextCodec.h"
#include "config/TreeAccess.h"
#include "config/TreeLevels.h"
#include "dialogs/core/CommNodeAdd.h"
#include "dialogs/core/NameChecks.h"
#include "dialogs/core/PluginChoosers.h"
#include "dialogs/core/PluginElementAdd.h"
#include "dialogs/core/PluginJson.h"

namespace qrv::dialogs {

int CountSubDeviceMembers(const cJSON* subDevices) {
    int count = 0;
    for (int i = 0; i < MemberCount(subDevices); ++i)
        if (IsSubDeviceMember(MemberAt(subDevices, i))) ++count;
    return count;
}

void FillNewPluginSubDeviceProperties(config::TPropertyList& list, const std::string& freeName,
                                      const std::string& protocol, const std::string& deviceType,
                                      const std::string& givenName, const cJSON* subDevice, bool enDel,
                                      bool enCopy, bool enRen, bool enMove, bool enMany) {
    const std::string printed =
        subDevice ? config::PrintJson(subDevice).value_or(std::string()) : std::string();
    const std::vector<std::string> lines = {
        "Category=SubDevice",
        "NameInTree=" + freeName,
        "Comment=" + givenName,
        "Enabled=true",
        "Invisible=false",
        std::string("en_del=") + config::BoolText(enDel),
        std::string("en_copy=") + config::BoolText(enCopy),
        std::string("en_ren=") + config::BoolText(enRen),
        std::string("en_move=") + config::BoolText(enMove),
        std::string("en_many=") + config::BoolText(enMany),
        "TypeDevice=PLUGIN",
        "SubTypeDevice=" + protocol,
        "NamePlugin=" + protocol,
        "NameDevice=" + deviceType,
        "NameSubDevice=" + givenName,
        "PluginProperties=" + printed,
        "GroupsProperties=",
        "ReadingInterval=1000",
        "ReadingIntervalTakt=1",
        "TReadingInterval=мс",
        "BReadingInterval=0",
        "TBReadingInterval=мс",
        "StartNow=true",
        "EnableScript=false",
        "SourceCodeScript=" + config::EncodeScriptText(kDefaultNodeScript),
        "RZ01=false",
    };
    for (const std::string& line : lines) list.AddLine(line);
}

config::TreeNode* FindPluginSubDeviceInsertPoint(const config::TreeNode* node) {
    if (config::GetNodeCategory(node) != "Device") return nullptr;
    config::TreeNode* point = nullptr;
    for (config::TreeNode* child = node->LastChild(); child; child = child->PrevSibling()) {
        const std::string category = config::GetNodeCategory(child);
        if (category != "Teg" && category != "Group") break;
        point = child;
    }
    return point;
}

config::TreeNode* AddPluginSubDeviceNode(TDialogsContext& context, const std::string& protocol,
                                         const std::string& deviceType, const std::string& givenName,
                                         const cJSON* subDevice, config::ObjectTree& tree,
                                         config::TreeNode* parent) {
    TDesignTimerPause pause(context.Host);
    if (!parent || RefusedByPlacement(context.Host, parent, "SubDevice")) return nullptr;
    const std::string freeName = FreeNameCountingOn(parent, givenName);
    config::TPropertyList list;
    FillNewPluginSubDeviceProperties(list, freeName, protocol, deviceType, givenName, subDevice,
                                     MemberIsTrue(subDevice, "en_del"), MemberIsTrue(subDevice, "en_copy"),
                                     MemberIsTrue(subDevice, "en_ren"), MemberIsTrue(subDevice, "en_move"),
                                     MemberIsTrue(subDevice, "en_many"));
    list.SetValue("DeviceID", MemberText(subDevice, "deviceid"));
    list.SetValue("SubDeviceID", MemberText(subDevice, "subdeviceid"));
    config::TreeNode* point = FindPluginSubDeviceInsertPoint(parent);
    tree.BeginUpdate();
    config::TreeNode* node = point ? tree.InsertBefore(point) : tree.AddChild(parent);
    node->Properties() = std::move(list);
    node->Data().IconIndex = 16;
    config::StampLevels(node);
    node->Properties().SetValue("NameInTree", freeName);
    node->Properties().SetValue("Comment", MemberText(subDevice, "description"));
    tree.EndUpdate();
    return node;
}

}  // namespace qrv::dialogs
