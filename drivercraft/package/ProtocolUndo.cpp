#include "package/ProtocolUndo.h"

#include "package/TreeSnapshot.h"

namespace qrv::drivercraft {
namespace {

int FocusIndexOf(const ProtocolTree& tree) {
    const TreeNode* focused = tree.Tree.FocusedNode();
    return focused ? tree.Tree.AbsoluteIndex(focused) : -1;
}

}  // namespace

void ProtocolUndoRing::FreeSlot(int position) {
    std::unique_ptr<SAVE_STATE_DC>& slot = slots_[size_t(position)];
    if (slot) bytes_ -= slot->MemoryBytes();
    slot.reset();
}

void ProtocolUndoRing::InitProtocolUndo(int count, size_t memoryBound) {
    FreeProtocolUndo();
    bound_ = memoryBound;
    slots_.resize(size_t(count > 0 ? count : 1));
}

void ProtocolUndoRing::SaveProtocolUndo(const ProtocolTree& tree) {
    if (slots_.empty()) return;
    // Given-up redo steps are freed, so no later undo can reach them.
    for (int p = current_; p != newest_;) {
        p = Next(p);
        FreeSlot(p);
    }
    newest_ = current_;
    auto snapshot = std::make_unique<SAVE_STATE_DC>();
    snapshot->FocusIndex = FocusIndexOf(tree);
    snapshot->PackedTree = PackTreeSnapshot(tree);
    snapshot->Tree = &tree;
    newest_ = Next(newest_);
    if (oldest_ < 0)
        oldest_ = newest_;
    else if (newest_ == oldest_)
        oldest_ = Next(oldest_);
    FreeSlot(newest_);
    bytes_ += snapshot->MemoryBytes();
    slots_[size_t(newest_)] = std::move(snapshot);
    current_ = newest_;
    while (bytes_ > bound_ && oldest_ != newest_) {
        FreeSlot(oldest_);
        oldest_ = Next(oldest_);
    }
}

void ProtocolUndoRing::UpdateProtocolUndoFocus(const ProtocolTree& tree) {
    if (current_ < 0) return;
    SAVE_STATE_DC* snapshot = slots_[size_t(current_)].get();
    if (snapshot && snapshot->Tree == &tree) snapshot->FocusIndex = FocusIndexOf(tree);
}

const SAVE_STATE_DC* ProtocolUndoRing::StepUndoProtocol() {
    if (!CanUndoProtocol()) return nullptr;
    current_ = Previous(current_);
    return slots_[size_t(current_)].get();
}

const SAVE_STATE_DC* ProtocolUndoRing::StepRedoProtocol() {
    if (!CanRedoProtocol()) return nullptr;
    current_ = Next(current_);
    return slots_[size_t(current_)].get();
}

void ProtocolUndoRing::FreeProtocolUndo() {
    slots_.clear();
    bytes_ = 0;
    newest_ = oldest_ = current_ = -1;
}

}  // namespace qrv::drivercraft
