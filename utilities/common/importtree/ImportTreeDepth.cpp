#include "ImportTreeDepth.h"

#include "ImportTree.h"
#include "config/TreeLevels.h"

namespace qrv::util {

// A device at its level holds groups and tags down to the deepest tag.
static_assert(kMaxImportTreeDepth >= config::kHighestTagLevel - config::kLowestSubLevel + 1);

int DepthBelowRoot(const TImportNode* node) {
    int depth = 0;
    // The tree's own top node, above the root, is no level.
    for (const TImportNode* p = node ? node->Parent() : nullptr; p && p->Parent(); p = p->Parent()) ++depth;
    return depth;
}

std::string ImportTreeDepthMessage(const TUtilityContext& context, const std::string& element) {
    std::string text = context.Translate("Дерево глубже %1 уровней: не показано то, что вложено в");
    if (const size_t at = text.find("%1"); at != std::string::npos)
        text.replace(at, 2, std::to_string(kMaxImportTreeDepth));
    return text + " " + element;
}

}  // namespace qrv::util
