// The node clipboard, duplication, the several-nodes commands and the
// group-operations dialog's undo step.
#include "ConstructorFixture.h"
#include "model/NodeIdentifiers.h"

namespace qrv::drivercraft::testing {
namespace {

// Starts each test with one group under the static node, holding Tag1 to Tag5. The fixture's own
// SetUp has to run first, because Add needs the controller it creates.
class Clipboard : public ConstructorTest {
protected:
    void SetUp() override {
        ConstructorTest::SetUp();
        group = Add(Statics(), AddGroup);
        for (int i = 0; i < 5; ++i) Add(group, AddTag);
    }
    // Searches by name on every call, so it finds tags pasted later and returns null for one that
    // has been cut or deleted.
    TreeNode* Tag(int number) { return ChildNamed(group, "Tag" + std::to_string(number)); }
    TreeNode* group = nullptr;
};

// The copied tag's identifier is T3, so the pastes number on from it: T4 for Tag6, then T5 for
// Tag7, as T4 is taken by that time.
TEST_F(Clipboard, PastesNumberOnNamesAndClashingIdentifiers) {
    SetNodeTagId(Tag(3), "T3");
    SetNodeTagId(Tag(5), "T3");
    Select(Tag(5));
    c().ClipboardCommand(ClipCopy);
    // Tag5 is still the current node here, and a tag is no place to paste a tag.
    EXPECT_FALSE(c().PasteOffered());
    // The right press in Menu also makes the group the current node, which the paste below relies
    // on, as there is no Select before it.
    EXPECT_TRUE(Menu(group).Paste);
    c().ClipboardCommand(ClipPaste);
    EXPECT_TRUE(Menu(group).Paste);
    c().ClipboardCommand(ClipPaste);
    EXPECT_EQ(ChildNames(group),
              (std::vector<std::string>{"Tag1", "Tag2", "Tag3", "Tag4", "Tag5", "Tag6", "Tag7"}));
    EXPECT_EQ(Value(Tag(6), "Name"), "Tag6");
    EXPECT_EQ(Value(Tag(6), "TagID"), "T4");
    EXPECT_EQ(Value(Tag(7), "TagID"), "T5");
    EXPECT_EQ(c().CurrentNode(), group);
    EXPECT_FALSE(Menu(Device()).Paste);

    c().NewProtocol();
    EXPECT_FALSE(Menu(Statics()).Paste);
}

// A subdevice pasted beside itself, at either level, takes an identifier
// free in its device, and so do the subdevices it holds.
TEST_F(Clipboard, PastedSubDevicesTakeIdentifiersFreeInTheirDevice) {
    // The second subdevice lies inside the first. Copying Inner1 beside itself gives Inner2, so
    // the first subdevice then holds two, and copying it has to renumber both: they become Inner3
    // and Inner4, the next numbers free in the device.
    TreeNode* first = Add(Statics(), AddSubdevice);
    TreeNode* second = Add(first, AddSubdevice);
    second->Properties().SetValue("SubDeviceID", "Inner1");
    Select(second);
    c().ClipboardCommand(ClipCopy);
    Select(first);
    c().ClipboardCommand(ClipPaste);
    ASSERT_EQ(first->ChildCount(), 2u);
    EXPECT_EQ(Value(first->Child(1), "SubDeviceID"), "Inner2");

    Select(first);
    c().ClipboardCommand(ClipCopy);
    Select(Statics());
    c().ClipboardCommand(ClipPaste);
    TreeNode* copy = ChildNamed(Statics(), "SubDevice2");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(Value(copy, "SubDeviceID"), "SubDevice2");
    std::vector<std::string> ids;
    for (size_t i = 0; i < copy->ChildCount(); ++i) ids.push_back(Value(copy->Child(i), "SubDeviceID"));
    EXPECT_EQ(ids, (std::vector<std::string>{"Inner3", "Inner4"}));
}

// A group holding tags and a group with a tag, pasted beside itself: every
// node inside takes identifiers free in the static group, so Apply would
// refuse none of them; pasted into a subdevice of its own, where none is
// taken, they stay.
TEST_F(Clipboard, APastedGroupTakesFreeIdentifiersForEverythingInside) {
    // The static group now uses G1, G2 and T1 to T6, so numbering for a copy there goes on from G3
    // and T7.
    SetNodeGroupId(group, "G1");
    for (int i = 1; i <= 5; ++i) SetNodeTagId(Tag(i), "T" + std::to_string(i));
    TreeNode* inner = Add(group, AddGroup);
    SetNodeGroupId(inner, "G2");
    SetNodeTagId(Add(inner, AddTag), "T6");
    Select(group);
    c().ClipboardCommand(ClipCopy);
    TreeNode* sub = Add(Statics(), AddSubdevice);
    // Identifiers are listed in pre-order. The inner group stands before the outer group's tags
    // although it was added after them, so its tag T6 is met first and becomes T7, while T1 to T5
    // become T8 to T12.
    const std::pair<TreeNode*, std::vector<std::string>> cases[] = {
        {Statics(), {"G3", "G4", "T7", "T8", "T9", "T10", "T11", "T12"}},
        {sub, {"G1", "G2", "T6", "T1", "T2", "T3", "T4", "T5"}},
    };
    for (const auto& [target, ids] : cases) {
        Select(target);
        c().ClipboardCommand(ClipPaste);
        TreeNode* copy = nullptr;
        // The static node holds the original group as well, so that one is passed over; in the
        // subdevice the copy is the only group.
        for (size_t i = 0; i < target->ChildCount(); ++i)
            if (target->Child(i) != group && IsCategory(target->Child(i), CategoryGroup)) copy = target->Child(i);
        ASSERT_NE(copy, nullptr);
        std::vector<std::string> pasted;
        const config::ObjectTree& tree = c().Tree().Tree;
        // GetNext runs on through the whole tree in pre-order; the level test ends the walk at the
        // first node that is not below the copy.
        for (TreeNode* n = copy; n && (n == copy || n->Level() > copy->Level()); n = tree.GetNext(n)) {
            const bool isGroup = IsCategory(n, CategoryGroup);
            const std::string id = Value(n, isGroup ? "GroupID" : "TagID");
            pasted.push_back(id);
            EXPECT_FALSE(isGroup ? GroupIdExists(n, id) : TagIdTaken(n, id)) << id;
        }
        EXPECT_EQ(pasted, ids);
    }
}

// A paste at the end would give Group1, Tag1, Tag2, Group2. The copy is expected after the last
// group and before the first tag, with its own five tags still inside.
TEST_F(Clipboard, GroupLandsBeforeTheTrailingTags) {
    Select(group);
    c().ClipboardCommand(ClipCopy);
    TreeNode* sub = Add(Statics(), AddSubdevice);
    Add(sub, AddGroup);
    Add(sub, AddTag);
    Add(sub, AddTag);
    Select(sub);
    c().ClipboardCommand(ClipPaste);
    EXPECT_EQ(ChildNames(sub), (std::vector<std::string>{"Group1", "Group2", "Tag1", "Tag2"}));
    EXPECT_EQ(ChildNames(ChildNamed(sub, "Group2")).size(), 5u);
}

TEST_F(Clipboard, CutSeveralPastesAllInDialogOrder) {
    TreeNode* target = Add(Statics(), AddGroup);
    // The nodes are returned out of tree order on purpose: the paste has to give Tag4 before Tag2,
    // so a result sorted by position would fail. The names stay because the target group is empty.
    dialogs.ticked = [this](ProtocolTree&, TreeNode* parent) {
        EXPECT_EQ(parent, group);
        return std::vector<TreeNode*>{Tag(4), Tag(2)};
    };
    Select(Tag(1));
    c().ClipboardCommand(ClipCutMany);
    EXPECT_EQ(dialogs.operations, std::vector<NodesOperation>{NodesCut});
    EXPECT_EQ(ChildNames(group), (std::vector<std::string>{"Tag1", "Tag3", "Tag5"}));
    Select(target);
    c().ClipboardCommand(ClipPaste);
    EXPECT_EQ(ChildNames(target), (std::vector<std::string>{"Tag4", "Tag2"}));
}

// A single Undo has to bring back all three tags. The group is then looked up again by name
// instead of through the pointer held from before the undo.
TEST_F(Clipboard, DeletingSeveralIsOneUndoStep) {
    dialogs.ticked = [this](ProtocolTree&, TreeNode*) { return std::vector<TreeNode*>{Tag(1), Tag(2), Tag(3)}; };
    Select(Tag(1));
    c().ClipboardCommand(ClipDeleteMany);
    EXPECT_EQ(ChildNames(group), (std::vector<std::string>{"Tag4", "Tag5"}));
    c().Undo();
    EXPECT_EQ(ChildNames(ChildNamed(Statics(), "Group1")).size(), 5u);
}

// Three copies of Tag5 number both the name and the identifier on: Tag6 gets A8 and Tag7 gets A9.
// The last copy, Tag8, becomes the current node and the focused one in the tree.
TEST_F(Clipboard, DuplicatesNumberOnAndSelectTheLast) {
    SetNodeTagId(Tag(5), "A7");
    Select(Tag(5));
    dialogs.duplicateCount = 3;
    c().ClipboardCommand(ClipDuplicate);
    EXPECT_EQ(ChildNames(group),
              (std::vector<std::string>{"Tag1", "Tag2", "Tag3", "Tag4", "Tag5", "Tag6", "Tag7", "Tag8"}));
    EXPECT_EQ(c().CurrentNode(), Tag(8));
    EXPECT_EQ(c().Tree().Tree.FocusedNode(), Tag(8));
    EXPECT_EQ(Value(Tag(6), "TagID"), "A8");
    EXPECT_EQ(Value(Tag(7), "TagID"), "A9");
    EXPECT_EQ(Value(Tag(8), "Name"), "Tag8");
    // Fourteen in all: the five records of a new protocol, the group, its five tags and the three
    // copies.
    EXPECT_EQ(c().Tree().Records.size(), 5u + 1u + 5u + 3u);

    // A count of 0 from the dialog adds nothing.
    dialogs.duplicateCount = 0;
    c().ClipboardCommand(ClipDuplicate);
    EXPECT_EQ(group->ChildCount(), 8u);
}

// The dialog's callback changes five tags, yet one Undo has to restore the type "2" they were
// created with.
TEST_F(Clipboard, GroupOperationsAreOneUndoStep) {
    dialogs.groupOperation = [this](ProtocolTree&, TreeNode*) {
        for (int i = 1; i <= 5; ++i) Tag(i)->Properties().SetValue("DataType", "128");
        return true;
    };
    Select(group);
    c().GroupOperationTags();
    EXPECT_EQ(Value(Tag(1), "DataType"), "128");
    c().Undo();
    EXPECT_EQ(Value(ChildNamed(ChildNamed(Statics(), "Group1"), "Tag1"), "DataType"), "2");

}

TEST_F(Clipboard, CancelledGroupOperationsRecordNothing) {
    dialogs.groupOperation = [](ProtocolTree&, TreeNode*) { return false; };
    Select(group);
    c().GroupOperationTags();
    c().Undo();
    // The Undo takes back the last recorded step, the adding of Tag5 in SetUp, which leaves four
    // tags. Had the cancelled dialog recorded a step, the Undo would have used that up and five
    // would remain.
    EXPECT_EQ(ChildNamed(Statics(), "Group1")->ChildCount(), 4u);
}

}  // namespace
}  // namespace qrv::drivercraft::testing
