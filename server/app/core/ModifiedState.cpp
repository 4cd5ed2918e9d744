#include "app/core/ModifiedState.h"

namespace qrv::app {

void TModifiedState::Mark(const std::function<void()>& handOver, bool refresh) {
    win::CriticalSectionLock hold(lock_);
    modified_ = true;
    if (handOver) handOver();
    SetEnabled({&actions_.acSaveConfig}, true);
    if (refresh && RefreshEditActions) RefreshEditActions();
}

void TModifiedState::SetModifiedWithSnapshot() {
    if (NoteUnseenEdit) NoteUnseenEdit();
    Mark(
        [this] {
            undo_.SaveUndoSnapshot(tree_);
            actions_.acUndo.SetEnabled(true);
        },
        false);
}

void TModifiedState::SetModifiedWithSnapshotAfter() {
    Mark([this] { undo_.SaveUndoSnapshotAfter(tree_); }, true);
}

void TModifiedState::SetModifiedOnInsert() {
    Mark([this] { undo_.SaveInsertUndo(tree_); }, true);
}

void TModifiedState::SetModifiedOnDelete() {
    if (NoteUnseenEdit) NoteUnseenEdit();
    Mark([this] { undo_.SaveDeleteUndo(tree_); }, false);
}

void TModifiedState::SetModifiedBeforeChange() {
    if (NoteUnseenEdit) NoteUnseenEdit();
    Mark([this] { undo_.SaveChangeUndo(tree_); }, false);
}

void TModifiedState::SetModifiedAfterChange() {
    Mark([this] { undo_.SaveChangeUndoAfter(tree_); }, true);
}

void TModifiedState::SetModifiedOnEdit() {
    Mark([this] { undo_.SaveRenameUndo(tree_); }, false);
}

void TModifiedState::SetModifiedOnEdit(const config::TreeNode* node, const std::vector<std::string>& before) {
    Mark(
        [&] {
            undo_.SaveEditUndo(tree_, node, before);
            // A new step leaves nothing to redo.
            actions_.acUndo.SetEnabled(undo_.CanUndo());
            actions_.acRedo.SetEnabled(undo_.CanRedo());
        },
        false);
}

void TModifiedState::SetModified() { Mark(nullptr, false); }

void TModifiedState::SetModifiedOnChange(const config::TreeNode* node, const std::vector<std::string>& before) {
    SetModifiedOnEdit(node, before);
}

void TModifiedState::ResetModifiedState() {
    win::CriticalSectionLock hold(lock_);
    modified_ = false;
    actions_.acSaveConfig.SetEnabled(false);
    undo_.OpenUndoStore();
    undo_.SaveUndoSnapshot(tree_);
    DisableUndoRedoActions();
    WatchedNode = nullptr;
}

void TModifiedState::DisableUndoRedoActions() {
    SetEnabled({&actions_.acUndo, &actions_.acRedo}, false);
}

}  // namespace qrv::app
