#include "ProtocolNodeJson.h"

#include <utility>
#include <vector>

namespace qrv::util {
namespace {

constexpr const char* kChildMember = "node";

void AddLines(cJSON* object, const TImportNode* node) {
    for (const auto& line : node->Record()->lines) {
        const auto [key, value] = SplitRecordLine(line);
        cJSON_AddItemToObject(object, std::string(key).c_str(), cJSON_CreateString(std::string(value).c_str()));
    }
}

}  // namespace

JsonPtr BuildProtocolNodeJson(const TImportNode* node) {
    JsonPtr top(cJSON_CreateObject());
    if (!node || !node->Record()) return top;
    // Each due node with the object made for it; a child's object is linked
    // into its parent's before the child's own lines are added.
    std::vector<std::pair<const TImportNode*, cJSON*>> due{{node, top.get()}};
    while (!due.empty()) {
        const auto [current, object] = due.back();
        due.pop_back();
        if (!current->Record()) continue;
        AddLines(object, current);
        std::vector<std::pair<const TImportNode*, cJSON*>> children;
        for (int i = 0; i < current->ChildCount(); ++i) {
            cJSON* child = cJSON_CreateObject();
            cJSON_AddItemToObject(object, kChildMember, child);
            children.emplace_back(current->Child(i), child);
        }
        due.insert(due.end(), children.rbegin(), children.rend());
    }
    return top;
}

}  // namespace qrv::util
