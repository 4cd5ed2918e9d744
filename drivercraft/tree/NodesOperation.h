#pragma once
// The check tree of the several-nodes dialog without its window: the
// parent node on top, below it the tags among its children (and tags below
// tags), every item unchecked; a toggled box carries its state to the whole
// subtree, and the choice is every checked item but the top one.
#include <string>
#include <vector>

#include "model/ProtocolTree.h"

namespace qrv::drivercraft {

struct NodesOperationItem {
    TreeNode* Node = nullptr;
    std::string Text;
    int Level = 0;
    // -1 for no image.
    int Image = -1;
    bool Checked = false;
};

class NodesOperationChoice {
public:
    // Operation 0 "Копирование", 1 "Вырезание", 2 "Удаление"; any other
    // code keeps only the top item and chooses nothing.
    NodesOperationChoice(TreeNode* parent, int operation);

    const std::string& Caption() const { return caption_; }
    const std::vector<NodesOperationItem>& Items() const { return items_; }
    // The item's box toggled to `checked`: the item and everything below it take that state.
    void SetSubtreeChecked(size_t index, bool checked);
    // The checked items after the top one, in item order.
    std::vector<TreeNode*> Chosen() const;

private:
    void AddTagItems(TreeNode* node, int level);

    std::vector<NodesOperationItem> items_;
    std::string caption_;
    bool valid_ = false;
};

}  // namespace qrv::drivercraft
