// Plug-in groups, subdevices and devices: free names, places among the
// siblings, their lists, and what a device add builds below the device.
#include <functional>

#include "DialogsFixture.h"
#include "dialogs/core/CommNodeAdd.h"
#include "dialogs/core/NameDialogs.h"
#include "dialogs/core/PluginDeviceAdd.h"
#include "dialogs/core/PluginElementAdd.h"

namespace qrv::dialogs::testing {
namespace {

// Declares one device type with tags at three depths: in the subdevice, in the group and directly
// in the type. The descriptions differ, so a test can tell which of them reach a Comment.
const char* const kMeter = R"({"PLUGIN_API_VERSION":1,"devices":{"device":{"name":"METER","description":"a meter",
  "deviceid":"17",
  "subdevices":{"subdevice":{"name":"Channel","description":"chan","en_del":"false","en_many":"false",
                             "tags":{"tag":{"name":"Volts","description":"in volts"}}}},
  "groups":{"group":{"name":"G","en_del":"true","groups":{"group":{"name":"Inner"}},
                     "tags":{"tag":{"name":"Amps","description":"in amps"}}}},
  "tags":{"tag":{"name":"Status","description":"ignored"}}}}})";

class PluginStructureAddTest : public DialogsFixture {
protected:
    config::JsonPtr Parse(const std::string& json) {
        config::JsonPtr parsed = config::ParseJson(json);
        EXPECT_TRUE(parsed) << json;
        return parsed;
    }
    // Passes the parent both as the place and as the owner of the group; tests that need the two
    // apart call AddPluginGroup themselves. The parsed JSON is released on return, while the node
    // stays in the tree.
    config::TreeNode* AddGroup(const std::string& json, config::TreeNode* parent) {
        const config::JsonPtr group = Parse(json);
        return AddPluginGroup(context, group.get(), host.tree, parent, parent);
    }
    // The name is handed over separately from the JSON, and the protocol and device type are
    // fixed, which is where MODBUS and METER in the expected lists come from.
    config::TreeNode* AddSubDevice(const std::string& json, const std::string& name, config::TreeNode* parent) {
        const config::JsonPtr sub = Parse(json);
        return AddPluginSubDeviceNode(context, "MODBUS", "METER", name, sub.get(), host.tree, parent);
    }
};

TEST_F(PluginStructureAddTest, GroupsGetFreeNamesTheirRightsAndTheOwnersType) {
    BuildTree();
    // The selection has to be set before the add, because the new group takes its TypeDevice,
    // SubTypeDevice and NameDevice from the selected element.
    host.selected = device;
    for (int i = 0; i < 3; ++i) AddGroup(R"({"name":"G","description":"d","en_copy":"true","en_ren":"TRUE"})", device);
    EXPECT_EQ(ChildNames(device), (std::vector<std::string>{"G", "G1", "G2"}));
    // The rights compare exactly: en_copy given as true is granted, but en_ren given as TRUE ends
    // up false, as do the two rights the entry leaves out. Plug-in tags read the same keys without
    // regard to case.
    const std::vector<std::string> expected = {
        "Category=Group", "NameInTree=G2", "Comment=d", "Level=3", "Enabled=true", "Invisible=false",
        "Owner=PLUGIN", "TypeDevice=PLUGIN", "SubTypeDevice=MODBUS", "NameDevice=METER", "en_del=false",
        "en_copy=true", "en_ren=false", "en_move=false"};
    EXPECT_EQ(Lines(device->LastChild()), expected);
    // Only the selection moves to the node, while parent and owner stay the device. The type and
    // name keys now read PROGRAM, yet Owner is still PLUGIN, so the two come from different
    // elements.
    host.selected = node;
    config::TreeNode* below = AddGroup(R"({"name":"X"})", device);
    EXPECT_EQ(config::GetNodeValue(below, "TypeDevice"), "PROGRAM");
    EXPECT_EQ(config::GetNodeValue(below, "NameDevice"), "PROGRAM");
    EXPECT_EQ(config::GetNodeValue(below, "Owner"), "PLUGIN");
    EXPECT_EQ(AddGroup(R"({"name":"X"})", nullptr), nullptr);
}

TEST_F(PluginStructureAddTest, TheOwnerKeyTakesTheOwnersTypeDeviceWhenItHasOne) {
    BuildTree();
    // The two owners differ in having a TypeDevice or not. Neither of them is the parent: the
    // groups go below device, and the owner only supplies the Owner key.
    config::TreeNode* script = AddElement(host.tree, node, {"Category=Device", "NameInTree=S", "TypeDevice=SCRIPT"});
    config::TreeNode* plain = AddElement(host.tree, node, {"Category=Device", "NameInTree=P"});
    const config::JsonPtr group = Parse(R"({"name":"G"})");
    config::TreeNode* owned = AddPluginGroup(context, group.get(), host.tree, device, script);
    EXPECT_EQ(config::GetNodeValue(owned, "Owner"), "SCRIPT");
    // An owner without TypeDevice falls back to PLUGIN. The name becomes G1 because names are
    // compared below the parent, where the group added for the other owner already bears G.
    config::TreeNode* unowned = AddPluginGroup(context, group.get(), host.tree, device, plain);
    EXPECT_EQ(config::GetNodeValue(unowned, "Owner"), "PLUGIN");
    EXPECT_EQ(config::GetNodeName(unowned), "G1");
}

TEST_F(PluginStructureAddTest, AGroupGoesBeforeTheTrailingTagsOnly) {
    BuildTree();
    AddNamed(host.tree, device, "Teg", "T1");
    AddNamed(host.tree, device, "Group", "Gr");
    AddNamed(host.tree, device, "Teg", "T2");
    // The insert point is found from the end: T2 is a trailing tag and the new group goes before
    // it, but T1 is followed by a group and keeps its place.
    AddGroup(R"({"name":"New"})", device);
    EXPECT_EQ(ChildNames(device), (std::vector<std::string>{"T1", "Gr", "New", "T2"}));
    // Null stands for no trailing tag. That holds for a node whose last child is a device and for
    // an element without children.
    EXPECT_EQ(FindPluginGroupInsertPoint(node), nullptr);
    config::TreeNode* empty = AddNamed(host.tree, device, "Group", "Empty");
    EXPECT_EQ(FindPluginGroupInsertPoint(empty), nullptr);
}

TEST_F(PluginStructureAddTest, PluginHasManyGroupsAsksForAnEnManyOtherThanFalse) {
    // The answer is true as soon as one group has an en_many other than false, so yes counts as
    // much as true. A group without the key does not count. The key group may repeat within one
    // object, and the later ones are looked at too, as the fifth case shows. Text that is empty or
    // no JSON gives false.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"", false},
        {"not json", false},
        {R"({"name":"S"})", false},
        {R"({"groups":{"group":{"en_many":"false"},"group":{"name":"x"}}})", false},
        {R"({"groups":{"group":{"en_many":"false"},"group":{"en_many":"true"}}})", true},
        {R"({"GROUPS":{"group":{"en_many":"yes"}}})", true},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(PluginHasManyGroups(text), expected) << text;
}

TEST_F(PluginStructureAddTest, SubDevicesAreNamedCountingOnAndFollowTheOtherSubDevices) {
    BuildTree();
    for (int i = 0; i < 3; ++i) AddSubDevice(R"({"name":"Channel"})", "Channel", device);
    // A name that ends in a number is counted on from that number, so the second Slot5 becomes
    // Slot6 and not Slot51. A name without one gets its number appended, as with Channel1.
    AddSubDevice(R"({"name":"Slot5"})", "Slot5", device);
    AddSubDevice(R"({"name":"Slot5"})", "Slot5", device);
    EXPECT_EQ(ChildNames(device), (std::vector<std::string>{"Channel", "Channel1", "Channel2", "Slot5", "Slot6"}));
    AddNamed(host.tree, device, "Group", "Gr");
    AddNamed(host.tree, device, "Teg", "T");
    AddSubDevice(R"({"name":"Late"})", "Late", device);
    // Five subdevices take the places 0 to 4, so place 5 is right behind them and before the group
    // and the tag.
    EXPECT_EQ(ChildNames(device).at(5), "Late");
    config::TreeNode* sub = device->Child(0);
    // With no other subdevice to follow, the new one goes to the end, here behind the tag.
    AddNamed(host.tree, sub, "Teg", "T");
    AddSubDevice(R"({"name":"Nested"})", "Nested", sub);
    EXPECT_EQ(ChildNames(sub), (std::vector<std::string>{"T", "Nested"}));
}

TEST_F(PluginStructureAddTest, ASubDeviceListHasItsRightsIdentifiersAndDescription) {
    BuildTree();
    // Switched on beforehand so that the check after the add can tell that the timer was not left
    // off.
    host.timerEnabled = true;
    config::TreeNode* plain = AddSubDevice(R"({"name":"Channel"})", "Channel", device);
    const std::vector<std::string>& lines = Lines(plain);
    ASSERT_EQ(lines.size(), 26u);
    EXPECT_EQ(lines[0], "Category=SubDevice");
    // Compares the lines with index 3 to 15, thirteen in all; the end of the range is exclusive.
    // The order of the keys counts, and PluginProperties holds the entry as printed with tabs.
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 3, lines.begin() + 16),
              (std::vector<std::string>{"Invisible=false", "en_del=false", "en_copy=false", "en_ren=false",
                                        "en_move=false", "en_many=false", "TypeDevice=PLUGIN", "SubTypeDevice=MODBUS",
                                        "NamePlugin=MODBUS", "NameDevice=METER", "NameSubDevice=Channel",
                                        "PluginProperties={\n\t\"name\":\t\"Channel\"\n}", "GroupsProperties="}));
    // A description or identifier the entry lacks leaves its key out of the list altogether,
    // instead of adding it with an empty value.
    EXPECT_EQ(plain->Properties().IndexOfName("Comment"), -1);
    EXPECT_EQ(plain->Properties().IndexOfName("DeviceID"), -1);
    EXPECT_EQ(lines.back(), "Level=3");
    EXPECT_TRUE(host.timerEnabled);
    config::TreeNode* full = AddSubDevice(
        R"({"name":"Channel","description":"first channel","deviceid":"4","subdeviceid":"2","en_many":"true"})",
        "Channel", device);
    // Only NameInTree is made free among the siblings. NameSubDevice keeps the name from the
    // description, so both nodes still point to the same declared subdevice.
    EXPECT_EQ(config::GetNodeName(full), "Channel1");
    EXPECT_EQ(config::GetNodeValue(full, "Comment"), "first channel");
    EXPECT_EQ(config::GetNodeValue(full, "NameSubDevice"), "Channel");
    EXPECT_EQ(config::GetNodeValue(full, "DeviceID"), "4");
    EXPECT_EQ(config::GetNodeValue(full, "SubDeviceID"), "2");
    EXPECT_EQ(config::GetNodeValue(full, "en_many"), "true");
    EXPECT_EQ(AddSubDevice(R"({})", "X", nullptr), nullptr);
}

TEST_F(PluginStructureAddTest, ADeviceOfASingleTypeIsAddedAtOnceWithEverythingItsTypeDeclares) {
    AddProtocol("modbus", kMeter);
    Load();
    BuildTree();
    host.selected = node;
    config::TreeNode* added = AddPluginDevice(context, 0, host.tree, node);
    ASSERT_NE(added, nullptr);
    // With a single device type there is nothing to choose, so the chooser must not open.
    EXPECT_TRUE(choosers.deviceRows.empty());
    const std::vector<std::string> head(Lines(added).begin(), Lines(added).begin() + 8);
    EXPECT_EQ(head, (std::vector<std::string>{"Category=Device", "NameInTree=METER", "Comment=a meter",
                                              "Enabled=true", "Invisible=false", "TypeDevice=PLUGIN",
                                              "SubTypeDevice=MODBUS", "NameDevice=METER"}));
    // The description declares none of these three values; they are defaults that the add fills
    // in.
    EXPECT_EQ(config::GetNodeValue(added, "AnswerTimeOut"), "1000");
    EXPECT_EQ(config::GetNodeValue(added, "RepeatConnection"), "10");
    EXPECT_EQ(config::GetNodeValue(added, "TReadingInterval"), "мс");
    EXPECT_EQ(config::GetNodeValue(added, "DeviceID"), "17");
    EXPECT_EQ(config::GetNodeValue(added, "Level"), "2");
    const config::JsonPtr properties = Parse(config::GetNodeValue(added, "PluginProperties"));
    // The stored definition has one root member whose key is the type name, with the declared
    // content below it, subdevices included.
    ASSERT_EQ(cJSON_GetArraySize(properties.get()), 1);
    EXPECT_STREQ(properties->child->string, "METER");
    EXPECT_TRUE(cJSON_GetObjectItem(properties->child, "subdevices"));
    // Below: the mandatory subdevice with its tag, the group with its
    // nested group and tag, the type's own tag without a comment.
    EXPECT_EQ(ChildNames(added), (std::vector<std::string>{"Channel", "G", "Status"}));
    EXPECT_EQ(ChildNames(added->Child(0)), std::vector<std::string>{"Volts"});
    EXPECT_EQ(ChildNames(added->Child(1)), (std::vector<std::string>{"Inner", "Amps"}));
    // The description of a tag becomes its Comment inside a group, but for a tag that stands
    // directly in the device type it is dropped.
    EXPECT_EQ(config::GetNodeValue(added->Child(1)->Child(1), "Comment"), "in amps");
    EXPECT_EQ(config::GetNodeValue(added->Child(2), "Comment"), "");
    for (config::TreeNode* n : config::CollectTagNodes(added)) EXPECT_EQ(config::GetNodeValue(n, "NameDevice"), "METER");
    EXPECT_EQ(config::GetNodeValue(added->Child(0), "NameDevice"), "METER");
    EXPECT_EQ(config::GetNodeValue(added->Child(1), "Owner"), "PLUGIN");
    EXPECT_EQ(host.selected, added);
    EXPECT_EQ(host.tree.FocusedNode(), added);
    // The whole branch is recorded as one insert, so the elements built below the device add no
    // undo steps of their own.
    EXPECT_EQ(host.undoSteps, std::vector<std::string>{"insert"});
}

// A protocol whose description was not taken adds no device and says
// which package and entry lacked it, each time it is asked.
TEST_F(PluginStructureAddTest, ADeviceOfADescriptionNotTakenIsRefusedWithTheReason) {
    // The dot in the tag name a.b makes the load reject the whole description, although the device
    // entry itself has a name.
    AddProtocol("modbus", R"({"PLUGIN_API_VERSION":1,"devices":{"device":{"name":"N","tags":{"tag":{"name":"a.b"}}}}})");
    Load();
    BuildTree();
    const std::string fault = "[Ошибка загрузки описания протокола]: qrvplugin-modbus.pcf, [раздел] \"Properties\": "
                              "[В имени тега не должно быть точки]: \"a.b\" (N)";
    // The load reports to the window and the later adds report to the host, so the same text is
    // checked in two places. Two adds give two messages, which shows that the reason is kept and
    // not used up by the first.
    EXPECT_EQ(window.serverMessages, std::vector<std::string>{fault});
    for (int i = 0; i < 2; ++i) EXPECT_EQ(AddPluginDevice(context, 0, host.tree, node), nullptr);
    EXPECT_EQ(host.serverMessages, std::vector<std::string>(2, fault));
    EXPECT_EQ(ChildNames(node), std::vector<std::string>{"Dev"});
}

TEST_F(PluginStructureAddTest, ThreeAddsOfOneTypeGiveNN1N2) {
    AddProtocol("modbus", R"({"PLUGIN_API_VERSION":1,"devices":{"device":{"name":"N"}}})");
    Load();
    BuildTree();
    // Each add sees the devices added before it: N is free at first, then N is taken and N1
    // follows, then N2.
    for (int i = 0; i < 3; ++i) ASSERT_NE(AddPluginDevice(context, 0, host.tree, node), nullptr);
    EXPECT_EQ(ChildNames(node), (std::vector<std::string>{"Dev", "N", "N1", "N2"}));
    EXPECT_EQ(node->LastChild()->Properties().IndexOfName("DeviceID"), -1);
}

TEST_F(PluginStructureAddTest, TwoTypesOpenTheChooserAndTheChosenEntryIsBuilt) {
    AddProtocol("modbus", R"({"PLUGIN_API_VERSION":1,"devices":{"device":{"name":"meter","description":"m"},
                                                               "device":{"name":"pump","description":"p"}}})");
    Load();
    BuildTree();
    // One answer serves one opening of the chooser: row 1 picks the second type, and -1 cancels
    // the second add, which then returns null.
    choosers.deviceAnswers = {1, -1};
    config::TreeNode* added = AddPluginDevice(context, 0, host.tree, node);
    ASSERT_NE(added, nullptr);
    ASSERT_EQ(choosers.deviceRows.size(), 1u);
    // The chooser shows the type name in capitals, while the node in the tree keeps the spelling
    // of the description, as pump does.
    EXPECT_EQ(choosers.deviceRows[0][0].Caption, "METER");
    EXPECT_EQ(choosers.deviceRows[0][1].Description, "p");
    EXPECT_EQ(config::GetNodeName(added), "pump");
    EXPECT_EQ(AddPluginDevice(context, 0, host.tree, node), nullptr);
    EXPECT_EQ(node->ChildCount(), 2u);
}

TEST_F(PluginStructureAddTest, TheDeviceLimitIs10000ChildrenOfTheNode) {
    AddProtocol("modbus", R"({"PLUGIN_API_VERSION":1,"devices":{"device":{"name":"N"}}})");
    Load();
    BuildTree();
    // The device from BuildTree counts as well: 9998 and 1 make 9999, so one more add reaches
    // 10000 and the next is refused.
    AddChildren(host.tree, node, 9998, "Device");
    ASSERT_NE(AddPluginDevice(context, 0, host.tree, node), nullptr);
    EXPECT_TRUE(host.serverMessages.empty());
    EXPECT_EQ(AddPluginDevice(context, 0, host.tree, node), nullptr);
    EXPECT_EQ(host.serverMessages, std::vector<std::string>{"[Допустимо не более 10000 устройств]"});
    EXPECT_EQ(node->ChildCount(), 10000u);
    // The timer must be on after a refusal too, not only after an add that went through.
    EXPECT_TRUE(host.timerEnabled);
}

TEST_F(PluginStructureAddTest, ARefusedNameOfASingleTypeEndsTheAddAfterOneMessage) {
    AddProtocol("modbus", R"({"PLUGIN_API_VERSION":1,"devices":{"device":{"description":"no name"}}})");
    Load();
    BuildTree();
    EXPECT_EQ(AddPluginDevice(context, 0, host.tree, node), nullptr);
    // The type has no name, and with a single type there is no chooser to go back to. The add
    // therefore ends after one message instead of asking again, and no undo step is left behind.
    EXPECT_EQ(host.serverMessages, std::vector<std::string>{"[Нет имени тега]"});
    EXPECT_EQ(node->ChildCount(), 1u);
    EXPECT_TRUE(host.undoSteps.empty());
}

TEST_F(PluginStructureAddTest, ATrimmedNameASiblingBearsIsRefusedAndTheChooserOpensAgain) {
    // The spaces matter: trimmed, the first name equals that of the device already there. A plain
    // repeated name would get a number, as N becomes N1, but this one is refused.
    AddProtocol("modbus", R"({"PLUGIN_API_VERSION":1,"devices":{"device":{"name":" Dev "},"device":{"name":"Z"}}})");
    Load();
    BuildTree();
    // Both answers are used up by one call: row 0 is refused with a message, the chooser opens
    // again, and row 1 is built.
    choosers.deviceAnswers = {0, 1};
    config::TreeNode* added = AddPluginDevice(context, 0, host.tree, node);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(host.serverMessages, std::vector<std::string>{"[Такое имя уже есть]"});
    EXPECT_EQ(choosers.deviceRows.size(), 2u);
    EXPECT_EQ(config::GetNodeName(added), "Z");
}

// Every add is refused, with its text and before any chooser or name
// dialog, under an element that cannot hold what it makes; the tree is
// left as it was and nothing is recorded.
TEST_F(PluginStructureAddTest, EachAddIsRefusedUnderAParentThatCannotHoldItsElement) {
    AddProtocol("modbus", R"({"PLUGIN_API_VERSION":1,"devices":{"device":{"name":"METER",)"
                          R"("singletags":{"tag":{"name":"Single"}}}}})");
    Load();
    BuildTree();
    // Gives the cases a tag as parent. It stands below device, which is itself a parent in one
    // case, so the number of children is taken anew for each case.
    config::TreeNode* tag = AddElement(host.tree, device, {"Category=Teg", "NameInTree=T"});
    const config::JsonPtr entry = Parse(R"({"name":"G"})");
    // Shared beginning of the refusals for groups, subdevices and tags. The deepest level is
    // appended per case: 13 for groups and subdevices, 14 for tags.
    const std::string under = " [может стоять только] [под устройством, подустройством или группой до уровня дерева] ";
    struct Case {
        const char* what;
        config::TreeNode* parent;
        // The add functions return either a bool or a node pointer; the lambdas turn both into a
        // bool, so that one loop can check them all.
        std::function<bool()> add;
        std::string refusal;
    };
    const std::vector<Case> cases = {
        {"node under a tag", tag, [&] { return AddCommNodeForProtocol(context, host.tree, tag, "COM", "MODBUS"); },
         "[Коммуникационный узел] [может стоять только] [прямо под сервером]"},
        {"node under a device", device,
         [&] { return AddCommNodeForProtocol(context, host.tree, device, "COM", "MODBUS"); },
         "[Коммуникационный узел] [может стоять только] [прямо под сервером]"},
        {"device under the server", main, [&] { return AddPluginDevice(context, 0, host.tree, main) != nullptr; },
         "[Устройство] [может стоять только] [прямо под коммуникационным узлом]"},
        {"group under the server", main, [&] { return AddGroupNode(context, main, nullptr); }, "[Группа]" + under + "13"},
        {"plug-in group under a node", node,
         [&] { return AddPluginGroup(context, entry.get(), host.tree, node, node) != nullptr; },
         "[Группа]" + under + "13"},
        {"subdevice under the server", main, [&] { return AddSubDeviceNode(context, host.tree, main) != nullptr; },
         "[Подустройство]" + under + "13"},
        {"plug-in subdevice under a tag", tag,
         [&] { return AddPluginSubDeviceNode(context, "MODBUS", "METER", "S", entry.get(), host.tree, tag) != nullptr; },
         "[Подустройство]" + under + "13"},
        {"tag under a node", node, [&] { return AddPluginSingleTag(context, "METER", "", "modbus", 0, host.tree, node); },
         "[Тег]" + under + "14"},
    };
    for (const Case& c : cases) {
        // Messages and undo steps are cleared before each case, so the comparison with a single
        // refusal also proves that the add gave no second message.
        host.serverMessages.clear();
        host.undoSteps.clear();
        const size_t children = c.parent->ChildCount();
        EXPECT_FALSE(c.add()) << c.what;
        EXPECT_EQ(host.serverMessages, std::vector<std::string>{c.refusal}) << c.what;
        EXPECT_EQ(c.parent->ChildCount(), children) << c.what;
        EXPECT_TRUE(host.undoSteps.empty()) << c.what;
    }
    // Checked once after the loop, because the recorded rows are not cleared between the cases.
    EXPECT_TRUE(choosers.deviceRows.empty());
    // Where they may stand, the same adds go in.
    EXPECT_TRUE(AddCommNodeForProtocol(context, host.tree, main, "COM", "MODBUS"));
    EXPECT_NE(AddPluginDevice(context, 0, host.tree, node), nullptr);
    EXPECT_TRUE(AddPluginSingleTag(context, "METER", "", "modbus", 0, host.tree, device));
    EXPECT_NE(AddPluginGroup(context, entry.get(), host.tree, device, device), nullptr);
}

}  // namespace
}  // namespace qrv::dialogs::testing
