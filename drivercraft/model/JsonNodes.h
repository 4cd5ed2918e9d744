#pragma once
// Tree nodes from the JSON form the tool stores (package entry, copied
// nodes): every string member of an object is one Key=Value line of its
// node, every object member a child node, in member order; other members
// give a line with an empty value.
#include <cjson/cJSON.h>

#include "model/ProtocolTree.h"

namespace qrv::drivercraft {

// The lines the object's non-object members give, appended to the list.
void AddJsonLines(TPropertyList& list, const cJSON* object);
// The object as a new last child of `parent` (null: the top level), its
// subtree below it; records appended in pre-order.
TreeNode* AppendJsonNode(ProtocolTree& tree, TreeNode* parent, const cJSON* object);

}  // namespace qrv::drivercraft
