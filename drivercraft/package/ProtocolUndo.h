#pragma once
// The undo ring of the protocol tree: whole-tree snapshots in a ring of
// fixed size. Undo steps back while an older snapshot is kept, redo forward
// while a newer one is; an edit after undo gives up (and frees) the newer
// snapshots, and the oldest snapshot is given up only when the ring
// overwrites it.
#include <memory>
#include <vector>

#include "config/JsonDocument.h"
#include "model/ProtocolTree.h"

namespace qrv::drivercraft {

struct SAVE_STATE_DC {
    // Pre-order position of the node focused when the snapshot was taken.
    int FocusIndex = -1;
    // The tree with "node" at the protocol level; null for a tree without top node.
    config::JsonPtr TreeJson;
    // The tree the snapshot was taken from, only to recognise it.
    const ProtocolTree* Tree = nullptr;
};

class ProtocolUndoRing {
public:
    // A ring of `count` empty slots; every earlier snapshot is freed.
    void InitProtocolUndo(int count);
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

private:
    int Next(int position) const { return position + 1 >= int(slots_.size()) ? 0 : position + 1; }
    int Previous(int position) const { return position <= 0 ? int(slots_.size()) - 1 : position - 1; }

    std::vector<std::unique_ptr<SAVE_STATE_DC>> slots_;
    int newest_ = -1;
    int oldest_ = -1;
    int current_ = -1;
};

}  // namespace qrv::drivercraft
