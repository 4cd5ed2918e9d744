// Node records and the import tree model: check propagation, walks,
// indexes, and snapshots of subtrees.
#include <gtest/gtest.h>

#include "ImportTree.h"
#include "ImportTreeSnapshot.h"
#include "ImportUndoRing.h"
#include "ProtocolNodeJson.h"

namespace {

using namespace qrv::util;

// The tree holds the nodes and the list holds their records, with a pointer each way between the
// two. Records come first so that they outlive the tree.
class ImportTreeTest : public ::testing::Test {
protected:
    // Adds a record to the list and a node for it to the tree; a null parent makes a top-level
    // node. The defaults give a group with a three-state box, and leaves pass CheckBox and "Tag".
    TImportNode* Add(TImportNode* parent, const std::string& name, TCheckType type = TCheckType::TriState,
                     const std::string& category = "Group") {
        auto* r = records_.Add({"Category=" + category, "NameInTree=" + name, "ImageIndex=26"}, 26);
        TImportNode* n = tree_.AddChild(parent, r);
        tree_.SetCheckType(n, type);
        return n;
    }
    std::vector<std::string> PreOrder() const {
        std::vector<std::string> names;
        tree_.ForEach([&](TImportNode* n) { names.push_back(NodeValue(n, "NameInTree")); });
        return names;
    }
    TImportRecordList records_;
    TImportTree tree_;
};

TEST(ImportNodeRecord, ValuesByExactKey) {
    // A key ends at the first equals sign, so "NameInTree=a=b" has the value a=b. Case counts:
    // "Category" and "category" are two keys.
    ImportNodeRecord r{{"Category=Tag", "NameInTree=a=b", "category=x", "Bare"}};
    EXPECT_EQ(r.Value("Category"), "Tag");
    EXPECT_EQ(r.Value("NameInTree"), "a=b");
    EXPECT_EQ(r.Value("Missing"), "");
    EXPECT_TRUE(r.Has("Bare"));
    // SetValue rewrites an existing key on its own line and appends a missing one, so the order of
    // the lines is kept.
    r.SetValue("category", "y");
    r.SetValue("WasBrowse", "True");
    EXPECT_EQ(r.lines, (std::vector<std::string>{"Category=Tag", "NameInTree=a=b", "category=y", "Bare", "WasBrowse=True"}));
}

TEST_F(ImportTreeTest, TriStateTicksGoDownAndAncestorsFollow) {
    TImportNode* root = Add(nullptr, "Root");
    TImportNode* folder = Add(root, "Folder");
    TImportNode* a = Add(folder, "a", TCheckType::CheckBox, "Tag");
    TImportNode* b = Add(folder, "b", TCheckType::CheckBox, "Tag");
    TImportNode* fixed = Add(folder, "fixed", TCheckType::CheckBox, "Tag");
    Add(folder, "plain", TCheckType::None);
    // The hook can refuse a change of tick for a single node. Here it holds fixed clear while its
    // siblings change.
    tree_.checking = [&](const TImportNode* n, TCheckState) { return n != fixed; };

    // The call succeeds although one child refuses. The parent's state is then worked out from the
    // children: a and b are checked and fixed is not, so the folder is mixed, and the root above
    // it too.
    EXPECT_TRUE(tree_.Check(folder, TCheckState::Checked));
    EXPECT_EQ(a->CheckState(), TCheckState::Checked);
    EXPECT_EQ(b->CheckState(), TCheckState::Checked);
    EXPECT_EQ(fixed->CheckState(), TCheckState::Unchecked);
    EXPECT_EQ(folder->CheckState(), TCheckState::Mixed);
    EXPECT_EQ(root->CheckState(), TCheckState::Mixed);

    // A refusal of the very node that was asked for is reported as false.
    EXPECT_FALSE(tree_.Check(fixed, TCheckState::Checked));
    tree_.Check(a, TCheckState::Unchecked);
    tree_.Check(b, TCheckState::Unchecked);
    EXPECT_EQ(folder->CheckState(), TCheckState::Unchecked);
    EXPECT_EQ(root->CheckState(), TCheckState::Unchecked);
    // Without the hook fixed can be ticked, and the folder becomes fully checked. The child plain
    // has no check box and does not hold it at mixed.
    tree_.checking = nullptr;
    tree_.Check(fixed, TCheckState::Checked);
    tree_.Check(a, TCheckState::Checked);
    tree_.Check(b, TCheckState::Checked);
    EXPECT_EQ(folder->CheckState(), TCheckState::Checked);
    EXPECT_EQ(root->CheckState(), TCheckState::Checked);
    // Child 3 is plain, after a, b and fixed; a node without a check box cannot be ticked.
    EXPECT_FALSE(tree_.Check(folder->Child(3), TCheckState::Checked));
}

TEST_F(ImportTreeTest, RightClickCopiesTheTickToTheFollowingSiblingsWithACheckBox) {
    TImportNode* folder = Add(nullptr, "Folder");
    TImportNode* first = Add(folder, "first", TCheckType::CheckBox, "Tag");
    TImportNode* clicked = Add(folder, "clicked", TCheckType::CheckBox, "Tag");
    TImportNode* plain = Add(folder, "plain", TCheckType::None);
    TImportNode* last = Add(folder, "last", TCheckType::TriState, "Tag");
    TImportNode* below = Add(last, "below", TCheckType::CheckBox, "Tag");
    tree_.Check(clicked, TCheckState::Checked);
    // The copy runs forward only, so first stays clear. It passes over plain, which has no box,
    // and goes on to last, whose own child below takes the tick as well.
    tree_.CheckFollowingSiblings(clicked);
    EXPECT_EQ(first->CheckState(), TCheckState::Unchecked);
    EXPECT_EQ(plain->CheckState(), TCheckState::Unchecked);
    EXPECT_EQ(last->CheckState(), TCheckState::Checked);
    EXPECT_EQ(below->CheckState(), TCheckState::Checked);
    tree_.Check(clicked, TCheckState::Unchecked);
    tree_.CheckFollowingSiblings(clicked);
    EXPECT_EQ(last->CheckState(), TCheckState::Unchecked);
    EXPECT_EQ(folder->CheckState(), TCheckState::Unchecked);
}

TEST_F(ImportTreeTest, PreOrderIndexesIncludeHiddenNodes) {
    TImportNode* root = Add(nullptr, "Root");
    TImportNode* a = Add(root, "a");
    TImportNode* a1 = Add(a, "a1");
    // Hiding a1 must not shift any index: a1 remains 2, its child a1x is 3 and b is 4.
    tree_.SetHidden(a1, true);
    Add(a1, "a1x");
    Add(root, "b");
    Add(nullptr, "Second");
    EXPECT_EQ(PreOrder(), (std::vector<std::string>{"Root", "a", "a1", "a1x", "b", "Second"}));
    EXPECT_EQ(tree_.TotalCount(), 6);
    int i = 0;
    tree_.ForEach([&](TImportNode* n) {
        EXPECT_EQ(tree_.AbsoluteIndex(n), i);
        // The lookup by index must undo AbsoluteIndex. Comparing names is enough, as each name
        // occurs once in this tree.
        EXPECT_EQ(NodeValue(n, "NameInTree"), NodeValue(GetNodeByAbsoluteIndex(tree_, i), "NameInTree"));
        ++i;
    });
    EXPECT_EQ(tree_.AbsoluteIndex(nullptr), -1);
    // Six nodes have the indexes 0 to 5, so 6 is the first one past the end.
    EXPECT_EQ(GetNodeByAbsoluteIndex(tree_, 6), nullptr);
    EXPECT_EQ(GetNodeByAbsoluteIndex(tree_, -1), nullptr);
}

TEST_F(ImportTreeTest, DeletingANodeLeavesItsRecordsInTheListWithoutTheNode) {
    TImportNode* root = Add(nullptr, "Root");
    TImportNode* a = Add(root, "a");
    // The record is kept rather than the node, because deleting a frees the nodes under it while
    // their records stay in the list.
    ImportNodeRecord* below = Add(a, "a1")->Record();
    // The focus is put inside the branch about to go, so the deletion has to clear it or it would
    // point at a freed node.
    tree_.SetFocused(below->node);
    tree_.DeleteNode(a);
    EXPECT_EQ(records_.Size(), 3u);
    // The link is cut for nodes below the deleted one too, not only for the node named in the
    // call.
    EXPECT_EQ(below->node, nullptr);
    EXPECT_EQ(tree_.Focused(), nullptr);
    EXPECT_EQ(PreOrder(), std::vector<std::string>{"Root"});
    EXPECT_TRUE(records_.Remove(below));
    EXPECT_FALSE(records_.Remove(below));
    records_.Clear();
    EXPECT_EQ(records_.Size(), 0u);
}

TEST_F(ImportTreeTest, SortOrdersEveryLevel) {
    TImportNode* root = Add(nullptr, "Root");
    TImportNode* b = Add(root, "b");
    Add(b, "y");
    Add(b, "x");
    Add(root, "a");
    const auto byName = [](const TImportNode* l, const TImportNode* r) {
        return NodeValue(l, "NameInTree") < NodeValue(r, "NameInTree");
    };
    tree_.Sort(byName, false);
    EXPECT_EQ(PreOrder(), (std::vector<std::string>{"Root", "a", "b", "x", "y"}));
    // The flag reverses the order at each level separately: b comes before a and y before x, but
    // children stay directly after their own parent.
    tree_.Sort(byName, true);
    EXPECT_EQ(PreOrder(), (std::vector<std::string>{"Root", "b", "y", "x", "a"}));
}

// Positions among siblings follow inserts, deletes and sorting.
TEST_F(ImportTreeTest, IndexesAndNextSiblingsFollowEveryChange) {
    TImportNode* root = Add(nullptr, "Root");
    for (const char* name : {"c", "d"}) Add(root, name);
    tree_.InsertChild(root, 0, records_.Add({"NameInTree=a"}, 0));
    tree_.InsertChild(root, 1, records_.Add({"NameInTree=b"}, 0));
    // Writes each child's name followed by its index, so a wrong link between siblings and a stale
    // index both show up in one string.
    const auto positions = [root] {
        std::string text;
        for (TImportNode* n = root->FirstChild(); n; n = n->NextSibling())
            text += NodeValue(n, "NameInTree") + std::to_string(n->Index());
        return text;
    };
    EXPECT_EQ(positions(), "a0b1c2d3");
    // Child 1 is b; c and d must each move down by one, from 2 and 3 to 1 and 2.
    tree_.DeleteNode(root->Child(1));
    EXPECT_EQ(positions(), "a0c1d2");
    tree_.Sort([](const TImportNode* l, const TImportNode* r) { return NodeValue(l, "NameInTree") < NodeValue(r, "NameInTree"); },
               true);
    EXPECT_EQ(positions(), "d0c1a2");
    EXPECT_EQ(root->Index(), 0);
    EXPECT_EQ(root->NextSibling(), nullptr);
}

// A chain as deep as outside input may nest is walked, counted, ticked,
// cleared and freed without running out of stack.
TEST_F(ImportTreeTest, AChainOfAnyDepthIsWalkedAndFreed) {
    constexpr int kDepth = 300000;
    TImportNode* node = nullptr;
    for (int i = 0; i < kDepth; ++i) {
        node = tree_.AddChild(node, records_.Add({"NameInTree=n"}, 0));
        // All nodes but the last have a three-state box, so a tick set at the top has to travel
        // the full length of the chain.
        tree_.SetCheckType(node, i + 1 < kDepth ? TCheckType::TriState : TCheckType::CheckBox);
    }
    int walked = 0;
    tree_.ForEach([&walked](TImportNode*) { ++walked; });
    EXPECT_EQ(walked, kDepth);
    EXPECT_EQ(tree_.TotalCount(), kDepth);
    EXPECT_EQ(tree_.AbsoluteIndex(node), kDepth - 1);
    EXPECT_TRUE(tree_.Check(tree_.FirstTopLevel(), TCheckState::Checked));
    EXPECT_EQ(node->CheckState(), TCheckState::Checked);
    // Each ancestor has a single child, so clearing the deepest node clears all of them up to the
    // top, this time going upwards.
    EXPECT_TRUE(tree_.Check(node, TCheckState::Unchecked));
    EXPECT_EQ(tree_.FirstTopLevel()->CheckState(), TCheckState::Unchecked);
    // Taken before Clear, which frees the node; the record survives in the list and shows that its
    // link was cut.
    ImportNodeRecord* deepest = node->Record();
    tree_.Clear();
    EXPECT_EQ(deepest->node, nullptr);
    // The second chain is left standing, so the tree's destructor has to free it, where the first
    // was freed by Clear. The old value of node dangles here, which is why the first step passes
    // null instead.
    for (int i = 0; i < kDepth; ++i) node = tree_.AddChild(i == 0 ? nullptr : node, records_.Add({"NameInTree=m"}, 0));
}

TEST_F(ImportTreeTest, JsonHoldsLinesThenChildren) {
    TImportNode* root = Add(nullptr, "Root");
    TImportNode* pump = Add(root, "\xD0\x9D\xD0\xB0\xD1\x81\xD0\xBE\xD1\x81 \xE2\x82\xAC");  // non-1251 text kept
    Add(pump, "Speed", TCheckType::CheckBox, "Tag");
    Add(root, "Level", TCheckType::CheckBox, "Tag");
    JsonPtr json = BuildProtocolNodeJson(root);
    char* printed = cJSON_PrintUnformatted(json.get());
    // A record's lines become members in their order, and each child follows as another member
    // called node. Siblings thus repeat the same key, as Speed's parent and Level do here, so a
    // reader must walk the members: a lookup by key finds only the first.
    EXPECT_STREQ(printed,
                 "{\"Category\":\"Group\",\"NameInTree\":\"Root\",\"ImageIndex\":\"26\",\"node\":{\"Category\":\"Group\","
                 "\"NameInTree\":\"\xD0\x9D\xD0\xB0\xD1\x81\xD0\xBE\xD1\x81 \xE2\x82\xAC\",\"ImageIndex\":\"26\",\"node\":"
                 "{\"Category\":\"Tag\",\"NameInTree\":\"Speed\",\"ImageIndex\":\"26\"}},\"node\":{\"Category\":\"Tag\","
                 "\"NameInTree\":\"Level\",\"ImageIndex\":\"26\"}}");
    // cJSON allocates the printed text and the caller has to free it; the tree itself is released
    // by JsonPtr.
    cJSON_free(printed);
    EXPECT_EQ(cJSON_GetArraySize(BuildProtocolNodeJson(nullptr).get()), 0);
}

TEST_F(ImportTreeTest, ASnapshotRestoresRecordsOrderAndPictures) {
    TImportNode* root = Add(nullptr, "Root");
    TImportNode* pump = Add(root, "\xD0\x9D\xD0\xB0\xD1\x81\xD0\xBE\xD1\x81 \xE2\x82\xAC");
    Add(pump, "Speed", TCheckType::CheckBox, "Tag");
    Add(pump, "Flow", TCheckType::CheckBox, "Tag");
    Add(root, "Level", TCheckType::CheckBox, "Tag");
    const TImportTreeSnapshot snapshot = TakeImportSnapshot(root);
    // One entry for each node, the starting node included.
    ASSERT_EQ(snapshot.size(), 5u);

    TImportTree restored;
    TImportRecordList records;
    TImportNode* newRoot = restored.AddChild(nullptr, records.Add({"Category=Main"}, 1));
    // The children go under a node that already exists, and the snapshot's first entry adds
    // nothing of its own. The list therefore ends with 5 records: the one made above and four
    // restored.
    RestoreImportSnapshot(restored, snapshot, newRoot, records);
    ASSERT_EQ(newRoot->ChildCount(), 2);
    const TImportNode* copy = newRoot->Child(0);
    EXPECT_EQ(copy->Record()->lines, pump->Record()->lines);
    EXPECT_EQ(copy->Record()->imageIndex, 26);
    // The restored record must point at the new node, not at the one it was copied from.
    EXPECT_EQ(copy->Record()->node, copy);
    ASSERT_EQ(copy->ChildCount(), 2);
    EXPECT_EQ(NodeValue(copy->Child(0), "NameInTree"), "Speed");
    EXPECT_EQ(NodeValue(copy->Child(1), "NameInTree"), "Flow");
    EXPECT_EQ(NodeValue(newRoot->Child(1), "NameInTree"), "Level");
    EXPECT_EQ(records.Size(), 5u);
    EXPECT_TRUE(TakeImportSnapshot(nullptr).empty());
}

// The tree as text: each node's name and, in brackets, its children.
std::string Shape(const TImportNode* node) {
    std::string text = NodeValue(node, "NameInTree");
    if (node->ChildCount() == 0) return text;
    text += "(";
    for (int i = 0; i < node->ChildCount(); ++i) text += (i ? " " : "") + Shape(node->Child(i));
    return text + ")";
}

// A deep branch ends on a sibling nearer the top, so several levels close
// at once: each node comes back at its own depth.
TEST_F(ImportTreeTest, ASnapshotOfADeepBranchFollowedByAShallowSiblingKeepsEveryDepth) {
    TImportNode* root = Add(nullptr, "Root");
    TImportNode* a = Add(root, "A");
    TImportNode* b = Add(a, "B");
    TImportNode* c = Add(b, "C");
    Add(c, "D", TCheckType::CheckBox, "Tag");
    Add(b, "E", TCheckType::CheckBox, "Tag");
    TImportNode* f = Add(root, "F");
    TImportNode* g = Add(f, "G");
    Add(Add(g, "H"), "I", TCheckType::CheckBox, "Tag");
    Add(f, "J", TCheckType::CheckBox, "Tag");
    Add(root, "K", TCheckType::CheckBox, "Tag");
    const std::string shape = "Root(A(B(C(D) E)) F(G(H(I)) J) K)";
    ASSERT_EQ(Shape(root), shape);

    TImportTree restored;
    TImportRecordList records;
    // Named Root like the source's top node, so that the two shapes can be compared as whole
    // strings.
    TImportNode* newRoot = restored.AddChild(nullptr, records.Add({"Category=Main", "NameInTree=Root"}, 1));
    RestoreImportSnapshot(restored, TakeImportSnapshot(root), newRoot, records);
    EXPECT_EQ(Shape(newRoot), shape);
}

// A source nests as deep as its file: copies of it must not take a frame
// of the stack per level.
TEST_F(ImportTreeTest, ASnapshotOfAChainDeeperThanAnyStackComesBackWhole) {
    constexpr int kDepth = 300000;
    TImportNode* node = nullptr;
    // Each name carries its depth, so the name found at the bottom also proves that the order was
    // kept.
    for (int i = 0; i < kDepth; ++i) node = tree_.AddChild(node, records_.Add({"NameInTree=n" + std::to_string(i)}, 0));
    const TImportTreeSnapshot snapshot = TakeImportSnapshot(tree_.FirstTopLevel());
    ASSERT_EQ(snapshot.size(), size_t(kDepth));
    TImportTree restored;
    TImportRecordList records;
    TImportNode* deepest = restored.AddChild(nullptr, records.Add({"NameInTree=top"}, 0));
    RestoreImportSnapshot(restored, snapshot, deepest, records);
    // The node top takes the place of n0 and counts as the first level. The walk goes down only
    // while there is exactly one child, so a branch or a break in the chain would end it early and
    // give a smaller depth.
    int depth = 1;
    while (deepest->ChildCount() == 1) {
        deepest = deepest->Child(0);
        ++depth;
    }
    EXPECT_EQ(depth, kDepth);
    EXPECT_EQ(NodeValue(deepest, "NameInTree"), "n" + std::to_string(kDepth - 1));
}

}  // namespace
