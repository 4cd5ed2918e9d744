#pragma once
// Duplicating a node of the protocol tree (without its children) a chosen
// number of times under its parent: free names stem + n, free tag and
// group identifiers numbered on, device and subdevice identifiers dropped.
#include <functional>

#include "model/ProtocolTree.h"

namespace qrv::drivercraft {

// The number of copies the dialog chose; 0 when it was left with "Нет" or Escape.
using DuplicateCountPort = std::function<int()>;

// The last copy made (focused), or none: for a null node, a node named "0"
// (no question then) or when no copy was asked for.
TreeNode* DuplicateProtocolNode(ProtocolTree& tree, TreeNode* node, const DuplicateCountPort& askCount);

}  // namespace qrv::drivercraft
