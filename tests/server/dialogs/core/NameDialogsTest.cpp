// The name dialogs' rules and loops, and the adds and renames that store
// what passed.
#include "dialogs/core/NameDialogs.h"

#include <gtest/gtest.h>

#include "config/ScriptTextCodec.h"
#include "config/TreeAccess.h"
#include "server/dialogs/FakeDialogHost.h"
#include "server/dialogs/core/ScriptedForms.h"

namespace qrv::dialogs::testing {
namespace {

using Kind = TNameFormKind;

class NameDialogsTest : public ::testing::Test {
protected:
    NameDialogsTest() { context.Forms = &forms; }
    void SetUp() override {
        main = AddNamed(host.tree, nullptr, "Main", "Main");
        bus = AddNamed(host.tree, main, "Bus", "Node1");
        AddNamed(host.tree, main, "Bus", "Node2");
        device = AddElement(host.tree, bus,
                            {"Category=Device", "NameInTree=Dev", "TypeDevice=PLUGIN", "SubTypeDevice=MODBUS",
                             "NameDevice=METER"});
        tag = AddNamed(host.tree, device, "Teg", "Tag1");
        AddNamed(host.tree, device, "Teg", "Tag2");
    }
    TFakeDialogHost host;
    TScriptedForms forms;
    TDialogsContext context{host, nullptr};
    config::TreeNode* main = nullptr;
    config::TreeNode* bus = nullptr;
    config::TreeNode* device = nullptr;
    config::TreeNode* tag = nullptr;
};

TEST(NameRules, EachKindRefusesItsCharactersWithItsOwnText) {
    struct Case {
        Kind kind;
        std::string typed;
        std::string refusal;  // empty: accepted as `stored`
        std::string stored;
    };
    const std::vector<Case> cases = {
        {Kind::CommNode, "a.b", "В имени узла не должно быть точки", ""},
        {Kind::Device, "a.b", "В имени устройства не должно быть точки", ""},
        {Kind::SubDevice, "a.b", "В имени устройства не должно быть точки", ""},
        {Kind::Tag, "a.b", "В имени тега не должно быть точки", ""},
        {Kind::Group, "a.b", "В имени группы не должно быть точки", ""},
        {Kind::CommNode, "a\"b", "В имени узла не должно быть кавычек", ""},
        {Kind::Device, "a\"b", "В имени устройства не должно быть кавычек", ""},
        {Kind::SubDevice, "a\"b", "В имени устройства не должно быть кавычек", ""},
        {Kind::Tag, "a\"b", "В имени тега не должно быть кавычек", ""},
        {Kind::Group, "a\"b", "В имени группы не должно быть кавычек", ""},
        {Kind::NewSubDevice, "a\"b", "В имени подустройства не должно быть кавычек", ""},
        {Kind::CommNode, "a&b", "", "a&b"},
        {Kind::Device, "a&b", "", "a&b"},
        {Kind::SubDevice, "a&b", "", "a&b"},
        {Kind::NewSubDevice, "  a&b", "", "  a&b"},
        {Kind::Tag, "a&b", "В имени тега не должно быть &", ""},
        {Kind::Group, "a&b", "В имени группы не должно быть &", ""},
        {Kind::CommNode, "", "Нет имени узла", ""},
        {Kind::Device, "", "Нет имени устройства", ""},
        {Kind::SubDevice, "", "Нет имени устройства ", ""},
        {Kind::Group, "", "Нет имени группы", ""},
        {Kind::NewSubDevice, "", "Нет имени подустройства", ""},
        {Kind::CommNode, "   ", "", ""},
        {Kind::Group, "   ", "", ""},
        {Kind::Tag, "   ", "Нет имени тега", ""},
        {Kind::Tag, " Tag1  ", "", "Tag1  "},
        {Kind::Group, "  G1 ", "", "G1 "},
        {Kind::Device, "Ωmega", "", "?mega"},
    };
    for (const Case& c : cases) {
        std::string field = c.typed, accepted = "unset";
        EXPECT_EQ(NameRefusal(NameRuleOf(c.kind), field, accepted), c.refusal) << c.typed;
        if (c.refusal.empty()) {
            EXPECT_EQ(accepted, c.stored) << c.typed;
        }
    }
}

TEST_F(NameDialogsTest, RefusalsShowTheFormAgainWithTheTextKeptAndTheTagFormTrimmed) {
    forms.names = {" a.b", "Good"};
    std::string accepted;
    EXPECT_TRUE(AskCommNodeName(context, "Node1", accepted));
    EXPECT_EQ(accepted, "Good");
    ASSERT_EQ(forms.nameShows.size(), 2u);
    EXPECT_EQ(forms.nameShows[0].text, "Node1");
    EXPECT_EQ(forms.nameShows[1].text, " a.b");
    EXPECT_EQ(host.serverMessages, std::vector<std::string>{"[В имени узла не должно быть точки]"});

    forms.nameShows.clear();
    forms.names = {"  a&b", std::nullopt};
    EXPECT_FALSE(AskTagName(context, "Tag1", accepted));
    ASSERT_EQ(forms.nameShows.size(), 2u);
    EXPECT_EQ(forms.nameShows[1].text, "a&b");
}

TEST_F(NameDialogsTest, SubdeviceRenameRefusalsAreUntranslatedUnderOpcServer) {
    config::TreeNode* sub = AddNamed(host.tree, device, "SubDevice", "S");
    forms.names = {"", std::nullopt};
    EXPECT_FALSE(RenameSubDeviceNode(context, sub));
    EXPECT_EQ(forms.captionedBoxes, std::vector<std::string>{"OPC Server|Нет имени устройства "});
    EXPECT_TRUE(host.serverMessages.empty());
    EXPECT_EQ(config::GetNodeName(sub), "S");
}

TEST_F(NameDialogsTest, ARenameStoresWhatPassedTheSiblingsWithoutAnUndoStep) {
    struct Case {
        config::TreeNode* node;
        std::string typed;
        bool stored;
        std::string name;  // after
        std::vector<std::string> messages;
    };
    config::TreeNode* device2 = AddNamed(host.tree, host.tree.GetFirst()->Child(1), "Device", "Other");
    const std::vector<Case> cases = {
        {tag, "Tag2", false, "Tag1", {"[Такое имя уже есть]"}},
        {tag, "tag2", true, "tag2", {}},
        {tag, "Tag2 ", true, "Tag2 ", {}},
        {tag, " Tag1", true, "Tag1", {}},
        {tag, "Tag1", true, "Tag1", {}},
        {bus, "Node2", false, "Node1", {"[Такое имя уже есть]"}},
        {bus, "   ", false, "Node1", {"[Нет имени тега]"}},
        {device2, "Dev", true, "Dev", {}},
        {device, "Ωmega", true, "?mega", {}},
    };
    for (const Case& c : cases) {
        host.serverMessages.clear();
        host.undoSteps.clear();
        forms.nameShows.clear();
        forms.names = {c.typed};
        const std::string category = config::GetNodeCategory(c.node);
        const bool result = category == "Teg"   ? RenameTagNode(context, c.node)
                            : category == "Bus" ? RenameCommNode(context, c.node)
                                                : RenameDeviceNode(context, c.node);
        EXPECT_EQ(result, c.stored) << c.typed;
        EXPECT_EQ(config::GetNodeName(c.node), c.name) << c.typed;
        EXPECT_EQ(host.serverMessages, c.messages) << c.typed;
        EXPECT_EQ(forms.nameShows.size(), 1u) << "no second dialog after the sibling check: " << c.typed;
        EXPECT_EQ(host.undoSteps, c.stored ? std::vector<std::string>{"edit"} : std::vector<std::string>{});
    }
}

TEST_F(NameDialogsTest, AnEmptyNameEndsARenameWithoutADialogWhileZeroIsAskedFor) {
    config::TreeNode* unnamed = AddElement(host.tree, device, {"Category=Teg"});
    EXPECT_FALSE(RenameTagNode(context, unnamed));
    EXPECT_FALSE(RenameDeviceNode(context, AddElement(host.tree, bus, {"Category=Device"})));
    EXPECT_TRUE(forms.nameShows.empty());
    config::TreeNode* zero = AddNamed(host.tree, device, "Teg", "0");
    forms.names = {std::nullopt};
    EXPECT_FALSE(RenameTagNode(context, zero));
    EXPECT_EQ(forms.nameShows.size(), 1u);
}

TEST_F(NameDialogsTest, TheImportVariantsOnASecondTreeStoreNothing) {
    config::ObjectTree import;
    config::TreeNode* dev = AddNamed(import, nullptr, "Device", "D");
    config::TreeNode* t = AddNamed(import, dev, "Teg", "T");
    config::TreeNode* g = AddNamed(import, dev, "Group", "G");
    config::TreeNode* s = AddNamed(import, dev, "SubDevice", "S");
    forms.names = {"T2", "G2", " S2"};
    EXPECT_EQ(QueryTagRename(context, t), "T2");
    EXPECT_EQ(QueryGroupRename(context, g), "G2");
    EXPECT_EQ(QuerySubDeviceRename(context, s), "S2");
    EXPECT_EQ(config::GetNodeName(t), "T");
    EXPECT_EQ(config::GetNodeName(g), "G");
    EXPECT_EQ(config::GetNodeName(s), "S");
    EXPECT_TRUE(host.undoSteps.empty());

    const int before = host.tree.TotalCount();
    forms.names = {"Folder"};
    EXPECT_EQ(AddImportGroupNode(context, import, dev), 1);
    EXPECT_EQ(host.tree.TotalCount(), before);
    EXPECT_EQ(ChildNames(dev), (std::vector<std::string>{"Folder", "T", "G", "S"}));
    EXPECT_EQ(import.FocusedNode(), dev->Child(0));
    EXPECT_EQ(dev->Child(0)->Data().IconIndex, 3);
    EXPECT_TRUE(host.undoSteps.empty());
    EXPECT_TRUE(host.selections.empty());
}

TEST_F(NameDialogsTest, AGroupIsProposedWithTheNextFreeNumberAndGetsItsFourteenLines) {
    host.selectedDevice = device;
    forms.names = {"Group1"};
    ASSERT_TRUE(AddGroupNode(context, device, device));
    ASSERT_EQ(forms.nameShows.size(), 1u);
    EXPECT_EQ(forms.nameShows[0].text, "Group1");
    EXPECT_TRUE(forms.nameShows[0].selectAll);
    config::TreeNode* group = device->Child(0);  // before the tags
    EXPECT_EQ(group->Properties().Lines(),
              (std::vector<std::string>{"Category=Group", "NameInTree=Group1", "Comment=Group1", "Level=3",
                                        "Enabled=true", "Invisible=false", "Owner=PLUGIN", "TypeDevice=PLUGIN",
                                        "SubTypeDevice=MODBUS", "NameDevice=METER", "en_del=true", "en_copy=true",
                                        "en_ren=true", "en_move=true"}));
    EXPECT_EQ(host.selected, group);
    EXPECT_EQ(host.undoSteps, std::vector<std::string>{"insert"});

    forms.nameShows.clear();
    forms.names = {std::nullopt};
    EXPECT_FALSE(AddGroupNode(context, device, device));
    EXPECT_EQ(forms.nameShows[0].text, "Group2");

    config::TPropertyList program;
    host.selectedDevice = nullptr;
    FillNewGroupProperties(context, program, "P");
    EXPECT_EQ(program.Value("Owner"), "PROGRAM");
    EXPECT_EQ(program.Value("TypeDevice"), "PROGRAM");
    EXPECT_EQ(program.Value("NameDevice"), "PROGRAM");
}

// Groups and subdevices go down to the last level the server builds; below
// it the add is refused before any dialog.
TEST_F(NameDialogsTest, GroupsAndSubdevicesStopAtTheLastLevelTheServerBuilds) {
    config::TreeNode* parent = device;
    while (parent->Level() < 12) parent = AddNamed(host.tree, parent, "Group", "G" + std::to_string(parent->Level() + 1));
    forms.names = {"Last", "Sub"};
    ASSERT_TRUE(AddGroupNode(context, parent, device));
    config::TreeNode* last = parent->Child(0);
    EXPECT_EQ(last->Level(), 13);
    ASSERT_NE(AddSubDeviceNode(context, host.tree, parent), nullptr);
    ASSERT_EQ(forms.nameShows.size(), 2u);
    EXPECT_TRUE(host.serverMessages.empty());

    forms.names = {"Deeper", "Deeper"};
    EXPECT_FALSE(AddGroupNode(context, last, device));
    EXPECT_EQ(AddSubDeviceNode(context, host.tree, last), nullptr);
    EXPECT_EQ(forms.nameShows.size(), 2u);
    EXPECT_EQ(last->ChildCount(), 0u);
    const std::string under =
        " [может стоять только] [под устройством, подустройством или группой до уровня дерева] 13";
    EXPECT_EQ(host.serverMessages, (std::vector<std::string>{"[Группа]" + under, "[Подустройство]" + under}));
}

TEST_F(NameDialogsTest, AGroupNameOfBlanksFailsTheSiblingCheckAndTheDialogComesBackOnIt) {
    forms.names = {"   ", "Tag1", "  Fine "};
    ASSERT_TRUE(AddGroupNode(context, device, nullptr));
    ASSERT_EQ(forms.nameShows.size(), 3u);
    EXPECT_EQ(forms.nameShows[1].text, "");  // the trimmed blanks became the last name
    EXPECT_EQ(forms.nameShows[2].text, "Tag1");
    EXPECT_EQ(host.serverMessages, (std::vector<std::string>{"[Нет имени тега]", "[Такое имя уже есть]"}));
    EXPECT_EQ(config::GetNodeName(device->Child(0)), "Fine ");
    EXPECT_EQ(context.LastGroupName, "Fine ");
}

TEST_F(NameDialogsTest, GroupsGoAheadOfTheTrailingTags) {
    config::ObjectTree tree;
    config::TreeNode* allTags = AddNamed(tree, nullptr, "Device", "A");
    AddNamed(tree, allTags, "Teg", "t1");
    EXPECT_EQ(FindGroupInsertPoint(allTags), allTags->Child(0));
    config::TreeNode* mixed = AddNamed(tree, nullptr, "Device", "B");
    AddNamed(tree, mixed, "SubDevice", "s");
    AddNamed(tree, mixed, "Teg", "t1");
    AddNamed(tree, mixed, "Teg", "t2");
    EXPECT_EQ(FindGroupInsertPoint(mixed), mixed->Child(1));
    config::TreeNode* noTags = AddNamed(tree, nullptr, "Device", "C");
    AddNamed(tree, noTags, "SubDevice", "s");
    EXPECT_EQ(FindGroupInsertPoint(noTags), nullptr);
    EXPECT_EQ(FindGroupInsertPoint(AddNamed(tree, nullptr, "Bus", "N")), nullptr);
}

TEST_F(NameDialogsTest, GroupRenamesSkipZeroAndComeBackOnTheOldNameAfterASiblingsName) {
    config::TreeNode* g1 = AddNamed(host.tree, device, "Group", "G1");
    AddNamed(host.tree, device, "Group", "G2");
    config::TreeNode* zero = AddNamed(host.tree, device, "Group", "0");
    EXPECT_EQ(RenameGroupNode(context, zero), 0);
    EXPECT_TRUE(forms.nameShows.empty());
    forms.names = {"G2", "G3"};
    EXPECT_EQ(RenameGroupNode(context, g1), 1);
    ASSERT_EQ(forms.nameShows.size(), 2u);
    EXPECT_EQ(forms.nameShows[1].text, "G1");
    EXPECT_EQ(config::GetNodeName(g1), "G3");
    EXPECT_EQ(host.undoSteps, std::vector<std::string>{"edit"});
}

TEST_F(NameDialogsTest, ASubdeviceIsProposedTranslatedAndGoesBeforeTheTrailingTagsAndGroups) {
    config::ObjectTree tree;
    config::TreeNode* dev = AddNamed(tree, nullptr, "Device", "D");
    AddNamed(tree, dev, "Group", "g");
    AddNamed(tree, dev, "SubDevice", "[Подустройство]1");
    AddNamed(tree, dev, "SubDevice", "[Подустройство]2");
    AddNamed(tree, dev, "Teg", "t");
    AddNamed(tree, dev, "Group", "g2");
    forms.names = {"  New&Sub"};
    config::TreeNode* sub = AddSubDeviceNode(context, tree, dev);
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(forms.nameShows[0].text, "[Подустройство]3");
    EXPECT_EQ(forms.nameShows[0].kind, Kind::NewSubDevice);
    EXPECT_EQ(sub->IndexInParent(), 3u);
    EXPECT_EQ(config::GetNodeName(sub), "  New&Sub");
    EXPECT_EQ(sub->Properties().Count(), 15u);
    EXPECT_EQ(sub->Properties().Line(5), "ReadingInterval=1");
    EXPECT_EQ(sub->Properties().Value("Level"), "1");
    EXPECT_EQ(config::DecodeScriptText(sub->Properties().Value("SourceCodeScript")).substr(0, 32),
              "-- initialize\r\n function OnInit(");
    EXPECT_EQ(sub->Data().IconIndex, 16);
    EXPECT_EQ(tree.FocusedNode(), sub);
    EXPECT_TRUE(host.undoSteps.empty());

    forms.names = {"A&B", "A.B", " Fine", std::nullopt};
    EXPECT_EQ(QuerySubDeviceRename(context, sub), "Fine");
    EXPECT_EQ(host.serverMessages, (std::vector<std::string>{"[В имени подустройства не должно быть &]",
                                                             "[В имени подустройства не должно быть точки]"}));
}

TEST_F(NameDialogsTest, ASlaveConnectionRefusesSubdevicesBeforeAnyDialog) {
    config::ObjectTree tree;
    config::TreeNode* node = AddElement(tree, nullptr, {"Category=Bus", "NameInTree=N", "ConnectOfSlave=true"});
    config::TreeNode* dev = AddNamed(tree, node, "Device", "D");
    EXPECT_EQ(AddSubDeviceNode(context, tree, dev), nullptr);
    EXPECT_TRUE(forms.nameShows.empty());
    EXPECT_EQ(host.serverMessages, std::vector<std::string>{"[В Slave подключении подустройства не поддерживаются]"});
    dev->Properties().SetValue("ConnectOfSlave", "false");
    forms.names = {std::nullopt};
    EXPECT_EQ(AddSubDeviceNode(context, tree, dev), nullptr);
    EXPECT_EQ(forms.nameShows.size(), 1u);
}

}  // namespace
}  // namespace qrv::dialogs::testing
