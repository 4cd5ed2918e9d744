#pragma once
// TModifiedState: whether the configuration differs from its file, and the
// hand-over of each change to the undo store in the form that suits it.
// Every member that marks the configuration modified holds the
// modified-state lock for its whole body, so that the flag, the undo step
// and the commands change in one step. Members that record about the
// focused node take the main tree's focused node at the moment of the call.
#include <atomic>
#include <functional>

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
    // The element whose lines the design timer compares; forgotten by a reset.
    config::TreeNode* WatchedNode = nullptr;

    void SetModifiedWithSnapshot();
    void SetModifiedWithSnapshotAfter();
    void SetModifiedOnInsert();
    void SetModifiedOnDelete();
    void SetModifiedBeforeChange();
    void SetModifiedAfterChange();
    // Renames and grid edits: no undo step.
    void SetModifiedOnEdit();
    void SetModified();
    void SetModifiedOnChange();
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
