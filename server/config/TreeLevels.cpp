#include "config/TreeLevels.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "config/TreeAccess.h"

namespace qrv::config {

int HighestLevelOf(std::string_view category) {
    if (category == "Main") return 0;
    if (category == "Bus") return 1;
    if (category == "Device") return 2;
    if (category == "SubDevice" || category == "Group") return kHighestSubLevel;
    if (category == "Teg") return kHighestTagLevel;
    return -1;
}

bool WithinLevels(std::string_view category, int level) {
    const int highest = HighestLevelOf(category);
    return highest < 0 || level <= highest;
}

const TreeNode* FirstElementBeyondLevels(const ObjectTree& tree) {
    for (const TreeNode* n = tree.GetFirst(); n; n = tree.GetNext(n))
        if (!WithinLevels(GetNodeCategory(n), n->Level())) return n;
    return nullptr;
}

std::string LevelRefusal(const std::function<std::string(std::string_view)>& translate, std::string_view category,
                         int level) {
    if (WithinLevels(category, level)) return {};
    const char* text = category == "Teg" ? "Теги допустимы только до уровня дерева"
                                         : "Группы и подустройства допустимы только до уровня дерева";
    return translate(text) + " " + std::to_string(HighestLevelOf(category));
}

std::string LevelRefusal(const TextTranslator& translator, std::string_view category, int level) {
    return LevelRefusal([&](std::string_view text) { return translator.TranslateText(text); }, category, level);
}

std::string SubtreeLevelRefusal(const std::function<std::string(std::string_view)>& translate, const cJSON* subtree,
                                int level) {
    std::vector<std::pair<const cJSON*, int>> due;
    if (cJSON_IsObject(subtree)) due.emplace_back(subtree, level);
    while (!due.empty()) {
        const auto [object, at] = due.back();
        due.pop_back();
        const std::string category = JsonStringValue(cJSON_GetObjectItemCaseSensitive(object, "Category"));
        if (!WithinLevels(category, at))
            return LevelRefusal(translate, category, at) + ": " +
                   JsonStringValue(cJSON_GetObjectItemCaseSensitive(object, "NameInTree"));
        const size_t first = due.size();
        for (const cJSON* m = object->child; m; m = m->next)
            if (cJSON_IsObject(m)) due.emplace_back(m, at + 1);
        std::reverse(due.begin() + std::ptrdiff_t(first), due.end());
    }
    return {};
}

}  // namespace qrv::config
