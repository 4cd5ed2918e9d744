#pragma once
// The identifiers an author gives devices, subdevices, groups and tags, and
// the scopes in which each must be unique. Kinds are recognised without
// regard to ASCII case; identifiers are compared exactly.
#include <string_view>

#include "model/ProtocolTree.h"

namespace qrv::drivercraft {

// Another Device child of the nearest Protocol above `node` has that DeviceID.
bool DeviceIdExists(const TreeNode* node, std::string_view id);
// Another SubDevice of the device above `node`, of any level, has that
// SubDeviceID: the plug-in's code names a function after each.
bool SubDeviceIdExists(const TreeNode* node, std::string_view id);
// Another Group below the nearest SubDevice or StaticGroup above `node`,
// reached through groups only, has that GroupID.
bool GroupIdExists(const TreeNode* node, std::string_view id);
// A Tag or DynamicTag other than `excluded` below the nearest SubDevice,
// StaticGroup or DynamicGroup at or above `start`, reached through groups
// only, has that TagID; false when there is no such scope.
bool TagIdExists(const TreeNode* start, const TreeNode* excluded, std::string_view id);

// The tag identifier Apply refuses for the Tag or DynamicTag node: another
// tag of its scope has it (TagIdExists), or, for a tag, one of the device's
// dynamic group, for a dynamic tag, one of the static group after its
// dynamic group, when that group has children.
bool TagIdTaken(const TreeNode* node, std::string_view id);

// The first child (the dynamic group) of the nearest Device at or above the node.
const TreeNode* FindDeviceDynamicGroup(const TreeNode* node);

// Each writes only on a node of its kind; an empty identifier deletes the line.
void SetNodeTagId(TreeNode* node, std::string_view id);
void SetNodeGroupId(TreeNode* node, std::string_view id);
void ClearNodeSubDeviceId(TreeNode* node);
void ClearNodeDeviceId(TreeNode* node);

}  // namespace qrv::drivercraft
