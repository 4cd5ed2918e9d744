#pragma once
// The undo and redo history of a wizard step: a ring of snapshots. Undo
// reaches only snapshots that were pushed after the oldest reachable one
// and not given up by a push after an undo; given-up snapshots are freed
// at that push, and the oldest one is overwritten only when every slot is
// reachable, so a full ring of n slots keeps n - 1 undo steps.
#include <optional>
#include <vector>

#include "config/JsonDocument.h"
#include "config/ObjectTree.h"
#include "import/core/ImportRows.h"

namespace qrv::import {

template <class TSnapshot>
class TWizardUndoRing {
public:
    explicit TWizardUndoRing(int count = 256) : slots_(size_t(count > 0 ? count : 1)) {}

    int Count() const { return int(slots_.size()); }
    bool CanUndo() const { return current_ != tail_; }
    bool CanRedo() const { return current_ != head_; }

    void PushWizardSnapshot(TSnapshot snapshot) {
        const int count = Count();
        if (current_ < 0) {
            head_ = tail_ = current_ = 0;
            slots_[0] = std::move(snapshot);
            reachable_ = 1;
            return;
        }
        for (int slot = head_; slot != current_; slot = (slot - 1 + count) % count) {
            slots_[size_t(slot)].reset();
            --reachable_;
        }
        head_ = (current_ + 1) % count;
        if (reachable_ == count) {
            tail_ = (tail_ + 1) % count;
            --reachable_;
        }
        slots_[size_t(head_)] = std::move(snapshot);
        current_ = head_;
        ++reachable_;
    }

    // The snapshot to restore, or null.
    const TSnapshot* UndoWizardSnapshot() {
        if (current_ == tail_) return nullptr;
        current_ = (current_ - 1 + Count()) % Count();
        return &*slots_[size_t(current_)];
    }
    const TSnapshot* RedoWizardSnapshot() {
        if (current_ == head_) return nullptr;
        current_ = (current_ + 1) % Count();
        return &*slots_[size_t(current_)];
    }

private:
    std::vector<std::optional<TSnapshot>> slots_;
    int head_ = -1;
    int tail_ = -1;
    int current_ = -1;
    int reachable_ = 0;
};

// Step 2: both row lists.
struct SAVE_STATE_ST2 {
    TImportRows CsvRows;
    TImportRows TagRows;
};

// Step 3: the import tree's JSON image and the tag rows.
struct SAVE_STATE_ST3 {
    config::JsonPtr Tree;
    TImportRows TagRows;
};
SAVE_STATE_ST3 MakeStepThreeSnapshot(const config::ObjectTree& tree, const TImportRows& tagRows);

}  // namespace qrv::import
