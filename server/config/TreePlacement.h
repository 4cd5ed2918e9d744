#pragma once
// What may stand where in the tree, as the run-time and design-time
// builders take it: the server element alone at the top, communication
// nodes directly under it, devices directly under a node, subdevices and
// groups under a device, a subdevice or a group (down to kHighestSubLevel)
// and tags there too (down to kHighestTagLevel). Elements of other categories are
// not built and may stand anywhere below the top. The add commands, paste,
// the node and device import, the project writer and the reader all ask
// here, and refuse with the one text of PlacementText.
#include <functional>
#include <string>
#include <string_view>

#include "config/JsonDocument.h"
#include "config/ObjectTree.h"

namespace qrv::config {

using TranslateFunction = std::function<std::string(std::string_view)>;

// True when an element of `category` may stand at `level` directly under
// an element of `parentCategory`. Level 0 is the top of the tree, which
// has no parent.
bool MayStandUnder(std::string_view category, std::string_view parentCategory, int level);

// "<kind> <name> может стоять только <where>", translated: the element's
// kind and what it may stand under. An empty name (an element not made
// yet) is left out.
std::string PlacementText(const TranslateFunction& translate, std::string_view category, std::string_view name);

// Empty when an element of `category` may go directly under `parent`
// (null: the top of the tree); otherwise its PlacementText.
std::string PlacementRefusal(const TranslateFunction& translate, const TreeNode* parent, std::string_view category,
                             std::string_view name = {});

// The same for a subtree in its JSON form (a copy, an export file's
// element) going under `parent`: the text names the first element, in
// tree order, that would stand out of place, by its path below the server.
std::string SubtreePlacementRefusal(const TranslateFunction& translate, const TreeNode* parent,
                                    const cJSON* subtree);

// The first element in tree order that stands where it may not, or null;
// and its text, naming it by its path below the server.
const TreeNode* FirstMisplacedElement(const ObjectTree& tree);
std::string MisplacedElementText(const TranslateFunction& translate, const TreeNode* node);

}  // namespace qrv::config
