/*
 * Edits small trees and checks what ObjectTree keeps in step by itself: subtree counts,
 * depth-first positions, the focused node and the calls to its two listeners. Each test makes its
 * own tree, so no state passes between them. The change listener hears of a lone edit at once, and
 * of edits inside BeginUpdate and EndUpdate when the outermost pair closes.
 */
#include "config/ObjectTree.h"

#include <gtest/gtest.h>

#include "TreeBuilder.h"

namespace qrv::config {
namespace {

using namespace testing;

TEST(ObjectTree, KeepsSubtreeCountsAndAbsoluteIndexesThroughEdits) {
    ObjectTree tree;
    TreeNode* root = AddElement(tree, nullptr, Server({Node("N1", {Device("D1", {Tag("T1")})}),
                                                       Node("N2")}));
    EXPECT_EQ(tree.TotalCount(), 5);
    EXPECT_EQ(root->SubtreeCount(), 5);
    TreeNode* n1 = root->Child(0);
    TreeNode* n2 = root->Child(1);
    // Positions count depth-first from 0: Server 0, N1 1, D1 2, T1 3, so N2 stands at 4.
    EXPECT_EQ(tree.AbsoluteIndex(n2), 4);
    tree.MoveBefore(n2, n1);
    EXPECT_EQ(tree.AbsoluteIndex(n2), 1);
    EXPECT_EQ(tree.AbsoluteIndex(n1), 2);
    tree.DeleteNode(n1);
    // N1 takes D1 and T1 with it, so 5 - 3 = 2 nodes remain.
    EXPECT_EQ(tree.TotalCount(), 2);
    EXPECT_EQ(root->SubtreeCount(), 2);
    EXPECT_EQ(n2->IndexInParent(), 0u);
}

TEST(ObjectTree, DeletingTheFocusedSubtreeClearsTheFocus) {
    ObjectTree tree;
    TreeNode* root = AddElement(tree, nullptr, Server({Node("N1", {Device("D1")})}));
    // The focus is on D1 while its parent is deleted; a check of the deleted node alone would
    // leave a dangling pointer.
    tree.SetFocusedNode(root->Child(0)->Child(0));
    tree.DeleteNode(root->Child(0));
    EXPECT_EQ(tree.FocusedNode(), nullptr);
}

TEST(ObjectTree, UpdateBracketAnnouncesChangesOnceAtItsEnd) {
    ObjectTree tree;
    int announced = 0;
    tree.SetChangeListener([&] { ++announced; });
    tree.AddChild(nullptr);
    EXPECT_EQ(announced, 1);
    tree.BeginUpdate();
    tree.BeginUpdate();
    tree.AddChild(tree.GetFirst());
    tree.AddChild(tree.GetFirst());
    tree.EndUpdate();
    EXPECT_EQ(announced, 1);
    tree.EndUpdate();
    EXPECT_EQ(announced, 2);
}

// A view lets go of its nodes before the first change, while the deleted
// node still exists, and takes the tree again after the last one.
TEST(ObjectTree, TheChangeIsForetoldOnceBeforeItsFirstStep) {
    ObjectTree tree;
    TreeNode* root = AddElement(tree, nullptr, Server({Node("N1"), Node("N2")}));
    std::vector<std::string> heard;
    // Reading the names here shows that N2 still exists when the listener runs. At Clear the last
    // child is the unnamed one, hence "changing " with nothing after it.
    tree.SetChangingListener([&] { heard.push_back("changing " + ChildNames(tree, root).back()); });
    tree.SetChangeListener([&] { heard.push_back("changed"); });
    tree.BeginUpdate();
    tree.DeleteNode(root->Child(1));
    tree.AddChild(root);
    tree.EndUpdate();
    tree.Clear();
    EXPECT_EQ(heard, (std::vector<std::string>{"changing N2", "changed", "changing ", "changed"}));
}

TEST(ObjectTree, RecordLinksBackToItsNode) {
    ObjectTree tree;
    TreeNode* node = tree.AddChild(nullptr);
    EXPECT_EQ(node->Data().Node, node);
    EXPECT_EQ(node->Parent(), nullptr);
    EXPECT_EQ(tree.AddChild(node)->Parent(), node);
}

}  // namespace
}  // namespace qrv::config
