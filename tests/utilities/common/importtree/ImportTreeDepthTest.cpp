// The shared depth of the import trees: levels count from the root (the
// tree's own top node above it is none), and the deepest level is where a
// utility stops filling.
#include <gtest/gtest.h>

#include "ImportTree.h"
#include "ImportTreeDepth.h"

namespace {

using namespace qrv::util;

TEST(ImportTreeDepth, LevelsCountFromTheRootAndStopAtTheDeepest) {
    TImportRecordList records;
    TImportTree tree;
    // A chain from the root down to the deepest level and one below it.
    std::vector<TImportNode*> chain;
    for (int depth = 0; depth <= kMaxImportTreeDepth + 1; ++depth)
        chain.push_back(tree.AddChild(chain.empty() ? nullptr : chain.back(),
                                      records.Add({"Category=Group", "NameInTree=L" + std::to_string(depth)}, 26)));
    const struct {
        int depth;
        bool deepest;
    } cases[] = {{0, false}, {1, false}, {2, false}, {kMaxImportTreeDepth - 1, false},
                 {kMaxImportTreeDepth, true}, {kMaxImportTreeDepth + 1, true}};
    for (const auto& c : cases) {
        EXPECT_EQ(DepthBelowRoot(chain[size_t(c.depth)]), c.depth);
        EXPECT_EQ(AtDeepestImportLevel(chain[size_t(c.depth)]), c.deepest) << c.depth;
    }
    EXPECT_EQ(DepthBelowRoot(nullptr), 0);
}

TEST(ImportTreeDepth, TheMessageNamesTheDepthAndTheElement) {
    const TUtilityContext context{"qrvopcuaservice", "", {}, nullptr};
    EXPECT_EQ(ImportTreeDepthMessage(context, "Objects.Deep (ns=1;s=Deep)"),
              "Дерево глубже 64 уровней: не показано то, что вложено в Objects.Deep (ns=1;s=Deep)");
}

}  // namespace
