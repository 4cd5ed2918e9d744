#pragma once
// The JSON form of one element and of a subtree in its plain nested form
// (every child under the key "node"), and the insertion of such a subtree.
#include <cstddef>

#include "config/JsonDocument.h"
#include "config/ObjectTree.h"
#include "config/PastePosition.h"

namespace qrv::config {

// One string member per line, in list order: the line's name as key (empty
// for a line without "="), the list's value for that name as value.
void AppendElementPairs(const TPropertyList& list, cJSON* object);

// Copy form of the node and its subtree. Deletes every non-empty NodeId line
// of the subtree from the tree first: a copy must not carry it.
JsonPtr NodeToJson(TreeNode* node);
// Adds to `parent` a member "node" with the node's subtree; changes nothing.
void AppendNodeJson(const TreeNode* node, cJSON* parent);

// The first non-object member keyed exactly "NameInTree", or null.
const cJSON* JsonNameMember(const cJSON* object);
// True: refused (no usable name). False: NameInTree of the object now holds
// a name no child of `parent` (null: the top level) has.
bool MakeJsonNameUnique(const ObjectTree& tree, const TreeNode* parent, cJSON* object);
// Replaces the value of the object's NameInTree member.
void SetJsonName(cJSON* object, const std::string& name);

// Creates the element with its subtree under `parent` or at the paste
// position; an element without a usable name is skipped with its subtree.
void JsonToNode(ObjectTree& tree, TreeNode* parent, cJSON* object, PastePosition& paste);
// Fills a new node from an element object: string members become lines,
// object members children through JsonToNode.
void FillNodeFromJson(ObjectTree& tree, TreeNode* node, cJSON* object, PastePosition& paste);
// The line a non-object member gives: key "=" string value (empty otherwise).
std::string JsonMemberLine(const cJSON* member);

// The first element of the subtree, in tree order from its top, with more
// children (object members) than that; null when every element fits.
const cJSON* FirstJsonElementOverChildLimit(const cJSON* subtree);

}  // namespace qrv::config
