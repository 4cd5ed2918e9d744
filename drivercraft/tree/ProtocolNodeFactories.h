#pragma once
// Adding and deleting nodes of the protocol tree. Each add names the node
// (the kind word and the first number free among the parent's children),
// places it, gives it the default lines of its kind, puts its record into
// the record list and focuses it; none when the parent is none. The kind of
// the parent is the caller's business.
#include "model/ProgramServices.h"
#include "model/ProtocolTree.h"

namespace qrv::drivercraft {

// The last child of the parent, with its dynamic group "DynamicTags" and its
// static group "StaticGroup"; the device is returned and focused.
TreeNode* AddProtocolDeviceNode(ProtocolTree& tree, TreeNode* parent, const ProgramServices& services);
// Before the trailing run of groups and tags of a static group or subdevice.
TreeNode* AddProtocolSubDeviceNode(ProtocolTree& tree, TreeNode* parent);
// Before the trailing run of tags.
TreeNode* AddProtocolGroupNode(ProtocolTree& tree, TreeNode* parent);
// Tags and dynamic tags (named Tag1, Tag2, ...) go last.
TreeNode* AddProtocolTagNode(ProtocolTree& tree, TreeNode* parent);
TreeNode* AddProtocolDynamicTagNode(ProtocolTree& tree, TreeNode* parent);

// The first of the tags that end the child list of a group, subdevice,
// device or static group; none otherwise.
TreeNode* FindChildInsertPosition(const TreeNode* parent);
// The first of the groups and tags that end the child list of a static
// group or subdevice; none otherwise.
TreeNode* FindSubDeviceInsertPosition(const TreeNode* parent);

// Deletes the node with its subtree and their records and returns the node
// that takes its place; a Protocol node (and none) is refused with none.
TreeNode* DeleteProtocolNode(ProtocolTree& tree, TreeNode* node);

}  // namespace qrv::drivercraft
