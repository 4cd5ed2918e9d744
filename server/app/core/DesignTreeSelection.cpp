// The design tree: what a pressed, focused or selected node shows, which
// commands it enables, and the small tree services other parts call.
#include <set>
#include <utility>

#include "app/core/MainWindowController.h"
#include "config/TreeAccess.h"
#include "config/TreeEditing.h"
#include "config/TreePermissions.h"

namespace qrv::app {

namespace {

const std::set<std::pair<std::string, std::string>> PastePairs = {
    {"Teg", "Group"},   {"Teg", "SubDevice"},   {"Teg", "Device"},       {"Group", "Group"}, {"Group", "SubDevice"},
    {"Group", "Device"}, {"SubDevice", "Device"}, {"Device", "Bus"},     {"Bus", "Main"},
};

bool NeedsProtocol(const std::string& category) {
    return category == "Group" || category == "Device" || category == "SubDevice" || category == "Teg";
}

// A sibling of the node's own Category before it (or after it).
bool SiblingOfKind(const config::TreeNode* node, bool before) {
    const std::string category = config::GetNodeCategory(node);
    for (const config::TreeNode* n = before ? node->PrevSibling() : node->NextSibling(); n;
         n = before ? n->PrevSibling() : n->NextSibling())
        if (config::GetNodeCategory(n) == category) return true;
    return false;
}

bool MayMove(const config::TreeNode* node, bool up) {
    if (!node) return false;
    const std::string category = config::GetNodeCategory(node);
    const bool movable = category == "Bus" || category == "Device" || category == "SubDevice" ||
                         category == "Group" || category == "Teg";
    return movable && config::CanMoveNode(node->Properties()) && SiblingOfKind(node, up);
}

}  // namespace

void TMainWindowController::SelectInTree(config::TreeNode* node) {
    config::ObjectTree& tree = Config.MainTree;
    const bool changed = tree.FocusedNode() != node;
    tree.SetFocusedNode(node);
    tree.ExpandAncestors(node);
    Ports.View->ShowTreeFocus(node);
    if (changed) DesignTreeChange(node);
}

void TMainWindowController::FocusInTree(config::TreeNode* node) {
    Config.MainTree.SetFocusedNode(node);
    Config.MainTree.ExpandAncestors(node);
    Ports.View->ShowTreeFocus(node);
}

void TMainWindowController::DesignTreeSelectionMoved(config::TreeNode* node) {
    if (!node || Config.MainTree.FocusedNode() == node) return;
    Config.MainTree.SetFocusedNode(node);
    DesignTreeChange(node);
}

// Whether or not the focus moves, the node's commands and tag list are
// those of the node shown.
void TMainWindowController::ShowTreeNode(config::TreeNode* node) {
    if (!node) return;
    ShowingNode = true;
    Ports.View->FocusBounce();
    SelectInTree(node);
    // A node focused already raises no change event, which would clear the
    // flag; left set, the next keyboard move would skip showing its node.
    ShowingNode = false;
    GridPropertyList = &node->Properties();
    if (!ApplyShownElementCommands(node)) return;
    ShowTagListOf(node);
    Ports.View->RepaintRibbon();
    TakeSnapshot(node);
}

// The one place that sets the editing commands: every element shown, by
// a selection, New, Open, the end of a stop, an import, an undo or a
// rebuild, comes here with the element whose page is shown.
bool TMainWindowController::ApplyShownElementCommands(config::TreeNode* node) {
    TMainActions& a = Actions;
    SetEnabled({&a.acCopy, &a.acDelete, &a.acEditRename, &a.acAddNode, &a.acAddDevice, &a.acAddGroup, &a.acMoveUp,
                &a.acMoveDown},
               false);
    // The page of an element with protocol tags binds the command.
    a.acAddTeg.SetEnabled(node && a.acAddTeg.Bound());
    if (!node) {
        a.acPaste.SetEnabled(false);
        return false;
    }
    CurrentCategory = config::GetNodeCategory(node);
    UpdatePasteCommand();
    a.acMoveUp.SetEnabled(MayMove(node, true));
    a.acMoveDown.SetEnabled(MayMove(node, false));
    if (CurrentCategory == "Device" && !ApplyDeviceRule(node)) return false;
    ApplyCategoryCommands(node, CurrentCategory);
    return true;
}

// The commands of a device come from its protocol's description entry;
// without one the page ends with the commands disabled.
bool TMainWindowController::ApplyDeviceRule(config::TreeNode* node) {
    const config::TPropertyList& list = node->Properties();
    const cJSON* description =
        Ports.Plugins->FindPluginDeviceDescription(list.Value("SubTypeDevice"), list.Value("NameDevice"));
    if (!description) return false;
    if (cJSON_GetObjectItem(description, "singletags")) {
        SetEnabled({&Actions.acCopy, &Actions.acDelete, &Actions.acEditRename, &Actions.acAddGroup}, true);
    } else {
        Menus.pmiAllAddGroup.SetVisible(false);
        Menus.pmiAllAddTag.SetVisible(false);
        SetEnabled({&Actions.acAddGroup, &Actions.acAddTeg}, false);
    }
    return true;
}

void TMainWindowController::ApplyCategoryCommands(config::TreeNode* node, const std::string& category) {
    const config::TPropertyList& list = node->Properties();
    TMainActions& a = Actions;
    if (category == "Main") {
        a.acAddNode.SetEnabled(true);
        return;
    }
    if (category == "Bus") {
        SetEnabled({&a.acCopy, &a.acDelete, &a.acEditRename}, true);
        if (Ports.Plugins->IsPluginCatalogueLoaded()) a.acAddDevice.SetEnabled(true);
    } else if (category == "Group" || (category == "SubDevice" && list.Value("TypeDevice") == "PLUGIN")) {
        const bool copy = config::CanCopyNode(list);
        SetEnabled({&a.acPaste, &a.acCopy, &a.acAddGroup, &a.acAddTeg}, copy);
        a.acDelete.SetEnabled(config::CanDeleteElement(*node));
        a.acEditRename.SetEnabled(config::CanRenameNode(list));
    } else if (category == "SubDevice") {
        SetEnabled({&a.acCopy, &a.acDelete, &a.acEditRename, &a.acAddGroup}, true);
    } else if (category == "Teg") {
        a.acCopy.SetEnabled(config::CanCopyNode(list));
        a.acDelete.SetEnabled(config::CanDeleteElement(*node));
        a.acEditRename.SetEnabled(config::CanRenameNode(list));
        return;
    } else if (category != "Device") {
        return;
    }
    if (a.acPaste.Enabled()) UpdatePasteCommand();
}

// The server and a node have no tag table; every other element lists the
// tags at or below it.
void TMainWindowController::ShowTagListOf(config::TreeNode* node) {
    const std::string category = config::GetNodeCategory(node);
    if (category == "Main" || category == "Bus") {
        ClearTagList();
        Ports.View->SetControlVisible("tshTegsInPCProp", false);
        if (category == "Main") Ports.View->SetPropertyPageTitle("Server");
    } else if (category == "Device" || category == "SubDevice" || category == "Group" || category == "Teg") {
        RefillTagList(node);
    }
}

void TMainWindowController::ClearTagList() {
    TagNodes.Clear();
    Ports.View->TagListChanged(0);
}

void TMainWindowController::RefillTagList(config::TreeNode* node) {
    ClearTagList();
    if (!Ports.View->PropertyPageActive()) TagNodes.Fill(node);
    Ports.View->TagListChanged(TagNodes.Count());
    Ports.View->SetControlVisible("tshTegsInPCProp", true);
}

// An edit of the element shown before, made outside the grid, still
// counts: its lines are compared with the copy taken when it was shown.
void TMainWindowController::TakeSnapshot(config::TreeNode* node) {
    if (node == ShownNode) return;
    if (ShownNode) {
        Ports.View->FocusBounce();
        StoreElementProperties();
        const std::vector<std::string>& lines = ShownNode->Properties().Lines();
        if (LinesEdited(lines, ShownNodeSnapshot)) {
            Modified.SetModifiedOnChange(ShownNode, ShownNodeSnapshot);
            if (ShownNode == Modified.WatchedNode) WatchedNodeLines = lines;
        }
        ShownNodeSnapshot.clear();
    }
    RecordShownNode(node);
}

// The copy is taken once the element's page has been shown and stored, so
// that the keys a page writes by itself never count as an edit, and it
// always belongs to the element recorded as shown.
void TMainWindowController::RecordShownNode(config::TreeNode* node) {
    ShownNode = node;
    if (node == SelectedTreeNode) StoreElementProperties();
    ShownNodeSnapshot = node->Properties().Lines();
}

void TMainWindowController::ForgetRunWrites(config::TreeNode* shown) {
    Modified.WatchedNode = nullptr;
    if (shown) return RecordShownNode(shown);
    if (ShownNode) ShownNodeSnapshot = ShownNode->Properties().Lines();
}

void TMainWindowController::UpdatePasteCommand() {
    const config::TreeNode* focused = Config.MainTree.FocusedNode();
    if (!focused) return;
    const std::string category = config::GetNodeCategory(focused);
    Actions.acPaste.SetEnabled(false);
    if (NeedsProtocol(ClipboardCategory) && ClipboardProtocol.empty()) return;
    if (PastePairs.count({ClipboardCategory, category})) Actions.acPaste.SetEnabled(true);
}

void TMainWindowController::DesignTreeChange(config::TreeNode* node) {
    if (!node) return;
    // The element left: what the tick has not seen of it yet is its step.
    NoteWatchedEdit();
    if (!ShowingNode && Config.MainTree.FocusedNode()) ShowTreeNode(node);
    ShowingNode = false;
    StoreElementProperties();
    ShowNodeProperties(node);
    RecordShownNode(node);
}

void TMainWindowController::DesignTreeMouseDown(bool rightButton, config::TreeNode* node) {
    Ports.View->RepaintRibbon();
    if (!node) return;
    const config::EditLockState& lock = Config.EditLock;
    if (EditLockInForce()) {
        FullCollapseTimer.SetEnabled(true);
        ProcessAppMessages();
    } else {
        ShowTreeNode(node);
    }
    Undo.SaveUndoFocus(Config.MainTree);
    ShowTreeNode(node);
    const bool passwordAsked = EditLockInForce() && !lock.CfgPsw.empty();
    if (!lock.CfgTampered && !passwordAsked && Hooks.UpdateTreeContextMenu) Hooks.UpdateTreeContextMenu(node);
    if (!rightButton) return;
    if (lock.CfgTampered) return Ports.View->PopupMenu(TPopupMenuKind::Hacking);
    if (passwordAsked) return Ports.View->PopupMenu(TPopupMenuKind::CfgPsw);
    if (Hooks.PrepareTreeContextMenu) return Hooks.PrepareTreeContextMenu(node, true);
    const std::string category = config::GetNodeCategory(node);
    if (category == "Main") return Ports.View->PopupMenu(TPopupMenuKind::Server);
    if (NeedsProtocol(category) || category == "Bus") Ports.View->PopupMenu(TPopupMenuKind::AllOperation);
}

void TMainWindowController::DesignTreeExpanded(config::TreeNode* node, bool expanded) {
    if (!node) return;
    Config.MainTree.SetExpanded(node, expanded);
    Undo.SaveUndoFocus(Config.MainTree);
}

void TMainWindowController::RemoveTreeNode(config::TreeNode* node) {
    config::ObjectTree& tree = Config.MainTree;
    tree.BeginUpdate();
    config::TreeNode* next = config::DeleteTreeNode(tree, node, *this);
    ShowNodeProperties(next);
    ShowTreeNode(next);
    tree.EndUpdate();
}

void TMainWindowController::RefreshTreeAfterImport(config::TreeNode* node) {
    config::ObjectTree& tree = Config.MainTree;
    tree.BeginUpdate();
    config::UpdateItemImages(tree);
    ShowTreeNode(node);
    ShowNodeProperties(node);
    tree.EndUpdate();
}

std::vector<config::TreeNode*> TMainWindowController::ListConfigTreeNodes() const {
    std::vector<config::TreeNode*> nodes;
    if (!ConfigTree) return nodes;
    for (config::TreeNode* n = ConfigTree->GetFirst(); n; n = ConfigTree->GetNext(n)) nodes.push_back(n);
    return nodes;
}

void TMainWindowController::BindConfigTree() {
    if (!ConfigTree) ConfigTree = &Config.MainTree;
}

void TMainWindowController::pcPCPropChanging(bool leavingPropertyPage) {
    if (!SelectedTreeNode) return;
    if (TagNodes.Empty() && leavingPropertyPage) {
        Ports.View->SetBusyCursor(true);
        try {
            TagNodes.Fill(SelectedTreeNode);
        } catch (...) {
            // The list keeps what it holds.
        }
        Ports.View->SetBusyCursor(false);
        Ports.View->TagListChanged(TagNodes.Count());
        Ports.View->SetControlVisible("tshTegsInPCProp", true);
    }
    Ports.View->FocusBounce();
}

void TMainWindowController::lvTegsDblClick(int row) {
    if (row < 0) return;
    config::TreeNode* node = TagNodes.Node(size_t(row));
    if (!node) return;
    SelectInTree(node);
    Ports.View->ShowPropertyPage();
}

void TMainWindowController::pupmlvTegsPopup(bool allRowsSelected) {
    Menus.pupmmiSelectAll.SetCaption(T(allRowsSelected ? "Отменить выделение" : "Выделить все"));
    Menus.pupmmiSelectAll.SetTag(allRowsSelected ? 2 : 1);
}

void TMainWindowController::pupmmiSelectAllClick() { Ports.View->SelectAllTagRows(Menus.pupmmiSelectAll.Tag() == 1); }

}  // namespace qrv::app
