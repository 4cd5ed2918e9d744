/*
 * Turns protocol tree nodes into JSON objects and JSON objects back into nodes. Insertion for a
 * paste and for a tag collection shares one routine, which differs by mode: a paste renames or
 * refuses objects, a collection keeps them as they are and gives each new node a numbered handle.
 * That handle, counted up in the tree, is what a later lookup searches for. New nodes enter both
 * the tree and its flat record list. In the other direction, a subtree is either copied with its
 * structure or flattened to its tags with computed names and positions.
 */
#include "package/NodeJson.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "config/SubtreeJson.h"
#include "model/JsonNodes.h"
#include "model/NodeKinds.h"
#include "model/NodeNames.h"

namespace qrv::drivercraft {
namespace {

constexpr const char* VirtualNodeKey = "CurrentVirtualNode";

// The casts matter: a char above 127 may be negative, and std::tolower is undefined for negative
// values other than EOF.
bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// The first string member of that key (ASCII case ignored), or null.
cJSON* TextMember(cJSON* object, std::string_view key) {
    // Object members are child nodes and are passed over, so a child whose key equals the wanted
    // one cannot hide a text. The first other match decides: if it is a number, say, the result is
    // null even when a string with that key follows.
    for (cJSON* m = object->child; m; m = m->next) {
        if (!cJSON_IsObject(m) && m->string && EqualsIgnoringAsciiCase(m->string, key))
            return cJSON_IsString(m) ? m : nullptr;
    }
    return nullptr;
}

// Only overwrites: an object without the member, or with a non-string one, stays as it is.
void SetTextMember(cJSON* object, std::string_view key, const std::string& value) {
    if (cJSON* member = TextMember(object, key)) cJSON_SetValuestring(member, value.c_str());
}

// The first node made takes the insert-before node's place and clears it.
TreeNode* PlaceJsonNode(ProtocolTree& tree, TreeNode* parent) {
    TreeNode* before = tree.PasteInsertBeforeNode;
    if (!before) return AppendNodeWithRecord(tree, parent);
    // Cleared at once so that only the top node goes before the marked one; its descendants are
    // then appended under their own parents.
    tree.PasteInsertBeforeNode = nullptr;
    // The new record goes directly ahead of the marked node's record: if that one is at 4, the new
    // one takes 4 and the old one moves to 5. A marked node without a record sends the new one to
    // the end.
    const int index = FindNodeRecordIndex(tree.Records, before);
    TreeNode* node = tree.Tree.InsertBefore(before);
    if (index < 0)
        tree.Records.push_back(&node->Data());
    else
        tree.Records.insert(tree.Records.begin() + index, &node->Data());
    return node;
}

enum class JsonInsert { Paste, Collection };

// Object by object on a stack of our own, children in member order; a
// collection's node takes its handle line once its subtree is made, as the
// nodes below it take theirs first.
TreeNode* InsertJsonNode(ProtocolTree& tree, TreeNode* parent, cJSON* object, JsonInsert mode) {
    struct TDue {
        cJSON* object;
        TreeNode* parent;
        TreeNode* made;  // set once made: its handle line is due
    };
    TreeNode* top = nullptr;
    std::vector<TDue> due{{object, parent, nullptr}};
    while (!due.empty()) {
        TDue& next = due.back();
        // Second visit of a collection entry: everything pushed above it has been popped, so its
        // subtree is complete. For A with children B and C and a counter at 10, B gets 11, C 12
        // and A 13.
        if (next.made) {
            next.made->Properties().AddLine(std::string(VirtualNodeKey) + "=" + std::to_string(++tree.LastVirtualNode));
            due.pop_back();
            continue;
        }
        // The check runs just before the node is made, when earlier siblings are already in the
        // tree, so two pasted siblings of the same name also end up different. It changes the JSON
        // object itself, and the lines added below then carry the new name. A refused object is
        // popped before its children are pushed, which drops the whole subtree.
        if (mode == JsonInsert::Paste && MakePastedNameUnique(next.parent, next.object)) {
            due.pop_back();
            continue;
        }
        // Copied out of the entry because `next` no longer refers to a live entry after pop_back,
        // or once push_back moves the vector's storage. For the same reason `made` is set before
        // the children are pushed.
        cJSON* current = next.object;
        TreeNode* node = PlaceJsonNode(tree, next.parent);
        if (!top) top = node;
        AddJsonLines(node->Properties(), current);
        if (mode == JsonInsert::Collection)
            next.made = node;
        else
            due.pop_back();
        const size_t first = due.size();
        for (cJSON* m = current->child; m; m = m->next)
            if (cJSON_IsObject(m)) due.push_back({m, node, nullptr});
        // The stack is worked from its end, so the new children are reversed to be made in member
        // order.
        std::reverse(due.begin() + std::ptrdiff_t(first), due.end());
    }
    return top;
}

void AddTagNodeJson(const ProtocolTree& tree, const TreeNode* tag, cJSON* parent) {
    cJSON* object = cJSON_CreateObject();
    cJSON_AddItemToObject(parent, "node", object);
    const TPropertyList& list = tag->Properties();
    for (const std::string& line : list.Lines()) {
        const std::string key(TPropertyList::NameOf(line));
        // Stored copies of these two lines are left out, since computed values are added instead;
        // keeping them would give the object two members with the same key.
        if (EqualsIgnoringAsciiCase(key, "FullNameInTree") || EqualsIgnoringAsciiCase(key, "AbsoluteIndex")) continue;
        cJSON_AddItemToObject(object, key.c_str(), cJSON_CreateString(list.Value(key).c_str()));
        if (EqualsIgnoringAsciiCase(key, "NameInTree"))
            cJSON_AddItemToObject(object, "FullNameInTree", cJSON_CreateString(FullNameInTree(tag).c_str()));
    }
    cJSON_AddItemToObject(object, "AbsoluteIndex",
                          cJSON_CreateString(std::to_string(tree.Tree.AbsoluteIndex(tag)).c_str()));
    for (size_t i = 0; i < tag->ChildCount(); ++i) AddTagNodeJson(tree, tag->Child(i), object);
}

// Walks groups and subdevices depth first and hangs each tag found directly under `root`, so the
// levels between are lost; only FullNameInTree still tells where a tag came from.
void AddGroupTagsJson(const ProtocolTree& tree, const TreeNode* node, cJSON* root) {
    for (size_t i = 0; i < node->ChildCount(); ++i) {
        const TreeNode* child = node->Child(i);
        if (IsCategory(child, CategoryTag)) AddTagNodeJson(tree, child, root);
        if (IsAnyCategory(child, {CategoryGroup, CategorySubDevice})) AddGroupTagsJson(tree, child, root);
    }
}

}  // namespace

config::JsonPtr BuildProtocolNodeJson(const TreeNode* node) {
    config::JsonPtr object = config::MakeJsonObject();
    config::AppendElementPairs(node->Properties(), object.get());
    for (size_t i = 0; i < node->ChildCount(); ++i) config::AppendNodeJson(node->Child(i), object.get());
    return object;
}

bool HasChildNamed(const TreeNode* parent, std::string_view name) {
    for (size_t i = 0; i < parent->ChildCount(); ++i) {
        if (EqualsIgnoringAsciiCase(NodeNameInTree(parent->Child(i)), name)) return true;
    }
    return false;
}

bool MakePastedNameUnique(const TreeNode* parent, cJSON* object) {
    const cJSON* member = TextMember(object, "NameInTree");
    const std::string name = member ? member->valuestring : "";
    // A missing, non-string or empty name is refused before anything in the object is changed.
    if (name.empty()) return true;
    const std::string candidate =
        NumberedUntilFree(name, [&](const std::string& c) { return HasChildNamed(parent, c); });
    SetTextMember(object, "NameInTree", candidate);
    SetTextMember(object, "Name", candidate);
    return false;
}

TreeNode* PasteProtocolNodes(ProtocolTree& tree, TreeNode* parent, cJSON* object) {
    if (!parent || !object) return nullptr;
    return InsertJsonNode(tree, parent, object, JsonInsert::Paste);
}

config::JsonPtr BuildTagsJson(const ProtocolTree& tree, const TreeNode* node) {
    config::JsonPtr root = config::MakeJsonObject();
    for (const auto& [key, value] : {std::pair{"Category", "Device"}, {"NameInTree", "Tags"}, {"Comment", "Tags"},
                                     {"Enabled", "True"}, {"FullNameInTree", "Tags"}})
        cJSON_AddItemToObject(root.get(), key, cJSON_CreateString(value));
    if (IsCategory(node, CategoryTag)) AddTagNodeJson(tree, node, root.get());
    for (size_t i = 0; i < node->ChildCount(); ++i) {
        const TreeNode* child = node->Child(i);
        if (IsCategory(child, CategoryTag)) AddTagNodeJson(tree, child, root.get());
        // Static groups are entered only here, as direct children of the starting node; the
        // recursion below follows groups and subdevices.
        if (IsAnyCategory(child, {CategorySubDevice, CategoryStaticGroup, CategoryGroup}))
            AddGroupTagsJson(tree, child, root.get());
    }
    return root;
}

void AddNodesFromJson(ProtocolTree& tree, TreeNode* parent, cJSON* object) {
    if (!parent || !object) return;
    InsertJsonNode(tree, parent, object, JsonInsert::Collection);
}

TreeNode* FindVirtualNode(const ProtocolTree& tree, int64_t handle) {
    // The comparison is textual: handle 7 finds "7" but not "07". The first match in record order
    // wins.
    const std::string value = std::to_string(handle);
    for (ProtocolNodeRecord* record : tree.Records) {
        if (record->PropertyList.Value(VirtualNodeKey) == value) return record->Node;
    }
    return nullptr;
}

}  // namespace qrv::drivercraft
