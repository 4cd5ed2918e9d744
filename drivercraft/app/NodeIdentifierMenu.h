#pragma once
// The identifier items of the tree's context menu: the captions offered as
// a node's identifier (its name, then prefixed by each group, subdevice and
// the device above it) and for all nodes of its level, and the checked
// store of a chosen identifier.
#include <string>
#include <vector>

#include "model/ProgramServices.h"
#include "model/ProtocolTree.h"

namespace qrv::drivercraft {

// The identifier key of a Device, SubDevice, Group or Tag; empty for other kinds.
std::string IdentifierKey(const std::string& category);

// The node's name, each longer prefixed caption, "-" (the separator) and
// the manual-entry caption.
std::vector<std::string> IdentifierItems(const TreeNode* node, const std::string& manualCaption);
// " ", then the prefixes of the level: "Group1. ", "Sub.Group1. " and so on.
std::vector<std::string> LevelItems(const TreeNode* node);

// Stores the identifier as the last line of the node's list unless another
// node of its scope has it; then its message is shown when `showMessage`.
bool StoreIdentifierChecked(TreeNode* node, const std::string& value, bool showMessage,
                            const ProgramServices& services);

}  // namespace qrv::drivercraft
