// The group operations on the dialog's copies of the tags and their
// write-back; the check tree of the several-nodes dialog.
#include <gtest/gtest.h>

#include "DrivercraftTestSupport.h"
#include "model/NewProtocolTree.h"
#include "model/NodeKinds.h"
#include "tree/GroupOperations.h"
#include "tree/NodesOperation.h"
#include "tree/ProtocolNodeFactories.h"

namespace qrv::drivercraft::testing {
namespace {

// Applies group operations to ticked tags and checks what reaches the protocol tree and when.
// GroupOperationsWork copies the tags below a node, SetChecked picks some, Apply changes the
// copies and WriteBack carries the changes to the originals, so a change is visible in the tree
// only after the last step. Several Apply calls on one work build on each other.
// NodesOperationChoice is tested here as well; it only lists and ticks nodes and returns the
// chosen ones.
class GroupOperations : public ::testing::Test {
protected:
    void SetUp() override {
        BuildNewProtocolTree(tree, services);
        // Walks from the root through the protocol and its device to the device's last child, the
        // static group.
        statics = tree.Tree.GetFirst()->FirstChild()->FirstChild()->LastChild();
        group = AddProtocolGroupNode(tree, statics);
        for (int i = 0; i < 3; ++i) AddProtocolTagNode(tree, group);
        // This tag is also named Tag1, like the first one in the group, since numbers are counted
        // per parent. Over statics the two can be told apart only through OriginalOf.
        lone = AddProtocolTagNode(tree, statics);
    }
    TreeNode* Item(GroupOperationsWork& work, const std::string& name) {
        // Returns the first copy with that name, or null. The tests use it only on works over
        // group, where the names differ.
        for (TreeNode* item : work.Items())
            if (item->Properties().Value("NameInTree") == name) return item;
        return nullptr;
    }
    std::vector<std::string> Lines(const TreeNode* node) { return node->Properties().Lines(); }

    ProgramServices services;
    ProtocolTree tree;
    TreeNode *statics = nullptr, *group = nullptr, *lone = nullptr;
};

TEST_F(GroupOperations, RenameOfTickedTagsKeepsNameEqualAndSkipsClashes) {
    GroupOperationsWork work(tree, statics);
    ASSERT_EQ(work.Items().front()->Properties().Value("NameInTree"), "Tags");
    // The null test comes first because it guards the Parent call for an item that has no
    // original.
    for (TreeNode* item : work.Items())
        if (work.OriginalOf(item) && work.OriginalOf(item)->Parent() == group) work.SetChecked(item, true);
    // The three tags of the group are ticked but lone is not, so the top item does not count as
    // ticked.
    EXPECT_FALSE(work.IsChecked(work.Items().front()));
    work.SetChecked(work.Items().front(), true);
    EXPECT_TRUE(work.IsChecked(work.Items().front()));
    for (TreeNode* item : work.Items())
        if (work.OriginalOf(item) == lone) work.SetChecked(item, false);
    GroupOperationSettings settings;
    settings.RenameSearch = "Tag";
    settings.RenameReplace = "Sensor";
    work.Apply(OpRename, settings);
    // Apply has renamed the copies only; the originals keep their names until the write-back.
    EXPECT_EQ(ChildNames(group), (std::vector<std::string>{"Tag1", "Tag2", "Tag3"}));
    work.WriteBack(tree);
    EXPECT_EQ(ChildNames(group), (std::vector<std::string>{"Sensor1", "Sensor2", "Sensor3"}));
    for (size_t i = 0; i < group->ChildCount(); ++i)
        EXPECT_EQ(group->Child(i)->Properties().Value("Name"), group->Child(i)->Properties().Value("NameInTree"));
    EXPECT_EQ(lone->Properties().Value("NameInTree"), "Tag1");

    GroupOperationsWork clash(tree, group);
    clash.SetChecked(Item(clash, "Sensor2"), true);
    // Replacing "2" by "3" would turn Sensor2 into Sensor3, which a sibling already has. Replacing
    // the whole name by nothing would leave it empty. Both renames are skipped and the tag stays
    // Sensor2.
    settings.RenameSearch = "2";
    settings.RenameReplace = "3";
    clash.Apply(OpRename, settings);
    settings.RenameSearch = "Sensor2";
    settings.RenameReplace = "";
    clash.Apply(OpRename, settings);
    clash.WriteBack(tree);
    EXPECT_EQ(ChildNames(group), (std::vector<std::string>{"Sensor1", "Sensor2", "Sensor3"}));

    // A name the server refuses is not given either.
    GroupOperationsWork refused(tree, group);
    // Both tags are ticked throughout, but each search text matches just one of them. The dot in
    // "Sensor.1" is refused and the underscore in "Sensor_3" is accepted, so one refusal does not
    // hold back the other rename.
    for (const char* name : {"Sensor1", "Sensor3"}) refused.SetChecked(Item(refused, name), true);
    for (const auto& [search, replace] : {std::pair{"Sensor1", "Sensor.1"}, std::pair{"Sensor3", "Sensor_3"}}) {
        settings.RenameSearch = search;
        settings.RenameReplace = replace;
        refused.Apply(OpRename, settings);
    }
    refused.WriteBack(tree);
    EXPECT_EQ(ChildNames(group), (std::vector<std::string>{"Sensor1", "Sensor2", "Sensor_3"}));
}

TEST_F(GroupOperations, CodesAndOnlyTheAppliedKeysAreWritten) {
    const std::vector<std::string> before = Lines(group->Child(0));
    struct Case {
        int Operation;
        std::function<void(GroupOperationSettings&)> Set;
        const char* Key;
        const char* Value;
    };
    // The index is a place in a list and not the stored code: 6 gives 128, which is 2 to the 7th,
    // and 11 gives 16384, 2 to the 14th. Edit permissions add up as bits, so the second and fourth
    // flags give 2 + 8 = 10.
    const Case cases[] = {
        {OpDataType, [](GroupOperationSettings& s) { s.DataTypeIndex = 6; }, "DataType", "128"},
        {OpDataType, [](GroupOperationSettings& s) { s.DataTypeIndex = 11; }, "DataType", "16384"},
        {OpAccess, [](GroupOperationSettings& s) { s.AccessIndex = 2; }, "Access", "4"},
        {OpEditType, [](GroupOperationSettings& s) { s.EditPermissions = {false, true, false, true}; }, "EditType", "10"},
    };
    for (const Case& c : cases) {
        // Each case gets its own tree, so a key written by one case cannot appear in the line
        // comparison of the next.
        ProtocolTree fresh;
        BuildNewProtocolTree(fresh, services);
        TreeNode* freshStatics = fresh.Tree.GetFirst()->FirstChild()->FirstChild()->LastChild();
        TreeNode* tag = AddProtocolTagNode(fresh, freshStatics);
        const std::vector<std::string> untouched = Lines(tag);
        GroupOperationsWork work(fresh, freshStatics);
        // Ticking the top item ticks the tags below it.
        work.SetChecked(work.Items().front(), true);
        GroupOperationSettings settings;
        c.Set(settings);
        work.Apply(c.Operation, settings);
        EXPECT_EQ(tag->Properties().Value(c.Key), untouched.empty() ? "" : tag->Properties().Value(c.Key));
        work.WriteBack(fresh);
        EXPECT_EQ(tag->Properties().Value(c.Key), c.Value) << c.Key;
        std::vector<std::string> expected = untouched;
        // Builds the expected lines by exchanging only the line of the applied key, for example
        // DataType=2 for DataType=128. The "=" in the compared prefix keeps a longer key with the
        // same beginning from matching.
        for (std::string& line : expected)
            if (line.rfind(std::string(c.Key) + "=", 0) == 0) line = std::string(c.Key) + "=" + c.Value;
        EXPECT_EQ(Lines(tag), expected) << c.Key;
    }
    EXPECT_EQ(Lines(group->Child(0)), before);
}

TEST_F(GroupOperations, CommentsOnTickedTagsOnlyAndNothingWithoutWriteBack) {
    group->Child(0)->Properties().SetValue("Help", "flow");
    group->Child(1)->Properties().SetValue("Help", "flow");
    GroupOperationsWork work(tree, group);
    work.SetChecked(Item(work, "Tag1"), true);
    GroupOperationSettings settings;
    // Mode 1 puts the text in front and mode 2 puts it at the end, so "flow" becomes "Gas flow"
    // and then "Gas flow m3". The blanks are part of the given texts; none is added.
    settings.CommentMode = 1;
    settings.CommentSearch = "Gas ";
    work.Apply(OpComments, settings);
    settings.CommentMode = 2;
    settings.CommentSearch = " m3";
    work.Apply(OpComments, settings);
    EXPECT_EQ(work.ColumnText(Item(work, "Tag1"), OpComments), "Gas flow m3");
    EXPECT_EQ(group->Child(0)->Properties().Value("Help"), "flow");
    work.WriteBack(tree);
    EXPECT_EQ(group->Child(0)->Properties().Value("Help"), "Gas flow m3");
    EXPECT_EQ(group->Child(1)->Properties().Value("Help"), "flow");
}

TEST_F(GroupOperations, ColumnTextsNameTheCodes) {
    group->Child(0)->Properties().SetValue("EditType", "10");
    GroupOperationsWork work(tree, group);
    TreeNode* tag = Item(work, "Tag1");
    EXPECT_EQ(work.ColumnText(tag, OpDataType), "tdInt32");
    EXPECT_EQ(work.ColumnText(tag, OpAccess), "taRead");
    // The value 10 is 2 + 8, and each set bit gives one word, joined by a comma without a blank.
    EXPECT_EQ(work.ColumnText(tag, OpEditType), "enCopy,enMove");
    EXPECT_EQ(work.ColumnText(work.Items().front(), OpRename), "");
}

TEST_F(GroupOperations, SeveralNodesChoiceTicksSubtreesAndNeverReturnsTheTop) {
    TreeNode* tag = group->Child(0);
    // The inner node is added directly to the tree, giving the list a third level to show.
    tree.Tree.AddChild(tag)->Properties().AddLine("Category=Tag");
    tag->FirstChild()->Properties().AddLine("NameInTree=Inner");
    NodesOperationChoice choice(group, 1);
    EXPECT_EQ(choice.Caption(), "Вырезание");
    // The list is the group itself, Tag1, Inner, Tag2 and Tag3, parents before children. Levels
    // count from the group at 0, so Inner is at 2.
    ASSERT_EQ(choice.Items().size(), 5u);
    EXPECT_EQ(choice.Items()[2].Text, "Inner");
    EXPECT_EQ(choice.Items()[2].Level, 2);
    choice.SetSubtreeChecked(0, true);
    // All five rows are ticked, but the top is left out of the result, which leaves four.
    EXPECT_EQ(choice.Chosen().size(), 4u);
    EXPECT_NE(choice.Chosen().front(), group);
    choice.SetSubtreeChecked(0, false);
    choice.SetSubtreeChecked(1, true);
    EXPECT_EQ(choice.Chosen(), (std::vector<TreeNode*>{tag, tag->FirstChild()}));
    EXPECT_TRUE(NodesOperationChoice(group, 5).Chosen().empty());
    // Seven nodes stand at and below statics by now, yet operation 0 lists two of them: which
    // nodes are offered depends on the operation.
    EXPECT_EQ(NodesOperationChoice(statics, 0).Items().size(), 2u);
}

}  // namespace
}  // namespace qrv::drivercraft::testing
