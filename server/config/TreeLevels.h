#pragma once
// The levels a project can hold and run, stated once for the placement
// rule (config/TreePlacement.h) and the tag import: the
// server root stands at 0, communication nodes at 1, devices at 2;
// subdevices and groups at 3 to 13, tags at 3 to 14. The project file
// itself holds deeper trees (kMaxTreeDepth), which other tools may write.
//
// An element's level is its depth in the tree and its kind its Category:
// a "Level" line is only written from the depth (StampLevels), so files
// tell other readers what the tree says, and is never read back.
#include <string>
#include <string_view>

#include "config/ObjectTree.h"

namespace qrv::config {

inline constexpr int kLowestSubLevel = 3;
inline constexpr int kHighestSubLevel = 13;
inline constexpr int kHighestTagLevel = 14;

// The deepest level an element of the category may stand at: 0, 1 and 2
// for the server root, nodes and devices, kHighestSubLevel for subdevices
// and groups, kHighestTagLevel for tags; -1 for a category the server
// does not build.
int HighestLevelOf(std::string_view category);

// False only for a category the server builds standing below its level.
bool WithinLevels(std::string_view category, int level);

// The depth of the record's node, the server root 0; -1 for a record
// that is in no tree.
int ElementLevel(const TTreeNodeData& item);
// The element's Category, whichever line holds it.
std::string ElementKind(const TPropertyList& list);

// Sets the "Level" line of the node and of everything below it to its depth.
void StampLevels(TreeNode* top);
void StampLevels(ObjectTree& tree);

}  // namespace qrv::config
