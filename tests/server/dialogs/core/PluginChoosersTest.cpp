// The choosers without windows: subdevice choices for new and existing
// devices, single-tag rows, and the node kinds of the node-and-protocol
// chooser.
#include "dialogs/core/PluginChoosers.h"

#include "DialogsFixture.h"
#include "dialogs/core/PluginElementAdd.h"

namespace qrv::dialogs::testing {
namespace {

const char* const kThreeSubDevices = R"({
  "subdevice":{"name":"Base","description":"always","en_del":"false","en_many":"false"},
  "subdevice":{"name":"Extra","description":"optional","en_del":"true","en_many":"false"},
  "subdevice":{"name":"Slot","description":"repeatable","en_del":"true","en_many":"true"}})";

class PluginChoosersTest : public DialogsFixture {
protected:
    void SetUp() override {
        AddProtocol("modbus", R"({"PLUGIN_API_VERSION":1,"devices":{"device":{"name":"METER","singletags":{
            "tag":{"name":"a","description":"A"},"tag":{"name":"b"},"tag":{"name":"Flow","description":"F"}}}}})");
        Load();
        BuildTree();
        subDevices = config::ParseJson(kThreeSubDevices);
        host.selected = device;
    }
    bool AddTo(config::TreeNode* parent, bool newDevice) {
        return AddPluginSubDevice(context, "modbus", "METER", subDevices.get(), host.tree, parent, newDevice);
    }
    std::vector<std::string> Captions(const std::vector<TSubDeviceRow>& rows) {
        std::vector<std::string> captions;
        for (const TSubDeviceRow& row : rows) captions.push_back(row.Row.Caption + (row.Ticked ? "+" : "-"));
        return captions;
    }
    config::JsonPtr subDevices;
};

TEST_F(PluginChoosersTest, ANewDeviceListsTheOptionalOnesTickedAndCancelStillAddsTheMandatoryOne) {
    choosers.subDeviceAnswer = [](std::vector<TSubDeviceRow>&) { return false; };
    EXPECT_TRUE(AddTo(device, true));
    ASSERT_EQ(choosers.subDeviceRows.size(), 1u);
    EXPECT_EQ(Captions(choosers.subDeviceRows[0]), (std::vector<std::string>{"EXTRA+", "SLOT+"}));
    EXPECT_EQ(choosers.subDeviceRows[0][0].Row.Description, "optional");
    EXPECT_EQ(ChildNames(device), std::vector<std::string>{"Base"});
    EXPECT_TRUE(host.undoSteps.empty());
}

TEST_F(PluginChoosersTest, UntickingOneAddsTheMandatoryAndTheOther) {
    choosers.subDeviceAnswer = [](std::vector<TSubDeviceRow>& rows) {
        rows[0].Ticked = false;
        return true;
    };
    EXPECT_TRUE(AddTo(device, true));
    EXPECT_EQ(ChildNames(device), (std::vector<std::string>{"Base", "Slot"}));
}

TEST_F(PluginChoosersTest, AnExistingDeviceListsOnlyTheOptionalOnesUntickedInOneUndoStep) {
    choosers.subDeviceAnswer = [](std::vector<TSubDeviceRow>& rows) {
        EXPECT_FALSE(AnyRowTicked(rows));
        rows[1].Ticked = true;
        EXPECT_TRUE(AnyRowTicked(rows));
        return true;
    };
    EXPECT_TRUE(AddTo(device, false));
    EXPECT_EQ(Captions(choosers.subDeviceRows.at(0)), (std::vector<std::string>{"EXTRA-", "SLOT-"}));
    EXPECT_EQ(ChildNames(device), std::vector<std::string>{"Slot"});
    EXPECT_EQ(host.undoSteps, (std::vector<std::string>{"before-change", "after-change"}));
}

TEST_F(PluginChoosersTest, ASingleSubDeviceTheDeviceHasIsNotListedARepeatableOneIs) {
    AddElement(host.tree, device, {"Category=SubDevice", "NameInTree=Extra", "NameSubDevice=Extra"});
    AddElement(host.tree, device, {"Category=SubDevice", "NameInTree=Slot", "NameSubDevice=Slot"});
    std::vector<int> flags(3, 0);
    const std::vector<TSubDeviceRow> rows = BuildSubDeviceRows(context, subDevices.get(), flags, false);
    EXPECT_EQ(Captions(rows), std::vector<std::string>{"SLOT-"});
    EXPECT_EQ(rows[0].FlagIndex, 2u);
    EXPECT_EQ(flags, (std::vector<int>{0, 0, 0}));
}

TEST_F(PluginChoosersTest, AllMandatoryOrNothingToListOpensNoDialog) {
    const config::JsonPtr mandatory = config::ParseJson(
        R"({"subdevice":{"name":"A","en_del":"false"},"subdevice":{"name":"B","en_del":"false"}})");
    EXPECT_TRUE(AddPluginSubDevice(context, "modbus", "METER", mandatory.get(), host.tree, device, true));
    EXPECT_EQ(ChildNames(device), (std::vector<std::string>{"A", "B"}));
    EXPECT_FALSE(AddPluginSubDevice(context, "modbus", "METER", mandatory.get(), host.tree, device, false));
    AddElement(host.tree, device, {"Category=SubDevice", "NameInTree=Extra", "NameSubDevice=Extra"});
    const config::JsonPtr single =
        config::ParseJson(R"({"subdevice":{"name":"Extra","en_del":"true","en_many":"false"},"subdevice":{"name":"M","en_del":"false"}})");
    EXPECT_FALSE(AddPluginSubDevice(context, "modbus", "METER", single.get(), host.tree, device, false));
    EXPECT_TRUE(choosers.subDeviceRows.empty());
    EXPECT_TRUE(host.undoSteps.empty());
}

TEST_F(PluginChoosersTest, OneSubDeviceMemberIsAddedWithoutADialogAndOtherMembersAreNotCounted) {
    const config::JsonPtr one =
        config::ParseJson(R"({"comment":{"name":"NotOne"},"SubDevice":{"name":"Only","en_del":"true"}})");
    EXPECT_EQ(CountSubDeviceMembers(one.get()), 1);
    EXPECT_TRUE(AddPluginSubDevice(context, "modbus", "METER", one.get(), host.tree, device, false));
    EXPECT_EQ(ChildNames(device), std::vector<std::string>{"Only"});
    EXPECT_TRUE(choosers.subDeviceRows.empty());
    EXPECT_EQ(host.undoSteps, (std::vector<std::string>{"before-change", "after-change"}));
    EXPECT_FALSE(AddPluginSubDevice(context, "other", "METER", one.get(), host.tree, device, false));
}

TEST_F(PluginChoosersTest, PluginHasManySubDevicesCountsWhatCouldStillBeAdded) {
    AddElement(host.tree, device, {"Category=SubDevice", "NameInTree=S", "NameSubDevice=S"});
    const std::vector<std::pair<std::string, bool>> cases = {
        {"", false},
        {"no json", false},
        {R"({})", false},
        {R"({"subdevices":{"subdevice":{"name":"S","en_many":"false"}}})", false},
        {R"({"subdevices":{"subdevice":{"name":"S"}}})", false},
        {R"({"subdevices":{"subdevice":{"name":"T","en_many":"false"}}})", true},
        {R"({"subdevices":{"subdevice":{"name":"S","en_many":"true"}}})", true},
        {R"({"subdevices":{"other":{"name":"T","en_many":"true"}}})", false},
        {R"({"METER":{"subdevices":{"subdevice":{"name":"S","en_many":"true"}}}})", true},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(PluginHasManySubDevices(context, text), expected) << text;
}

TEST_F(PluginChoosersTest, TheTagChooserAddsTheEntryOfItsRowBelowTheSelectedDevice) {
    const cJSON* description = reinterpret_cast<const cJSON*>(catalogue.FindPluginDeviceDescription("modbus", "METER"));
    context.ProtocolSingleTags = cJSON_GetObjectItem(description, "singletags");
    const std::vector<TChooserRow> rows = BuildDescriptionRows(context.ProtocolSingleTags);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[2].Caption, "FLOW");
    EXPECT_EQ(rows[1].Description, "");
    AddNamed(host.tree, device, "Teg", "Flow");
    AddProtocolTegOfRow(context, 2);
    EXPECT_EQ(ChildNames(device), (std::vector<std::string>{"Flow", "Flow1"}));
    EXPECT_EQ(context.ChosenSingleTag, cJSON_GetArrayItem(context.ProtocolSingleTags, 2));
    AddProtocolTegOfRow(context, -1);
    EXPECT_EQ(device->ChildCount(), 2u);
    device->Properties().SetValue("NameDevice", "PROGRAM");
    AddProtocolTegOfRow(context, 0);
    EXPECT_EQ(device->ChildCount(), 2u);
}

TEST_F(PluginChoosersTest, WithoutACatalogueTheNodeChooserListsNothingAndYesStaysOff) {
    context.Catalogue = nullptr;
    TNodeAndProtocolChooser chooser(context);
    EXPECT_TRUE(chooser.Rows().empty());
    chooser.lvProtocolClick(0);
    EXPECT_FALSE(chooser.YesEnabled());
    EXPECT_FALSE(chooser.btYesClick());
}

class NodeKindsTest : public DialogsFixture {};

TEST_F(NodeKindsTest, KindBitsEnableTheirItemsInItemOrderAndTheFirstIsSelected) {
    AddProtocol("acom", "{}", 2, "", "", "");
    AddProtocol("bmixed", "{}", 5);
    AddProtocol("cslave", "{}", 0x48);
    AddProtocol("dnone", "{}", 0);
    Load();
    BuildTree();
    host.selected = main;
    TNodeAndProtocolChooser chooser(context);
    ASSERT_EQ(chooser.Rows().size(), 4u);
    EXPECT_EQ(chooser.Rows()[0].Caption, "ACOM");
    EXPECT_EQ(chooser.Rows()[0].Description, "0");
    EXPECT_EQ(chooser.Rows()[1].Description, "short");
    EXPECT_FALSE(chooser.KindsEnabled());

    chooser.lvProtocolClick(1);
    EXPECT_TRUE(chooser.KindsVisible());
    EXPECT_TRUE(chooser.KindsEnabled());
    EXPECT_TRUE(chooser.KindEnabled(0));
    EXPECT_TRUE(chooser.KindEnabled(2));
    EXPECT_FALSE(chooser.KindEnabled(1));
    EXPECT_EQ(chooser.SelectedKind(), 0);
    EXPECT_EQ(chooser.NodeLabel(), "[Узел, не связанный с оборудованием]");
    chooser.rgrNodeClick(2);
    EXPECT_EQ(chooser.NodeLabel(), "[Узел, связанный с TCPIP стеком]");
    chooser.rgrNodeClick(1);
    EXPECT_EQ(chooser.SelectedKind(), 2);

    chooser.lvProtocolClick(2);
    EXPECT_EQ(chooser.SelectedKind(), 4);
    EXPECT_TRUE(chooser.KindEnabled(5));
    chooser.rgrNodeClick(5);
    EXPECT_EQ(chooser.SelectedKind(), 5);
    EXPECT_EQ(chooser.NodeLabel(), "[Узел, связанный с TCPIP стеком]");

    chooser.lvProtocolClick(0);
    EXPECT_FALSE(chooser.KindsVisible());
    EXPECT_EQ(chooser.SelectedKind(), 1);
    EXPECT_EQ(chooser.NodeLabel(), "[Узел, связанный с оборудованием (RS-232 и т.д.)]");
    EXPECT_TRUE(chooser.YesEnabled());

    chooser.lvProtocolClick(3);
    EXPECT_FALSE(chooser.YesEnabled());
    EXPECT_EQ(chooser.SelectedKind(), -1);
    EXPECT_FALSE(chooser.KindsVisible());
    chooser.lvProtocolClick(-1);
    EXPECT_FALSE(chooser.YesEnabled());
}

TEST_F(NodeKindsTest, YesAddsANodeOfTheChosenKindWithTheAfterEditSnapshot) {
    AddProtocol("modbus", "{}", 5);
    Load();
    BuildTree();
    host.selected = main;
    TNodeAndProtocolChooser chooser(context);
    chooser.lvProtocolClick(0);
    chooser.rgrNodeClick(2);
    EXPECT_TRUE(chooser.btYesClick());
    EXPECT_EQ(chooser.ChosenProtocolName, "MODBUS");
    EXPECT_EQ(config::GetNodeValue(main->LastChild(), "TypeNode"), "TCPIP");
    EXPECT_EQ(config::GetNodeName(main->LastChild()), "MODBUS");
    EXPECT_EQ(host.undoSteps, (std::vector<std::string>{"snapshot", "snapshot-after"}));
}

}  // namespace
}  // namespace qrv::dialogs::testing
