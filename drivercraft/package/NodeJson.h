#pragma once
// Nodes of the protocol tree as JSON objects and back: the copy form of a
// node with its subtree (lines as string members, each child as a member
// "node"), its paste under a new parent, and the flattened tag collection
// exchanged with the group-operations dialog.
#include <string>
#include <string_view>

#include "config/JsonDocument.h"
#include "config/TreeEditing.h"
#include "model/ProtocolTree.h"

namespace qrv::drivercraft {

// The name without its trailing ASCII digits; the number they form, 1 when
// there are none or they do not fit 32 bits.
using config::StripTrailingNumber;
inline int GetTrailingNumber(std::string_view name) { return config::TrailingNumber(name); }

config::JsonPtr BuildProtocolNodeJson(const TreeNode* node);

// Some child of `parent` has that NameInTree, without regard to ASCII case.
bool HasChildNamed(const TreeNode* parent, std::string_view name);
// True: refused (no usable NameInTree). Otherwise the object's NameInTree
// and Name members now hold a name no child of `parent` has.
bool MakePastedNameUnique(const TreeNode* parent, cJSON* object);

// Pastes the object with its subtree under `parent`, or before the tree's
// PasteInsertBeforeNode (which the first node made clears); each node gets
// a free name among its new siblings, and one without a name is left out
// with its subtree. Null when the top object is refused; nothing changes then.
TreeNode* PasteProtocolNodes(ProtocolTree& tree, TreeNode* parent, cJSON* object);

// A pseudo device "Tags" holding, as members "node", every tag at or below
// the node through static groups, subdevices and groups, each with its
// computed FullNameInTree (after NameInTree) and AbsoluteIndex (last).
config::JsonPtr BuildTagsJson(const ProtocolTree& tree, const TreeNode* node);

// As PasteProtocolNodes without renaming or refusing; every node made ends
// its lines with "CurrentVirtualNode=" and a handle of its own.
void AddNodesFromJson(ProtocolTree& tree, TreeNode* parent, cJSON* object);

// The node whose CurrentVirtualNode line holds the handle; null when none.
TreeNode* FindVirtualNode(const ProtocolTree& tree, int64_t handle);

}  // namespace qrv::drivercraft
