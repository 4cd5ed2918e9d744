/*
 * Carries one recorded undo state out on the tree, in either direction. ReplayUndoState wraps
 * Replay, which picks the action by the record's kind; the action returns the node to focus, or
 * null to leave that to the recorded index. Records name nodes by absolute index and not by
 * pointer, since undo and redo delete nodes and build them anew. An index therefore fits only
 * while states are replayed in the order the store hands them out.
 */
#include "config/UndoReplay.h"

#include "config/StructuredTreeJson.h"
#include "config/SubtreeJson.h"
#include "config/TreeAccess.h"
#include "config/TreeEditing.h"

namespace qrv::config {
namespace {

TreeNode* NodeAt(ObjectTree& tree, int index) { return GetNodeByAbsoluteIndex(tree, index); }

// Inserts the JSON where the recorded node stood: after its previous
// sibling, or as the first child of its parent.
TreeNode* InsertAtPlace(ObjectTree& tree, const SAVE_STATE& state, cJSON* json,
                        PastePosition& paste) {
    if (!json) return nullptr;
    TreeNode* parent = NodeAt(tree, state.ParentIndex);
    if (state.PrevIndex < 0) {
        paste.PasteBeforeNode = parent ? parent->FirstChild() : tree.GetFirst();
    } else {
        paste.PasteAfterNode = NodeAt(tree, state.PrevIndex);
        if (!paste.PasteAfterNode) return nullptr;
    }
    paste.FirstPastedNode = nullptr;
    JsonToNode(tree, parent, json, paste);
    // The result is read from FirstPastedNode; the place pointers are cleared so that a later
    // paste does not start from nodes of this one.
    paste.PasteBeforeNode = nullptr;
    paste.PasteAfterNode = nullptr;
    return paste.FirstPastedNode;
}

TreeNode* DeleteAt(ObjectTree& tree, int index, MainWindowCalls& window) {
    TreeNode* node = NodeAt(tree, index);
    return node ? DeleteTreeNode(tree, node, window) : nullptr;
}

TreeNode* ReplaceAt(ObjectTree& tree, SAVE_STATE& state, cJSON* json, PastePosition& paste,
                    MainWindowCalls& window) {
    // Deleted directly, because DeleteTreeNode refuses "Main" and a change of the server root must
    // be replayed too.
    if (TreeNode* old = NodeAt(tree, state.FocusIndex)) {
        window.ForgetShownElement();
        tree.DeleteNode(old);
    }
    TreeNode* node = InsertAtPlace(tree, state, json, paste);
    if (node) tree.SetExpanded(node, state.FocusExpanded);
    return node;
}

// The element's own lines as they were; the page and the copies the
// edits are found against take them up afresh.
TreeNode* SetLines(ObjectTree& tree, const SAVE_STATE& state, const std::vector<std::string>& lines,
                   MainWindowCalls& window) {
    TreeNode* node = NodeAt(tree, state.FocusIndex);
    if (!node) return nullptr;
    window.ForgetShownElement();
    node->Properties() = TPropertyList(lines);
    return node;
}

TreeNode* Move(ObjectTree& tree, SAVE_STATE& state, bool after) {
    TreeNode* moved = NodeAt(tree, state.PrevIndex);
    TreeNode* other = NodeAt(tree, state.NextIndex);
    if (!moved || !other || moved == other || moved->Parent() != other->Parent()) return nullptr;
    if (after)
        tree.MoveAfter(moved, other);
    else
        tree.MoveBefore(moved, other);
    // Example with leaves: B was moved up over A, giving B 5 and A 6. Undo puts B after A, so the
    // record becomes B 6, A 5, and redo finds both again.
    state.PrevIndex = tree.AbsoluteIndex(moved);
    state.NextIndex = tree.AbsoluteIndex(other);
    return moved;
}

TreeNode* RestoreSnapshot(ObjectTree& tree, JsonPtr& json, MainWindowCalls& window) {
    // The old nodes may be gone after a restore, so the null result sends ReplayUndoState to
    // FocusIndex. Without JSON the tree stays as it is.
    if (json) RestoreTreeFromJson(tree, json.get(), window);
    json.reset();
    return nullptr;
}

TreeNode* Replay(ObjectTree& tree, SAVE_STATE& state, bool undo, PastePosition& paste,
                 MainWindowCalls& window) {
    switch (state.Kind) {
        case kUndoSnapshot:
            return RestoreSnapshot(tree, undo ? state.Before : state.After, window);
        // Insert and delete mirror each other: both keep the element's JSON in Before and only
        // swap the action.
        case kUndoInsert:
            return undo ? DeleteAt(tree, state.FocusIndex, window)
                        : InsertAtPlace(tree, state, state.Before.get(), paste);
        case kUndoDelete:
            return undo ? InsertAtPlace(tree, state, state.Before.get(), paste)
                        : DeleteAt(tree, state.FocusIndex, window);
        case kUndoEdit:
            return SetLines(tree, state, undo ? state.BeforeLines : state.AfterLines, window);
        case kUndoChange:
            return ReplaceAt(tree, state, (undo ? state.Before : state.After).get(), paste, window);
        case kUndoMoveUp:
            return Move(tree, state, undo);
        case kUndoMoveDown:
            return Move(tree, state, !undo);
        default:
            return nullptr;
    }
}

}  // namespace

TreeNode* ReplayUndoState(SAVE_STATE& state, bool undo, PastePosition& paste,
                          MainWindowCalls& window) {
    if (!state.Tree) return nullptr;
    ObjectTree& tree = *state.Tree;
    tree.BeginUpdate();
    TreeNode* produced = Replay(tree, state, undo, paste, window);
    UpdateItemImages(tree);
    tree.EndUpdate();
    TreeNode* focus = produced;
    if (!focus) focus = NodeAt(tree, state.FocusIndex);
    if (!focus) focus = tree.GetFirst();
    tree.SetFocusedNode(focus);
    // A produced node is left alone: ReplaceAt has set its expansion already, and the neighbour
    // chosen after a deletion is not the element FocusExpanded was taken from.
    if (focus && !produced) tree.SetExpanded(focus, state.FocusExpanded);
    tree.ExpandAncestors(focus);
    return focus;
}

}  // namespace qrv::config
