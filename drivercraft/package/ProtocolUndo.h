#pragma once
// The undo ring of the protocol tree: whole-tree snapshots in a ring of
// fixed size. Undo steps back while an older snapshot is kept, redo forward
// while a newer one is; an edit after undo gives up (and frees) the newer
// snapshots, and the oldest snapshot is given up when the ring overwrites
// it. Snapshots are kept compact and deflated, and the ring's memory is
// bounded: past its bound the oldest snapshots are given up,
// the newest one always kept.
#include <cstddef>
#include <memory>
#include <vector>

#include "model/ProtocolTree.h"
#include "package/PackedText.h"

namespace qrv::drivercraft {

// 256 snapshots of the 10,000-tag protocol take a fraction of it.
inline constexpr size_t kUndoMemoryBound = size_t(192) << 20;

struct SAVE_STATE_DC {
    // Pre-order position of the node focused when the snapshot was taken.
    int FocusIndex = -1;
    // The whole tree (PackTreeSnapshot); empty for a tree without top node.
    PackedText PackedTree;
    // The tree the snapshot was taken from, only to recognise it.
    const ProtocolTree* Tree = nullptr;

    size_t MemoryBytes() const { return sizeof(SAVE_STATE_DC) + PackedTree.MemoryBytes(); }
};

class ProtocolUndoRing {
public:
    // A ring of `count` empty slots holding at most `memoryBound` bytes of
    // snapshots; every earlier snapshot is freed.
    void InitProtocolUndo(int count, size_t memoryBound = kUndoMemoryBound);
    // The present state of the tree as the newest snapshot.
    void SaveProtocolUndo(const ProtocolTree& tree);
    // Stores the tree's focused node into the current snapshot when it was
    // taken from this tree.
    void UpdateProtocolUndoFocus(const ProtocolTree& tree);
    bool CanUndoProtocol() const { return current_ >= 0 && current_ != oldest_; }
    bool CanRedoProtocol() const { return current_ >= 0 && current_ != newest_; }
    // The snapshot one step back / forward, which becomes current; null
    // when there is none.
    const SAVE_STATE_DC* StepUndoProtocol();
    const SAVE_STATE_DC* StepRedoProtocol();
    void FreeProtocolUndo();
    // What the kept snapshots hold on the heap.
    size_t MemoryBytes() const { return bytes_; }

private:
    void FreeSlot(int position);

    int Next(int position) const { return position + 1 >= int(slots_.size()) ? 0 : position + 1; }
    int Previous(int position) const { return position <= 0 ? int(slots_.size()) - 1 : position - 1; }

    std::vector<std::unique_ptr<SAVE_STATE_DC>> slots_;
    int newest_ = -1;
    int oldest_ = -1;
    int current_ = -1;
    size_t bytes_ = 0;
    size_t bound_ = kUndoMemoryBound;
};

}  // namespace qrv::drivercraft
