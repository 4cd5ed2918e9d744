/*
 * Checks the tables behind the library: the tree that item names are split into, the groups that
 * grant access to accounts, and the exported functions that define items, attributes and
 * aggregates. The first tests build a CItemTree or a CUserGroupTable of their own and share
 * nothing. The HdaTablesTest cases go through the exports into tables of the whole process, so
 * they rely on the fixture's reset before and after them.
 */
#include <gtest/gtest.h>

#include "ItemTree.h"
#include "TestHost.h"
#include "UserGroups.h"
#include "com/CallContext.h"

using namespace com;
using hda::CItemTree;

namespace {

std::vector<std::string> Names(const hda::CHDAItem& node) {
    std::vector<std::string> names;
    for (const auto& child : node.Children) names.push_back(child->Name);
    return names;
}

using TNames = std::vector<std::string>;

}  // namespace

TEST(ItemTree, NamesShareBranchesThatArePrunedWithTheirLastLeaf) {
    CItemTree tree;
    HDAItemHandle c = tree.DefineItem("A.B.C", 1, 2);
    HDAItemHandle d = tree.DefineItem("A.B.D", 1, 2);
    ASSERT_NE(c, kInvalidHDAItem);
    ASSERT_NE(d, kInvalidHDAItem);
    EXPECT_NE(c, d);
    EXPECT_NE(c, 0u);
    ASSERT_EQ(Names(tree.Root()), TNames{"A"});
    const auto* b = tree.FindBranchNode({"A", "B"});
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(Names(*b), (TNames{"A.B.C", "A.B.D"}));
    EXPECT_EQ(tree.FindItem("A.B.C")->Handle, c);
    EXPECT_EQ(tree.FindItem("A.B.C")->WriteRights, 2u);
    EXPECT_EQ(b->WriteRights, 0u);

    EXPECT_TRUE(tree.DeleteItem("A.B.C"));
    EXPECT_EQ(tree.FindItem("A.B.C"), nullptr);
    // The branch node stays the same object while one leaf remains. Deleting the last leaf removes
    // B and then A, so b must not be used after that.
    EXPECT_EQ(tree.FindBranchNode({"A", "B"}), b);
    EXPECT_FALSE(tree.DeleteItem("A.B.C"));
    EXPECT_TRUE(tree.DeleteItem("A.B.D"));
    EXPECT_TRUE(tree.Root().Children.empty());
}

TEST(ItemTree, ANameIsDefinedOnceAndABranchNameIsTaken) {
    CItemTree tree;
    HDAItemHandle first = tree.DefineItem("A.B", 1, 2);
    EXPECT_EQ(tree.DefineItem("A.B", 1, 2), kInvalidHDAItem);
    EXPECT_EQ(tree.DefineItem("A", 1, 2), kInvalidHDAItem);
    EXPECT_TRUE(tree.DeleteItem("A.B"));
    HDAItemHandle again = tree.DefineItem("A.B", 1, 2);
    EXPECT_NE(again, kInvalidHDAItem);
    // A deleted name can be defined again but gets a new handle, so the old handle does not come
    // to mean the new item.
    EXPECT_NE(again, first);
    EXPECT_NE(tree.DefineItem("", 1, 2), kInvalidHDAItem);
    EXPECT_NE(tree.FindItem(""), nullptr);
}

TEST(ItemTree, TheQualifierSplitsNames) {
    CItemTree tree;
    // Empty segments are kept at the start and in the middle, but one after a final qualifier is
    // dropped: "A..B" has three segments and "A." has one.
    struct TCase {
        const char* Name;
        TNames Segments;
    } cases[] = {{"A.B.C", {"A", "B", "C"}}, {".A", {"", "A"}}, {"A.", {"A"}}, {"A..B", {"A", "", "B"}}, {"", {}}};
    for (const auto& c : cases) EXPECT_EQ(tree.SplitItemName(c.Name), c.Segments) << c.Name;
    tree.SetQualifier('/');
    EXPECT_NE(tree.DefineItem("A.B", 1, 2), kInvalidHDAItem);
    EXPECT_EQ(Names(tree.Root()), TNames{"A.B"});
    EXPECT_TRUE(tree.Root().Children[0]->Children.empty());
}

TEST(ItemTree, BrowseLookUpsWalkShortNames) {
    CItemTree tree;
    tree.DefineItem("A.B.C", 1, 2);
    tree.DefineItem("A.E", 1, 2);
    tree.DefineItem("F", 1, 2);
    // A flat listing gives full names from the whole subtree, while the other kinds give the last
    // segment of direct children. Below A there are the branch B and the leaf E, and OPCHDA_ITEMS
    // returns only E.
    EXPECT_EQ(tree.ListBranchChildren({"A", "B"}, OPCHDA_LEAF), TNames{"C"});
    EXPECT_EQ(tree.ListBranchChildren({}, OPCHDA_FLAT), (TNames{"A.B.C", "A.E", "F"}));
    EXPECT_EQ(tree.ListBranchChildren({}, OPCHDA_BRANCH), TNames{"A"});
    EXPECT_EQ(tree.ListBranchChildren({"A"}, OPCHDA_ITEMS), TNames{"E"});
    EXPECT_TRUE(tree.ListBranchChildren({"X"}, OPCHDA_FLAT).empty());
    // Starts as true, so the false expected for the root must have been written by the call.
    bool leaf = true;
    EXPECT_TRUE(tree.FindBrowsePosition("", leaf));
    EXPECT_FALSE(leaf);
    EXPECT_TRUE(tree.FindBrowsePosition("A.B.C", leaf));
    EXPECT_TRUE(leaf);
    EXPECT_FALSE(tree.FindBrowsePosition("A.X", leaf));
}

TEST(UserGroups, AGroupGrantsItsAccountEveryBitOfTheAccessAsked) {
    hda::CUserGroupTable groups;
    const TCallContext alice{"alice", RPC_C_AUTHN_LEVEL_PKT_PRIVACY};
    const TCallContext bob{"bob", RPC_C_AUTHN_LEVEL_PKT_PRIVACY};
    groups.DefineUser("Readers", "alice", 0x00010000);
    EXPECT_NE(groups.GrantingGroup(0x00010000, alice), nullptr);
    EXPECT_EQ(groups.GrantingGroup(0x00020000, alice), nullptr);
    EXPECT_EQ(groups.GrantingGroup(0x00030000, alice), nullptr);
    EXPECT_EQ(groups.GrantingGroup(0x00010000, bob), nullptr);
    EXPECT_EQ(groups.GrantingGroup(1, alice), nullptr) << "an access of 0 is granted by nobody";

    // The expected results fit an asked access that is read by its high word: 0x00010000 asks for
    // 1 and 0x00020000 for 2. The low word of the mask 0x00020001 holds 1 but not 2, so only the
    // first is granted.
    groups.DefineUser("Writers", "bob", 0x00020001);
    EXPECT_NE(groups.GrantingGroup(0x00010000, bob), nullptr) << "the mask 0x00020001 is taken as it is";
    EXPECT_EQ(groups.GrantingGroup(0x00020000, bob), nullptr);

    groups.DefineUser("Readers", "alice", 0x00030000);
    const auto* group = groups.GrantingGroup(0x00020000, alice);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->Accounts.size(), 1u) << "the group of that account was made again";
}

class HdaTablesTest : public hdatest::THdaTest {};

TEST_F(HdaTablesTest, QualifierZeroKeepsTheQualifier) {
    EXPECT_EQ(SetWtHDAsvrQualifier('/'), '/');
    // Passing 0 only returns the qualifier in force. With '/' set, "A.B" is a single segment.
    EXPECT_EQ(SetWtHDAsvrQualifier(0), '/');
    HDAItemHandle item = DefineHDAItem("A.B");
    EXPECT_TRUE(hda::App().Tables().FindItem("A.B"));
    EXPECT_EQ(hda::App().Tables().SplitItemName("A.B").size(), 1u);
    EXPECT_NE(item, kInvalidHDAItem);
    EXPECT_EQ(SetWtHDAsvrQualifier('.'), '.');
}

TEST_F(HdaTablesTest, DefinitionExportsFillTheTables) {
    EXPECT_NE(DefineHDAItemW(u"Цех.Т1"), kInvalidHDAItem);
    EXPECT_TRUE(hda::App().Tables().FindItem("Цех.Т1"));
    EXPECT_EQ(DefineHDAItem(nullptr), kInvalidHDAItem);
    EXPECT_EQ(DeleteHDAItem("Цех.Т1"), 1);
    EXPECT_EQ(DeleteHDAItem("Цех.Т1"), 0);
    auto rights = hda::App().Tables().FindItem(std::string("X"));
    EXPECT_FALSE(rights);
    DefineSecureHDAItem("S", 0x00010000, 0x00020000);
    rights = hda::App().Tables().FindItem("S");
    ASSERT_TRUE(rights);
    EXPECT_EQ(rights->ReadRights, 0x00010000u);
    EXPECT_EQ(rights->WriteRights, 0x00020000u);

    EXPECT_EQ(DefineHDAAttribute(1, "Data Type", "first", VT_I2, 0), 1);
    // A second definition of id 1 also returns 1, but the look-up keeps answering with the first
    // description.
    EXPECT_EQ(DefineHDAAttribute(1, "Data Type", "second", VT_I2, 1), 1);
    auto attribute = hda::App().Tables().FindAttribute(1);
    ASSERT_TRUE(attribute);
    EXPECT_EQ(attribute->Description, "first");
    EXPECT_EQ(hda::App().Tables().Attributes().size(), 2u);
    EXPECT_EQ(DefineHDAAggregate(0x80000001, "Max", "maximum"), 1);
    EXPECT_EQ(hda::App().Tables().Aggregates().size(), 1u);
    EXPECT_EQ(DefineHDAUser("G", "alice", 0x00010000), 0u);

    RemoveAllHDAServers();
    EXPECT_FALSE(hda::App().Tables().FindItem("S"));
    EXPECT_FALSE(hda::App().Tables().FindAttribute(1));
    EXPECT_TRUE(hda::App().Tables().Aggregates().empty());
}
