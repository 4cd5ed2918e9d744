#pragma once
// Replays a state of the undo store on its tree, as the Undo and Redo
// commands do, and places the focus.
#include "config/ConfigHooks.h"
#include "config/PastePosition.h"
#include "config/UndoStore.h"

namespace qrv::config {

// Undoes (or redoes) the state on state.Tree inside one update bracket and
// returns the node that gets the focus (also set as the tree's focus).
// A snapshot's JSON is freed after use; a move record takes the new
// indexes of its two nodes, so it can be replayed the other way.
TreeNode* ReplayUndoState(SAVE_STATE& state, bool undo, PastePosition& paste,
                          MainWindowCalls& window);

}  // namespace qrv::config
