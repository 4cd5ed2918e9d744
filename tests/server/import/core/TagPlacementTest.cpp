/*
 * Places imported rows as tags into an object tree and checks the subdevices, groups, properties
 * and messages that result. The caption of a row is its path: a part before "{s}" names a
 * subdevice, parts ending in "." name groups, and the rest is the tag. The fixture builds a
 * server, a bus and two devices and fills one TPlacementContext; a test picks the policy of step 2
 * or step 3 and then calls PlaceTagRows. Later tests place rows into a staging copy and transfer
 * it to the main tree, then save the project and open it again. Node pointers stay usable just as
 * long as their node lives, which matters after a transfer or a save.
 */
#include "import/core/TagPlacement.h"

#include <gtest/gtest.h>

#include "config/ConfigContext.h"
#include "config/JsonDocument.h"
#include "config/PluginPropertySets.h"
#include "config/ProjectFile.h"
#include "config/TreeLevels.h"
#include "import/core/StagingTree.h"
#include "server/import/core/ImportFixture.h"
#include "support/RecordingWindow.h"
#include "support/TempFolder.h"

namespace {

using namespace qrv::import;
using qrv::config::ObjectTree;
using qrv::config::TPropertyList;
using qrv::config::TreeNode;

// A test protocol's device description with one single-tag template.
const std::string kDescription = R"({"singletags":{"tag":{"name":"Tag","en_del":"true","en_copy":"TRUE",
    "en_ren":"false","properties":{"_type_":)" + Def("combo", "float") + R"(,"_access_":)" + Def("combo", "ReadOnly") +
                                 R"(,"_comment_":)" + Def("string", "") + R"(,"Address":)" + Def("string", "0") +
                                 R"(,"Historizing":)" + Def("string", "false") + "}}}}";

class TagPlacement : public ::testing::Test {
protected:
    // The resulting levels are server 0, bus 1 and device 2; expected levels further down count
    // from there.
    void SetUp() override {
        // The description gives en_copy as "TRUE" and en_ren as "false", which lets a test see how
        // the letter case is handled.
        description = qrv::config::ParseJson(kDescription);
        ASSERT_TRUE(description);
        server = tree.AddChild(nullptr);
        server->Properties() = TPropertyList({"Category=Main", "NameInTree=Server"});
        bus = tree.AddChild(server);
        bus->Properties() = TPropertyList({"Category=Bus", "NameInTree=Node", "TypeNode=TCP/IP"});
        device = tree.AddChild(bus);
        device->Properties() = TPropertyList({"Category=Device", "NameInTree=Dev1", "TypeDevice=PLUGIN",
                                              "SubTypeDevice=TESTPROTO", "NameDevice=TestDevice", "NodeId=d1"});
        TreeNode* other = tree.AddChild(bus);
        other->Properties() = TPropertyList({"Category=Device", "NameInTree=Dev2"});
        context.Tree = &tree;
        context.Records = &records;
        context.ProtocolName = "TESTPROTO";
        context.DeviceName = "TestDevice";
        context.DeviceType = "PLUGIN";
        // Points into the device node itself, so the context must not be used for placing once
        // that node is deleted.
        context.Device = &device->Properties();
        // These names belong to the cells after the first four: cell 4 is Address, cell 5 is
        // Historizing.
        context.TemplateFields = {"Address", "Historizing"};
        // The flag is read at each call, so a test can take the template away after SetUp. The
        // returned pointer is owned by the fixture's description and must not be freed by the
        // receiver.
        context.FindPluginDeviceDescription = [this](std::string_view protocol, std::string_view type) -> const cJSON* {
            if (!withTemplate || protocol != "TESTPROTO" || type != "TestDevice") return nullptr;
            return description.get();
        };
        context.Report.ShowServerMessage = [this](const std::string& text) { messages.push_back(text); };
    }

    // The NodeId is set so that tests can see it disappear when a tag is refreshed or transferred.
    TreeNode* AddTag(TreeNode* parent, const std::string& name) {
        TreeNode* node = tree.AddChild(parent);
        node->Properties() = TPropertyList({"Category=Teg", "NameInTree=" + name, "NodeId=n-" + name});
        return node;
    }

    // The tree written as a project and read again; null when either failed.
    std::unique_ptr<qrv::config::ConfigContext> SavedAndOpened() {
        qrv::config::ConfigContext saved(plain, window);
        // The fixture's nodes move into a local context that ends with this function. Afterwards
        // server, bus, device and other node pointers are no longer valid, and a test must go on
        // with the loaded tree.
        saved.MainTree.Swap(tree);
        if (!qrv::config::SaveConfigFile(saved, folder / "p.qxp")) return nullptr;
        // Opening into a second, fresh context makes sure that what is found there came from the
        // file.
        auto loaded = std::make_unique<qrv::config::ConfigContext>(plain, window);
        if (!qrv::config::LoadConfigFile(*loaded, folder / "p.qxp")) return nullptr;
        return loaded;
    }

    // The six cells are name, type, access, comment, address and an empty Historizing; the
    // captions vary while the rest stays the same.
    static TImportRows Rows(std::vector<std::string> captions) {
        TImportRows rows;
        for (auto& caption : captions) rows.push_back(TImportRow{{caption, "int16", "ReadWrite", "c", "40001", ""}});
        return rows;
    }

    qrv::config::JsonPtr description;
    bool withTemplate = true;
    ObjectTree tree;
    TreeNode* server = nullptr;
    TreeNode* bus = nullptr;
    TreeNode* device = nullptr;
    // Raw pointers to data that lives in the tree nodes: a test that deletes placed nodes must
    // clear this list before it places again.
    std::vector<qrv::config::TTreeNodeData*> records;
    std::vector<std::string> messages;
    TPlacementContext context;
    TPlainTranslator plain;
    TRecordingWindow window;
    TTempFolder folder;
};

TEST_F(TagPlacement, StepTwoNamesSubdevicesAndGroups) {
    AddTag(device, "existing");
    context.Policy = TPlacementPolicy::StepTwo();
    // The first caption gives subdevice Line1, groups Pumps and Main, and tag Pressure. "SD007"
    // becomes "SD7", so the next row lands in the same subdevice.
    PlaceTagRows(context, Rows({"Line1{s}Pumps.Main.Pressure", "SD007{s}x", "SD7{s}y", "Group007.x", "Group7.y"}),
                 device);
    EXPECT_TRUE(messages.empty()) << messages.front();
    // Step 2 does not normalise group names, so Group007 and Group7 remain two groups. Subdevices
    // come before groups and groups before tags, although the tag "existing" was there first.
    EXPECT_EQ(Children(device), (std::vector<std::string>{"SubDevice:Line1", "SubDevice:SD7", "Group:Group007",
                                                          "Group:Group7", "Teg:existing"}));
    EXPECT_EQ(Children(device->Child(1)), (std::vector<std::string>{"Teg:x", "Teg:y"}));
    // Goes down through Line1, Pumps and Main at levels 3, 4 and 5, so the tag stands at level 6.
    TreeNode* pressure = device->Child(0)->Child(0)->Child(0)->Child(0);
    const TPropertyList& list = pressure->Properties();
    EXPECT_EQ(list.Value("NameInTree"), "Pressure");
    // The level is kept twice, as a property and as the position in the tree, and the two must
    // agree.
    EXPECT_EQ(list.Value("Level"), "6");
    EXPECT_EQ(pressure->Level(), 6);
    EXPECT_EQ(list.Value("Type"), "int16");
    EXPECT_EQ(list.Value("Access"), "ReadWrite");
    EXPECT_EQ(list.Value("Comment"), "c");
    EXPECT_EQ(list.Value("NameDevice"), "TestDevice");
    EXPECT_EQ(list.Value("en_copy"), "true");  // any letter case in step 2
    EXPECT_EQ(list.Value("en_ren"), "false");
    const auto report = [](std::string_view) {};
    const std::string plugin = list.Value("PluginProperties");
    // Type, access and comment are written a second time into the plugin properties under their
    // underscored names.
    EXPECT_EQ(qrv::config::GetPluginPropertyValue(plugin, "_type_", report), "int16");
    EXPECT_EQ(qrv::config::GetPluginPropertyValue(plugin, "_access_", report), "ReadWrite");
    EXPECT_EQ(qrv::config::GetPluginPropertyValue(plugin, "_comment_", report), "c");
    EXPECT_EQ(qrv::config::GetPluginPropertyValue(plugin, "Address", report), "40001");
    const TPropertyList& group = device->Child(2)->Properties();
    EXPECT_EQ(group.Value("TypeDevice"), "PLUGIN");
    EXPECT_EQ(group.Value("SubTypeDevice"), "TESTPROTO");
    EXPECT_EQ(group.Value("Owner"), "PLUGIN");
    EXPECT_EQ(group.Value("Level"), "3");
}

TEST_F(TagPlacement, StepThreeNormalisesGroupsAndChecksNames) {
    TreeNode* group = tree.AddChild(device);
    group->Properties() = TPropertyList({"Category=Group", "NameInTree=Group7"});
    context.Policy = TPlacementPolicy::StepThree();
    // "Group007.t" goes into the Group7 that already exists. A trailing dot, an empty caption, "&"
    // and a quote are refused with one message each, while a name of three blanks is accepted. The
    // repeated "A.B.t" leaves one tag and no message.
    PlaceTagRows(context, Rows({"Group007.t", "t.", "", "a&b", "q\"", "   ", "A.B.t", "A.B.t", "x{s}y{s}t"}), device);
    EXPECT_EQ(messages, (std::vector<std::string>{"В имени тега не должно быть точки", "Нет имени тега",
                                                  "В имени тега не должно быть &",
                                                  "В имени тега не должно быть кавычек"}));
    // Two markers make no subdevice: the whole caption is the tag's name.
    EXPECT_EQ(Children(device), (std::vector<std::string>{"Group:Group7", "Group:A", "Teg:   ", "Teg:x{s}y{s}t"}));
    EXPECT_EQ(Children(group), std::vector<std::string>{"Teg:t"});
    EXPECT_EQ(Children(device->Child(1)->Child(0)), std::vector<std::string>{"Teg:t"});
    // Images by category and access.
    EXPECT_EQ(group->Child(0)->Data().IconIndex, 12);
    EXPECT_EQ(device->Child(1)->Data().IconIndex, 3);
}

TEST_F(TagPlacement, AnExistingTagIsRefreshedAndOtherKindsAreNotTaken) {
    TreeNode* old = AddTag(device, "t");
    TreeNode* child = AddTag(old, "kept");
    TreeNode* group = tree.AddChild(device);
    group->Properties() = TPropertyList({"Category=Group", "NameInTree=G"});
    context.Policy = TPlacementPolicy::StepTwo();
    // "t" meets a tag and refreshes it. "G" would be a tag where a group stands, and "t.x" needs a
    // group where a tag stands; both are refused.
    PlaceTagRows(context, Rows({"t", "G", "t.x"}), device);
    EXPECT_EQ(messages, (std::vector<std::string>{"Такое имя уже есть", "Такое имя уже есть"}));
    ASSERT_EQ(device->ChildCount(), 2u);
    // The refresh keeps the node and its children, so pointers to it stay valid.
    EXPECT_EQ(device->Child(0), old);
    EXPECT_EQ(old->Child(0), child);
    EXPECT_EQ(old->Properties().Value("Type"), "int16");
    // The properties are replaced rather than added to: the "n-t" given by AddTag is gone.
    EXPECT_EQ(old->Properties().Value("NodeId"), "");
    EXPECT_EQ(group->Properties().Value("Type"), "");
    EXPECT_EQ(group->ChildCount(), 0u);
}

TEST_F(TagPlacement, TheLimitOfChildren) {
    struct Case {
        size_t children;
        TPlacementPolicy policy;
        std::string message;
    } cases[] = {
        {9999, TPlacementPolicy::StepThree(), ""},
        {10000, TPlacementPolicy::StepThree(), std::string(kTooManyObjects) + " "},
        {10001, TPlacementPolicy::StepThree(), kTooManyObjects},
        {10000, TPlacementPolicy::StepTwo(), kTooManyObjects},
    };
    for (const auto& c : cases) {
        tree.DeleteChildren(device);
        records.clear();  // they died with their nodes
        tree.BeginUpdate();
        for (size_t i = 0; i < c.children; ++i) AddTag(device, "n" + std::to_string(i));
        tree.EndUpdate();
        messages.clear();
        context.Policy = c.policy;
        PlaceTagRows(context, Rows({"new"}), device);
        EXPECT_EQ(messages, c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message})
            << c.children;
        // The number grows by one when there is no message and must not change when there is one.
        EXPECT_EQ(device->ChildCount(), c.children + (c.message.empty() ? 1 : 0)) << c.children;
    }
}

TEST_F(TagPlacement, HistoryDefaultsOfStepTwo) {
    struct Case {
        std::string historizing;
        std::string needReadArchive;
        std::vector<std::string> expected;  // IsHDA, HDACountRecords, HDASaveAutomatic
    } cases[] = {
        {"true", "false", {"false", "4080", "true"}},
        {"true", "true", {"true", "4080", "false"}},
        {"True", "false", {"false", "1000", "false"}},
        {"false", "false", {"false", "1000", "false"}},
    };
    for (const auto& c : cases) {
        tree.DeleteChildren(device);
        records.clear();  // they died with their nodes
        context.Policy = TPlacementPolicy::StepTwo();
        context.NeedReadArchive = c.needReadArchive;
        PlaceTagRows(context, {TImportRow{{"h", "int16", "ReadWrite", "", "1", c.historizing}}}, device);
        ASSERT_EQ(device->ChildCount(), 1u);
        const TPropertyList& list = device->Child(0)->Properties();
        EXPECT_EQ((std::vector<std::string>{list.Value("IsHDA"), list.Value("HDACountRecords"),
                                            list.Value("HDASaveAutomatic")}),
                  c.expected)
            << c.historizing << " " << c.needReadArchive;
        EXPECT_EQ(list.Value("HDASaveToFile"), "false");
    }
}

TEST_F(TagPlacement, ARunWithoutATagTemplateStopsAndSaysSo) {
    withTemplate = false;
    context.Policy = TPlacementPolicy::StepTwo();
    PlaceTagRows(context, Rows({"G.a", "b"}), device);
    // One message covers both rows, even though neither tag could be made.
    EXPECT_EQ(messages, std::vector<std::string>{"Нет шаблона тега для устройства TESTPROTO-TestDevice: 2"});
    // The group of the first row is made before the tag needs its template, so it stays behind.
    EXPECT_EQ(Children(device), std::vector<std::string>{"Group:G"});
}

TEST_F(TagPlacement, TheStagingDeviceReplacesTheDevice) {
    AddTag(device, "old");
    ObjectTree staging;
    TreeNode* copy = BuildStagingTree(staging, device);
    ASSERT_TRUE(copy);
    // The copy stands at the same level as the device, so levels worked out while placing are
    // still right after the transfer.
    EXPECT_EQ(copy->Level(), 2);
    EXPECT_EQ(copy->Properties().Value("NameInTree"), "Dev1");
    EXPECT_EQ(Children(copy), std::vector<std::string>{"Teg:old"});
    // Nodes are added through the context's tree, which therefore has to be the one that holds the
    // copy.
    context.Tree = &staging;
    context.Policy = TPlacementPolicy::StepTwo();
    TImportRows rows = Rows({"Tank1{s}Level.Temp", "Tank1{s}Level.Press"});
    std::vector<std::string> progress;
    context.Report.Progress = [&](const std::string& text, int total, int current) {
        progress.push_back(text + std::to_string(current) + "/" + std::to_string(total));
    };
    ImportAllTagRows(context, copy, rows);
    // The rows are used up by the import; a caller that still needs them must keep its own list.
    EXPECT_TRUE(rows.empty());
    EXPECT_EQ(progress, (std::vector<std::string>{"Импорт тегов0/2", "Импорт тегов2/2"}));
    EXPECT_EQ(device->ChildCount(), 1u) << "the main tree is untouched until the transfer";

    std::vector<TreeNode*> refreshed;
    // Just one call is set, so a transfer must work with the others left empty.
    TTransferCalls calls;
    calls.RefreshTreeAfterImport = [&](TreeNode* node) { refreshed.push_back(node); };
    // The old device node is deleted here. From now on the returned node has to be used instead of
    // the fixture's device.
    TreeNode* rebuilt = TransferStagingDevice(tree, device, copy, calls);
    ASSERT_TRUE(rebuilt);
    EXPECT_EQ(refreshed, std::vector<TreeNode*>{rebuilt});
    // The new device is added at the end of the bus, so Dev1 now follows Dev2.
    EXPECT_EQ(bus->LastChild(), rebuilt);
    EXPECT_EQ(Children(bus), (std::vector<std::string>{"Device:Dev2", "Device:Dev1"}));
    EXPECT_EQ(Children(rebuilt), (std::vector<std::string>{"SubDevice:Tank1", "Teg:old"}));
    EXPECT_EQ(Children(rebuilt->Child(0)->Child(0)), (std::vector<std::string>{"Teg:Temp", "Teg:Press"}));
    // Visits the new device and everything below it, stopping at its next sibling or at the end of
    // the tree. An index of -1 means the name is absent, not merely empty.
    for (TreeNode* n = rebuilt; n && n != rebuilt->NextSibling(); n = tree.GetNext(n))
        EXPECT_EQ(n->Properties().IndexOfName("NodeId"), -1) << n->Properties().Value("NameInTree");

    // The project written and read again holds them.
    std::unique_ptr<qrv::config::ConfigContext> loaded = SavedAndOpened();
    ASSERT_TRUE(loaded);
    // Starts from the loaded tree, because the nodes used above went away with the saved context.
    TreeNode* node = loaded->MainTree.GetFirst()->FirstChild();
    ASSERT_EQ(node->ChildCount(), 2u);
    TreeNode* back = node->LastChild();
    EXPECT_EQ(back->Properties().Value("NameInTree"), "Dev1");
    EXPECT_EQ(Children(back->Child(0)->Child(0)), (std::vector<std::string>{"Teg:Temp", "Teg:Press"}));
    EXPECT_EQ(back->Child(0)->Child(0)->Child(1)->Properties().Value("Type"), "int16");
}

TEST_F(TagPlacement, TheTransferIsOneEditBracketedByItsUndoCalls) {
    ObjectTree staging;
    TreeNode* copy = BuildStagingTree(staging, device);
    std::vector<std::string> calls;
    // Reads the first and the last device at the moment of the call, which shows whether the old
    // or the new device is in the tree.
    const auto devices = [&] { return Children(bus)[0] + "," + Children(bus).back(); };
    TTransferCalls transfer;
    transfer.SaveImportUndo = [&] { calls.push_back("before " + devices()); };
    // The callback deletes the node itself. The test above sets none, and the old device goes all
    // the same.
    transfer.RemoveTreeNode = [&](TreeNode* node) {
        calls.push_back("remove");
        tree.DeleteNode(node);
    };
    transfer.RefreshTreeAfterImport = [&](TreeNode*) { calls.push_back("refresh"); };
    transfer.SaveImportUndoAfter = [&] { calls.push_back("after " + devices()); };
    ASSERT_TRUE(TransferStagingDevice(tree, device, copy, transfer));
    // The first undo call must still see the old device, and the second must see the tree complete
    // and refreshed; otherwise undo would hold a half-finished state.
    EXPECT_EQ(calls, (std::vector<std::string>{"before Device:Dev1,Device:Dev2", "remove", "refresh",
                                               "after Device:Dev2,Device:Dev1"}));
}

// A caption of `groups` nested groups "g" and the tag "T".
std::string Path(int groups) {
    // Path(2) gives "g.g.T", and Path(0) gives just "T".
    std::string caption;
    for (int i = 0; i < groups; ++i) caption += "g.";
    return caption + "T";
}

int DeepestLevel(const ObjectTree& tree) {
    // An empty tree also gives 0, the same as a tree with nothing but a root.
    int deepest = 0;
    for (const TreeNode* n = tree.GetFirst(); n; n = tree.GetNext(n)) deepest = std::max(deepest, n->Level());
    return deepest;
}

TEST_F(TagPlacement, APathDeeperThanTheServerBuildsIsRefusedWithItsRow) {
    // The device stands at level 2: its tags may go down to the last level
    // the server builds, with or without a subdevice.
    const int last = qrv::config::kHighestTagLevel;
    // A tag below n groups stands at the device level plus n + 1, so this number puts T exactly on
    // the last level.
    const int groups = last - device->Level() - 1;
    context.Policy = TPlacementPolicy::StepTwo();
    // Rows 1 and 3 just fit, rows 2 and 4 are one level too deep. A subdevice takes a level of its
    // own, which is why its path has one group fewer.
    PlaceTagRows(context, Rows({Path(groups), Path(groups + 1), "S{s}" + Path(groups - 1), "S{s}" + Path(groups)}),
                 device);
    // The row in the message counts from 1 within the rows passed in.
    EXPECT_EQ(messages, (std::vector<std::string>{"Слишком глубокий путь имени тега, строка 2",
                                                  "Слишком глубокий путь имени тега, строка 4"}));
    EXPECT_EQ(Children(device), (std::vector<std::string>{"SubDevice:S", "Group:g"}));
    // Also shows that the refused rows left no node below the last level.
    EXPECT_EQ(DeepestLevel(tree), last);

    // Saved and opened again, whole.
    std::unique_ptr<qrv::config::ConfigContext> loaded = SavedAndOpened();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(DeepestLevel(loaded->MainTree), last);
}

TEST(TagPlacementText, CutsAndNumbers) {
    // An empty part between two delimiters is kept, but nothing is added after a trailing one, and
    // an empty text gives no parts.
    EXPECT_EQ(SplitByDelimiter("A..t", "."), (std::vector<std::string>{"A", "", "t"}));
    EXPECT_EQ(SplitByDelimiter("t.", "."), std::vector<std::string>{"t"});
    EXPECT_TRUE(SplitByDelimiter("", ".").empty());
    EXPECT_EQ(SplitByDelimiter("a{s}b", "{s}"), (std::vector<std::string>{"a", "b"}));
    // Leading zeros go, so "Group007" gives "Group7", and a number of zeros alone becomes 1, as in
    // "Line0" and "A000". A name made of digits alone stays as it is.
    for (auto [in, out] : {std::pair{"Group007", "Group7"}, std::pair{"Line0", "Line1"}, std::pair{"12", "12"},
                           std::pair{"Pumps", "Pumps"}, std::pair{"A000", "A1"}, std::pair{"", ""}})
        EXPECT_EQ(NormaliseTrailingNumber(in), out) << in;
}

}  // namespace
