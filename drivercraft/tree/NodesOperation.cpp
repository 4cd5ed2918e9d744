/*
 * Flattens a parent and the tags beneath it into a pre-order list in which a level number stands
 * in for the tree's links. The constructor fills the list, toggles mark runs of it, and the choice
 * is read back as pointers to the original nodes. Order and levels must stay as built, since a
 * subtree is recognised by them alone.
 */
#include "tree/NodesOperation.h"

#include "model/NodeKinds.h"

namespace qrv::drivercraft {
namespace {

int ItemImage(const TreeNode* node) {
    const std::string category = node->Properties().Value("Category");
    if (category == "Device") return 2;
    if (category == "SubDevice") return 16;
    if (category == "Group" || category == "DynamicGroup") return 3;
    if (category == "Tag") {
        const std::string access = node->Properties().Value("Access");
        return access == "ReadWrite" ? 12 : access == "ReadOnly" ? 11 : 10;
    }
    return -1;
}

}  // namespace

NodesOperationChoice::NodesOperationChoice(TreeNode* parent, int operation) {
    if (!parent) return;
    items_.push_back({parent, parent->Properties().Value("NameInTree"), 0, ItemImage(parent), false});
    static const char* const captions[] = {"Копирование", "Вырезание", "Удаление"};
    if (operation < 0 || operation > 2) return;
    valid_ = true;
    caption_ = captions[operation];
    AddTagItems(parent, 1);
}

void NodesOperationChoice::AddTagItems(TreeNode* node, int level) {
    for (size_t i = 0; i < node->ChildCount(); ++i) {
        TreeNode* child = node->Child(i);
        // A child of another kind is passed over with all it holds, so tags inside a group are not
        // listed.
        if (child->Properties().Value("Category") != "Tag") continue;
        items_.push_back({child, child->Properties().Value("NameInTree"), level, ItemImage(child), false});
        if (child->ChildCount() > 0) AddTagItems(child, level + 1);
    }
}

void NodesOperationChoice::SetSubtreeChecked(size_t index, bool checked) {
    if (index >= items_.size()) return;
    const int level = items_[index].Level;
    items_[index].Checked = checked;
    // With levels 0, 1, 2, 2, 1, toggling index 1 also sets 2 and 3 and stops at index 4, whose
    // level is not deeper.
    for (size_t i = index + 1; i < items_.size() && items_[i].Level > level; ++i) items_[i].Checked = checked;
}

std::vector<TreeNode*> NodesOperationChoice::Chosen() const {
    std::vector<TreeNode*> chosen;
    if (!valid_) return chosen;
    for (size_t i = 1; i < items_.size(); ++i)
        if (items_[i].Checked) chosen.push_back(items_[i].Node);
    return chosen;
}

}  // namespace qrv::drivercraft
