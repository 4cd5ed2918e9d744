/*
 * Reads and derives facts about elements of the object tree: names, categories, icons, paths,
 * positions and plug-in columns. Most functions work from the property lines of a node, and the
 * whole-tree walks go through GetFirst and GetNext in pre-order. Category texts are compared with
 * letter case, and they decide both the icon and whether a walk descends into a node.
 */
#include "config/TreeAccess.h"

#include <cjson/cJSON.h>

#include "config/JsonDocument.h"
#include "config/TextCase.h"
#include "config/TreeLevels.h"

namespace qrv::config {

TPropertyList* GetItemProperties(TreeNode* node) { return node ? &node->Properties() : nullptr; }

std::string GetNodeValue(const TreeNode* node, std::string_view name) {
    return node ? node->Properties().Value(name) : std::string();
}

std::string GetNodeName(const TreeNode* node) { return GetNodeValue(node, "NameInTree"); }

void SetNodeName(TreeNode* node, std::string_view name) {
    // Unlike the getters, this needs a non-null node.
    node->Properties().SetValue("NameInTree", name);
}

std::string GetNodeCategory(const TreeNode* node) { return node ? ElementKind(node->Properties()) : std::string(); }

// The category decides first, and only Bus and Teg look at a second property: a Bus with TypeNode
// "COM" gets 8, with "TCPIP" 9, with another type 1.
int ItemImageIndex(const TPropertyList& list, int current) {
    const std::string category = list.Value("Category");
    if (TextEquals(category, "Main")) return 0;
    if (TextEquals(category, "Bus")) {
        const std::string type = list.Value("TypeNode");
        if (TextEquals(type, "COM")) return 8;
        if (TextEquals(type, "TCPIP")) return 9;
        return 1;
    }
    if (TextEquals(category, "Device")) return 2;
    if (TextEquals(category, "SubDevice")) return 16;
    if (TextEquals(category, "Group")) return 3;
    if (TextEquals(category, "Teg")) {
        const std::string access = list.Value("Access");
        if (TextEquals(access, "ReadWrite")) return 12;
        if (TextEquals(access, "ReadOnly")) return 10;
        return 11;
    }
    return current;
}

void UpdateItemImages(ObjectTree& tree) {
    for (TreeNode* n = tree.GetFirst(); n; n = tree.GetNext(n)) {
        TTreeNodeData& data = n->Data();
        // A record without properties keeps the icon it has.
        if (data.PropertyList.Empty()) continue;
        data.IconIndex = ItemImageIndex(data.PropertyList, data.IconIndex);
    }
}

int CountTags(const ObjectTree& tree) {
    int count = 0;
    for (TreeNode* n = tree.GetFirst(); n; n = tree.GetNext(n)) {
        if (ElementKind(n->Properties()) == "Teg") ++count;
    }
    return count;
}

namespace {

bool IsContainer(const std::string& category) {
    return TextEquals(category, "Bus") || TextEquals(category, "Device") ||
           TextEquals(category, "SubDevice") || TextEquals(category, "Group");
}

void CollectChildTags(TreeNode* node, std::vector<TreeNode*>& tags) {
    for (size_t i = 0; i < node->ChildCount(); ++i) {
        TreeNode* child = node->Child(i);
        // Only the four container kinds are descended into; a child of another kind is taken as it
        // stands, and its own children are not visited.
        if (IsContainer(GetNodeCategory(child)))
            CollectChildTags(child, tags);
        else
            tags.push_back(child);
    }
}

}  // namespace

std::vector<TreeNode*> CollectTagNodes(TreeNode* node) {
    std::vector<TreeNode*> tags;
    if (!node) return tags;
    // A childless node can only stand for itself, so here its category is checked; an empty group
    // gives an empty result.
    if (node->ChildCount() == 0) {
        if (TextEquals(GetNodeCategory(node), "Teg")) tags.push_back(node);
        return tags;
    }
    CollectChildTags(node, tags);
    return tags;
}

std::string GetNodePath(const TreeNode* node) {
    // The node must not be null, since its parent is read below. A node named "Server" is returned
    // as that bare name, and an ancestor of that name ends the path.
    std::string path = GetNodeName(node);
    if (TextEquals(path, "Server")) return path;
    // The top-level node (the server root) is never part of the path.
    for (const TreeNode* p = node->Parent(); p && p->Parent(); p = p->Parent()) {
        const std::string name = GetNodeName(p);
        if (TextEquals(name, "Server")) break;
        path = name + "." + path;
    }
    return path;
}

// SubtreeCount includes the node itself. Example: a root with children A (two children) and B (one
// child) counts 6. For index 2, B starts at 0 + 6 - 2 = 4, too far, so A at 4 - 3 = 1 is entered;
// its last child starts at 3, the one before at 2, which is the result.
TreeNode* GetNodeByAbsoluteIndex(const ObjectTree& tree, int index) {
    if (index < 0 || index >= tree.TotalCount()) return nullptr;
    TreeNode* node = tree.GetFirst();
    int sum = 0;  // absolute index of `node`
    while (sum != index) {
        if (index >= sum + node->SubtreeCount()) {
            sum += node->SubtreeCount();
            node = node->NextSibling();
            continue;
        }
        // Inside this subtree: find the child whose subtree holds the index.
        TreeNode* child = node->LastChild();
        int childStart = sum + node->SubtreeCount() - child->SubtreeCount();
        while (childStart > index) {
            child = child->PrevSibling();
            childStart -= child->SubtreeCount();
        }
        node = child;
        sum = childStart;
    }
    return node;
}

std::vector<TTreeNodeData*> CollectRunTimeItems(ObjectTree& tree) {
    std::vector<TTreeNodeData*> items;
    items.reserve(size_t(tree.TotalCount()));
    // The position in the vector equals the absolute index. The pointers do not own the records
    // and last no longer than their nodes.
    for (TreeNode* n = tree.GetFirst(); n; n = tree.GetNext(n)) items.push_back(&n->Data());
    return items;
}

namespace {

bool IsTrueFlag(const cJSON* property, const char* flag) {
    const cJSON* item = cJSON_GetObjectItem(property, flag);
    // The flag must be the string "true" in lower case; a JSON boolean does not count.
    return cJSON_IsString(item) && TextEquals(item->valuestring, "true");
}

void AppendIniVal(const cJSON* property, std::string& text) {
    const cJSON* inival = cJSON_GetObjectItem(property, "inival");
    if (cJSON_IsString(inival)) text += inival->valuestring;
    // The separator is added even when the value is not a string, so each shown property keeps its
    // place in the text.
    text += ";";
}

void DropLastSeparator(std::string& text) {
    if (!text.empty()) text.pop_back();
}

}  // namespace

std::optional<TPropertyList> GetTagPluginColumns(std::string_view pluginProperties) {
    JsonPtr root = ParseJson(pluginProperties);
    const cJSON* tag = root ? cJSON_GetObjectItem(root.get(), "tag") : nullptr;
    const cJSON* properties = tag ? cJSON_GetObjectItem(tag, "properties") : nullptr;
    if (!properties) return std::nullopt;
    std::string region;
    std::string address;
    // A property with both flags goes into both columns. Region values "A" and "5" build "A;5;",
    // and the last separator is dropped afterwards to give "A;5".
    for (const cJSON* p = properties->child; p; p = p->next) {
        const bool hasIniVal = cJSON_GetObjectItem(p, "inival") != nullptr;
        if (hasIniVal && IsTrueFlag(p, "_visr_")) AppendIniVal(p, region);
        if (hasIniVal && IsTrueFlag(p, "_visar_")) AppendIniVal(p, address);
    }
    DropLastSeparator(region);
    DropLastSeparator(address);
    TPropertyList columns;
    // Both lines are written even when no property was flagged, so the caller then gets a list
    // with empty values, not an absent one.
    columns.AddLine("Region=" + region);
    columns.AddLine("AddressInRegion=" + address);
    return columns;
}

}  // namespace qrv::config
