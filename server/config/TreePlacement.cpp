/*
 * Decides which category may stand under which parent and at what depth, and words the refusal.
 * MayStandUnder is the one test, fed from the kPlacements table and the level limits; other
 * routines apply it to a new element, to a JSON subtree not yet in the tree, or to the whole tree.
 * PlacementText builds the message from the same table row that the test reads.
 */
#include "config/TreePlacement.h"

#include <algorithm>
#include <array>
#include <vector>

#include "config/TreeAccess.h"
#include "config/TreeLevels.h"

namespace qrv::config {

namespace {

struct TPlacement {
    std::string_view Category;
    // The categories it may stand directly under; none: only at the top.
    std::array<std::string_view, 3> Parents;
    const char* Kind;
    const char* Where;
    // The deepest level is said after Where.
    bool Deep;
};

constexpr TPlacement kPlacements[] = {
    {"Main", {}, "Сервер", "в корне дерева", false},
    {"Bus", {"Main"}, "Коммуникационный узел", "прямо под сервером", false},
    {"Device", {"Bus"}, "Устройство", "прямо под коммуникационным узлом", false},
    {"SubDevice", {"Device", "SubDevice", "Group"}, "Подустройство",
     "под устройством, подустройством или группой до уровня дерева", true},
    {"Group", {"Device", "SubDevice", "Group"}, "Группа",
     "под устройством, подустройством или группой до уровня дерева", true},
    {"Teg", {"Device", "SubDevice", "Group"}, "Тег", "под устройством, подустройством или группой до уровня дерева",
     true},
};

// What the builders do not build: anywhere but at the top.
constexpr TPlacement kOther = {{}, {}, "Элемент", "ниже сервера", false};

// Returns a reference into the static tables, not a copy: IsBuilt tells the fallback row by its
// address.
const TPlacement& PlacementOf(std::string_view category) {
    for (const TPlacement& placement : kPlacements)
        if (placement.Category == category) return placement;
    return kOther;
}

bool IsBuilt(std::string_view category) { return &PlacementOf(category) != &kOther; }

// The path an element named `name` gets below `parent`.
std::string PathBelow(const TreeNode* parent, std::string_view name) {
    // The server's own name is left out: directly under it a path is the bare name, and under an
    // element with path "A.B" a "T" becomes "A.B.T".
    if (!parent || !parent->Parent()) return std::string(name);
    return GetNodePath(parent) + "." + std::string(name);
}

}  // namespace

bool MayStandUnder(std::string_view category, std::string_view parentCategory, int level) {
    if (level == 0) return category == "Main";
    if (!IsBuilt(category)) return true;
    if (!WithinLevels(category, level)) return false;
    const auto& parents = PlacementOf(category).Parents;
    // Unused slots of Parents are empty strings, so without the first test an element whose parent
    // has no category would match the spare slots of "Bus".
    return !parentCategory.empty() && std::find(parents.begin(), parents.end(), parentCategory) != parents.end();
}

std::string PlacementText(const TranslateFunction& translate, std::string_view category, std::string_view name) {
    const TPlacement& placement = PlacementOf(category);
    std::string text = translate(placement.Kind);
    if (!name.empty()) text += " " + std::string(name);
    text += " " + translate("может стоять только") + " " + translate(placement.Where);
    // For "Teg" the text ends in 14 and for "Group" in 13, taken from HighestLevelOf so that
    // message and test keep the same limit.
    if (placement.Deep) text += " " + std::to_string(HighestLevelOf(category));
    return text;
}

std::string PlacementRefusal(const TranslateFunction& translate, const TreeNode* parent, std::string_view category,
                             std::string_view name) {
    const int level = parent ? parent->Level() + 1 : 0;
    if (MayStandUnder(category, GetNodeCategory(parent), level)) return {};
    return PlacementText(translate, category, name.empty() ? std::string() : PathBelow(parent, name));
}

std::string SubtreePlacementRefusal(const TranslateFunction& translate, const TreeNode* parent,
                                    const cJSON* subtree) {
    struct TDue {
        const cJSON* Object;
        std::string ParentCategory;
        int Level;
        std::string Path;
    };
    // An explicit stack stands in for recursion, so a deep subtree costs heap and not call stack.
    std::vector<TDue> due;
    const std::string prefix = parent && parent->Parent() ? GetNodePath(parent) + "." : std::string();
    if (cJSON_IsObject(subtree))
        due.push_back({subtree, GetNodeCategory(parent), parent ? parent->Level() + 1 : 0, prefix});
    while (!due.empty()) {
        // Taken out by value, because the pop destroys the entry and pushing the children may
        // reallocate the vector.
        TDue next = std::move(due.back());
        due.pop_back();
        // Members become the element's lines, whose keys are looked up
        // without regard to letter case.
        const std::string category = JsonStringValue(cJSON_GetObjectItem(next.Object, "Category"));
        const std::string path = next.Path + JsonStringValue(cJSON_GetObjectItem(next.Object, "NameInTree"));
        if (!MayStandUnder(category, next.ParentCategory, next.Level))
            return PlacementText(translate, category, path);
        const size_t first = due.size();
        // Only members that are objects are child elements; the others are the element's own
        // lines.
        for (const cJSON* m = next.Object->child; m; m = m->next)
            if (cJSON_IsObject(m)) due.push_back({m, category, next.Level + 1, path + "."});
        // The stack yields its last entry first: children a, b are turned to b, a so that a is
        // checked next, with its whole subtree before b.
        std::reverse(due.begin() + std::ptrdiff_t(first), due.end());
    }
    return {};
}

const TreeNode* FirstMisplacedElement(const ObjectTree& tree) {
    for (const TreeNode* n = tree.GetFirst(); n; n = tree.GetNext(n))
        if (!MayStandUnder(GetNodeCategory(n), GetNodeCategory(n->Parent()), n->Level())) return n;
    return nullptr;
}

std::string MisplacedElementText(const TranslateFunction& translate, const TreeNode* node) {
    return PlacementText(translate, GetNodeCategory(node), GetNodePath(node));
}

}  // namespace qrv::config
