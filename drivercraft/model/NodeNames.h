#pragma once
// Names of the protocol tree's nodes: the sibling rule, the names of new
// nodes and the derived full name.
#include <string>
#include <string_view>
#include <unordered_set>

#include "model/ProtocolTree.h"

namespace qrv::drivercraft {

std::string NodeNameInTree(const TreeNode* node);

// No child of `parent` other than `node` (may be null) has exactly that
// NameInTree, letter case included.
bool NameInTreeIsFree(const TreeNode* parent, const TreeNode* node, std::string_view name);
// stem + 1, stem + 2, ...: the first that no child of `parent` carries and
// `alsoTaken` does not hold.
std::string NewNodeName(const TreeNode* parent, std::string_view stem,
                        const std::unordered_set<std::string>& alsoTaken = {});

// The NameInTree values from the Protocol node (the child of the top node)
// down to the node, joined by ".".
std::string FullNameInTree(const TreeNode* node);

}  // namespace qrv::drivercraft
