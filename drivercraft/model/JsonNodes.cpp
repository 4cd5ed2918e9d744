#include "model/JsonNodes.h"

#include "config/SubtreeJson.h"
#include "config/TreeAccess.h"

namespace qrv::drivercraft {
namespace {

void AppendJsonChildren(ProtocolTree& tree, TreeNode* node, const cJSON* object) {
    for (const cJSON* m = object->child; m; m = m->next) {
        if (cJSON_IsObject(m)) AppendJsonNode(tree, node, m);
    }
}

}  // namespace

void AddJsonLines(TPropertyList& list, const cJSON* object) {
    for (const cJSON* m = object->child; m; m = m->next) {
        if (!cJSON_IsObject(m)) list.AddLine(config::JsonMemberLine(m));
    }
}

TreeNode* AppendJsonNode(ProtocolTree& tree, TreeNode* parent, const cJSON* object) {
    TreeNode* node = AppendNodeWithRecord(tree, parent);
    AddJsonLines(node->Properties(), object);
    AppendJsonChildren(tree, node, object);
    return node;
}

void BuildTreeFromSnapshot(ProtocolTree& tree, int focusedIndex, const cJSON* snapshot) {
    if (!snapshot) return;
    TreeNode* main = tree.Tree.GetFirst();
    if (!main) main = AppendNodeWithRecord(tree, nullptr);
    main->Properties().Clear();
    tree.Tree.BeginUpdate();
    AddJsonLines(main->Properties(), snapshot);
    AppendJsonChildren(tree, main, snapshot);
    tree.Tree.EndUpdate();
    TreeNode* focused = config::GetNodeByAbsoluteIndex(tree.Tree, focusedIndex);
    if (!focused) return;
    tree.Tree.SetFocusedNode(focused);
    tree.CurrentNode = focused;
}

}  // namespace qrv::drivercraft
