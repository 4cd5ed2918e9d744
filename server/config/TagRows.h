#pragma once
// Rows of the run-time tag list: the fixed texts of every tag below a
// configuration element, prepared once from the tree, and the filling of a
// list-view item from a row and the tag's current value, quality and time.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "config/ObjectTree.h"

namespace qrv::config {

// Items of a row: 0 full name, 1 region, 2 address, 3 value (" "),
// 4 quality ("NONE"), 5 time (" "), 6 Type, 7 Access, 8 Comment,
// 9 index in the run-time value list ("-1" until the list view sets it).
inline constexpr size_t TagRowItemCount = 10;
using TTagRow = std::array<std::string, TagRowItemCount>;
// The rows of the elements below a selection, in tree order.
using TTagRows = std::vector<TTagRow>;

// Positions among a list-view item's sub-items: the row item number minus one.
inline constexpr int RowRegionColumn = 0;
inline constexpr int RowValueColumn = 2;
inline constexpr int RowTypeColumn = 5;
inline constexpr int RowAccessColumn = 6;
inline constexpr int RowCommentColumn = 7;
inline constexpr int RowTagIndexColumn = 8;

// One line of a list view as the run-time view shows it: the caption in the
// first column, the sub-items in the columns after it.
struct TRunTimeListItem {
    std::string Caption;
    std::vector<std::string> SubItems;
};

// NameInTree of the node and of its ancestors below the top-level element,
// outermost first, joined with ".": node.device.subdevice.group.tag.
std::string GetTagFullName(const TreeNode* node);

// Appends the row of the node when it is a tag ("Teg"); anything else adds nothing.
void AddTagRow(TTagRows& rows, const TreeNode* node);
// Tags among the children get their rows, every other child is walked again.
void CollectGroupTagRows(TTagRows& rows, const TreeNode* node);
// The rows below a device: children with children are walked as groups,
// childless children are taken as tags.
void CollectTagRows(TTagRows& rows, const TreeNode* node);
// The rows below a communication node: each device that has children.
void CollectTagRowsLevel2(TTagRows& rows, const TreeNode* node);
// The rows below the server element: each node that has children.
void CollectTagRowsLevel3(TTagRows& rows, const TreeNode* node);
// The walk the run-time view uses for the selected element, by its Category.
void CollectSelectedTagRows(TTagRows& rows, const TreeNode* selected);

// Caption: the full name; sub-items: region, address, value, quality, time,
// type, access, comment. The item's previous sub-items are replaced.
void FillRunTimeItem(TRunTimeListItem& item, const TTagRow& row, std::string_view value,
                     std::string_view quality, std::string_view time);

}  // namespace qrv::config
