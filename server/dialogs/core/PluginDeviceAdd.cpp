#include "dialogs/core/PluginDeviceAdd.h"

#include "config/ScriptTextCodec.h"
#include "config/TreeAccess.h"
#include "config/TreeLevels.h"
#include "dialogs/core/CommNodeAdd.h"
#include "dialogs/core/NameChecks.h"
#include "dialogs/core/PluginChoosers.h"
#include "dialogs/core/PluginElementAdd.h"
#include "dialogs/core/PluginJson.h"

namespace qrv::dialogs {

const char* const kDefaultDeviceScript =
    "-- -- initialize \r\n function OnInit()\r\n end\r\n-- deinitialize \r\n function OnClose()\r\n end\r\n"
    "-- handling\r\n function OnBeforeReading()\r\n end\r\n-- handling\r\n function OnAfterReading()\r\n"
    " end\r\n";

void FillNewPluginDeviceProperties(config::TPropertyList& list, const std::string& protocol,
                                   const cJSON* deviceType) {
    const std::string name = MemberText(deviceType, "name");
    const std::vector<std::string> lines = {
        "Category=Device",
        "NameInTree=" + name,
        "Comment=" + MemberText(deviceType, "description"),
        "Enabled=true",
        "Invisible=false",
        "TypeDevice=PLUGIN",
        "SubTypeDevice=" + protocol,
        "NameDevice=" + name,
        "PluginProperties=" + PrintWrapped(name, deviceType),
        "AnswerTimeOut=1000",
        "RepeatCount=3",
        "RepeatConnection=10",
        "ReinitNode=false",
        "ReadingInterval=1000",
        "TReadingInterval=мс",
        "BReadingInterval=0",
        "TBReadingInterval=мс",
        "StartNow=true",
        "EnableDebugMessages=true",
        "EnableScript=false",
        "SourceCodeScript=" + config::EncodeScriptText(kDefaultDeviceScript),
    };
    for (const std::string& line : lines) list.AddLine(line);
}

bool BuildPluginDeviceProperties(TDialogsContext& context, config::TreeNode* parent, const std::string& protocol,
                                 const cJSON* deviceType, config::TPropertyList& list, std::string& name) {
    if (!parent) return false;
    if (parent->ChildCount() >= config::kMaxChildrenPerElement) {
        context.Host.ShowServerMessage(context.T(kTooManyDevicesMessage));
        return false;
    }
    FillNewPluginDeviceProperties(list, protocol, deviceType);
    list.SetValue("DeviceID", MemberText(deviceType, "deviceid"));
    name = std::string(TrimControls(FreeNameCountingFromOne(parent, list.Value("NameInTree"))));
    list.SetValue("NameInTree", name);
    return true;
}

namespace {

const cJSON* ChooseDeviceType(TDialogsContext& context, const cJSON* devices) {
    if (MemberCount(devices) < 2) return MemberAt(devices, 0);
    return ShowAddProtocolDevice(context, devices);
}

}  // namespace

config::TreeNode* AddPluginDevice(TDialogsContext& context, int protocolIndex, config::ObjectTree& tree,
                                  config::TreeNode* parent) {
    IDialogHost& host = context.Host;
    TDesignTimerPause pause(host);
    if (!parent || !context.Catalogue || RefusedByPlacement(host, parent, "Device")) return nullptr;
    const cJSON* devices = Member(CatalogueDescription(context.Catalogue, protocolIndex), "devices");
    // A description that was not taken adds nothing, saying why.
    if (const std::string fault = context.Catalogue->GetPluginDescriptionFault(protocolIndex); !fault.empty()) {
        host.ShowServerMessage(fault);
        return nullptr;
    }
    const std::string protocol = context.Catalogue->GetPluginProtocolName(protocolIndex);
    const cJSON* deviceType = nullptr;
    config::TPropertyList list;
    std::string name;
    for (;;) {
        deviceType = ChooseDeviceType(context, devices);
        if (!deviceType) return nullptr;
        list.Clear();
        if (!BuildPluginDeviceProperties(context, parent, protocol, deviceType, list, name)) {
            host.SelectTreeNode(tree.FocusedNode());
            return nullptr;
        }
        if (CheckSiblingName(host, parent, nullptr, name)) break;
        // The same single type would give the same refused name again.
        if (MemberCount(devices) < 2) return nullptr;
    }
    config::TreeNode* node = tree.AddChild(parent);
    node->Properties() = list;
    node->Data().IconIndex = 2;
    node->Properties().SetValue("NameInTree", name);
    config::StampLevels(node);
    host.SelectTreeNode(node);
    std::string typeName = MemberText(deviceType, "name");
    if (typeName.empty()) typeName = "Device";
    const cJSON* subDevices = Member(deviceType, "subdevices");
    if (MemberCount(subDevices) > 0)
        AddPluginSubDevice(context, protocol, typeName, subDevices, tree, node, true);
    const cJSON* groups = Member(deviceType, "groups");
    if (MemberCount(groups) > 0) AddPluginGroups(context, protocol, typeName, groups, tree, node);
    const cJSON* tags = Member(deviceType, "tags");
    if (MemberCount(tags) > 0) AddPluginTags(context, protocol, typeName, tags, tree, node);
    config::UpdateItemImages(tree);
    host.SelectTreeNode(node);
    host.SetModifiedOnInsert();
    return node;
}

}  // namespace qrv::dialogs
