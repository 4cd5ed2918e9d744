/*
 * Keeps the undo steps in a fixed circle of slots and converts between nodes and their pre-order
 * positions. Nodes are recorded by position because a restored tree consists of new nodes, to
 * which old pointers would not lead. InitImportUndoRing must run before the first save, which
 * needs at least one slot.
 */
#include "ImportUndoRing.h"

#include "ImportTreeSnapshot.h"

namespace qrv::util {
namespace {

// No focus is recorded as 0, the same as focus on the first node.
int32_t FocusIndexOf(const TImportTree& tree) {
    const int index = tree.AbsoluteIndex(tree.Focused());
    return index < 0 ? 0 : index;
}

}  // namespace

void TImportUndoRing::InitImportUndoRing(int32_t slotCount) {
    slots_.clear();
    slots_.resize(size_t(slotCount > 0 ? slotCount : 1));
    newest_ = oldest_ = current_ = -1;
}

void TImportUndoRing::SaveImportUndoSnapshot(const TImportTree& tree1, const TImportTree& tree2) {
    SAVE_STATE_ST3 step;
    step.focusIndex1 = FocusIndexOf(tree1);
    step.snapshot1 = TakeImportSnapshot(tree1.FirstTopLevel());
    step.tree1 = &tree1;
    step.expanded1 = GetExpandedStates(tree1);
    step.focusIndex2 = FocusIndexOf(tree2);
    step.snapshot2 = TakeImportSnapshot(tree2.FirstTopLevel());
    step.tree2 = &tree2;
    step.expanded2 = GetExpandedStates(tree2);

    // The steps after the current one are given up: they stay out of reach
    // of both undo and redo. The oldest step moves on only when overwritten.
    newest_ = current_ < 0 ? 0 : Next(current_);
    // With three slots, saves fill 0, 1 and 2; the fourth goes to 0, where the oldest step lies,
    // so oldest_ moves to 1. Undo from slot 0 then wraps back to slot 2.
    if (oldest_ < 0)
        oldest_ = newest_;
    else if (newest_ == oldest_)
        oldest_ = Next(oldest_);
    FreeUndoSlot(newest_);
    slots_[size_t(newest_)] = std::move(step);
    current_ = newest_;
}

void TImportUndoRing::UpdateImportUndoFocus(const TImportTree& tree1, const TImportTree& tree2) {
    if (current_ < 0 || !slots_[size_t(current_)]) return;
    SAVE_STATE_ST3& step = *slots_[size_t(current_)];
    // A tree other than the one the step was taken from leaves that half of the step untouched.
    if (step.tree1 == &tree1) {
        step.focusIndex1 = FocusIndexOf(tree1);
        step.expanded1 = GetExpandedStates(tree1);
    }
    if (step.tree2 == &tree2) {
        step.focusIndex2 = FocusIndexOf(tree2);
        step.expanded2 = GetExpandedStates(tree2);
    }
}

const SAVE_STATE_ST3* TImportUndoRing::StepImportUndo() {
    if (!CanUndoImport()) return nullptr;
    return GetUndoSlot(current_ == 0 ? SlotCount() - 1 : current_ - 1);
}

const SAVE_STATE_ST3* TImportUndoRing::StepImportRedo() {
    if (!CanRedoImport()) return nullptr;
    return GetUndoSlot(Next(current_));
}

// Moves current_ as well as reading, so undo and redo advance by calling it. The pointer holds
// until the slot is overwritten or the ring is set up again.
const SAVE_STATE_ST3* TImportUndoRing::GetUndoSlot(int32_t slot) {
    if (slot < 0 || slot >= SlotCount() || !slots_[size_t(slot)]) return nullptr;
    current_ = slot;
    return &*slots_[size_t(slot)];
}

std::vector<uint8_t> GetExpandedStates(const TImportTree& tree) {
    std::vector<uint8_t> states;
    tree.ForEach([&](TImportNode* node) { states.push_back(node->Expanded() ? 1 : 0); });
    return states;
}

// States are matched by position alone, so the tree must already have the shape it had when they
// were taken. Nodes beyond the list keep their state.
void SetExpandedStates(TImportTree& tree, const std::vector<uint8_t>& states) {
    size_t i = 0;
    tree.ForEach([&](TImportNode* node) {
        if (i < states.size()) tree.SetExpanded(node, states[i++] != 0);
    });
}

TImportNode* GetNodeByAbsoluteIndex(const TImportTree& tree, int32_t index) {
    if (index < 0) return nullptr;
    const TImportNode* parent = tree.Top();
    while (true) {
        TImportNode* next = nullptr;
        for (int i = 0; i < parent->ChildCount() && !next; ++i) {
            // Whole subtrees are skipped by size. With subtrees of 3 and 4 nodes, index 5 passes
            // the first and becomes 2, which lies in the second; that node itself takes place 0,
            // so the search goes on below it with 1.
            const int size = SubtreeSize(parent->Child(i));
            if (index < size)
                next = parent->Child(i);
            else
                index -= size;
        }
        if (!next) return nullptr;
        if (index == 0) return next;
        --index;
        parent = next;
    }
}

}  // namespace qrv::util
