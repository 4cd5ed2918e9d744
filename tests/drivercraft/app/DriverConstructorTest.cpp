// The main window's controller: Apply with its checks, editing and browsing
// states, keys, timers, undo, the context menu and the identifiers.
#include "ConstructorFixture.h"

namespace qrv::drivercraft::testing {
namespace {

using Constructor = ConstructorTest;

// One empty identifier rejects the whole Apply, so the name typed in the same edit is lost too.
// The buffers return to the node's stored values and the window goes back to browsing, with the
// tree enabled.
TEST_F(Constructor, DeviceWithoutIdentifierDropsEveryEdit) {
    TreeNode* device = Device();
    Edit(device, [](NodeEditBuffers& e) {
        e.Name = "Renamed";
        e.DeviceId = "";
    });
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0], "Идентификатор устройства должен быть определен");
    EXPECT_EQ(Value(device, "NameInTree"), "NewDevice");
    EXPECT_EQ(c().Edits().Name, "NewDevice");
    EXPECT_FALSE(c().View().ApplyEnabled);
    EXPECT_TRUE(c().View().TreeEnabled);

    Edit(device, [](NodeEditBuffers& e) {
        e.Name = "Renamed";
        e.DeviceId = "D1";
    });
    // Still one message: the list is not cleared between the two edits, so an unchanged count
    // means the second Apply raised no objection.
    EXPECT_EQ(messages.shown.size(), 1u);
    // The single Name buffer feeds two keys, NameInTree and Name. A change that wrote just one of
    // them would leave the tree and the stored name apart.
    EXPECT_EQ(Value(device, "NameInTree"), "Renamed");
    EXPECT_EQ(Value(device, "Name"), "Renamed");
    EXPECT_EQ(Value(device, "DeviceID"), "D1");
}

TEST_F(Constructor, NodeViewChangeEntersEditingStateOnTheTimer) {
    Select(Device());
    // NodeViewChanged by itself leaves the view as it was; the switch to editing comes with the
    // next ActionTimerTick. Code that reads the view between the two calls still sees the browsing
    // state.
    c().NodeViewChanged();
    EXPECT_FALSE(c().View().ApplyEnabled);
    c().ActionTimerTick();
    EXPECT_TRUE(c().View().ApplyEnabled);
    EXPECT_TRUE(c().View().CancelEnabled);
    EXPECT_FALSE(c().View().TreeEnabled);
    EXPECT_FALSE(c().View().ToolbarEnabled);
    // Written straight into the buffers and never applied, so Cancel has something to discard.
    // Cancel must both reload the buffers from the node and leave the editing state.
    c().Edits().Name = "Lost";
    c().Cancel();
    EXPECT_EQ(c().Edits().Name, "NewDevice");
    EXPECT_TRUE(c().View().TreeEnabled);
    EXPECT_FALSE(c().View().ApplyEnabled);
}

TEST_F(Constructor, SubDeviceIdentifierIsTrimmedAndBlanksCountAsEmpty) {
    TreeNode* sub = Add(Statics(), AddSubdevice);
    ASSERT_TRUE(sub);
    // Three blanks trim to an empty string before the check, so this gets the message for a
    // missing identifier and the node keeps the "SubDevice1" it was added with.
    Edit(sub, [](NodeEditBuffers& e) { e.SubDeviceId = "   "; });
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0], "Идентификатор подустройства должен быть определен");
    EXPECT_EQ(Value(sub, "SubDeviceID"), "SubDevice1");

    Edit(sub, [](NodeEditBuffers& e) { e.SubDeviceId = "  S7 "; });
    EXPECT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(Value(sub, "SubDeviceID"), "S7");

    // The first sub-device now stores the trimmed "S7", so the same text on its sibling is
    // refused. Had the blanks been stored, this comparison would have missed the clash.
    TreeNode* second = Add(Statics(), AddSubdevice);
    Edit(second, [](NodeEditBuffers& e) { e.SubDeviceId = "S7"; });
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[1], "Такой идентификатор подустройства уже есть");
}

TEST_F(Constructor, GroupIdentifiersMayBeEmptyButNotRepeated) {
    TreeNode* sub = Add(Statics(), AddSubdevice);
    TreeNode* g1 = Add(sub, AddGroup);
    TreeNode* g2 = Add(sub, AddGroup);
    // Both groups start without an identifier, and that is no clash: the check for repeats
    // concerns identifiers that hold text. " X " is stored as "X", which is what the next edit
    // collides with.
    Edit(g1, [](NodeEditBuffers& e) { e.GroupId = " X "; });
    EXPECT_EQ(Value(g1, "GroupID"), "X");
    Edit(g2, [](NodeEditBuffers& e) { e.GroupId = "X"; });
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0], "Такой идентификатор группы уже есть");
    EXPECT_EQ(Value(g2, "GroupID"), "");
    // Unlike a device or a sub-device, a group passes Apply with an empty identifier, so the new
    // name in the same edit is stored as well.
    Edit(g2, [](NodeEditBuffers& e) {
        e.GroupId = "";
        e.Name = "Other";
    });
    EXPECT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(Value(g2, "NameInTree"), "Other");
}

// Static and dynamic tags of a device share one set of identifiers. The check has to work both
// ways: first a static tag asks for the dynamic tag's "A", then the dynamic tag asks for the
// static tag's "B". Each refusal leaves the old value in place.
TEST_F(Constructor, StaticAndDynamicTagIdentifiersOfOneDeviceDiffer) {
    TreeNode* dynamic = Add(Dynamics(), AddDynTag);
    TreeNode* tag = Add(Statics(), AddTag);
    Edit(dynamic, [](NodeEditBuffers& e) { e.Tag.TagId = "A"; });
    EXPECT_TRUE(messages.shown.empty());
    Edit(tag, [](NodeEditBuffers& e) { e.Tag.TagId = "A"; });
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0], "Такой идентификатор тега уже есть");
    EXPECT_EQ(Value(tag, "TagID"), "");

    Edit(tag, [](NodeEditBuffers& e) { e.Tag.TagId = "B"; });
    Edit(dynamic, [](NodeEditBuffers& e) { e.Tag.TagId = "B"; });
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(Value(dynamic, "TagID"), "A");
}

TEST_F(Constructor, AppliedTagWritesEveryKey) {
    TreeNode* tag = Add(Statics(), AddTag);
    Edit(tag, [](NodeEditBuffers& e) {
        e.Tag.Name = "Speed";
        e.Tag.Comment = "m/s";
        e.Tag.DataType = 128;
        e.Tag.Access = 4;
        // Flags are edited as integers but stored as words, so 1 becomes "true", while the
        // untouched HDAMode reads "false". The other numbers are stored as plain decimal text.
        e.Tag.HdaEnabled = 1;
        e.Tag.HdaCount = 100;
    });
    EXPECT_EQ(Value(tag, "NameInTree"), "Speed");
    EXPECT_EQ(Value(tag, "Help"), "m/s");
    EXPECT_EQ(Value(tag, "DataType"), "128");
    EXPECT_EQ(Value(tag, "Access"), "4");
    EXPECT_EQ(Value(tag, "HDAEnable"), "true");
    EXPECT_EQ(Value(tag, "HDAMode"), "false");
    EXPECT_EQ(Value(tag, "HDACountRecord"), "100");
}

TEST_F(Constructor, CtrlUpMovesOnlyPastATagOfItsKind) {
    Add(Statics(), AddGroup);
    TreeNode* first = Add(Statics(), AddTag);
    TreeNode* second = Add(Statics(), AddTag);
    // The neighbour above the first tag is Group1, a node of another kind, so the key changes
    // nothing. The second tag has a tag above it and the two swap.
    Select(first);
    c().KeyDown(TreeKey::Up, true);
    EXPECT_EQ(ChildNames(Statics()), (std::vector<std::string>{"Group1", "Tag1", "Tag2"}));
    Select(second);
    c().KeyDown(TreeKey::Up, true);
    EXPECT_EQ(ChildNames(Statics()), (std::vector<std::string>{"Group1", "Tag2", "Tag1"}));
    // No new Select is made: the selection stays on the moved tag, so Ctrl+Down brings that same
    // tag back below the other.
    c().KeyDown(TreeKey::Down, true);
    EXPECT_EQ(ChildNames(Statics()), (std::vector<std::string>{"Group1", "Tag1", "Tag2"}));
}

TEST_F(Constructor, Ctrl3Then3AsksTheServerFolderSave) {
    // Answering No keeps the test to the question itself, with no save to follow.
    messages.answer = false;
    c().KeyDown(TreeKey::Digit3, true);
    // Ctrl+3 arms the command for the very next key. Another key in between disarms it, so the
    // plain 3 that follows asks nothing.
    c().KeyDown(TreeKey::Other, false);
    c().KeyDown(TreeKey::Digit3, false);
    EXPECT_TRUE(messages.asked.empty());
    c().KeyDown(TreeKey::Digit3, true);
    c().KeyDown(TreeKey::Digit3, false);
    ASSERT_EQ(messages.asked.size(), 1u);
    EXPECT_EQ(messages.asked[0], "Сохранение в рабочую папку OPC сервера. Вы уверены?");
    // The armed state is used up by the first plain 3. A second one must not ask again, or holding
    // the key would repeat the question.
    c().KeyDown(TreeKey::Digit3, false);
    EXPECT_EQ(messages.asked.size(), 1u);
}

TEST_F(Constructor, CodeGenerationNeedsRowsAndIsNeverOfferedOnASubDevice) {
    const PropertyRow row{"Speed", {"Integer", "", "", "", "1", "0", "10"}};
    Select(Device());
    // These enabled flags are recomputed by Timer1Tick, so every change to the rows or to the
    // selected row needs a tick before the view is read.
    c().Timer1Tick();
    EXPECT_FALSE(c().View().CodeGenerationEnabled);
    c().PropertyRows().Rows.push_back(row);
    c().Timer1Tick();
    EXPECT_TRUE(c().View().CodeGenerationEnabled);
    EXPECT_FALSE(c().View().PropertyRowButtonsEnabled);
    // Having a row is enough for code generation, but the row buttons also need one selected;
    // index 0 is a valid selection.
    c().PropertyRows().Selected = 0;
    c().Timer1Tick();
    EXPECT_TRUE(c().View().PropertyRowButtonsEnabled);

    Select(Add(Statics(), AddSubdevice));
    // A row is pushed again after the selection changes, so the missing offer is due to the
    // sub-device and not to an empty table.
    c().PropertyRows().Rows.push_back(row);
    c().Timer1Tick();
    EXPECT_FALSE(c().View().CodeGenerationEnabled);
}

TEST_F(Constructor, DeleteKeyDeletesTheTagJustAdded) {
    TreeNode* group = Add(Statics(), AddGroup);
    Add(group, AddTag);
    // Add leaves the new node selected, which is why the Delete key acts on the tag without a
    // Select before it.
    EXPECT_EQ(c().CurrentCategory(), "Tag");
    c().KeyDown(TreeKey::Delete, false);
    EXPECT_EQ(group->ChildCount(), 0u);
    // The static group is not deletable by key: the device still has both of its groups
    // afterwards.
    Select(Statics());
    c().KeyDown(TreeKey::Delete, false);
    EXPECT_EQ(Device()->ChildCount(), 2u);
}

TEST_F(Constructor, UndoRemovesTheAddedTagAndDisablesTheTopNodesUntilNew) {
    Add(Statics(), AddTag);
    c().Timer1Tick();
    EXPECT_TRUE(c().View().UndoEnabled);
    c().Undo();
    EXPECT_EQ(Statics()->ChildCount(), 0u);
    // Undo marks the protocol node as disabled and its menu stops offering a new device. Redo
    // restores the tag but does not lift this; NewProtocol does.
    EXPECT_TRUE(c().IsNodeDisabled(Protocol()));
    EXPECT_FALSE(Menu(Protocol()).AddDevice);
    c().Timer1Tick();
    EXPECT_TRUE(c().View().RedoEnabled);
    c().Redo();
    EXPECT_EQ(ChildNames(Statics()), std::vector<std::string>{"Tag1"});
    EXPECT_FALSE(Menu(Protocol()).AddDevice);

    c().NewProtocol();
    EXPECT_FALSE(c().IsNodeDisabled(Protocol()));
    EXPECT_TRUE(Menu(Protocol()).AddDevice);
}

TEST_F(Constructor, TagButtonAddsADynamicTagInTheDynamicGroup) {
    Select(Dynamics());
    EXPECT_TRUE(c().View().AddTagEnabled);
    c().AddTagButton();
    EXPECT_EQ(NodeCategory(Dynamics()->FirstChild()), "DynamicTag");
    // The toolbar button closes once the group holds a dynamic tag, while the context menu goes on
    // offering another. The two rules are separate and must not be merged.
    Select(Dynamics());
    EXPECT_FALSE(c().View().AddTagEnabled);
    EXPECT_TRUE(Menu(Dynamics()).AddDynTag);
}

TEST_F(Constructor, SubDevicesAreOfferedOnlyInAStaticGroupOfADevice) {
    EXPECT_TRUE(Menu(Statics()).AddSubdevice);
    TreeNode* sub = Add(Statics(), AddSubdevice);
    // The nested static group is put together by hand: a child node, its property lines, and its
    // data listed in Records. It has the same category as the device's own group, so the
    // difference in the menu can come only from its parent being a sub-device.
    TreeNode* inner = c().Tree().Tree.AddChild(sub);
    inner->Properties().AddLine("Category=StaticGroup");
    inner->Properties().AddLine("NameInTree=Inner");
    c().Tree().Records.push_back(&inner->Data());
    const ContextMenuState menu = Menu(inner);
    EXPECT_FALSE(menu.AddSubdevice);
    EXPECT_TRUE(menu.AddTag);
}

// The static group's children stand directly under the device in the
// server: groups nest in it as deep as the server adds them (eleven), a
// twelfth is refused with the server's message, and so is a paste that
// would carry a group deeper.
TEST_F(Constructor, AddsAndPastesStopWhereTheServerStops) {
    std::vector<TreeNode*> groups;
    TreeNode* parent = Statics();
    // Each group is added inside the one before it, giving a single chain: groups[0] is the first
    // level and groups[10] the eleventh.
    for (int i = 1; i <= 11; ++i) {
        parent = Add(parent, AddGroup);
        ASSERT_NE(parent, nullptr) << i;
        groups.push_back(parent);
    }
    const std::string where = " может стоять только под устройством, подустройством или группой до уровня дерева 13";
    EXPECT_EQ(Add(parent, AddGroup), nullptr);
    EXPECT_EQ(messages.shown, std::vector<std::string>{"Группа" + where});
    // The depth limit holds for groups, not tags: the eleventh group still accepts a tag.
    EXPECT_NE(Add(parent, AddTag), nullptr);

    // The copied groups[9] carries groups[10] inside, so the clipboard is two levels deep. Pasted
    // into groups[8], the copy stands on level ten and its child on eleven, which fits. Pasted
    // into groups[9], the child would be the twelfth, so the whole paste is refused, and the
    // message names the inner group rather than the copied one.
    Select(groups[9]);
    c().ClipboardCommand(ClipCopy);
    const std::pair<TreeNode*, bool> cases[] = {{groups[8], true}, {groups[9], false}};
    for (const auto& [target, pasted] : cases) {
        messages.shown.clear();
        // Both targets already hold a child, so the test compares with the count before the paste.
        // An unchanged count also shows that no outer group was left behind by a refused paste.
        const size_t before = target->ChildCount();
        Select(target);
        c().ClipboardCommand(ClipPaste);
        EXPECT_EQ(target->ChildCount(), before + (pasted ? 1 : 0));
        EXPECT_EQ(messages.shown, pasted ? std::vector<std::string>{}
                                         : std::vector<std::string>{"Группа " + Value(groups[10], "NameInTree") + where});
    }
}

// Builds the chain device D, static group, sub-device S, group G, tag T, with a second tag beside
// T. The short names make the dotted paths easy to read in the tests.
class IdentifierMenu : public ConstructorTest {
protected:
    void SetUp() override {
        // The override replaces the base SetUp, so the base must be called first, before any node
        // is reached.
        ConstructorTest::SetUp();
        Edit(Device(), [](NodeEditBuffers& e) {
            e.Name = "D";
            e.DeviceId = "D";
        });
        sub = Add(Statics(), AddSubdevice);
        Edit(sub, [](NodeEditBuffers& e) { e.Name = "S"; });
        group = Add(sub, AddGroup);
        Edit(group, [](NodeEditBuffers& e) { e.Name = "G"; });
        tag = Add(group, AddTag);
        Edit(tag, [](NodeEditBuffers& e) { e.Tag.Name = "T"; });
        // Left with its default name, "Tag1", which the level command test relies on.
        other = Add(group, AddTag);
    }
    TreeNode *sub = nullptr, *group = nullptr, *tag = nullptr, *other = nullptr;
};

TEST_F(IdentifierMenu, ItemsReadTheDottedPathsUpToTheDevice) {
    const ContextMenuState menu = Menu(tag);
    EXPECT_TRUE(menu.SetIdent);
    EXPECT_TRUE(menu.SetIdentAllLevel);
    // The paths grow by one ancestor at a time, from "T" to "D.S.G.T". The static group between S
    // and D adds no part of its own. A separator and the manual entry item close the list.
    EXPECT_EQ(menu.IdentItems, (std::vector<std::string>{"T", "G.T", "S.G.T", "D.S.G.T", "-", "Ручной ввод"}));
    // Level items are prefixes with a trailing blank; the single blank stands for no prefix. They
    // are passed to SetIdentAllLevel in this same form.
    EXPECT_EQ(menu.LevelItems, (std::vector<std::string>{" ", "G. ", "S.G. ", "D.S.G. "}));
    EXPECT_EQ(Menu(Device()).IdentItems, (std::vector<std::string>{"D", "-", "Ручной ввод"}));
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(IdentifierMenu, ChosenIdentifierIsStoredAndATakenOneRefused) {
    c().SetIdentItem(tag, "G.T");
    EXPECT_EQ(Value(tag, "TagID"), "G.T");
    EXPECT_EQ(tag->Properties().Lines().back(), "TagID=G.T");
    c().SetIdentItem(other, "G.T");
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0], "Такой идентификатор тега уже есть");
    EXPECT_EQ(Value(other, "TagID"), "");
    // The key follows the node's category: a group gets GroupID, and no stray TagID line may
    // appear in it.
    c().SetIdentItem(group, "S.G");
    EXPECT_EQ(Value(group, "GroupID"), "S.G");
    EXPECT_EQ(group->Properties().IndexOfName("TagID"), -1);
}

TEST_F(IdentifierMenu, ManualEntryIsTrimmedAndAsksAgainWhenTaken) {
    c().SetIdentItem(other, "X");
    // The first reply trims to "X", which the other tag holds, so the refusal is shown and the
    // question is put again with the trimmed "X" as its starting text. The second reply, with its
    // trailing tab trimmed, is accepted as "Y".
    dialogs.inputs = {"  X  ", "  Y \t"};
    c().SetIdentManual(tag);
    ASSERT_EQ(dialogs.queries.size(), 2u);
    EXPECT_EQ(dialogs.queries[0], "Ввод ID|>|");
    EXPECT_EQ(dialogs.queries[1], "Ввод ID|>|X");
    EXPECT_EQ(messages.shown, std::vector<std::string>{"Такой идентификатор тега уже есть"});
    EXPECT_EQ(Value(tag, "TagID"), "Y");

    // With no reply queued the entry ends without a value, and the identifier stays as it was.
    dialogs.inputs.clear();
    c().SetIdentManual(tag);
    EXPECT_EQ(Value(tag, "TagID"), "Y");
}

TEST_F(IdentifierMenu, LevelCommandNamesEverySiblingAndSkipsTakenOnes) {
    ASSERT_EQ(ChildNames(group), (std::vector<std::string>{"T", "Tag1"}));
    c().SetIdentAllLevel(tag, " ");
    EXPECT_EQ(Value(tag, "TagID"), "T");
    EXPECT_EQ(Value(other, "TagID"), "Tag1");

    TreeNode* third = Add(group, AddTag);
    // The third tag takes the identifier that the second is about to want. Siblings are handled in
    // tree order, so "G.Tag1" is still taken when the second tag's turn comes and it keeps "Tag1".
    // The third then moves on to "G.Tag2". Such a skip shows no message.
    c().SetIdentItem(third, "G.Tag1");
    c().SetIdentAllLevel(tag, "G. ");
    EXPECT_EQ(Value(tag, "TagID"), "G.T");
    EXPECT_EQ(Value(other, "TagID"), "Tag1");
    EXPECT_EQ(Value(third, "TagID"), "G.Tag2");
    EXPECT_TRUE(messages.shown.empty());
}

}  // namespace
}  // namespace qrv::drivercraft::testing
