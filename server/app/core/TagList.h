#pragma once
// TTagList: the tag nodes behind the tag table of the design page, one row
// each; the table holds only the count and asks for a row's texts when it
// paints it.
#include <array>
#include <string>
#include <vector>

#include "config/ObjectTree.h"

namespace qrv::app {

// The caption (the tag's dotted path) and the sub-items: region, address in
// the region, type, access, comment.
struct TTagListRow {
    std::string Caption;
    std::array<std::string, 5> SubItems;
};

class TTagList {
public:
    void Clear() { nodes_.clear(); }
    // The node itself when it is a tag, else every tag below it.
    void Fill(config::TreeNode* node);
    size_t Count() const { return nodes_.size(); }
    bool Empty() const { return nodes_.empty(); }
    // Null for a row beyond the list.
    config::TreeNode* Node(size_t row) const { return row < nodes_.size() ? nodes_[row] : nullptr; }
    // Empty texts for a row beyond the list.
    TTagListRow Row(size_t row) const;

private:
    std::vector<config::TreeNode*> nodes_;
};

}  // namespace qrv::app
