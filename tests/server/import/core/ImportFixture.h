#pragma once
// Pieces the import tests and benchmarks share: a translator that gives
// every literal back, a plug-in property description, and the children of
// a tree node as "Category:NameInTree".
#include <string>
#include <string_view>
#include <vector>

#include "config/ConfigHooks.h"
#include "config/ObjectTree.h"

struct TPlainTranslator : qrv::config::TextTranslator {
    std::string TranslateText(std::string_view literal) const override { return std::string(literal); }
};

// The description of one plug-in property of the given type and initial value.
inline std::string Def(const std::string& type, const std::string& inival) {
    return R"({"type":")" + type + R"(","inival":")" + inival +
           R"(","minval":"0","maxval":"0","comboval":"0","description":"d","visible":"true","visibleintable":"true"})";
}

inline std::vector<std::string> Children(const qrv::config::TreeNode* node) {
    std::vector<std::string> names;
    for (size_t i = 0; i < node->ChildCount(); ++i)
        names.push_back(node->Child(i)->Properties().Value("Category") + ":" +
                        node->Child(i)->Properties().Value("NameInTree"));
    return names;
}
