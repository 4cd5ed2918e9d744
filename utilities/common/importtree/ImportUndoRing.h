#pragma once
// The undo ring of the import trees: each step holds copies of both trees
// with their focused node and expanded nodes; undo and redo step
// through the ring. Writing a step gives up the steps after the current
// one; once the ring is full the oldest step is overwritten.
#include <cstdint>
#include <optional>
#include <vector>

#include "ImportTree.h"
#include "ImportTreeSnapshot.h"

namespace qrv::util {

struct SAVE_STATE_ST3 {
    int32_t focusIndex1 = 0;
    int32_t focusIndex2 = 0;
    TImportTreeSnapshot snapshot1;
    TImportTreeSnapshot snapshot2;
    const TImportTree* tree1 = nullptr;
    const TImportTree* tree2 = nullptr;
    std::vector<uint8_t> expanded1;
    std::vector<uint8_t> expanded2;
};

class TImportUndoRing {
public:
    void InitImportUndoRing(int32_t slotCount);
    void SaveImportUndoSnapshot(const TImportTree& tree1, const TImportTree& tree2);
    // Refreshes focus and expansion of the current step from the trees it
    // was taken from.
    void UpdateImportUndoFocus(const TImportTree& tree1, const TImportTree& tree2);
    bool CanUndoImport() const { return current_ != oldest_; }
    bool CanRedoImport() const { return current_ != newest_; }
    // The step to restore, or null.
    const SAVE_STATE_ST3* StepImportUndo();
    const SAVE_STATE_ST3* StepImportRedo();
    // The step in the slot, made current; null for an empty slot.
    const SAVE_STATE_ST3* GetUndoSlot(int32_t slot);

    int32_t SlotCount() const { return int32_t(slots_.size()); }

private:
    void FreeUndoSlot(int32_t slot) { slots_[size_t(slot)].reset(); }
    int32_t Next(int32_t slot) const { return slot + 1 == SlotCount() ? 0 : slot + 1; }

    std::vector<std::optional<SAVE_STATE_ST3>> slots_;
    int32_t newest_ = -1;
    int32_t oldest_ = -1;
    int32_t current_ = -1;
};

// One byte per node in pre-order (hidden ones included): 1 when expanded.
std::vector<uint8_t> GetExpandedStates(const TImportTree& tree);
void SetExpandedStates(TImportTree& tree, const std::vector<uint8_t>& states);
TImportNode* GetNodeByAbsoluteIndex(const TImportTree& tree, int32_t index);

}  // namespace qrv::util
