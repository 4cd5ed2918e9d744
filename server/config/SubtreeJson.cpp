#include "config/SubtreeJson.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <vector>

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

    // The name itself when no child of the parent has it; else the stem
    // followed by the first number, from the name's trailing one on, that
    // makes a free name.
    std::string FreeName(const TreeNode* parent, const std::string& name) {
        if (!Contains(parent, name)) return name;
        const std::string stem = StripTrailingNumber(name);
        return stem + std::to_string(FreeNumber(parent, stem, TrailingNumber(name)));
    }

private:
    std::unordered_set<std::string>& Of(const TreeNode* parent) {
        auto [at, made] = names_.try_emplace(parent);
        if (!made) return at->second;
        const size_t count = parent ? parent->ChildCount() : tree_.TopLevelCount();
        for (size_t i = 0; i < count; ++i)
            at->second.insert(GetNodeName(parent ? parent->Child(i) : tree_.TopLevel(i)));
        return at->second;
    }

    // Names are only added during a build, so a number once found taken
    // stays taken: every search remembers where the taken run it crossed
    // ends, and the next one that starts inside it jumps there, which
    // keeps many clashing names linear.
    long long FreeNumber(const TreeNode* parent, const std::string& stem, long long n) {
        std::unordered_map<long long, long long>& jumps = jumps_[parent][stem];
        std::vector<long long> crossed;
        while (true) {
            if (const auto at = jumps.find(n); at != jumps.end()) {
                crossed.push_back(n);
                n = at->second;
            } else if (Contains(parent, stem + std::to_string(n))) {
                crossed.push_back(n);
                ++n;
            } else {
                break;
            }
        }
        for (long long from : crossed) jumps[from] = n;
        return n;
    }

    const ObjectTree& tree_;
    std::unordered_map<const TreeNode*, std::unordered_set<std::string>> names_;
    std::unordered_map<const TreeNode*, std::unordered_map<std::string, std::unordered_map<long long, long long>>>
        jumps_;
};

// False with the object's NameInTree made free among the parent's
// children; true (refused) when it has no usable name.
bool MakeNameUnique(TSiblingNames& names, const TreeNode* parent, cJSON* object) {
    const std::string name = JsonStringValue(JsonNameMember(object));
    if (name.empty()) return true;
    SetJsonName(object, names.FreeName(parent, name));
    return false;
}

}  // namespace

bool MakeJsonNameUnique(const ObjectTree& tree, const TreeNode* parent, cJSON* object) {
    TSiblingNames names(tree);
    return MakeNameUnique(names, parent, object);
}

namespace {

size_t JsonChildCount(const cJSON* object) {
    size_t count = 0;
    for (const cJSON* m = object->child; m; m = m->next) count += cJSON_IsObject(m) ? 1 : 0;
    return count;
}

}  // namespace

const cJSON* FirstJsonElementOverChildLimit(const cJSON* subtree) {
    std::vector<const cJSON*> due;
    if (cJSON_IsObject(subtree)) due.push_back(subtree);
    while (!due.empty()) {
        const cJSON* object = due.back();
        due.pop_back();
        if (JsonChildCount(object) > kMaxChildrenPerElement) return object;
        const size_t first = due.size();
        for (const cJSON* m = object->child; m; m = m->next)
            if (cJSON_IsObject(m)) due.push_back(m);
        std::reverse(due.begin() + std::ptrdiff_t(first), due.end());
    }
    return nullptr;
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
    if (MakeNameUnique(names, parent, object)) return;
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
