#pragma once
// The server's placement rule over the protocol tree, by its levels. The server takes a
// device's static and dynamic groups as no elements of its own: their
// children stand directly under the device there, one level higher than
// in the protocol tree. A subdevice, group or tag (dynamic tags included)
// of the protocol tree fits when the server's rule lets it stand at the
// level it gets there.
#include <string>
#include <string_view>

#include "config/JsonDocument.h"
#include "model/ProgramServices.h"

namespace qrv::drivercraft {

// The server's word for a kind whose level it rules ("SubDevice",
// "Group", "Teg"); empty for the others.
std::string_view ServerCategoryOf(std::string_view category);

// The level in the server of a node at `treeLevel` of the protocol tree.
int ServerLevelOf(int treeLevel);

// Empty when a node of the category fits at the level of the protocol
// tree; otherwise the server's own refusal (config/TreePlacement.h),
// translated, naming the node when `name` is given.
std::string ServerLevelRefusal(const ProgramServices& services, std::string_view category, int treeLevel,
                               std::string_view name = {});

// The same for the first node, in tree order, of a subtree in its JSON
// form (any object member is a child) whose top would stand at
// `treeLevel`, named.
std::string SubtreeServerLevelRefusal(const ProgramServices& services, const cJSON* subtree, int treeLevel);

}  // namespace qrv::drivercraft
