// The property page of the selected element, its ancestors of interest and
// the callbacks of the grid's button editors.
#include <cJSON.h>

#include <utility>

#include "app/core/MainWindowController.h"
#include "config/TextCase.h"
#include "drivers/TextFold.h"
#include "config/TreeAccess.h"
#include "config/TreePermissions.h"
#include "config/pages/PropertyPages.h"

namespace qrv::app {

namespace {

// A null node reads as an empty string, so a page whose element has no device above it gets an
// empty protocol name rather than a null access.
std::string ValueOf(const config::TreeNode* node, std::string_view key) {
    return node ? node->Properties().Value(key) : std::string();
}

}  // namespace

// StoreElementProperties writes the grid's fields into SelectedTreeNode, so a caller that wants to
// keep edits of the previous element must store them before this call, as DesignTreeChange does.
// Afterwards the target is already the new node.
void TMainWindowController::ShowNodeProperties(config::TreeNode* node) {
    if (!node) return;
    TTimerPause pause(tmDesignTimeTimer);
    SelectedTreeNode = node;
    // The ancestors come before the page: a Group or Teg page reads its protocol from
    // SelectedDeviceNode, and a pointer left from the last selection could give it another
    // device's protocol.
    UpdateSelectedAncestors(node);
    ShowElementPage(node->Properties());
}

// The node itself counts as well as its parents. All three pointers are cleared first and stay
// null for a null node, a node without a parent, or a path that meets an element of empty category
// before Main.
void TMainWindowController::UpdateSelectedAncestors(config::TreeNode* node) {
    SelectedBusNode = SelectedDeviceNode = SelectedGroupNode = nullptr;
    if (!node || !node->Parent()) return;
    std::vector<config::TreeNode*> path;
    for (config::TreeNode* n = node; n; n = n->Parent()) {
        const std::string category = config::GetNodeCategory(n);
        if (category == "Main") break;
        if (category.empty()) return;
        path.push_back(n);
    }
    // The path runs from the node upwards and a later match overwrites an earlier one, so the
    // match nearest the root wins. For Teg, Group B, Group A, SubDevice, Device, Bus,
    // SelectedGroupNode ends as A and SelectedDeviceNode as the Device, not the SubDevice.
    for (config::TreeNode* n : path) {
        const std::string category = config::GetNodeCategory(n);
        if (category == "Bus") SelectedBusNode = n;
        if (category == "Device" || category == "SubDevice") SelectedDeviceNode = n;
        if (category == "Group") SelectedGroupNode = n;
    }
}

std::string TMainWindowController::GetElementCategory(const config::TreeNode* node) const {
    return config::GetNodeCategory(node);
}

// Goes by depth alone, unlike SelectedDeviceNode, which goes by category. A node at level 4 climbs
// two parents to level 2; one at level 0 or 1 is already above that level and gives null.
config::TreeNode* TMainWindowController::FindSelectedDevice() const {
    config::TreeNode* device = SelectedTreeNode;
    while (device && device->Level() > 2) device = device->Parent();
    return device && device->Level() == 2 ? device : nullptr;
}

// Under the edit lock the page changes nothing of the element.
void TMainWindowController::StoreElementProperties() {
    // The grid's fields must still be those of SelectedTreeNode here, because they are written
    // into its list. An element whose list is empty is left that way.
    if (EditLockInForce() || !SelectedTreeNode || SelectedTreeNode->Properties().Empty()) return;
    config::StoreObjectProperties(Pages, SelectedTreeNode->Properties(), Ports.Grid->Fields());
}

void TMainWindowController::ShowElementPage(config::TPropertyList& list) {
    TTimerPause pause(tmDesignTimeTimer);
    GridPropertyList = &list;
    config::ShowObjectProperties(Pages, list, Ports.Grid->Fields());
    // What the previous page set is withdrawn before the new page sets its own. A page that names
    // no protocol, such as Main, would otherwise leave the help commands working with the protocol
    // of the element shown before.
    SelectedProtocolName.clear();
    Menus.pmiProtocolHelp.SetVisible(false);
    Menus.pmiDriverHelp.SetVisible(false);
    ResetProtocolMenus();
    ShowPageOfCategory(list);
    // What the page binds decides some of the commands of its element.
    if (SelectedTreeNode && &SelectedTreeNode->Properties() == &list) ApplyShownElementCommands(SelectedTreeNode);
}

// Unbinding matters beyond the menu: ApplyShownElementCommands first enables acAddTeg by whether
// it is bound, so a binding left from the last page would count for an element whose page binds
// nothing. The index -1 means no plug-in device entry until ShowDeviceEntryOfProtocol finds one.
void TMainWindowController::ResetProtocolMenus() {
    Menus.pmiAllAddSubDevice.SetVisible(false);
    Menus.RemoveProtocolTagEntry();
    Actions.acAddTeg.Unbind();
    PluginDeviceIndex = -1;
    PluginDeviceProtocol.clear();
    // Each page shows those of the two plug-in families it offers.
    ShowPluginNodeEntries(false);
    for (auto& device : Menus.PluginDeviceItems) device->SetVisible(false);
}

void TMainWindowController::ShowPluginNodeEntries(bool visible) {
    for (auto& protocol : Menus.PluginNodeEntries) protocol.Protocol->SetVisible(visible);
}

// Expects ResetProtocolMenus to have run and the selected ancestors to be current, since it mostly
// switches things on. A category outside the six handled here changes nothing.
void TMainWindowController::ShowPageOfCategory(config::TPropertyList& list) {
    const std::string category = list.Value("Category");
    const auto title = [this](const std::string& text) { Ports.View->SetPropertyPageTitle(text); };
    if (category == "Main") {
        title("Server");
        ShowPluginNodeEntries(true);
        // The password of the Main page goes through ChangePassword, which can mark the
        // configuration modified. Device, SubDevice and Teg pages use ChangePassword1, which just
        // stores the page.
        Ports.Grid->SetChangePasswordFunction([this](const std::string& text) { return ChangePassword(text); });
        return;
    }
    const auto changePassword1 = [this] {
        Ports.Grid->SetChangePasswordFunction([this](const std::string& text) { return ChangePassword1(text); });
    };
    const bool plugin = list.Value("TypeDevice") == "PLUGIN";
    if (category == "Bus") {
        const bool program = list.Value("TypeNode") == "PROGRAM";
        const std::string slave = !program && list.Value("ConnectOfSlave") == "true" ? "Slave" : "";
        const std::string ascii = !program && list.Value("ProtocolIsAscii") == "true" ? "ASCII" : "";
        // With TypeNode COM, ProtocolIsAscii and ConnectOfSlave both "true", the first brackets
        // hold "COM ASCII Slave". With neither set, the two separating spaces remain after COM. A
        // PROGRAM node drops both words whatever its properties say.
        title(T("Узел") + " <<" + list.Value("TypeNode") + " " + ascii + " " + slave + ">> " + T("Протокол") +
              " <<" + list.Value("TypePlugin") + ">> ");
        ShowDeviceEntryOfProtocol(list.Value("TypePlugin"));
        SelectedProtocolName = list.Value("TypePlugin");
        Menus.pmiDriverHelp.SetVisible(true);
    } else if (category == "Device") {
        changePassword1();
        if (plugin) {
            BuildProtocolTagMenu(drivers::ToLowerText(list.Value("SubTypeDevice")));
            SelectedProtocolName = list.Value("SubTypeDevice");
            title(T("Протокол") + " <<" + list.Value("SubTypeDevice") + ">> " + T("Устройство") + " <<" +
                  list.Value("NameDevice") + ">>");
        } else {
            title(T("Устройство") + " <<" + list.Value("TypeDevice") + ">> : " + list.Value("NameInTree"));
        }
    } else if (category == "SubDevice") {
        changePassword1();
        if (plugin) {
            BuildProtocolTagMenu(drivers::ToLowerText(list.Value("SubTypeDevice")));
            SelectedProtocolName = list.Value("SubTypeDevice");
            title(T("Устройство") + " <<" + list.Value("NameDevice") + ">> " + T("Подустройство") + " <<" +
                  list.Value("NameSubDevice") + ">>");
        } else {
            title("SubDevice <<" + list.Value("TypeDevice") + ">> : " + list.Value("NameInTree"));
        }
    } else if (category == "Group") {
        if (list.Value("Owner") == "PLUGIN") {
            // The protocol comes from the device above the group, while BuildProtocolTagMenu takes
            // NameDevice from SelectedTreeNode, so both must be up to date.
            const std::string protocol = ValueOf(SelectedDeviceNode, "SubTypeDevice");
            // A group that may not be copied gets no tag menu, so acAddTeg stays unbound and
            // disabled.
            if (config::CanCopyNode(list)) BuildProtocolTagMenu(drivers::ToLowerText(protocol));
            SelectedProtocolName = protocol;
            title(T("Группа в протоколе") + " - " + list.Value("NameInTree"));
        } else {
            title(T("Группа") + " - " + list.Value("NameInTree"));
        }
    } else if (category == "Teg") {
        changePassword1();
        SelectedProtocolName = ValueOf(SelectedDeviceNode, "SubTypeDevice");
        title(T("Устройство") + " <<" + list.Value("NameDevice") + ">>" + " " + T("Тег") + "  <<" +
              list.Value("NameInTree") + ">>");
    }
}

// The name must match exactly, case included, and the first match wins. One position serves both
// PluginDeviceEntries and Menus.PluginDeviceItems, so the two must keep the same order; the size
// check covers an entry without a menu item. With no match, PluginDeviceIndex keeps the -1 of the
// reset.
void TMainWindowController::ShowDeviceEntryOfProtocol(const std::string& protocol) {
    for (size_t i = 0; i < PluginDeviceEntries.size(); ++i) {
        if (PluginDeviceEntries[i] != protocol) continue;
        PluginDeviceIndex = int(i);
        PluginDeviceProtocol = drivers::ToUpperText(protocol);
        if (i < Menus.PluginDeviceItems.size()) Menus.PluginDeviceItems[i]->SetVisible(true);
        Menus.pmiAddPluginDevice.SetVisible(true);
        Menus.pmiAddPluginDevice.SetCaption(T("Добавить устройство"));
        Menus.pmiAllAdd.SetVisible(false);
        return;
    }
}

// The number of entries under singletags picks the command: a single one named tag binds the
// direct add, two or more bind the chooser. An empty singletags, or a single entry of another
// name, binds nothing. Without a description the menus stay as they were.
void TMainWindowController::BuildProtocolTagMenu(const std::string& protocol) {
    const cJSON* description =
        Ports.Plugins->FindPluginDeviceDescription(protocol, ValueOf(SelectedTreeNode, "NameDevice"));
    if (!description) return;
    Menus.pmiAllAddTag.SetVisible(false);
    const cJSON* singleTags = cJSON_GetObjectItem(description, "singletags");
    if (!singleTags) {
        Menus.pmiAllAddGroup.SetVisible(false);
        return;
    }
    Menus.pmiAllAddGroup.SetVisible(true);
    const int count = cJSON_GetArraySize(singleTags);
    const cJSON* first = singleTags->child;
    // The wrapper holds the hook by reference and tests it at the click, so an empty hook does
    // nothing. The hook must outlive the menu entry and the binding.
    const auto call = [](const std::function<void()>& hook) {
        return [&hook] {
            if (hook) hook();
        };
    };
    // The key is tested for null first because the items of a JSON array have no name.
    if (count == 1 && cJSON_IsObject(first) && first->string && config::TextEquals(first->string, "tag")) {
        Menus.AddProtocolTagEntry(1, 0, UnlessEditLocked(call(Hooks.ProtocolTagItemClick)));
        Actions.acAddTeg.Bind(UnlessEditLocked(call(Hooks.AddProtocolTagDirect)));
    } else if (count >= 2) {
        // The entry carries the address of the singletags node as an integer and owns nothing, so
        // it is usable just as long as the description it points into exists.
        Menus.AddProtocolTagEntry(0, reinterpret_cast<intptr_t>(singleTags),
                                  UnlessEditLocked(call(Hooks.pupmAddTegProtocolClick)));
        Actions.acAddTeg.Bind(UnlessEditLocked(call(Hooks.AddProtocolTagChooser)));
    }
}

void TMainWindowController::RefreshEditActions() {
    for (TUiCommand* item : {&Menus.pmiAllDelete, &Menus.pmiAllRename, &Menus.pmiAllCopy, &Menus.pmiAddPluginDevice,
                             &Menus.pmiAllAddPluginDevice, &Menus.pmiAllAddGroup, &Menus.pmiAllAddTag})
        item->SetVisible(false);
    Menus.pmiAllTagsIEC104.SetVisible(App.Runtime.Services.IEC104Enabled);
    Menus.pmiAllTagsMQTT.SetVisible(App.Runtime.Services.MQTTEnabled);
    // Set directly, because ShowNodeProperties returns at once for null and would leave the former
    // node selected when nothing has focus. The last call then takes the null and disables the
    // editing commands.
    SelectedTreeNode = Config.MainTree.FocusedNode();
    ShowNodeProperties(SelectedTreeNode);
    if (SelectedTreeNode && Hooks.PrepareTreeContextMenu) Hooks.PrepareTreeContextMenu(SelectedTreeNode, false);
    // Once more after the menu: a device's description hides menu items
    // the menu showed.
    ApplyShownElementCommands(SelectedTreeNode);
}

// The dialog has finished by the time this body runs, since its result is the argument. The timer
// is off during the store and is switched on afterwards whatever its state was before; the text
// passes through unchanged.
std::string TMainWindowController::AfterDialog(std::string text) {
    tmDesignTimeTimer.SetEnabled(false);
    StoreElementProperties();
    tmDesignTimeTimer.SetEnabled(true);
    return text;
}

std::string TMainWindowController::EditScript(const std::string& text) {
    return AfterDialog(Ports.Dialogs->EditProgramScript(text));
}

// The edit password lives beside the tree, where the design tick does not
// look: a new one, the lock for good included, is a change to save.
std::string TMainWindowController::ChangePassword(const std::string& text) {
    // This has to be a copy: the dialog can change CfgPsw itself, and the comparison needs the
    // earlier value. The entered text plays no part in the decision.
    const std::string before = Config.EditLock.CfgPsw;
    std::string entered = Ports.Dialogs->SetEditLockPassword(text);
    if (Config.EditLock.CfgPsw != before) Modified.SetModified();
    return AfterDialog(std::move(entered));
}

std::string TMainWindowController::ChangePassword1(const std::string& text) {
    return AfterDialog(Ports.Dialogs->EnterPasswordOrHex(text));
}

std::string TMainWindowController::ChangePassword2(const std::string& text) {
    return AfterDialog(Ports.Dialogs->EnterPasswordTwice(text));
}

// ScaleTextPending is cleared as it is read, so one accept confirms one scale and a later
// cancelled run does not inherit it.
std::string TMainWindowController::CalcScale(const std::string& text) {
    std::string scale = Ports.Dialogs->RunCalcScaleDialog(text);
    // The calculator's accept is handed to the tag page, whose store
    // splits the scale text into the factors once the grid shows it.
    if (std::exchange(Dialogs.ScaleTextPending, false)) Pages.ScaleDialogConfirmed = true;
    return AfterDialog(std::move(scale));
}

std::string TMainWindowController::EditFonts(const std::string& text) {
    return Ports.Dialogs->RunEditFontsDialog(text);
}

std::string TMainWindowController::GetBytes(const std::string&) { return AfterDialog(std::string()); }

std::string TMainWindowController::GetString(const std::string& text, const std::string& param1,
                                             const std::string& param2, const std::string& param3,
                                             const std::string& param4) {
    // Without param1 the text goes back unchanged, with no dialog, no store and no change to the
    // timer.
    if (param1.empty()) return text;
    tmDesignTimeTimer.SetEnabled(false);
    const std::string result = Ports.Dialogs->EditPropertyByUtility(text, param1, param2, param3, param4);
    // The page is redrawn from its list before the store. The other way round, the grid's old
    // fields would overwrite anything changed in the list during the dialog.
    if (GridPropertyList) ShowElementPage(*GridPropertyList);
    StoreElementProperties();
    tmDesignTimeTimer.SetEnabled(true);
    Ports.View->BringToFront();
    return result;
}

}  // namespace qrv::app
