/*
 * Maps a category to its deepest level and writes each element's depth into its "Level" line,
 * recursing from a node or from every top-level element.
 */
#include "config/TreeLevels.h"

namespace qrv::config {

int HighestLevelOf(std::string_view category) {
    if (category == "Main") return 0;
    if (category == "Bus") return 1;
    if (category == "Device") return 2;
    if (category == "SubDevice" || category == "Group") return kHighestSubLevel;
    if (category == "Teg") return kHighestTagLevel;
    return -1;
}

// Checks the upper bound only: a "Device" at 1 passes here, and at 3 it fails against 2. A
// category with -1 has no bound.
bool WithinLevels(std::string_view category, int level) {
    const int highest = HighestLevelOf(category);
    return highest < 0 || level <= highest;
}

int ElementLevel(const TTreeNodeData& item) { return item.Node ? item.Node->Level() : -1; }

std::string ElementKind(const TPropertyList& list) { return list.Value("Category"); }

void StampLevels(TreeNode* top) {
    if (!top) return;
    top->Properties().SetValue("Level", std::to_string(top->Level()));
    for (size_t i = 0; i < top->ChildCount(); ++i) StampLevels(top->Child(i));
}

void StampLevels(ObjectTree& tree) {
    for (size_t i = 0; i < tree.TopLevelCount(); ++i) StampLevels(tree.TopLevel(i));
}

}  // namespace qrv::config
