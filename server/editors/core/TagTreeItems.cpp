/*
 * Builds the flat item lists behind the editors' trees and turns a chosen item into the text to
 * insert. A parent is stored as an index and pushed before its children, so walking up from an
 * item ends at the root, item 0; the text functions rely on this. The property pointers refer to
 * lists held by the configuration, which must outlive the items.
 */
#include "editors/core/TagTreeItems.h"

namespace qrv::editors {

namespace {

constexpr int kCsvValueImage = 3;

bool IsShownElement(std::string_view category) {
    return category == "Bus" || category == "Device" || category == "SubDevice" || category == "Group" ||
           category == "Teg";
}

void AddBranch(const config::TreeNode* node, int parent, std::vector<TTagTreeItem>& items) {
    const config::TPropertyList& properties = node->Properties();
    const std::string category = properties.Value("Category");
    int under = parent;
    if (category == "Main") {
        // A Main element adds no item of its own: it lends its properties to the item above, and
        // its children are attached there.
        items[size_t(parent)].Properties = &properties;
    } else if (IsShownElement(category)) {
        const TTagTreeImages images = TagTreeImages(properties);
        items.push_back({properties.Value("NameInTree"), parent, &properties, images.Image, images.SelectedImage});
        // Children get an index rather than a pointer to the new item, because deeper calls push
        // more items and may move the vector's storage.
        under = int(items.size()) - 1;
    } else {
        return;
    }
    for (size_t i = 0; i < node->ChildCount(); ++i) AddBranch(node->Child(i), under, items);
}

}  // namespace

std::vector<TTagTreeItem> BuildTagTreeItems(const config::ObjectTree& tree, std::string rootText) {
    std::vector<TTagTreeItem> items{{std::move(rootText), -1, nullptr, 0, 0}};
    for (size_t i = 0; i < tree.TopLevelCount(); ++i) AddBranch(tree.TopLevel(i), 0, items);
    return items;
}

std::vector<TTagTreeItem> BuildCsvFieldTreeItems(std::string_view fieldWord, const std::vector<std::string>& fields,
                                                 std::string_view column) {
    std::vector<TTagTreeItem> items{
        {std::string(fieldWord) + " " + ConversionPropertyName(fields) + "-" + std::string(column), -1, nullptr, 0, 0}};
    // Starts at 1 because the first entry already stands in the root's text.
    for (size_t i = 1; i < fields.size(); ++i) items.push_back({fields[i], 0, nullptr, kCsvValueImage, kCsvValueImage});
    return items;
}

std::string ConversionPropertyName(const std::vector<std::string>& fields) {
    if (fields.empty()) return {};
    std::string_view name = fields.front();
    while (!name.empty() && static_cast<unsigned char>(name.back()) <= ' ') name.remove_suffix(1);
    return std::string(name);
}

TTagTreeImages TagTreeImages(const config::TPropertyList& properties) {
    const std::string category = properties.Value("Category");
    if (category == "Bus") {
        const std::string type = properties.Value("TypeNode");
        const int image = type == "COM" ? 8 : type == "TCPIP" ? 9 : 1;
        return {image, image};
    }
    if (category == "Device") return {2, 2};
    if (category == "SubDevice") return {16, 17};
    if (category == "Group") return {3, 3};
    if (category == "Teg") {
        const std::string access = properties.Value("Access");
        // Any other access value gets picture 10.
        const int image = access == "ReadWrite" ? 12 : access == "ReadOnly" ? 11 : 10;
        return {image, image};
    }
    return {};
}

std::string TagReferenceText(const std::vector<TTagTreeItem>& items, int index) {
    if (index <= 0 || size_t(index) >= items.size()) return {};
    const TTagTreeItem& tag = items[size_t(index)];
    // Items of the field list carry no properties, so they give an empty text here.
    if (!tag.Properties || tag.Properties->Value("Category") != "Teg") return {};
    std::string path = tag.Text;
    // Stops before the root, whose text stays out: tag "T1" in group "G" of device "D" gives
    // "D.G.T1" in quotes.
    for (int parent = tag.Parent; parent > 0; parent = items[size_t(parent)].Parent)
        path = items[size_t(parent)].Text + "." + path;
    return "\"" + path + "\"";
}

std::string CsvFieldValueText(const std::vector<TTagTreeItem>& items, int index) {
    if (index <= 0 || size_t(index) >= items.size() || items[size_t(index)].Parent != 0) return {};
    return "\"" + items[size_t(index)].Text + "\"";
}

}  // namespace qrv::editors
