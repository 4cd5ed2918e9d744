#include "model/JsonNodes.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "config/SubtreeJson.h"

namespace qrv::drivercraft {

void AddJsonLines(TPropertyList& list, const cJSON* object) {
    for (const cJSON* m = object->child; m; m = m->next) {
        if (!cJSON_IsObject(m)) list.AddLine(config::JsonMemberLine(m));
    }
}

// Object by object on a stack of our own: a package nests as deep as its
// file.
TreeNode* AppendJsonNode(ProtocolTree& tree, TreeNode* parent, const cJSON* object) {
    TreeNode* top = nullptr;
    std::vector<std::pair<const cJSON*, TreeNode*>> due{{object, parent}};
    while (!due.empty()) {
        const auto [current, under] = due.back();
        due.pop_back();
        TreeNode* node = AppendNodeWithRecord(tree, under);
        if (!top) top = node;
        AddJsonLines(node->Properties(), current);
        const size_t first = due.size();
        for (const cJSON* m = current->child; m; m = m->next)
            if (cJSON_IsObject(m)) due.emplace_back(m, node);
        std::reverse(due.begin() + std::ptrdiff_t(first), due.end());
    }
    return top;
}

}  // namespace qrv::drivercraft
