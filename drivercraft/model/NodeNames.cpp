#include "model/NodeNames.h"

#include <unordered_set>
#include <vector>

namespace qrv::drivercraft {

std::string NodeNameInTree(const TreeNode* node) {
    return node ? node->Properties().Value("NameInTree") : std::string();
}

bool NameInTreeIsFree(const TreeNode* parent, const TreeNode* node, std::string_view name) {
    for (size_t i = 0; i < parent->ChildCount(); ++i) {
        const TreeNode* child = parent->Child(i);
        if (child != node && NodeNameInTree(child) == name) return false;
    }
    return true;
}

std::string NewNodeName(const TreeNode* parent, std::string_view stem,
                        const std::unordered_set<std::string>& alsoTaken) {
    std::unordered_set<std::string> taken = alsoTaken;
    for (size_t i = 0; i < parent->ChildCount(); ++i) taken.insert(NodeNameInTree(parent->Child(i)));
    for (int n = 1;; ++n) {
        std::string candidate = std::string(stem) + std::to_string(n);
        if (!taken.count(candidate)) return candidate;
    }
}

std::string FullNameInTree(const TreeNode* node) {
    std::vector<const TreeNode*> path;
    for (const TreeNode* n = node; n && n->Parent(); n = n->Parent()) path.push_back(n);
    std::string name;
    for (auto it = path.rbegin(); it != path.rend(); ++it) {
        if (!name.empty()) name += '.';
        name += NodeNameInTree(*it);
    }
    return name;
}

}  // namespace qrv::drivercraft
