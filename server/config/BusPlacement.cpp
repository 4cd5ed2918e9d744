/*
 * Walks the tree once for a communication node in a wrong place and words the message about it.
 */
#include "config/BusPlacement.h"

#include "config/TreeAccess.h"

namespace qrv::config {

const TreeNode* FindMisplacedBus(const ObjectTree& tree) {
    const TreeNode* server = tree.GetFirst();
    for (const TreeNode* n = server; n; n = tree.GetNext(n)) {
        if (GetNodeCategory(n) != "Bus") continue;
        const TreeNode* parent = n->Parent();
        // The first node must also be of Category "Main"; a Bus that stands first itself is not
        // its own parent, so it is returned too.
        if (parent != server || GetNodeCategory(parent) != "Main") return n;
    }
    return nullptr;
}

std::string MisplacedBusText(const TextTranslator& translator, const TreeNode* node) {
    return translator.TranslateText("коммуникационный узел") + " " + GetNodePath(node) + " " +
           translator.TranslateText("может лежать только прямо под сервером");
}

}  // namespace qrv::config
