/*
 * Reads, tests and invents the names that nodes carry in their NameInTree lines. Uniqueness is a
 * matter of siblings only, so the functions for free and new names look at the direct children of
 * one parent, which must not be null. TreeNameRefusal walks the whole tree, puts each name to
 * NodeNameRefusal and uses FullNameInTree to tell where a refused one sits.
 */
#include "model/NodeNames.h"

#include <unordered_set>
#include <vector>

#include "config/ElementNames.h"
#include "config/TextCase.h"
#include "model/NodeKinds.h"
#include "model/ServerLevels.h"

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
    // The set of taken names is finite, so the loop ends. With Tag1 and Tag3 taken, the stem "Tag"
    // gives Tag2: gaps are filled first.
    for (int n = 1;; ++n) {
        std::string candidate = std::string(stem) + std::to_string(n);
        if (!taken.count(candidate)) return candidate;
    }
}

const char* NodeNameRefusal(std::string_view category, std::string_view name) {
    // A device is asked about under its own word; other kinds are first mapped by
    // ServerCategoryOf.
    const std::string_view server =
        config::TextEqualsNoCase(category, CategoryDevice) ? CategoryDevice : ServerCategoryOf(category);
    return config::ElementNameRefusal(server, name);
}

std::string TreeNameRefusal(const ProgramServices& services, const ProtocolTree& tree) {
    for (const TreeNode* n = tree.Tree.GetFirst(); n; n = tree.Tree.GetNext(n)) {
        const std::string category = NodeCategory(n);
        // NameInTree comes first, so it is the one reported when both names of a node are refused.
        for (const char* key : {"NameInTree", "Name"}) {
            const std::string name = n->Properties().Value(key);
            if (const char* refusal = NodeNameRefusal(category, name))
                return services.TranslateText(refusal) + ": \"" + name + "\" (" + FullNameInTree(n->Parent()) + ")";
        }
    }
    return {};
}

std::string FullNameInTree(const TreeNode* node) {
    std::vector<const TreeNode*> path;
    // The walk stops at the node without a parent and leaves its name out, so a top node, like
    // null, has an empty full name.
    for (const TreeNode* n = node; n && n->Parent(); n = n->Parent()) path.push_back(n);
    std::string name;
    for (auto it = path.rbegin(); it != path.rend(); ++it) {
        if (!name.empty()) name += '.';
        name += NodeNameInTree(*it);
    }
    return name;
}

}  // namespace qrv::drivercraft
