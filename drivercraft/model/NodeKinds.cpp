/*
 * Derives what a node is, and which image it shows, from the Category line of its property list.
 * The kind tests read that line through NodeCategory, while the image lookup takes a bare property
 * list, so it also serves records reached without their node. RefreshNodeImages runs that lookup
 * over the tree's record list and stores the result in each record.
 */
#include "model/NodeKinds.h"

#include <array>
#include <utility>

#include "config/TextCase.h"

namespace qrv::drivercraft {

std::string NodeCategory(const TreeNode* node) {
    return node ? node->Properties().Value("Category") : std::string();
}

bool IsCategory(const TreeNode* node, std::string_view category) {
    return node && config::TextEqualsNoCase(NodeCategory(node), category);
}

bool IsAnyCategory(const TreeNode* node, std::initializer_list<std::string_view> categories) {
    for (std::string_view category : categories) {
        if (IsCategory(node, category)) return true;
    }
    return false;
}

int NodeImageIndex(const TPropertyList& list, int current) {
    const std::string category = list.Value("Category");
    // A tag is settled before the table because its image also depends on Access: "1" gives 15,
    // "2" gives 14 and other text 13.
    if (category == CategoryTag) {
        const std::string access = list.Value("Access");
        return access == "1" ? 15 : access == "2" ? 14 : 13;
    }
    static constexpr std::array<std::pair<std::string_view, int>, 8> images = {{
        {CategoryMain, 0},
        {CategoryProtocol, 1},
        {CategoryDevice, 2},
        {CategoryGroup, 3},
        {CategorySubDevice, 16},
        {CategoryDynamicGroup, 24},
        {CategoryStaticGroup, 24},
        {CategoryDynamicTag, 12},
    }};
    for (const auto& [kind, image] : images) {
        if (category == kind) return image;
    }
    return current;
}

void RefreshNodeImages(ProtocolTree& tree) {
    // The present index goes in as the fallback, so a record of unknown kind keeps its image.
    for (ProtocolNodeRecord* record : tree.Records)
        record->IconIndex = NodeImageIndex(record->PropertyList, record->IconIndex);
}

}  // namespace qrv::drivercraft
