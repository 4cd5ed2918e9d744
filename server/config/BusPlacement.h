#pragma once
// Where a communication node (Category "Bus") may lie: directly under the
// server element, nowhere else. The project writer refuses a tree that
// has one elsewhere and the reader reports it.
#include <string>

#include "config/ConfigHooks.h"
#include "config/ObjectTree.h"

namespace qrv::config {

// The first communication node in pre-order that does not lie directly
// under the server element; null when there is none.
const TreeNode* FindMisplacedBus(const ObjectTree& tree);

// "коммуникационный узел <its names below the server> может лежать только
// прямо под сервером", translated.
std::string MisplacedBusText(const TextTranslator& translator, const TreeNode* node);

}  // namespace qrv::config
