#include "config/SubtreeJson.h"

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

bool MakeJsonNameUnique(const ObjectTree& tree, const TreeNode* parent, cJSON* object) {
    const std::string name = JsonStringValue(JsonNameMember(object));
    if (name.empty()) return true;
    std::string candidate = name;
    const std::string stem = StripTrailingNumber(name);
    long long n = TrailingNumber(name);
    while (SiblingNameExists(tree, parent, candidate)) {
        candidate = stem + std::to_string(n);
        ++n;
    }
    SetJsonName(object, candidate);
    return false;
}

std::string JsonMemberLine(const cJSON* member) {
    return std::string(member->string ? member->string : "") + "=" + JsonStringValue(member);
}

void FillNodeFromJson(ObjectTree& tree, TreeNode* node, cJSON* object, PastePosition& paste) {
    for (cJSON* m = object->child; m; m = m->next) {
        if (cJSON_IsObject(m))
            JsonToNode(tree, node, m, paste);
        else
            node->Properties().AddLine(JsonMemberLine(m));
    }
}

namespace {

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

}  // namespace

void JsonToNode(ObjectTree& tree, TreeNode* parent, cJSON* object, PastePosition& paste) {
    if (MakeJsonNameUnique(tree, parent, object)) return;
    TreeNode* node = PlaceNewNode(tree, parent, paste);
    FillNodeFromJson(tree, node, object, paste);
}

}  // namespace qrv::config
