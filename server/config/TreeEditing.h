#pragma once
// Deleting elements and the routines behind unique sibling names.
#include <string>
#include <string_view>

#include "config/ConfigHooks.h"
#include "config/ObjectTree.h"

namespace qrv::config {

// Deletes the node with its subtree and returns the node to select next
// (previous sibling, else next sibling, else parent). The server root and a
// null node are refused with null.
TreeNode* DeleteTreeNode(ObjectTree& tree, TreeNode* node, MainWindowCalls& window);

// Some child of `parent` (null: the top level) is named exactly `name`.
bool SiblingNameExists(const ObjectTree& tree, const TreeNode* parent, std::string_view name);
// A name cut before its trailing ASCII digits, the one rule of where a
// name's number begins; each caller reads the digits its own way.
struct TTrailingDigits {
    std::string_view Stem;
    std::string_view Digits;
};
TTrailingDigits SplitTrailingDigits(std::string_view name);
// The name without its trailing ASCII digits, through the project's code
// page.
std::string StripTrailingNumber(std::string_view name);
// The number of the trailing digits; 1 when there are none or they overflow.
int TrailingNumber(std::string_view name);

}  // namespace qrv::config
