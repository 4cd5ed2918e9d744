#pragma once
// Pasting copied subtrees, a list with names made unique across the paste.
#include <vector>

#include "config/ConfigHooks.h"
#include "config/JsonDocument.h"
#include "config/ObjectTree.h"
#include "config/PastePosition.h"

namespace qrv::config {

// JsonToNode of a copy, whose elements then carry the levels of their new place.
void PasteNode(ObjectTree& tree, TreeNode* parent, cJSON* object, PastePosition& paste);

// Inserts the objects in list order under `target` or at the paste
// position. Stops at an object without a usable name, and after a node that
// stands at sibling position 9999 or beyond (with a message). The list keeps
// its objects but carries the names this paste gave them.
void PasteNodes(ObjectTree& tree, TreeNode* target, const std::vector<JsonPtr>& list,
                PastePosition& paste, const TextTranslator& translator, MainWindowCalls& window);

// MakeJsonNameUnique with the number running across the whole paste
// (PasteNameCounter). True: refused.
bool MakePastedNameUnique(const ObjectTree& tree, const TreeNode* target, cJSON* object,
                          PastePosition& paste);

}  // namespace qrv::config
