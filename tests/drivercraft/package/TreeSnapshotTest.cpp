// The undo ring's snapshot form: the tree rebuilt from it node for node,
// with its records in pre-order and the focus by index.
#include <gtest/gtest.h>
#include <pthread.h>

#include <functional>

#include "PackageTestSupport.h"
#include "package/TreeSnapshot.h"

namespace qrv::drivercraft::testing {
namespace {

TreeNode* AddWithLines(ProtocolTree& tree, TreeNode* parent, std::vector<std::string> lines) {
    TreeNode* node = AppendNodeWithRecord(tree, parent);
    node->Properties() = TPropertyList(std::move(lines));
    return node;
}

TEST(TreeSnapshot, RebuildsNodesAndRecordsInPreOrderAndFocusesByIndex) {
    ProtocolTree source;
    ResetTreeToMain(source);
    // Lines as they stand: without "=", repeated, empty, with a line break.
    TreeNode* protocol = AddWithLines(source, source.Tree.GetFirst(),
                                      {"Category=Protocol", "NameInTree=P", "Count=", "Bare", "Count=2", "Help=a\r\nb"});
    TreeNode* device = AddWithLines(source, protocol, {"Category=Device", "NameInTree=D"});
    AddWithLines(source, device, {"NameInTree=Inner", ""});
    AddWithLines(source, protocol, {"Category=Device", "NameInTree=E"});
    const PackedText snapshot = PackTreeSnapshot(source);

    ProtocolTree tree;
    ResetTreeToMain(tree);
    tree.Tree.GetFirst()->Properties().AddLine("Stale=1");
    BuildTreeFromSnapshot(tree, 3, snapshot);
    EXPECT_EQ(TreeNames(tree), (std::vector<std::string>{"Server", "P", "D", "Inner", "E"}));
    EXPECT_EQ(RecordNames(tree), TreeNames(tree));
    EXPECT_EQ(tree.Tree.GetFirst()->Properties().Lines(),
              (std::vector<std::string>{"Category=Main", "NameInTree=Server"}));
    for (TreeNode *from = source.Tree.GetFirst(), *to = tree.Tree.GetFirst(); from || to;
         from = source.Tree.GetNext(from), to = tree.Tree.GetNext(to)) {
        ASSERT_TRUE(from && to);
        EXPECT_EQ(to->Properties().Lines(), from->Properties().Lines());
        EXPECT_EQ(to->ChildCount(), from->ChildCount());
    }
    ASSERT_NE(tree.CurrentNode, nullptr);
    EXPECT_EQ(tree.CurrentNode->Properties().Value("NameInTree"), "Inner");
    EXPECT_EQ(tree.Tree.FocusedNode(), tree.CurrentNode);

    ResetTreeToMain(tree);
    BuildTreeFromSnapshot(tree, 99, snapshot);
    EXPECT_EQ(tree.CurrentNode, nullptr);
    EXPECT_EQ(tree.Tree.TotalCount(), 5);

    ProtocolTree empty;
    EXPECT_EQ(PackTreeSnapshot(empty).TextSize, 0u);
    ResetTreeToMain(tree);
    BuildTreeFromSnapshot(tree, 0, PackTreeSnapshot(empty));
    EXPECT_EQ(TreeNames(tree), std::vector<std::string>{"Server"});
}

// A snapshot that does not read to its end (cut or not inflating) keeps
// what was read and never reads past its bytes.
TEST(TreeSnapshot, ADamagedSnapshotStopsWhereItEnds) {
    ProtocolTree source;
    ResetTreeToMain(source);
    AddWithLines(source, AddWithLines(source, source.Tree.GetFirst(), {"NameInTree=P"}), {"NameInTree=D"});
    PackedText cut = PackTreeSnapshot(source);
    std::string bytes = *UnpackText(cut);
    bytes.resize(bytes.size() - 6);
    cut = PackText(bytes);
    ProtocolTree tree;
    ResetTreeToMain(tree);
    BuildTreeFromSnapshot(tree, 2, cut);
    EXPECT_EQ(TreeNames(tree), (std::vector<std::string>{"Server", "P"}));
    EXPECT_EQ(RecordNames(tree), TreeNames(tree));

    PackedText garbled = PackTreeSnapshot(source);
    garbled.Bytes[garbled.Bytes.size() / 2] ^= 0x5A;
    ResetTreeToMain(tree);
    BuildTreeFromSnapshot(tree, 0, garbled);
    EXPECT_EQ(tree.Tree.TotalCount(), 1);
}

// Runs `work` on a thread of a small stack: a walk that recursed once per
// level would run out of it long before the tree ends.
void OnASmallStack(const std::function<void()>& work) {
    pthread_attr_t attributes;
    ASSERT_EQ(pthread_attr_init(&attributes), 0);
    ASSERT_EQ(pthread_attr_setstacksize(&attributes, 256 * 1024), 0);
    pthread_t thread;
    auto call = [](void* of) -> void* {
        (*static_cast<const std::function<void()>*>(of))();
        return nullptr;
    };
    ASSERT_EQ(pthread_create(&thread, &attributes, call, const_cast<std::function<void()>*>(&work)), 0);
    pthread_attr_destroy(&attributes);
    ASSERT_EQ(pthread_join(thread, nullptr), 0);
}

// A tree nests as deep as pastes make it: its snapshot is written and read
// without a stack frame per level.
TEST(TreeSnapshot, AChainDeeperThanAStackHoldsIsSnapshotAndRebuilt) {
    constexpr int kDepth = 20000;
    ProtocolTree source;
    ResetTreeToMain(source);
    TreeNode* last = source.Tree.GetFirst();
    for (int i = 0; i < kDepth; ++i) last = AddWithLines(source, last, {"NameInTree=N" + std::to_string(i)});
    AddWithLines(source, source.Tree.GetFirst(), {"NameInTree=Beside"});

    ProtocolTree tree;
    ResetTreeToMain(tree);
    OnASmallStack([&] { BuildTreeFromSnapshot(tree, kDepth, PackTreeSnapshot(source)); });
    ASSERT_EQ(tree.Tree.TotalCount(), kDepth + 2);
    const TreeNode* top = tree.Tree.GetFirst();
    ASSERT_EQ(top->ChildCount(), 2u);
    EXPECT_EQ(top->Child(1)->Properties().Value("NameInTree"), "Beside");
    ASSERT_NE(tree.CurrentNode, nullptr);
    EXPECT_EQ(tree.CurrentNode->Properties().Value("NameInTree"), "N" + std::to_string(kDepth - 1));
    EXPECT_EQ(tree.CurrentNode->Level(), kDepth);
}

}  // namespace
}  // namespace qrv::drivercraft::testing
