/*
 * Builds tree elements from tag rows: PlaceTagRows splits a row's first cell into subdevice,
 * groups and tag name, finds or adds the elements on the way and lets CreateImportTag fill the tag
 * from the plugin's tag template. An element with the same name and kind is reused, so importing a
 * row again updates its tag instead of adding a second one. TPlacementContext carries the tree,
 * the policy switches, the report and the list of new records through the calls. A refused row is
 * reported and the run goes on, whereas a missing tag template ends it.
 */
#include "import/core/TagPlacement.h"

#include <deque>

#include "config/JsonDocument.h"
#include "config/TreeEditing.h"
#include "config/TreeLevels.h"
#include "core/NameHash.h"
#include "core/SplitText.h"
#include "core/TextTrim.h"
#include "dialogs/core/NewElementLists.h"
#include "dialogs/core/PluginPropertyEditing.h"
#include "win/TextCase.h"

namespace qrv::import {

namespace {

using config::TreeNode;

constexpr const char* kNameTaken = "Такое имя уже есть";

std::string CategoryOf(const TreeNode* node) { return node->Properties().Value("Category"); }

// Stores the address of the node's own data, so an entry is valid only while the node exists. New
// nodes are recorded; reused ones are not.
void Remember(TPlacementContext& context, TreeNode* node) {
    if (context.Records) context.Records->push_back(&node->Data());
}

// Call it after the property list has been assigned, since a later assignment would discard the
// name written here.
void WritePlace(TreeNode* node, const std::string& name) {
    config::StampLevels(node);
    node->Properties().SetValue("NameInTree", name);
}

// A new subdevice or group under the parent, or the child of that kind
// holding the name; null when a child of another kind holds it.
TreeNode* FindOrAddElement(TPlacementContext& context, TreeNode* parent, const std::string& name,
                           const char* category) {
    if (!parent) return nullptr;
    // Children of every kind share one set of names: a tag "Pump" keeps a group "Pump" from being
    // created beside it.
    if (TreeNode* found = FindChildByName(parent, name)) {
        if (CategoryOf(found) == category) return found;
        context.Report.Show(kNameTaken);
        return nullptr;
    }
    config::TPropertyList list;
    const bool subDevice = std::string_view(category) == "SubDevice";
    if (subDevice) dialogs::FillNewSubDeviceProperties(list, name);
    else dialogs::FillNewGroupProperties(list, name, context.Device);
    // A null insert point means that no sibling has to come after the new element, so it is
    // appended.
    TreeNode* before = subDevice ? SubDeviceInsertPoint(parent) : GroupInsertPoint(parent);
    TreeNode* node = before ? context.Tree->InsertBefore(before) : context.Tree->AddChild(parent);
    node->Data().PropertyList = std::move(list);
    node->Data().IconIndex = subDevice ? 16 : 3;
    WritePlace(node, name);
    Remember(context, node);
    return node;
}

// The text "True" counts as set only when case is ignored; any text other than "true" in some
// spelling is off.
bool FlagOf(const cJSON* tagTemplate, const char* name, bool ignoreCase) {
    const std::string text = config::JsonStringValue(cJSON_GetObjectItem(tagTemplate, name));
    return ignoreCase ? win::TextEqualsNoCase(text, "true") : text == "true";
}

// Uses the first entry of "singletags" as the template for every tag. The pointer leads into the
// description, so the caller must not free it.
const cJSON* TagTemplateOf(const TPlacementContext& context) {
    if (!context.FindPluginDeviceDescription) return nullptr;
    const cJSON* description = context.FindPluginDeviceDescription(context.ProtocolName, context.DeviceName);
    const cJSON* singleTags = description ? cJSON_GetObjectItem(description, "singletags") : nullptr;
    return singleTags ? singleTags->child : nullptr;
}

void ApplyHistoryDefaults(TPlacementContext& context, config::TPropertyList& list,
                          const std::vector<std::pair<std::string, std::string>>& fields) {
    bool historizing = false;
    for (const auto& [name, value] : fields)
        if (win::TextEqualsNoCase(name, "Historizing")) {
            // The first field with this name decides, and its value must be exactly "true"
            // although the name may be in any case.
            historizing = value == "true";
            break;
        }
    // Defaults go only to a tag whose IsHDA is still "false"; a tag with another setting keeps its
    // history properties.
    if (!historizing || list.Value("IsHDA") != "false") return;
    const bool readArchive = context.NeedReadArchive == "true";
    // With NeedReadArchive "true" the tag gets IsHDA "true" and HDASaveAutomatic "false".
    // Otherwise IsHDA stays "false" and HDASaveAutomatic becomes "true", so exactly one of the two
    // is on.
    if (readArchive) list.SetValue("IsHDA", "true");
    list.SetValue("HDACountRecords", "4080");
    list.SetValue("HDASaveToFile", "false");
    list.SetValue("HDASaveAutomatic", readArchive ? "false" : "true");
    list.SetValue("HDASaveIfChange", "false");
}

}  // namespace

std::vector<std::string> SplitByDelimiter(std::string_view text, std::string_view delimiter) {
    return SplitTextToList(text, delimiter);
}

// "Pump007" becomes "Pump7", "Pump000" becomes "Pump1" because zero is replaced by one, and "Pump"
// stays as it is.
std::string NormaliseTrailingNumber(std::string_view name) {
    const config::TTrailingDigits split = config::SplitTrailingDigits(name);
    if (split.Digits.empty()) return std::string(name);
    std::string_view number = split.Digits;
    while (number.size() > 1 && number.front() == '0') number.remove_prefix(1);
    // More digits than a number holds keep their value as written.
    if (number == "0") number = "1";
    return std::string(split.Stem) + std::string(number);
}

// Looks at direct children and compares case exactly; with equal names the first child is
// returned.
TreeNode* FindChildByName(const TreeNode* node, std::string_view name) {
    if (!node) return nullptr;
    for (size_t i = 0; i < node->ChildCount(); ++i)
        if (node->Child(i)->Properties().Value("NameInTree") == name) return node->Child(i);
    return nullptr;
}

// Walks back from the last child over tags and groups and returns the first of that run: for
// children S1, G1, T1, where S1 is a subdevice, it is G1. Null means append, or that the node is
// no device.
TreeNode* SubDeviceInsertPoint(const TreeNode* node) {
    if (!node || CategoryOf(node) != "Device") return nullptr;
    TreeNode* point = nullptr;
    for (TreeNode* child = node->LastChild(); child; child = child->PrevSibling()) {
        const std::string category = CategoryOf(child);
        if (category != "Teg" && category != "Group") break;
        point = child;
    }
    return point;
}

// The same walk over tags alone, which keeps groups ahead of them: for S1, G1, T1, T2 the result
// is T1.
TreeNode* GroupInsertPoint(const TreeNode* node) {
    if (!node) return nullptr;
    const std::string parentCategory = CategoryOf(node);
    if (parentCategory != "Group" && parentCategory != "SubDevice" && parentCategory != "Device") return nullptr;
    TreeNode* point = nullptr;
    for (TreeNode* child = node->LastChild(); child; child = child->PrevSibling()) {
        if (CategoryOf(child) != "Teg") break;
        point = child;
    }
    return point;
}

// The number is normalised before the search, so "S01" and "S1" lead to the same subdevice.
TreeNode* FindOrAddImportSubDevice(TPlacementContext& context, TreeNode* parent, const std::string& name) {
    return FindOrAddElement(context, parent, NormaliseTrailingNumber(name), "SubDevice");
}

TreeNode* FindOrAddImportGroup(TPlacementContext& context, TreeNode* parent, const std::string& name) {
    return FindOrAddElement(context, parent,
                            context.Policy.NormaliseGroupNames ? NormaliseTrailingNumber(name) : name, "Group");
}

// The parent must not be null. Each null result comes after a message has been shown, so callers
// need not report again. The property list is local until the tests have passed, so a refusal
// leaves the tree unchanged.
TreeNode* AddTemplateTag(TPlacementContext& context, TreeNode* parent, const cJSON* tagTemplate,
                         const std::string& tagName) {
    const TPlacementPolicy& policy = context.Policy;
    const size_t children = parent->ChildCount();
    constexpr size_t kMax = config::kMaxChildrenPerElement;
    // With FirstLimitAboveMax a parent holding exactly kMax children passes here and is refused
    // further down, after the name tests, so a bad name is reported first. Without it the same
    // parent is refused at once.
    if (policy.FirstLimitAboveMax ? children > kMax : children >= kMax) {
        context.Report.Show(kTooManyObjects);
        return nullptr;
    }
    config::TPropertyList list;
    dialogs::FillNewPluginTagProperties(list, context.DeviceName, tagTemplate, "",
                                        FlagOf(tagTemplate, "en_del", policy.FlagsIgnoreCase),
                                        FlagOf(tagTemplate, "en_copy", policy.FlagsIgnoreCase),
                                        FlagOf(tagTemplate, "en_ren", policy.FlagsIgnoreCase),
                                        FlagOf(tagTemplate, "en_move", policy.FlagsIgnoreCase));
    list.SetValue("NameInTree", tagName);
    if (tagName.empty()) {
        context.Report.Show("Нет имени тега");
        return nullptr;
    }
    const std::string trimmed(TrimLeftControls(tagName));
    for (auto [mark, message] : {std::pair{'.', "В имени тега не должно быть точки"},
                                 std::pair{'"', "В имени тега не должно быть кавычек"},
                                 std::pair{'&', "В имени тега не должно быть &"}})
        if (trimmed.find(mark) != std::string::npos) {
            context.Report.Show(message);
            return nullptr;
        }
    TreeNode* existing = FindChildByName(parent, trimmed);
    // Comes before the branch for an existing tag, so a full parent refuses an update as well as
    // an addition.
    if (children >= kMax) {
        if (policy.TrailingBlankAtSecondLimit)
            context.Report.Show(std::string(kTooManyObjects) + " ");
        else
            context.Report.Show(kTooManyObjects);
        return nullptr;
    }
    if (existing) {
        if (CategoryOf(existing) != "Teg") {
            context.Report.Show(kNameTaken);
            return nullptr;
        }
        // The whole list is replaced, so earlier settings of the tag do not survive.
        // CreateImportTag writes the levels and the row's values afterwards.
        existing->Data().PropertyList = std::move(list);
        if (policy.Images) UpdateImportImage(existing->Data(), context.DeviceType);
        context.Tree->SetFocusedNode(existing);
        return existing;
    }
    TreeNode* node = context.Tree->AddChild(parent);
    node->Data().PropertyList = std::move(list);
    node->Data().IconIndex = 4;
    WritePlace(node, tagName);
    Remember(context, node);
    context.Tree->SetFocusedNode(node);
    return node;
}

// The result says whether the run can go on, not whether a tag was made: false means no tag
// template, while a refused tag or a null parent gives true.
bool CreateImportTag(TPlacementContext& context, TreeNode* parent, const std::string& tagName,
                     const std::string& dataType, const std::string& access, const std::string& comment,
                     const std::vector<std::pair<std::string, std::string>>& fields) {
    if (!parent) return true;
    const cJSON* tagTemplate = TagTemplateOf(context);
    if (!tagTemplate) return false;
    TreeNode* node = AddTemplateTag(context, parent, tagTemplate, tagName);
    if (!node) return true;
    config::TPropertyList& list = node->Properties();
    // The plugin text is read once, changed step by step in this local copy and written back after
    // the fields. Type, access and comment are kept twice, in the plugin text and as properties of
    // the tag.
    std::string plugin = list.Value("PluginProperties");
    plugin = dialogs::SetPluginPropertyValue(plugin, "_type_", dataType);
    list.SetValue("Type", dataType);
    plugin = dialogs::SetPluginPropertyValue(plugin, "_access_", access);
    list.SetValue("Access", access);
    plugin = dialogs::SetPluginPropertyValue(plugin, "_comment_", comment);
    list.SetValue("Comment", comment);
    for (const auto& [name, value] : fields) plugin = dialogs::SetPluginPropertyValue(plugin, name, value);
    list.SetValue("PluginProperties", plugin);
    if (context.Policy.HistoryDefaults) ApplyHistoryDefaults(context, list, fields);
    list.SetValue("NameInTree", tagName);
    config::StampLevels(node);
    // Has to follow the writing of Access, from which the icon is chosen.
    if (context.Policy.Images) UpdateImportImage(node->Data(), context.DeviceType);
    return true;
}

// A record without a node or with an empty list is left alone, and an unknown category keeps its
// icon.
void UpdateImportImage(config::TTreeNodeData& record, std::string_view deviceType) {
    config::TPropertyList& list = record.PropertyList;
    if (!record.Node || list.Empty()) return;
    const std::string category = list.Value("Category");
    if (category == "Main") record.IconIndex = 0;
    else if (category == "Bus") {
        const std::string type = list.Value("TypeNode");
        // A bus takes icon 8 for "COM", 9 for "TCP/IP" and 1 for other types.
        record.IconIndex = type == "COM" ? 8 : type == "TCP/IP" ? 9 : 1;
    } else if (category == "Device") record.IconIndex = 2;
    else if (category == "SubDevice") record.IconIndex = 16;
    else if (category == "Group") record.IconIndex = 3;
    else if (category == "Teg") {
        const std::string access = list.Value("Access");
        // "ReadOnly" gives 11, or 11 + 3 = 14 on a SERVER_ONLY device. Any access other than the
        // two named, an empty one too, takes 10 or 13.
        const int base = access == "ReadWrite" ? 12 : access == "ReadOnly" ? 11 : 10;
        if (deviceType == "SERVER_ONLY") {
            record.IconIndex = base + 3;
            // This changes the tag's properties and not just its icon, so calling the function is
            // an edit of the tag.
            list.SetValue("Region", "SERVER_ONLY");
        } else {
            record.IconIndex = base;
        }
    }
}

void UpdateImportImages(const std::vector<config::TTreeNodeData*>& records, std::string_view deviceType) {
    for (config::TTreeNodeData* record : records)
        if (record) UpdateImportImage(*record, deviceType);
}

void PlaceTagRows(TPlacementContext& context, const TImportRows& rows, TreeNode* target, bool progress) {
    // The table spares a search through the children for elements met in earlier rows. It may be
    // null: find then gives nothing, enter does nothing, and elements are looked up in the tree
    // itself.
    auto table = NameHash<TreeNode>::CreateNameHash(1000);
    // The table keeps pointers to its keys.
    std::deque<NameHashKey> keys;
    auto find = [&](const std::string& key) -> TreeNode* {
        return table ? table->FindInNameHash(NameHashKey(config::Utf8ToAnsi(key)).Data()) : nullptr;
    };
    auto enter = [&](const std::string& key, TreeNode* node) {
        // A null node is not entered, so the next row with the same path tries again and reports
        // again.
        if (!table || !node) return;
        // A deque does not move its elements when it grows at the end, so the key data given to
        // the table stays where it is.
        keys.emplace_back(config::Utf8ToAnsi(key));
        table->AddToNameHash(keys.back().Data(), node);
    };
    const int count = int(rows.size());
    int placed = 0;
    // The counter is declared outside the loop because the message about a missing template and
    // the row numbers use it.
    for (; placed < count; ++placed) {
        if (progress && placed % 200 == 0) context.Report.Step("Импорт тегов", count, placed);
        const TImportRow& row = rows[size_t(placed)];
        // A short row reads as if its missing cells were empty.
        auto cell = [&](size_t i) { return i < row.Cells.size() ? row.Cells[i] : std::string(); };
        std::vector<std::pair<std::string, std::string>> fields;
        // Cells 0 to 3 are path, data type, access and comment; TemplateFields[0] therefore takes
        // cell 4, the next one cell 5.
        for (size_t i = 0; i < context.TemplateFields.size(); ++i)
            fields.emplace_back(context.TemplateFields[i], cell(4 + i));
        TreeNode* node = target;
        std::string rest = cell(0);
        std::string path;
        const auto parts = SplitByDelimiter(rest, "{s}");
        // "S1{s}G1.G2.T" gives the subdevice S1 and the rest "G1.G2.T". With more than one mark
        // the text is not split and is handled as a plain path.
        const bool withSubDevice = parts.size() == 2;
        if (withSubDevice) rest = parts[1];
        const auto names = SplitByDelimiter(rest, ".");
        // The last name is the tag, so "G1.G2.T" has two groups. Under a target at level L with a
        // subdevice, the tag would stand at L + 1 + 2 + 1 = L + 4, which is what the test below
        // compares.
        const size_t groups = names.size() >= 2 ? names.size() - 1 : 0;
        // A tag deeper than the server builds would make the project
        // unbuildable.
        if (node && size_t(node->Level()) + (withSubDevice ? 1 : 0) + groups + 1 > size_t(config::kHighestTagLevel)) {
            if (context.Report.ShowServerMessage)
                context.Report.ShowServerMessage(context.Report.T(kPathTooDeep) + " " + std::to_string(placed + 1));
            // The row is skipped before its subdevice or groups are created, so it leaves no empty
            // elements behind. Its number in the message counts from 1.
            continue;
        }
        if (withSubDevice) {
            // The path starts with the subdevice, which keeps equal group names under two
            // subdevices apart in the table.
            path = parts[0];
            TreeNode* found = find(parts[0]);
            if (!found) {
                found = FindOrAddImportSubDevice(context, node, parts[0]);
                enter(parts[0], found);
            }
            node = found;
        }
        std::string tagName = rest;
        if (names.size() >= 2) {
            tagName = names.back();
            // Each turn goes one group down; a null node ends the walk, and the row is then
            // dropped.
            for (size_t depth = 0; depth + 1 < names.size() && node; ++depth) {
                path = path.empty() ? names[depth] : path + "." + names[depth];
                // The depth separates paths that read alike: group G1 in subdevice S1 has the key
                // "{#0#}S1.G1", while group G1 in group S1 has "{#1#}S1.G1". The prefix also keeps
                // group keys apart from the bare subdevice names.
                const std::string key = "{#" + std::to_string(depth) + "#}" + path;
                TreeNode* found = find(key);
                if (!found) {
                    found = FindOrAddImportGroup(context, node, names[depth]);
                    enter(key, found);
                }
                node = found;
            }
        }
        // A row whose subdevice or group could not be had makes no tag.
        if (!node) continue;
        if (!CreateImportTag(context, node, tagName, cell(1), cell(2), cell(3), fields)) {
            // The number reported is the rows left, this one included: a stop at placed = 3 of 10
            // gives 7.
            if (context.Report.ShowServerMessage)
                context.Report.ShowServerMessage(context.Report.T("Нет шаблона тега для устройства") + " " +
                                                 context.ProtocolName + "-" + context.DeviceName + ": " +
                                                 std::to_string(count - placed));
            // The template depends on the context and not on the row, so the remaining rows would
            // fail in the same way.
            break;
        }
    }
    if (progress) context.Report.Step("Импорт тегов", count, count);
    // Covers the recorded elements, new subdevices and groups included. Reused tags are not
    // recorded, but CreateImportTag has already updated their icons.
    if (context.Policy.Images && context.Records) UpdateImportImages(*context.Records, context.DeviceType);
}

}  // namespace qrv::import
