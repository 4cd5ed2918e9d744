#include "model/JsonNodes.h"

#include "config/SubtreeJson.h"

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

}  // namespace qrv::drivercraft
