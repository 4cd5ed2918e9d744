#pragma once
// The levels a project can hold and run, stated once for the builders,
// the tag import, the project file and the tree's add commands: the
// server root stands at 0, communication nodes at 1, devices at 2;
// subdevices and groups at 3 to 13, tags at 3 to 14. The project file
// itself holds deeper trees (kMaxTreeDepth), which other tools may write.
#include <functional>
#include <string>
#include <string_view>

#include "config/ConfigHooks.h"
#include "config/JsonDocument.h"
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

// The first element in tree order that stands deeper than its kind may,
// or null.
const TreeNode* FirstElementBeyondLevels(const ObjectTree& tree);

// Empty when an element of the category fits at the level; otherwise the
// message that refuses it, translated by `translate`.
std::string LevelRefusal(const std::function<std::string(std::string_view)>& translate, std::string_view category,
                         int level);
std::string LevelRefusal(const TextTranslator& translator, std::string_view category, int level);

// The same for the first element, in tree order, of a subtree in its JSON
// form (a copy) whose top would stand at `level`, followed by its name.
std::string SubtreeLevelRefusal(const std::function<std::string(std::string_view)>& translate, const cJSON* subtree,
                                int level);

}  // namespace qrv::config
