// The tree's editing commands: add a plug-in device or a group, copy,
// paste, rename, delete, cut, duplicate, undo and redo, the moves and the
// keys of the design tree.
#include <utility>

#include "app/core/MainWindowController.h"
#include "config/SubtreeJson.h"
#include "config/SubtreePaste.h"
#include "config/TreeAccess.h"
#include "config/TreeEditing.h"
#include "config/TreePlacement.h"
#include "config/UndoReplay.h"
#include "dialogs/core/NameDialogs.h"
#include "dialogs/core/PluginDeviceAdd.h"
#include "dialogs/core/PluginElementAdd.h"

namespace qrv::app {

namespace {

// The last child's position reaches the limit.
bool Full(const config::TreeNode* parent, size_t limit) { return parent->ChildCount() >= limit; }

}  // namespace

// The lambdas keep a raw this, so the controller must outlive every use of these hooks. Two pairs
// of hooks share one handler each, so a change to AddProtocolTag or pupmAddTegProtocolClick
// reaches both of its entry points.
void TMainWindowController::BindTreeCommands() {
    PluginNodeKinds = [this](int position) { return App.Catalogue.GetPluginNodeKinds(position); };
    Hooks.PrepareTreeContextMenu = [this](config::TreeNode* node, bool popup) { PrepareTreeContextMenu(node, popup); };
    Hooks.UpdateTreeContextMenu = [this](config::TreeNode* node) { UpdateTreeContextMenu(node); };
    Hooks.pmiAddSubDeviceClick = [this] { pmiAddSubDeviceClick(); };
    Hooks.ProtocolTagItemClick = Hooks.AddProtocolTagDirect = [this] { AddProtocolTag(); };
    Hooks.pupmAddTegProtocolClick = Hooks.AddProtocolTagChooser = [this] { pupmAddTegProtocolClick(); };
    BuildPluginMenus();
}

// Returns an empty string when the plug-in may stand on the node, otherwise the text to show. For
// kinds 0x01 on a "COM" node, 0x01 & 0x22 is 0, so the result is "Plugin must be installed only on
// PROGRAM Node".
std::string TMainWindowController::PluginNodeKindRefusal(uint32_t kinds, const std::string& typeNode) {
    // Only the four types tested below can be refused; any other type, the empty one included,
    // stays allowed.
    bool allowed = true;
    if (typeNode == "PROGRAM") allowed = kinds & 0x01;
    // Either bit is enough: kinds 0x40 alone admits a TCPIP node, as 0x04 does.
    if (typeNode == "TCPIP") allowed = kinds & (0x04 | 0x40);
    if (typeNode == "COM") allowed = kinds & (0x02 | 0x20);
    if (typeNode == "UDP") allowed = kinds & (0x08 | 0x80);
    if (allowed) return {};
    static const std::pair<uint32_t, const char*> names[] = {
        {0x01, "PROGRAM"},     {0x04, " TCPIP"}, {0x02, " COMPORT"}, {0x40, " TCPIPSLAVE"},
        {0x20, " COMPORTSLAVE"}, {0x08, " UDP"}, {0x80, " UDP"},
    };
    std::string text = "Plugin must be installed only on ";
    int named = 0;
    // The table's order, not the order of the bits, sets the order of the names in the message.
    for (const auto& [flag, name] : names)
        if (kinds & flag) {
            text += name;
            ++named;
        }
    if (named == 1) text += " Node";
    if (named > 1) text += " Nodes";
    return text;
}

void TMainWindowController::acAddPluginExecute(int protocolIndex) {
    // The body captures the parameter by reference, so it has to run before this method returns.
    RunTreeCommand(
        [&] {
            // Without a lookup function the mask is 0, which refuses the four checked node types
            // and lets the others through.
            const uint32_t kinds = PluginNodeKinds ? PluginNodeKinds(protocolIndex) : 0;
            const std::string typeNode = SelectedTreeNode ? SelectedTreeNode->Properties().Value("TypeNode") : "";
            const std::string refusal = PluginNodeKindRefusal(kinds, typeNode);
            if (!refusal.empty()) return ShowServerMessage(refusal);
            dialogs::AddPluginDevice(Dialogs, protocolIndex, Config.MainTree, SelectedTreeNode);
            config::UpdateItemImages(Config.MainTree);
        },
        true);
}

void TMainWindowController::acAddGroupExecute() {
    if (!Actions.acAddGroup.Enabled() || !Ports.TreeDialogs) return;
    RunTreeCommand([this] {
        Ports.TreeDialogs->AddGroupNode(Config.MainTree, SelectedTreeNode, SelectedDeviceNode);
        config::UpdateItemImages(Config.MainTree);
    });
}

void TMainWindowController::acCopyExecute() {
    if (!Actions.acCopy.Enabled() || !SelectedTreeNode) return;
    RunTreeCommand([this] {
        // The paste code asks HasList before it takes Single, so a list still held here would win
        // over the subtree copied now.
        Clipboard.Clear();
        Clipboard.SetSingle(config::NodeToJson(SelectedTreeNode));
        // acPasteExecute compares this value with PasteTargetProtocol. A node outside any device
        // is stored as "PROGRAM", so it can be pasted outside a device only where the selected
        // node's TypePlugin is "PROGRAM" too.
        ClipboardProtocol = SelectedDeviceNode ? SelectedDeviceNode->Properties().Value("SubTypeDevice") : "PROGRAM";
        ClipboardCategory = config::GetNodeCategory(SelectedTreeNode);
        UpdatePasteCommand();
    });
}

// The selected device decides first, and only without one does the selected node's own TypePlugin
// count. An empty result makes acPasteExecute report that the receiving device is undetermined.
std::string TMainWindowController::PasteTargetProtocol() const {
    if (SelectedDeviceNode) return SelectedDeviceNode->Properties().Value("SubTypeDevice");
    if (SelectedTreeNode) return SelectedTreeNode->Properties().Value("TypePlugin");
    return {};
}

// Matches the clipboard's category with the target's and gives one of three results: a null Parent
// when the two don't fit, a Refusal text when they fit but a limit or a placement rule forbids it,
// or a usable Parent with an optional Before. Parent stays set on a refusal, so a caller must test
// Refusal as well.
TMainWindowController::TPastePlace TMainWindowController::ChoosePastePlace(config::TreeNode* target) const {
    const std::string category = config::GetNodeCategory(target);
    const std::string& kind = ClipboardCategory;
    TPastePlace place;
    place.Parent = target;
    const auto refuse = [&](const char* text) {
        place.Refusal = T(text);
        return place;
    };
    if (kind == "Bus" && category == "Main") {
        // The count is taken before the paste: with 999 children the target still accepts one,
        // with 1000 it refuses.
        if (Full(target, 1000)) return refuse("Допустимо не более 1000 узлов ");
    } else if (kind == "Device" && category == "Bus") {
        if (Full(target, 1000)) return refuse("Допустимо не более 1000 обьектов на этом уровне");
    } else if (kind == "SubDevice" && category == "Device") {
        if (Full(target, 1000)) return refuse("Допустимо не более 1000 обьектов на этом уровне");
        place.Before = dialogs::FindPluginSubDeviceInsertPoint(target);
    } else if (kind == "Group" && (category == "Group" || category == "SubDevice" || category == "Device")) {
        place.Before = dialogs::FindGroupInsertPoint(target);
        // For groups the limit is checked against the position of the insert point, not the number
        // of children. A null insert point skips this test and the level test below.
        if (place.Before && place.Before->IndexInParent() >= config::kLastChildPosition)
            return refuse("Допустимо не более 10000 обьектов на этом уровне");
        // Nesting is tested only when a group goes into a group: an insert point at level 9
        // passes, one at level 10 is refused.
        if (place.Before && category == "Group" && place.Before->Level() > 9)
            return refuse("Допустимо не более 10 уровней вложенности");
    } else if (kind == "Teg" && (category == "Device" || category == "SubDevice")) {
        if (Full(target, config::kMaxChildrenPerElement))
            return refuse("Допустимо не более 10000 обьектов на этом уровне");
    } else if (kind == "Teg" && category == "Group") {
        if (Full(target, config::kMaxChildrenPerElement))
            return refuse("Допустимо не более 10000 обьектов на этом уровне ");
    } else {
        // A pair not named above, such as a "Bus" on a "Device", ends here, and acPasteExecute
        // then does nothing and shows no message.
        place.Parent = nullptr;
    }
    // The clipboard's contents are examined only after the categories fit and the limits above
    // have passed.
    if (place.Parent) place.Refusal = ClipboardPlacementRefusal(place.Parent);
    return place;
}

std::string TMainWindowController::ClipboardPlacementRefusal(const config::TreeNode* parent) const {
    const auto translate = [this](std::string_view text) { return T(text); };
    if (!Clipboard.HasList()) return config::SubtreePlacementRefusal(translate, parent, Clipboard.Single());
    // One refused subtree refuses the whole list, and the first refusal found is the one shown.
    // This runs before anything is inserted, so a refused list leaves no part of itself in the
    // tree.
    for (const config::JsonPtr& subtree : Clipboard.List()) {
        std::string refusal = config::SubtreePlacementRefusal(translate, parent, subtree.get());
        if (!refusal.empty()) return refusal;
    }
    return {};
}

void TMainWindowController::acPasteExecute() {
    // These four categories need the same protocol at source and target. A "Bus" skips the
    // comparison.
    if (ClipboardCategory == "Group" || ClipboardCategory == "Device" || ClipboardCategory == "SubDevice" ||
        ClipboardCategory == "Teg") {
        const std::string target = PasteTargetProtocol();
        if (ClipboardProtocol.empty()) return ShowServerMessage(T("Устройство источник не определено"));
        if (target.empty()) return ShowServerMessage(T("Устройство приемник не определено"));
        if (target != ClipboardProtocol) return ShowServerMessage(T("Устройства несовместимы для копирования"));
    }
    if (Clipboard.Empty() || !SelectedTreeNode || !Actions.acPaste.Enabled()) return;
    // While ProcessAppMessages runs below, a second paste would stop at the Enabled test above.
    // ApplyShownElementCommands at the end sets the commands again.
    Actions.acPaste.SetEnabled(false);
    RunTreeCommand([this] {
        config::ObjectTree& tree = Config.MainTree;
        const TPastePlace place = ChoosePastePlace(SelectedTreeNode);
        if (!place.Refusal.empty()) {
            Ports.View->SetBusyCursor(false);
            return ShowServerMessage(place.Refusal);
        }
        if (!place.Parent) return;
        const bool wholeTree = ClipboardCategory == "Bus";
        config::PastePosition& paste = Config.Paste;
        // Config.Paste is shared state that outlives this call. FirstPastedNode is emptied first,
        // so that a value found after PasteNode is known to come from this paste.
        paste.PasteBeforeNode = place.Before;
        paste.PasteAfterNode = nullptr;
        paste.FirstPastedNode = nullptr;
        tree.BeginUpdate();
        try {
            if (Clipboard.HasList()) {
                // A list is recorded by a pair of calls around the change, and wholeTree picks
                // both halves, so a snapshot start always gets a snapshot end. Keep the two tests
                // alike.
                if (wholeTree)
                    Modified.SetModifiedWithSnapshot();
                else
                    Modified.SetModifiedBeforeChange();
                config::PasteNodes(tree, place.Parent, Clipboard.List(), paste, Config.Translator, *this);
                // Read after PasteNodes, which receives this controller and may change the
                // selection. The local copy keeps the later calls on the same node even if the
                // member changes while messages are processed.
                config::TreeNode* selected = SelectedTreeNode;
                SelectInTree(selected);
                ProcessAppMessages();
                UpdatePasteCommand();
                UpdateSelectedAncestors(selected);
                if (wholeTree)
                    Modified.SetModifiedWithSnapshotAfter();
                else
                    Modified.SetModifiedAfterChange();
            } else {
                config::PasteNode(tree, place.Parent, Clipboard.Single(), paste);
                // With no node created there is nothing to select, and no insert step is recorded.
                if (config::TreeNode* created = paste.FirstPastedNode) {
                    SelectInTree(created);
                    ProcessAppMessages();
                    Modified.SetModifiedOnInsert();
                    UpdateSelectedAncestors(created);
                    UpdatePasteCommand();
                }
            }
        } catch (...) {
            // The failure goes on to the caller, but first the shared position is reset and
            // BeginUpdate gets its matching EndUpdate.
            paste = config::PastePosition{};
            tree.EndUpdate();
            throw;
        }
        // These point at tree nodes, which a later delete or undo could remove, so they must not
        // be kept past the paste.
        paste.PasteBeforeNode = paste.PasteAfterNode = paste.FirstPastedNode = nullptr;
        config::UpdateItemImages(tree);
        tree.EndUpdate();
    });
    // A refused paste leaves the commands as they were.
    ApplyShownElementCommands(SelectedTreeNode);
}

void TMainWindowController::acEditRenameExecute() {
    if (!Actions.acEditRename.Enabled() || TreeEditBusy) return;
    // Taken before the dialog opens, so the same node is selected and shown again afterwards,
    // whether or not the name was changed.
    config::TreeNode* focused = Config.MainTree.FocusedNode();
    Actions.acEditRename.SetEnabled(false);
    RunTreeCommand(
        [&] {
            // The root and an empty category open no dialog, but the refresh below still runs.
            if (CurrentCategory != "Main" && !CurrentCategory.empty() && Ports.TreeDialogs)
                Ports.TreeDialogs->RenameTreeNode(CurrentCategory, Config.MainTree, SelectedTreeNode);
            if (!focused) return;
            UpdateSelectedAncestors(focused);
            SelectInTree(focused);
            ShowElementPage(focused->Properties());
            // The tag table's rows name their tags by path, the renamed
            // element's name among them.
            Ports.View->TagListChanged(TagNodes.Count());
        },
        true);
    ApplyShownElementCommands(SelectedTreeNode);
}

void TMainWindowController::acDeleteExecute() {
    if (!Actions.acDelete.Enabled()) return;
    // The root node is never deleted; the commands are only brought back in line with the
    // selection.
    if (!SelectedTreeNode || config::GetNodeCategory(SelectedTreeNode) == "Main")
        return (void)ApplyShownElementCommands(SelectedTreeNode);
    RunTreeCommand(
        [this] {
            Ports.View->ShowPropertyPage();
            config::ObjectTree& tree = Config.MainTree;
            tree.BeginUpdate();
            config::TreeNode* next = nullptr;
            try {
                // The delete step records the focused node: the one going.
                tree.SetFocusedNode(SelectedTreeNode);
                // This must come before DeleteTreeNode, while the node and its place in the tree
                // still exist to be recorded.
                Modified.SetModifiedOnDelete();
                next = config::DeleteTreeNode(tree, SelectedTreeNode, *this);
                ShowNodeProperties(next);
                ShowTreeNode(next);
                if (next) SelectInTree(next);
            } catch (...) {
                tree.EndUpdate();
                throw;
            }
            tree.EndUpdate();
            if (next && Hooks.UpdateTreeContextMenu) Hooks.UpdateTreeContextMenu(next);
        },
        true);
}

void TMainWindowController::acCatExecute() {
    // The copy has to come first, because it reads the subtree that the delete removes.
    acCopyExecute();
    acDeleteExecute();
}

void TMainWindowController::pmiDoubleTegClick() {
    if (!Ports.TreeDialogs || !SelectedTreeNode) return;
    config::TreeNode* remembered = Config.MainTree.FocusedNode();
    RunTreeCommand(
        [&] {
            // Changes to the new focus only after the duplication and the image update have both
            // succeeded. A failure in either leaves the node that was focused before.
            config::TreeNode* shown = remembered;
            Ports.View->SetPropertyGridEnabled(false);
            try {
                Ports.TreeDialogs->DuplicateTagNode(Config.MainTree, SelectedTreeNode);
                config::UpdateItemImages(Config.MainTree);
                shown = Config.MainTree.FocusedNode();
            } catch (...) {
                // The remembered node is shown again.
            }
            // Reached on success and failure alike, since the catch above ends the exception;
            // otherwise the grid would stay disabled.
            Ports.View->SetPropertyGridEnabled(true);
            if (!shown) return;
            UpdateSelectedAncestors(shown);
            ShowElementPage(shown->Properties());
        },
        true);
}

// Undo and redo share this path and differ in the state they replay and in a few display steps.
// TreeEditBusy keeps a rename, a move or another undo from starting meanwhile, and each exit after
// the timer is stopped starts it again.
void TMainWindowController::ApplyUndoStep(bool undo) {
    // An edit the design tick has not seen yet is the step to undo.
    if (!TreeEditBusy) NoteWatchedEdit();
    TUiCommand& action = undo ? Actions.acUndo : Actions.acRedo;
    if (!action.Enabled() || TreeEditBusy) return;
    TreeEditBusy = true;
    action.SetEnabled(false);
    IMainView& view = *Ports.View;
    view.SetBusyCursor(true);
    tmDesignTimeTimer.SetEnabled(false);
    config::ObjectTree& tree = Config.MainTree;
    const auto finish = [&] {
        TreeEditBusy = false;
        view.SetBusyCursor(false);
    };
    config::SAVE_STATE* state = undo ? Undo.UndoState() : Undo.RedoState();
    if (!state) {
        finish();
        tmDesignTimeTimer.SetEnabled(true);
        return;
    }
    tree.BeginUpdate();
    auto expanded = std::move(TreeHandlers.Expanded);
    // A moved-from handler has no guaranteed value, so it is emptied explicitly. Nodes expanded
    // during the replay then call nothing, and the catch block can tell whether the handler has
    // been put back.
    TreeHandlers.Expanded = nullptr;
    try {
        ClearTagList();
        config::TreeNode* target = config::ReplayUndoState(*state, undo, Config.Paste, *this);
        // A replay that names no node falls back to the first node, which is null in an empty
        // tree; hence the tests of target below.
        if (!target) target = tree.GetFirst();
        SelectedTreeNode = target;
        ShowNodeProperties(target);
        if (undo && target) {
            tree.SetFocusedNode(nullptr);
            ShowTreeNode(target);
        }
        if (target) FocusInTree(target);
        // Put back only after the focus has moved, so expansion caused by the replay or by
        // FocusInTree doesn't reach it.
        TreeHandlers.Expanded = std::move(expanded);
        // The clipboard keeps its own category: the selection's category
        // would let a subtree be pasted where it cannot stand.
        UpdatePasteCommand();
        config::UpdateItemImages(tree);
        if (undo) ProcessAppMessages();
        BindConfigTree();
        // The replay can add and remove nodes, so the collected items and the selection cache are
        // built anew instead of being carried over.
        RunTimeItems = config::CollectRunTimeItems(tree);
        ResetSelectionCache();
        config::TreeNode* focused = tree.FocusedNode();
        UpdateSelectedAncestors(focused);
        RefreshTreeAfterUndo(focused);
    } catch (...) {
        // Needed when the failure came before the handler was restored above; without it,
        // expanding a node would stay without effect for good.
        if (!TreeHandlers.Expanded) TreeHandlers.Expanded = std::move(expanded);
        finish();
        tree.EndUpdate();
        tmDesignTimeTimer.SetEnabled(true);
        return;
    }
    finish();
    tree.EndUpdate();
    RefreshEditActions();
    // Started last, so the design tick doesn't meet a half-replayed tree.
    tmDesignTimeTimer.SetEnabled(true);
}

// Swaps the focused node with its neighbour and records the step. With children A, B, C and B
// focused, up takes A as the target, gives B, A, C and saves the pair B and A. A first child going
// up or a last child going down changes nothing and records nothing.
void TMainWindowController::MoveFocusedNode(bool up) {
    config::ObjectTree& tree = Config.MainTree;
    config::TreeNode* source = tree.FocusedNode();
    if (!source) return;
    // Found before the move, because the node's neighbours are different afterwards and the undo
    // step needs the old one.
    config::TreeNode* target = up ? source->PrevSibling() : source->NextSibling();
    if (!target) return;
    if (up)
        tree.MoveBefore(source, target);
    else
        tree.MoveAfter(source, target);
    Modified.SetModified();
    if (up)
        Undo.SaveMoveUpUndo(tree, source, target);
    else
        Undo.SaveMoveDownUndo(tree, source, target);
}

void TMainWindowController::MoveCommand(bool up) {
    if (!(up ? Actions.acMoveUp : Actions.acMoveDown).Enabled() || TreeEditBusy) return;
    // An edit still waiting to be noticed is recorded first, so it comes before the move in the
    // undo order.
    NoteWatchedEdit();
    TreeEditBusy = true;
    Ports.View->SetBusyCursor(true);
    try {
        MoveFocusedNode(up);
        ApplyShownElementCommands(SelectedTreeNode);
    } catch (...) {
        // The frame ends as always.
    }
    Ports.View->SetBusyCursor(false);
    TreeEditBusy = false;
}

// Returns true when the key was used up here and false when the tree should handle it itself.
bool TMainWindowController::tvDesignTimeKeyDown(TTreeKey key, bool ctrl) {
    if (ServerRunning) {
        if (key != TTreeKey::Up && key != TTreeKey::Down) return false;
        (key == TTreeKey::Up ? RunTreeUpKey : RunTreeDownKey) = true;
        // While the server runs, the arrow keys are only noted, together with the node focused at
        // that moment, and then passed on.
        RunTreeKeyNode = Config.MainTree.FocusedNode();
        return false;
    }
    // The keys run the commands, so the edit lock stops them as it stops
    // the buttons and menus.
    try {
        switch (key) {
            case TTreeKey::Delete:
                Actions.acDelete.Execute();
                return true;
            case TTreeKey::F2:
                Actions.acEditRename.Execute();
                ShowingNode = false;
                return true;
            case TTreeKey::Z:
                if (ctrl) Actions.acUndo.Execute();
                // Without Ctrl the letter is passed on; with Ctrl it counts as used even if the
                // command is disabled.
                return ctrl;
            case TTreeKey::C:
                if (ctrl) Actions.acCopy.Execute();
                return ctrl;
            case TTreeKey::V:
                if (ctrl) Actions.acPaste.Execute();
                return ctrl;
            case TTreeKey::Up:
                // The move is called directly instead of through its command, so the edit lock has
                // to be asked here. Under the lock Ctrl+Up is still used up, and the focus doesn't
                // wander.
                if (ctrl && !EditLockInForce()) acMoveUpExecute();
                return ctrl;
            case TTreeKey::Down:
                if (ctrl && !EditLockInForce()) acMoveDownExecute();
                return ctrl;
            case TTreeKey::Other:
                return false;
        }
    } catch (...) {
        // Keys never pass a failure on.
    }
    // Also reached after a swallowed failure, which is therefore reported as a key not handled.
    return false;
}

}  // namespace qrv::app
