#pragma once
// TModifiedState: whether the configuration differs from its file, and the
// hand-over of each change to the undo store in the form that suits it.
// Every member that marks the configuration modified holds the
// modified-state lock for its whole body, so that the flag, the undo step
// and the commands change in one step. Members that record about the
// focused node take the main tree's focused node at the moment of the call.
#include <atomic>
#include <cstdint>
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
    // The element whose lines the design timer compares; forgotten by a reset.
    config::TreeNode* WatchedNode = nullptr;

    void SetModifiedWithSnapshot();
    void SetModifiedWithSnapshotAfter();
    void SetModifiedOnInsert();
    void SetModifiedOnDelete();
    void SetModifiedBeforeChange();
    void SetModifiedAfterChange();
    // Renames: no undo step.
    void SetModifiedOnEdit();
    // An edit of the node's lines in the grid, found against `before`: a
    // change step of the node (the whole tree for the server element) when
    // the node is the focused one, else no step.
    void SetModifiedOnGridEdit(config::TreeNode* node, const std::vector<std::string>& before);
    void SetModified();
    void SetModifiedOnChange();
    // After New, Open and Save: not modified, a fresh store holding the
    // current tree as its first state, Undo and Redo disabled.
    void ResetModifiedState();
    void DisableUndoRedoActions();
    // Undo and Redo come back with the next recorded step.
    void EnableUndoRedoActions() {}

    bool IsConfigModified() const { return modified_.load(); }
    // Counts every mark and reset: a difference found in an element while
    // it stands still was made by no recorded operation.
    uint64_t Changes() const { return changes_.load(); }
    bool IsRunAllowed() const { return true; }

private:
    void Mark(const std::function<void()>& handOver, bool refresh);

    config::ObjectTree& tree_;
    config::UndoStore& undo_;
    TMainActions& actions_;
    win::TCriticalSection lock_;
    std::atomic<bool> modified_{false};
    std::atomic<uint64_t> changes_{0};
};

}  // namespace qrv::app
