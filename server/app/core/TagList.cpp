/*
 * Collects the tag nodes once and reads a row's texts from its node on each request, so changed
 * properties show at the next one. The nodes are plain pointers: refill or clear the list when the
 * tree deletes them.
 */
#include "app/core/TagList.h"

#include "config/TreeAccess.h"

namespace qrv::app {

void TTagList::Fill(config::TreeNode* node) { nodes_ = config::CollectTagNodes(node); }

TTagListRow TTagList::Row(size_t row) const {
    const config::TreeNode* node = Node(row);
    if (!node) return {};
    const config::TPropertyList& list = node->Properties();
    TTagListRow texts{config::GetNodePath(node), {"", "", list.Value("Type"), list.Value("Access"),
                                                  list.Value("Comment")}};
    const std::string pluginProperties = list.Value("PluginProperties");
    if (pluginProperties.empty()) return texts;
    if (const auto columns = config::GetTagPluginColumns(pluginProperties)) {
        texts.SubItems[0] = columns->Value("Region");
        texts.SubItems[1] = columns->Value("AddressInRegion");
    }
    return texts;
}

}  // namespace qrv::app
