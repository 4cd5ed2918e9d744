#pragma once
// The node kinds of the protocol tree (their Category words) and the image
// each kind shows.
#include <initializer_list>
#include <string>
#include <string_view>

#include "model/ProtocolTree.h"

namespace qrv::drivercraft {

inline constexpr std::string_view CategoryMain = "Main";
inline constexpr std::string_view CategoryProtocol = "Protocol";
inline constexpr std::string_view CategoryDevice = "Device";
inline constexpr std::string_view CategorySubDevice = "SubDevice";
inline constexpr std::string_view CategoryGroup = "Group";
inline constexpr std::string_view CategoryDynamicGroup = "DynamicGroup";
inline constexpr std::string_view CategoryStaticGroup = "StaticGroup";
inline constexpr std::string_view CategoryTag = "Tag";
inline constexpr std::string_view CategoryDynamicTag = "DynamicTag";

std::string NodeCategory(const TreeNode* node);
// The node's kind is that word, without regard to ASCII case; false for null.
bool IsCategory(const TreeNode* node, std::string_view category);
bool IsAnyCategory(const TreeNode* node, std::initializer_list<std::string_view> categories);

// The image of a record of that list (Category and, for a tag, Access
// compared exactly); `current` for a list of no known kind.
int NodeImageIndex(const TPropertyList& list, int current);
void RefreshNodeImages(ProtocolTree& tree);

}  // namespace qrv::drivercraft
