// The node clipboard's commands of the tree: copy, cut, paste, delete and
// duplicate, each for one node or several, and the group operation.
#include "app/DriverConstructor.h"
#include "model/NodeKinds.h"
#include "tree/NodeDuplication.h"
#include "tree/ProtocolNodeFactories.h"

namespace qrv::drivercraft {

void DriverConstructor::UpdatePasteMenu() { pasteVisible_ = clipboard_.OffersPasteOn(document_.Tree.Tree.FocusedNode()); }

void DriverConstructor::ClearNodeClipboard() { clipboard_.ClearNodes(); }

void DriverConstructor::DeleteNodeAndSelect(TreeNode* node) {
    if (!node) return;
    TreeNode* next = DeleteProtocolNode(document_.Tree, node);
    if (!next) return;
    document_.Tree.Tree.BeginUpdate();
    SelectAsCurrent(next);
    ShowNodeProperties(next);
    document_.Tree.Tree.EndUpdate();
}

void DriverConstructor::ClipboardCommand(int item) {
    TreeNode* current = document_.Tree.CurrentNode;
    const auto several = [&](NodesOperation operation) -> std::vector<TreeNode*> {
        TreeNode* focused = document_.Tree.Tree.FocusedNode();
        if (!dialogs_ || !focused || !focused->Parent()) return {};
        return dialogs_->ShowNodesOperationDialog(document_.Tree, focused->Parent(), operation);
    };
    switch (item) {
        case ClipCopy:
            if (!current) return;
            clipboard_.CopyNode(current);
            UpdatePasteMenu();
            return;
        case ClipPaste:
            if (const std::string refusal = clipboard_.LevelRefusalOn(current, services()); !refusal.empty()) {
                ShowRefusal(refusal);
                return;
            }
            if (clipboard_.PasteInto(document_.Tree, current)) {
                ShowNodeProperties(current);
                SelectAsCurrent(current);
                RefreshNodeImages(document_.Tree);
            }
            RecordUndo();
            return;
        case ClipDelete:
            if (!current) return;
            DeleteNodeAndSelect(current);
            RecordUndo();
            return;
        case ClipDuplicate: {
            TreeNode* made = DuplicateProtocolNode(document_.Tree, current, [this] {
                return dialogs_ ? dialogs_->AskDuplicateCount() : 0;
            });
            if (!made) return;
            document_.Tree.Tree.BeginUpdate();
            ShowNodeProperties(made);
            SelectAsCurrent(made);
            document_.Tree.Tree.EndUpdate();
            RefreshNodeImages(document_.Tree);
            RecordUndo();
            return;
        }
        case ClipCut:
            if (!current) return;
            clipboard_.CopyNode(current);
            DeleteNodeAndSelect(current);
            RecordUndo();
            UpdatePasteMenu();
            return;
        case ClipCopyMany:
        case ClipCutMany:
        case ClipDeleteMany: {
            if (item != ClipDeleteMany) clipboard_.ClearNodes();
            const NodesOperation operation =
                item == ClipCopyMany ? NodesCopy : item == ClipCutMany ? NodesCut : NodesDelete;
            const std::vector<TreeNode*> ticked = several(operation);
            if (ticked.empty()) return;
            if (item != ClipDeleteMany) {
                clipboard_.CopyNodes(ticked, NodeCategory(document_.Tree.CurrentNode));
                if (item == ClipCopyMany) return;
            }
            for (TreeNode* node : ticked) DeleteNodeAndSelect(node);
            RecordUndo();
            return;
        }
        default: return;
    }
}

void DriverConstructor::GroupOperationTags() {
    TreeNode* node = document_.Tree.CurrentNode;
    if (!node || !dialogs_) return;
    if (dialogs_->ShowCopyGroupDialog(document_.Tree, node, 0)) {
        // The single copied node may hold what the dialog changed; it goes.
        clipboard_.ForgetSingleNode();
        UpdatePasteMenu();
        // The dialog wrote its results past the ring; one step keeps them undoable.
        RecordUndo();
        RefreshNodeImages(document_.Tree);
        ShowNodeProperties(document_.Tree.CurrentNode);
    }
}

}  // namespace qrv::drivercraft
