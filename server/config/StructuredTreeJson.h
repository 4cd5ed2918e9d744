#pragma once
// The tree in the form whose child members are named after their level
// ("node", "device", "subdevice", "group", "tag"), used by whole-tree
// snapshots, the project file and the import wizard. Readers take every
// object member as a child, whatever its key.
#include "config/ConfigHooks.h"
#include "config/JsonDocument.h"
#include "config/ObjectTree.h"

namespace qrv::config {

// The server root with its communication nodes and everything below; null
// when the tree has no top-level node.
JsonPtr TreeToJson(const ObjectTree& tree);
// Adds a "device" member for that device alone (not its siblings).
void DeviceToStructuredJson(const TreeNode* device, cJSON* object);
// The element's pairs as the project file holds them: its "Level" is its
// depth in the tree, whatever its list says.
void AppendProjectElementPairs(const TreeNode* node, cJSON* object);
// Adds a "node" member for one communication node in the project file's
// variant, levels as above: children of an element whose first child is a group are keyed
// each by its own kind ("tag" for a tag, "group" otherwise).
void AppendProjectNodeJson(const TreeNode* node, cJSON* object);

// Appends under `parent` (null: the top level) one element for the object
// with its subtree; no name is checked or changed.
void BuildTreeFromJson(ObjectTree& tree, const cJSON* object, TreeNode* parent);
// Replaces the whole tree by the one the object describes.
void RestoreTreeFromJson(ObjectTree& tree, const cJSON* object, MainWindowCalls& window);

}  // namespace qrv::config
