#include "config/StructuredTreeJson.h"

#include "config/SubtreeJson.h"
#include "config/TextCase.h"
#include "config/TreeAccess.h"

namespace qrv::config {
namespace {

enum class ChildWriter { Nodes, Devices, ByFirstChild };

struct WriteForm {
    bool project = false;
};

void WriteChildren(const TreeNode* parent, cJSON* object, ChildWriter writer, WriteForm form);

void WriteElement(const TreeNode* node, cJSON* parent, const char* key, ChildWriter childWriter,
                  WriteForm form) {
    cJSON* object = cJSON_CreateObject();
    cJSON_AddItemToObject(parent, key, object);
    if (form.project)
        AppendProjectElementPairs(node, object);
    else
        AppendElementPairs(node->Properties(), object);
    WriteChildren(node, object, childWriter, form);
}

// The key of the children chosen by the first child's kind. Children of an
// unexpected kind are labelled "node"; readers ignore the key anyway.
const char* KeyByFirstChild(const TreeNode* first) {
    const std::string category = GetNodeCategory(first);
    if (TextEquals(category, "SubDevice")) return "subdevice";
    if (TextEquals(category, "Group")) return "group";
    if (TextEquals(category, "Teg")) return "tag";
    return "node";
}

const char* ChildKey(const TreeNode* first, const TreeNode* child, ChildWriter writer,
                     WriteForm form) {
    if (writer == ChildWriter::Nodes) return "node";
    if (writer == ChildWriter::Devices) return "device";
    const char* key = KeyByFirstChild(first);
    if (form.project && TextEquals(key, "group"))
        return TextEquals(GetNodeCategory(child), "Teg") ? "tag" : "group";
    return key;
}

ChildWriter GrandchildWriter(ChildWriter writer) {
    return writer == ChildWriter::Nodes ? ChildWriter::Devices : ChildWriter::ByFirstChild;
}

void WriteChildren(const TreeNode* parent, cJSON* object, ChildWriter writer, WriteForm form) {
    const TreeNode* first = parent->FirstChild();
    for (const TreeNode* child = first; child; child = child->NextSibling())
        WriteElement(child, object, ChildKey(first, child, writer, form), GrandchildWriter(writer),
                     form);
}

}  // namespace

void AppendProjectElementPairs(const TreeNode* node, cJSON* object) {
    AppendElementPairs(node->Properties(), object);
    const std::string level = std::to_string(node->Level());
    bool written = false;
    for (cJSON* m = object->child; m; m = m->next) {
        if (cJSON_IsString(m) && m->string && TextEquals(m->string, "Level")) {
            cJSON_SetValuestring(m, level.c_str());
            written = true;
        }
    }
    if (!written) cJSON_AddItemToObject(object, "Level", cJSON_CreateString(level.c_str()));
}

JsonPtr TreeToJson(const ObjectTree& tree) {
    const TreeNode* root = tree.GetFirst();
    if (!root) return nullptr;
    JsonPtr object = MakeJsonObject();
    AppendElementPairs(root->Properties(), object.get());
    WriteChildren(root, object.get(), ChildWriter::Nodes, WriteForm{});
    return object;
}

void DeviceToStructuredJson(const TreeNode* device, cJSON* object) {
    WriteElement(device, object, "device", ChildWriter::ByFirstChild, WriteForm{});
}

void AppendProjectNodeJson(const TreeNode* node, cJSON* object) {
    WriteElement(node, object, "node", ChildWriter::Devices, WriteForm{true});
}

void BuildTreeFromJson(ObjectTree& tree, const cJSON* object, TreeNode* parent) {
    TreeNode* node = tree.AddChild(parent);
    for (const cJSON* m = object->child; m; m = m->next) {
        if (cJSON_IsObject(m))
            BuildTreeFromJson(tree, m, node);
        else
            node->Properties().AddLine(JsonMemberLine(m));
    }
}

void RestoreTreeFromJson(ObjectTree& tree, const cJSON* object, MainWindowCalls& window) {
    window.ForgetSelection();
    tree.Clear();
    tree.BeginUpdate();
    BuildTreeFromJson(tree, object, nullptr);
    UpdateItemImages(tree);
    tree.EndUpdate();
}

}  // namespace qrv::config
