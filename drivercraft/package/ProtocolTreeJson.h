#pragma once
// The whole protocol tree as JSON: the top node's lines as string members,
// then every node below as an object member holding its own lines and its
// children. Member names of nodes are for people reading the file only
// (readers take every object member as a child), chosen by the walker of
// each sibling list as the package format lays down.
#include "config/JsonDocument.h"
#include "model/ProtocolTree.h"

namespace qrv::drivercraft {

// An empty object when the tree has no top node.
config::JsonPtr BuildProtocolTreeJson(const ProtocolTree& tree);

}  // namespace qrv::drivercraft
