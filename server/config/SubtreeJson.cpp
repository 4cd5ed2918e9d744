#include "config/SubtreeJson.h"

#include <unordered_map>
#include <unordered_set>

#include "config/TextCase.h"
#include "config/TreeEditing.h"
#include "config/TreeAccess.h"

namespace qrv::config {

void AppendElementPairs(const TPropertyList& list, cJSON* object) {
    for (const std::string& line : list.Lines()) {
        const std::string name(TPropertyList::NameOf(line));
        cJSON_AddItemToObject(object, name.c_str(), cJSON_CreateString(list.Value(name).c_str()));
    }
}

namespace {

void DropNodeId(TreeNode* node) {
    TPropertyList& list = node->Properties();
    if (!list.Value("NodeId").empty()) list.SetValue("NodeId", "");
}

void AppendCopyChildren(TreeNode* node, cJSON* object);

void AppendCopyNodeJson(TreeNode* node, cJSON* parent) {
    cJSON* object = cJSON_CreateObject();
    cJSON_AddItemToObject(parent, "node", object);
    DropNodeId(node);
    AppendElementPairs(node->Properties(), object);
    AppendCopyChildren(node, object);
}

void AppendCopyChildren(TreeNode* node, cJSON* object) {
    for (size_t i = 0; i < node->ChildCount(); ++i) AppendCopyNodeJson(node->Child(i), object);
}

}  // namespace

JsonPtr NodeToJson(TreeNode* node) {
    JsonPtr object = MakeJsonObject();
    DropNodeId(node);
    AppendElementPairs(node->Properties(), object.get());
    AppendCopyChildren(node, object.get());
    return object;
}

void AppendNodeJson(const TreeNode* node, cJSON* parent) {
    cJSON* object = cJSON_CreateObject();
    cJSON_AddItemToObject(parent, "node", object);
    AppendElementPairs(node->Properties(), object);
    for (size_t i = 0; i < node->ChildCount(); ++i) AppendNodeJson(node->Child(i), object);
}

const cJSON* JsonNameMember(const cJSON* object) {
    for (const cJSON* m = object->child; m; m = m->next) {
        if (!cJSON_IsObject(m) && m->string && TextEquals(m->string, "NameInTree")) return m;
    }
    return nullptr;
}

void SetJsonName(cJSON* object, const std::string& name) {
    cJSON* member = cJSON_GetObjectItem(object, "NameInTree");
    if (!cJSON_IsString(member)) member = const_cast<cJSON*>(JsonNameMember(object));
    if (cJSON_IsString(member)) cJSON_SetValuestring(member, name.c_str());
}

namespace {

// The names of the children of the parents one build adds to, so that a
// large subtree is not checked name by name against every sibling. Built
// from a parent's children when first asked; the build adds each new child.
class TSiblingNames {
public:
    explicit TSiblingNames(const ObjectTree& tree) : tree_(tree) {}
    bool Contains(const TreeNode* parent, const std::string& name) { return Of(parent).count(name) > 0; }
    void Add(const TreeNode* node) { Of(node->Parent()).insert(GetNodeName(node)); }

private:
    std::unordered_set<std::string>& Of(const TreeNode* parent) {
        auto [at, made] = names_.try_emplace(parent);
        if (!made) return at->second;
        const size_t count = parent ? parent->ChildCount() : tree_.TopLevelCount();
        for (size_t i = 0; i < count; ++i)
            at->second.insert(GetNodeName(parent ? parent->Child(i) : tree_.TopLevel(i)));
        return at->second;
    }

    const ObjectTree& tree_;
    std::unordered_map<const TreeNode*, std::unordered_set<std::string>> names_;
};

template <class Exists>
bool MakeNameUnique(cJSON* object, Exists exists) {
    const std::string name = JsonStringValue(JsonNameMember(object));
    if (name.empty()) return true;
    std::string candidate = name;
    const std::string stem = StripTrailingNumber(name);
    long long n = TrailingNumber(name);
    while (exists(candidate)) {
        candidate = stem + std::to_string(n);
        ++n;
    }
    SetJsonName(object, candidate);
    return false;
}

}  // namespace

bool MakeJsonNameUnique(const ObjectTree& tree, const TreeNode* parent, cJSON* object) {
    return MakeNameUnique(object, [&](const std::string& candidate) {
        return SiblingNameExists(tree, parent, candidate);
    });
}

std::string JsonMemberLine(const cJSON* member) {
    return std::string(member->string ? member->string : "") + "=" + JsonStringValue(member);
}

namespace {

void AddJsonNode(ObjectTree& tree, TreeNode* parent, cJSON* object, PastePosition& paste,
                 TSiblingNames& names);

void FillFromJson(ObjectTree& tree, TreeNode* node, cJSON* object, PastePosition& paste,
                  TSiblingNames& names) {
    for (cJSON* m = object->child; m; m = m->next) {
        if (cJSON_IsObject(m))
            AddJsonNode(tree, node, m, paste, names);
        else
            node->Properties().AddLine(JsonMemberLine(m));
    }
}

TreeNode* PlaceNewNode(ObjectTree& tree, TreeNode* parent, PastePosition& paste) {
    TreeNode* node = nullptr;
    if (paste.PasteBeforeNode) {
        node = tree.InsertBefore(paste.PasteBeforeNode);
        paste.PasteBeforeNode = nullptr;
    } else if (paste.PasteAfterNode) {
        node = tree.InsertAfter(paste.PasteAfterNode);
        paste.PasteAfterNode = nullptr;
    } else {
        node = tree.AddChild(parent);
    }
    if (!paste.FirstPastedNode) paste.FirstPastedNode = node;
    return node;
}

void AddJsonNode(ObjectTree& tree, TreeNode* parent, cJSON* object, PastePosition& paste,
                 TSiblingNames& names) {
    if (MakeNameUnique(object, [&](const std::string& n) { return names.Contains(parent, n); })) return;
    TreeNode* node = PlaceNewNode(tree, parent, paste);
    FillFromJson(tree, node, object, paste, names);
    names.Add(node);
}

}  // namespace

void FillNodeFromJson(ObjectTree& tree, TreeNode* node, cJSON* object, PastePosition& paste) {
    TSiblingNames names(tree);
    FillFromJson(tree, node, object, paste, names);
}

void JsonToNode(ObjectTree& tree, TreeNode* parent, cJSON* object, PastePosition& paste) {
    TSiblingNames names(tree);
    AddJsonNode(tree, parent, object, paste, names);
}

}  // namespace qrv::config
