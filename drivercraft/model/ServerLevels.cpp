/*
 * Decides whether a protocol tree node may stand where it is, measured by the server's levels. A
 * node's category is mapped to the server's word, its level is converted, and only then is the
 * placement rule asked; the refusal text is built when the rule says no. The subtree check runs
 * that single-node check over a JSON subtree with an explicit stack and stops at the first
 * refusal. An empty string means acceptance throughout.
 */
#include "model/ServerLevels.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "config/TextCase.h"
#include "config/TreeLevels.h"
#include "config/TreePlacement.h"
#include "model/NodeKinds.h"

namespace qrv::drivercraft {
namespace {

// Main, protocol, device.
constexpr int kDeviceLevel = 2;

}  // namespace

std::string_view ServerCategoryOf(std::string_view category) {
    using config::TextEqualsNoCase;
    if (TextEqualsNoCase(category, CategorySubDevice)) return "SubDevice";
    if (TextEqualsNoCase(category, CategoryGroup)) return "Group";
    if (TextEqualsNoCase(category, CategoryTag) || TextEqualsNoCase(category, CategoryDynamicTag)) return "Teg";
    return {};
}

// Levels up to the device are the same on both sides, and deeper ones lose the group level. A tag
// at tree level 4, under a group at 3 and a device at 2, gets server level 3.
int ServerLevelOf(int treeLevel) { return treeLevel > kDeviceLevel ? treeLevel - 1 : treeLevel; }

std::string ServerLevelRefusal(const ProgramServices& services, std::string_view category, int treeLevel,
                               std::string_view name) {
    const std::string_view server = ServerCategoryOf(category);
    // A category without a server word is accepted at whatever level it has; in a subtree its
    // children are still checked.
    if (server.empty() || config::WithinLevels(server, ServerLevelOf(treeLevel))) return {};
    return config::PlacementText([&](std::string_view text) { return services.TranslateText(text); }, server, name);
}

std::string SubtreeServerLevelRefusal(const ProgramServices& services, const cJSON* subtree, int treeLevel) {
    std::vector<std::pair<const cJSON*, int>> due;
    if (cJSON_IsObject(subtree)) due.emplace_back(subtree, treeLevel);
    while (!due.empty()) {
        const auto [object, level] = due.back();
        due.pop_back();
        const std::string category = config::JsonStringValue(cJSON_GetObjectItemCaseSensitive(object, "Category"));
        const std::string name = config::JsonStringValue(cJSON_GetObjectItemCaseSensitive(object, "NameInTree"));
        if (std::string refusal = ServerLevelRefusal(services, category, level, name); !refusal.empty())
            return refusal;
        const size_t first = due.size();
        for (const cJSON* m = object->child; m; m = m->next)
            if (cJSON_IsObject(m)) due.emplace_back(m, level + 1);
        // The stack is read from its back, so children pushed as a, b, c are turned into c, b, a.
        // Then a and its whole subtree are checked before b, and the refusal names the first
        // misplaced node in tree order.
        std::reverse(due.begin() + std::ptrdiff_t(first), due.end());
    }
    return {};
}

}  // namespace qrv::drivercraft
