#pragma once
// Names of the protocol tree's nodes: the sibling rule, the names of new
// nodes and the derived full name.
#include <string>
#include <string_view>
#include <unordered_set>

#include "config/TreeEditing.h"
#include "model/ProgramServices.h"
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

// The name itself while `taken` does not hold it, else its stem numbered on
// from its own trailing number (1 without one) until `taken` does not hold.
template <typename Taken>
std::string NumberedUntilFree(const std::string& name, Taken taken) {
    const std::string stem = config::StripTrailingNumber(name);
    int number = config::TrailingNumber(name);
    std::string candidate = name;
    while (taken(candidate)) candidate = stem + std::to_string(number++);
    return candidate;
}

// The server's refusal, untranslated, of `name` for a node of `category`
// (the server's one name rule for devices, subdevices, groups and tags);
// null when the server takes it.
const char* NodeNameRefusal(std::string_view category, std::string_view name);

// The refusal of the first node, in tree order, whose Name or NameInTree
// the server would refuse, translated, with the name and the full name of
// its parent; empty when there is none.
std::string TreeNameRefusal(const ProgramServices& services, const ProtocolTree& tree);

// The NameInTree values from the Protocol node (the child of the top node)
// down to the node, joined by ".".
std::string FullNameInTree(const TreeNode* node);

}  // namespace qrv::drivercraft
