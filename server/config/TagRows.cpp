/*
 * Builds the fixed texts of the run-time tag list from the object tree and copies them with live
 * values into list-view items. CollectSelectedTagRows picks a walk by the selected element's
 * category; the level 3 walk calls level 2, which calls CollectTagRows, and that hands nested
 * children to the recursive group walk. The walks add to the caller's rows through AddTagRow and
 * never clear them.
 */
#include "config/TagRows.h"

#include <optional>

#include "config/TextCase.h"
#include "config/TreeAccess.h"

namespace qrv::config {

namespace {

bool IsTag(const TreeNode* node) { return TextEquals(GetNodeCategory(node), "Teg"); }

bool HasChildren(const TreeNode* node) { return node && node->ChildCount() > 0; }

// Region and AddressInRegion of a plug-in tag; both empty for other tags.
std::optional<TPropertyList> PluginColumnsOf(const TPropertyList& tag) {
    const std::string pluginProperties = tag.Value("PluginProperties");
    if (pluginProperties.empty()) return std::nullopt;
    return GetTagPluginColumns(pluginProperties);
}

}  // namespace

std::string GetTagFullName(const TreeNode* node) {
    // The loop below reads p->Parent() without a null check, so a node without a parent has to
    // leave here with an empty name.
    if (!node || !node->Parent()) return {};
    std::string name = GetNodeName(node);
    // The top-level element (the server root) has no parent and stays out.
    for (const TreeNode* p = node->Parent(); p->Parent(); p = p->Parent())
        name = GetNodeName(p) + "." + name;
    return name;
}

void AddTagRow(TTagRows& rows, const TreeNode* node) {
    if (!IsTag(node)) return;
    const TPropertyList& tag = node->Properties();
    // An ordinary tag gives no columns here and shows empty region and address texts; its row is
    // still added.
    const std::optional<TPropertyList> columns = PluginColumnsOf(tag);
    rows.push_back(TTagRow{
        GetTagFullName(node),
        columns ? columns->Value("Region") : std::string(),
        columns ? columns->Value("AddressInRegion") : std::string(),
        " ",
        "NONE",
        " ",
        tag.Value("Type"),
        tag.Value("Access"),
        tag.Value("Comment"),
        "-1",
    });
}

void CollectGroupTagRows(TTagRows& rows, const TreeNode* node) {
    if (!node) return;
    for (size_t i = 0; i < node->ChildCount(); ++i) {
        const TreeNode* child = node->Child(i);
        // A tag ends the descent: its own children, if it has some, are not visited.
        if (IsTag(child))
            AddTagRow(rows, child);
        else
            CollectGroupTagRows(rows, child);
    }
}

void CollectTagRows(TTagRows& rows, const TreeNode* node) {
    if (!node) return;
    for (size_t i = 0; i < node->ChildCount(); ++i) {
        const TreeNode* child = node->Child(i);
        // A child with children is walked as a group whatever its category, so it gets no row
        // itself; AddTagRow drops a childless child that is not a tag.
        if (HasChildren(child))
            CollectGroupTagRows(rows, child);
        else
            AddTagRow(rows, child);
    }
}

void CollectTagRowsLevel2(TTagRows& rows, const TreeNode* node) {
    if (!node) return;
    for (size_t i = 0; i < node->ChildCount(); ++i)
        if (HasChildren(node->Child(i))) CollectTagRows(rows, node->Child(i));
}

void CollectTagRowsLevel3(TTagRows& rows, const TreeNode* node) {
    if (!node) return;
    for (size_t i = 0; i < node->ChildCount(); ++i)
        if (HasChildren(node->Child(i))) CollectTagRowsLevel2(rows, node->Child(i));
}

void CollectSelectedTagRows(TTagRows& rows, const TreeNode* selected) {
    // A null selection has an empty category, reaches the last branch and adds nothing.
    const std::string category = GetNodeCategory(selected);
    if (TextEquals(category, "Main"))
        CollectTagRowsLevel3(rows, selected);
    else if (TextEquals(category, "Bus"))
        CollectTagRowsLevel2(rows, selected);
    else if (TextEquals(category, "Device"))
        CollectTagRows(rows, selected);
    else if (TextEquals(category, "SubDevice") || TextEquals(category, "Group"))
        CollectGroupTagRows(rows, selected);
    else
        AddTagRow(rows, selected);
}

void FillRunTimeItem(TRunTimeListItem& item, const TTagRow& row, std::string_view value,
                     std::string_view quality, std::string_view time) {
    // The Row...Column constants count sub-items, which start after the caption, hence the + 1:
    // RowTypeColumn is 5, and Type is row item 6. Row items 3 to 5 are placeholders replaced by
    // the arguments, and item 9 is not shown.
    item.Caption = row[0];
    item.SubItems = {
        row[1],
        row[2],
        std::string(value),
        std::string(quality),
        std::string(time),
        row[RowTypeColumn + 1],
        row[RowAccessColumn + 1],
        row[RowCommentColumn + 1],
    };
}

}  // namespace qrv::config
