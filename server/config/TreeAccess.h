#pragma once
// Accessors, walks and derived values of the object tree's elements.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/ObjectTree.h"

namespace qrv::config {

// The node's property list; null for a null node.
TPropertyList* GetItemProperties(TreeNode* node);
std::string GetNodeValue(const TreeNode* node, std::string_view name);
// NameInTree of a node; SetNodeName with an empty name removes the line.
std::string GetNodeName(const TreeNode* node);
void SetNodeName(TreeNode* node, std::string_view name);
// Category of a node; empty for a null node.
std::string GetNodeCategory(const TreeNode* node);

// The icon an element of that list gets; `current` when its kind has none.
int ItemImageIndex(const TPropertyList& list, int current);
// Recomputes IconIndex of every record of the tree.
void UpdateItemImages(ObjectTree& tree);

// Number of tags (elements of the kind "Teg").
int CountTags(const ObjectTree& tree);
// The tag nodes at or below the node, in tree order.
std::vector<TreeNode*> CollectTagNodes(TreeNode* node);
// Dotted path below the server root: N.D.G.T.
std::string GetNodePath(const TreeNode* node);
// The node at a pre-order position, skipping whole subtrees; null outside.
TreeNode* GetNodeByAbsoluteIndex(const ObjectTree& tree, int index);
// The records of the tree in pre-order, the server root first.
std::vector<TTreeNodeData*> CollectRunTimeItems(ObjectTree& tree);

// "Region=..." and "AddressInRegion=..." of a plug-in tag's PluginProperties,
// or nothing when the text has no "tag" with "properties".
std::optional<TPropertyList> GetTagPluginColumns(std::string_view pluginProperties);

}  // namespace qrv::config
