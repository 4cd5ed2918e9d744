#pragma once
// The whole protocol tree as the undo ring keeps it: from the top node in
// pre-order, every node's Key=Value lines as they stand and its number of
// children, each text with its length before it, deflated. It lives only
// in memory and is read back only by this program.
#include "model/ProtocolTree.h"
#include "package/PackedText.h"

namespace qrv::drivercraft {

// Empty for a tree without top node.
PackedText PackTreeSnapshot(const ProtocolTree& tree);

// Rebuilds a snapshot in a tree that holds only its Main node (after
// ResetTreeToMain): the top node's lines replace Main's, its children
// become Main's. The node at `focusedIndex` (its position in pre-order,
// Main 0) becomes focused and current. An empty snapshot leaves the tree as
// it is; one that does not read to its end keeps the nodes read so far.
void BuildTreeFromSnapshot(ProtocolTree& tree, int focusedIndex, const PackedText& snapshot);

}  // namespace qrv::drivercraft
