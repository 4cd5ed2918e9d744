#pragma once
// TModifiedState: whether the configuration differs from its file, and the
// hand-over of each change to the undo store in the form that suits it.
// Every member that marks the configuration modified holds the
// modified-state lock for its whole body, so that the flag, the undo step
// and the commands change in one step. Members that record about the
// focused node take the main tree's focused node at the moment of the call.
#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "app/core/MainActions.h"
#include "config/ObjectTree.h"
#include "config/UndoStore.h"
#include "win/Sync.h"

namespace qrv::app {

class TModifiedState {
public:
    TModifiedState(config::ObjectTree& tree, config::UndoStore& undo, TMainActions& actions)
        : tree_(tree), undo_(undo), actions_(actions) {}

    // Runs after the members that reset the edit commands.
    std::function<void()> RefreshEditActions;
    // Runs before the members that record the tree as it stands before a
    // change: an edit not seen yet becomes its own step first.
    std::function<void()> NoteUnseenEdit;
    // The element whose lines the design timer compares; forgotten by a reset.
    config::TreeNode* WatchedNode = nullptr;

    void SetModifiedWithSnapshot();
    void SetModifiedWithSnapshotAfter();
    void SetModifiedOnInsert();
    void SetModifiedOnDelete();
    void SetModifiedBeforeChange();
    void SetModifiedAfterChange();
    // Renames: no undo step of their own; the design tick sees the renamed
    // element's lines change and records that.
    void SetModifiedOnEdit();
    // An edit of the element's own lines, seen by the design tick
    // (SetModifiedOnEdit) or when another element is shown
    // (SetModifiedOnChange): an undo step from `before` to what it holds now,
    // so that an undo of an earlier step never takes it with it.
    void SetModifiedOnEdit(const config::TreeNode* node, const std::vector<std::string>& before);
    void SetModified();
    void SetModifiedOnChange(const config::TreeNode* node, const std::vector<std::string>& before);
    // After New, Open and Save: not modified, a fresh store holding the
    // current tree as its first state, Undo and Redo disabled.
    void ResetModifiedState();
    void DisableUndoRedoActions();
    // Undo and Redo come back with the next recorded step.
    void EnableUndoRedoActions() {}

    bool IsConfigModified() const { return modified_.load(); }
    bool IsRunAllowed() const { return true; }

private:
    void Mark(const std::function<void()>& handOver, bool refresh);

    config::ObjectTree& tree_;
    config::UndoStore& undo_;
    TMainActions& actions_;
    win::TCriticalSection lock_;
    std::atomic<bool> modified_{false};
};

}  // namespace qrv::app
