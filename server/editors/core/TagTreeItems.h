#pragma once
// The items of the editors' tag tree: in the program editor the elements of
// the configuration below the server root, in the conversion editor the
// template property with its column and the values offered for it. Items
// point to the configuration's property lists and never change them.
#include <string>
#include <string_view>
#include <vector>

#include "config/ObjectTree.h"

namespace qrv::editors {

struct TTagTreeItem {
    std::string Text;
    int Parent = -1;  // index of the parent item; -1 for the root, item 0
    const config::TPropertyList* Properties = nullptr;
    int Image = 0;
    int SelectedImage = 0;
};

// Root "Теги" (translated by the caller) holding the server root's list;
// nodes, devices, subdevices, groups and tags below it in the
// configuration's order. Elements of any other kind are left out with
// everything below them.
std::vector<TTagTreeItem> BuildTagTreeItems(const config::ObjectTree& tree, std::string rootText);
// The conversion editor's field list: the template property first, then
// the values offered for it. The property is the first entry without its
// trailing blanks.
std::string ConversionPropertyName(const std::vector<std::string>& fields);
// Root "Поле <property>-<column>" (the word translated by the caller), one
// item per further entry of the field list.
std::vector<TTagTreeItem> BuildCsvFieldTreeItems(std::string_view fieldWord, const std::vector<std::string>& fields,
                                                 std::string_view column);

struct TTagTreeImages {
    int Image = 0;
    int SelectedImage = 0;
};
// The pictures of an element by its kind, node type and access.
TTagTreeImages TagTreeImages(const config::TPropertyList& properties);

// What a double click inserts: the tag's dotted name below the root in
// double quotes; empty unless the item is a tag.
std::string TagReferenceText(const std::vector<TTagTreeItem>& items, int index);
// A value of the field list in double quotes; empty for the root.
std::string CsvFieldValueText(const std::vector<TTagTreeItem>& items, int index);

}  // namespace qrv::editors
