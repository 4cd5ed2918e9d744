#pragma once
// A copy of a subtree for the undo ring: its nodes in pre-order, each with
// its record's lines, its picture and its number of children. Taken and
// rebuilt with a stack of our own, so that trees from outside input, which
// nest as deep as that input, are copied whatever their depth.
#include <cstdint>
#include <string>
#include <vector>

#include "ImportTree.h"

namespace qrv::util {

struct TImportSnapshotNode {
    std::vector<std::string> lines;
    int32_t imageIndex = -1;
    int32_t childCount = 0;
};
using TImportTreeSnapshot = std::vector<TImportSnapshotNode>;

// The node and everything below it; empty for null. A node without a
// record gives no lines and the picture -1.
TImportTreeSnapshot TakeImportSnapshot(const TImportNode* top);

// Rebuilds the children of the snapshot's top under root: each node a new
// record of the list (its lines, its picture from "ImageIndex", -1 without
// one) appended under its parent.
void RestoreImportSnapshot(TImportTree& tree, const TImportTreeSnapshot& snapshot, TImportNode* root,
                           TImportRecordList& records);

}  // namespace qrv::util
