// What other parts of the program ask of the main window.
#include <gtest/gtest.h>

#include "LoadedWindowFixture.h"
#include "ProjectFixture.h"
#include "WindowFakes.h"
#include "config/TreeAccess.h"

namespace qrv::app::testing {
namespace {

TElement SubDevice(const std::string& name, const std::string& subName) {
    return {{"Category=SubDevice", "NameInTree=" + name, "Level=3", "TypeDevice=SCRIPT", "NameSubDevice=" + subName},
            {}};
}

// The fixture's device with two subdevices beside its group and tag.
TElement WithSubDevices() {
    TElement root = FixtureProject();
    std::vector<TElement>& below = root.children[0].children[0].children;
    below.push_back(SubDevice("S1", "Meter"));
    below.push_back(SubDevice("S2", "Pump"));
    return root;
}

class WindowServices : public LoadedWindowTest {};

TEST_F(WindowServices, TextsAndTheWindowsSize) {
    TMainWindowController& w = Constructed();
    EXPECT_EQ(w.GetBuildText(), "Build - 5.0.9  ");
    w.NudgeMainFormWidth();
    EXPECT_EQ(view.widths, (std::vector<int>{1001, 1000}));
    w.SetMainFormEnabled(false);
    w.SetRibbonEnabled(true);
    EXPECT_EQ(view.windowEnabled, std::vector<bool>{false});
    EXPECT_EQ(view.ribbonEnabled, std::vector<bool>{true});
    EXPECT_EQ(w.GetMainForm(), &view);
    EXPECT_FALSE(w.IsServerRunning());
    w.Actions.acStart.SetEnabled(false);
    EXPECT_TRUE(w.IsServerRunning());
}

TEST_F(WindowServices, TheLevelTwoAncestorIsTheDeviceOfAnElementBelowIt) {
    Loaded(FixtureProject());
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Server", ""}, {"N1", ""}, {"D1", "D1"}, {"G1", "D1"}, {"T1", "D1"}, {"T3", "D1"}};
    for (const auto& [element, ancestor] : cases) {
        config::TreeNode* found = TMainWindowController::FindLevel2Ancestor(Find(element));
        EXPECT_EQ(found ? config::GetNodeName(found) : "", ancestor) << element;
    }
    EXPECT_EQ(TMainWindowController::FindLevel2Ancestor(nullptr), nullptr);
}

TEST_F(WindowServices, SubdevicesOfTheSelectedElementsDeviceAreCountedAndFoundByExactName) {
    TMainWindowController& w = Loaded(WithSubDevices());
    w.ShowTreeNode(Find("Server"));
    EXPECT_EQ(w.CountDeviceSubDevices(), 0);
    EXPECT_FALSE(w.DeviceHasSubDevice("Meter"));
    for (const char* selected : {"D1", "T3", "T1"}) {
        w.ShowTreeNode(Find(selected));
        EXPECT_EQ(w.CountDeviceSubDevices(), 2) << selected;
        EXPECT_TRUE(w.DeviceHasSubDevice("Meter")) << selected;
        EXPECT_TRUE(w.DeviceHasSubDevice("Pump")) << selected;
        EXPECT_FALSE(w.DeviceHasSubDevice("meter")) << selected;
        // The group is no subdevice, whatever its name.
        EXPECT_FALSE(w.DeviceHasSubDevice("G1")) << selected;
    }
}

TEST_F(WindowServices, ADeviceWithoutSubdevicesCountsNone) {
    TMainWindowController& w = Loaded(FixtureProject());
    w.ShowTreeNode(Find("T1"));
    EXPECT_EQ(w.CountDeviceSubDevices(), 0);
}

}  // namespace
}  // namespace qrv::app::testing

namespace qrv::app::testing {
namespace {

TEST_F(WindowServices, TheTreeInTheRunTimeViewHasTheRunViewsHandlersAndBackInDesignItsOwn) {
    TMainWindowController& w = Loaded(FixtureProject());
    std::vector<std::string> heard;
    w.RunTimeTreeHandlers.MouseDown = [&](bool right, config::TreeNode* n) {
        heard.push_back(std::string(right ? "right " : "left ") + config::GetNodeName(n));
    };
    w.RunTimeTreeHandlers.Change = [&](config::TreeNode* n) { heard.push_back("change " + config::GetNodeName(n)); };
    w.RunTimeTreeHandlers.Expanded = [&](config::TreeNode*, bool) { heard.push_back("expanded"); };
    w.MoveTreeToRunTimeView();
    EXPECT_EQ(view.treePlaces, std::vector<bool>{true});
    EXPECT_TRUE(w.TreeInRunTimeView);
    config::TreeNode* device = Find("D1");
    w.MainTreeMouseDown(true, device);
    w.MainTreeSelectionMoved(device);
    w.MainTreeExpanded(device, true);
    EXPECT_EQ(heard, (std::vector<std::string>{"right D1", "change D1"}));
    EXPECT_FALSE(device->Expanded());
    EXPECT_NE(w.SelectedTreeNode, device);

    w.MoveTreeToDesignView();
    EXPECT_EQ(view.treePlaces, (std::vector<bool>{true, false}));
    EXPECT_EQ(view.treeEnabled, std::vector<bool>{true});
    config::TreeNode* group = Find("G1");
    w.MainTreeSelectionMoved(group);
    EXPECT_EQ(w.SelectedTreeNode, group);
    w.MainTreeExpanded(device, true);
    EXPECT_TRUE(device->Expanded());
    EXPECT_EQ(heard.size(), 2u);
}

TEST_F(WindowServices, TheBannerIsSizedByItsTextAndCentredOnTheRunTimeList) {
    TMainWindowController& w = Constructed();
    w.SetBannerText("Подключение OPC UA Сервера");
    EXPECT_TRUE(w.BannerRequested);
    w.ShowRunTimeBanner();
    w.ShowRunTimeBanner();
    // 26 characters at size 20 on a list 900 by 300.
    EXPECT_EQ(view.banners, std::vector<std::string>{"Подключение OPC UA Сервера 20 190,140 520x40"});
    w.HideRunTimeBanner();
    w.HideRunTimeBanner();
    EXPECT_EQ(view.banners.back(), "hidden");
    EXPECT_EQ(view.banners.size(), 2u);
    w.ClearBannerText();
    EXPECT_FALSE(w.BannerRequested);
    EXPECT_EQ(w.BannerText, "");
}

// A plug-in property definition with every member.
std::string Definition(const std::string& name, const std::string& type, const std::string& inival) {
    return "\"" + name + R"(":{"type":")" + type + R"(","minval":"0","maxval":"0","inival":")" + inival +
           R"(","comboval":"0","description":"d"})";
}

// A tag of a plug-in protocol with its history settings.
TElement HistoryTag(const std::string& name, const std::string& historizing, const std::string& isHda,
                    const std::string& automatic) {
    std::vector<std::string> lines = {"Category=Teg", "NameInTree=" + name, "Level=3", "Type=int16",
                                      "HDACountRecords=100", "HDASaveIfChange=true"};
    if (!historizing.empty())
        lines.push_back(R"(PluginProperties={"tag":{"properties":{)" + Definition("Historizing", "bool", historizing) +
                        "}}}");
    if (!isHda.empty()) lines.push_back("IsHDA=" + isHda);
    if (!automatic.empty()) lines.push_back("HDASaveAutomatic=" + automatic);
    return {lines, {}};
}

class ArchiveOption : public WindowServices {
protected:
    TMainWindowController& WithHistoryTags() {
        TElement root = FixtureProject();
        std::vector<TElement>& below = root.children[0].children[0].children;
        below = {HistoryTag("Plain", "true", "false", "false"), HistoryTag("Both", "true", "true", "true"),
                 HistoryTag("NoHistory", "false", "false", "false"), HistoryTag("NoProperties", "", "false", "false"),
                 HistoryTag("NoIsHda", "true", "", "false")};
        TMainWindowController& w = Loaded(root);
        w.ShowTreeNode(Find("D1"));
        return w;
    }
    std::string Hda(const std::string& tag) {
        const config::TreeNode* n = Find(tag);
        return config::GetNodeValue(n, "IsHDA") + " " + config::GetNodeValue(n, "HDACountRecords") + " " +
               config::GetNodeValue(n, "HDASaveAutomatic") + " " + config::GetNodeValue(n, "HDASaveIfChange");
    }
};

TEST_F(ArchiveOption, TheOptionSetsTheHistoryOfHistorizingTagsBelowTheDevice) {
    TMainWindowController& w = WithHistoryTags();
    w.ApplyNeedReadArchive("_needreadarchive_", "true");
    EXPECT_TRUE(w.ArchiveReadOption);
    EXPECT_EQ(Hda("Plain"), "true 4080 false false");
    EXPECT_EQ(Hda("Both"), "true 100 true true");
    EXPECT_EQ(Hda("NoHistory"), "false 100 false true");
    EXPECT_EQ(Hda("NoProperties"), "false 100 false true");
    EXPECT_EQ(Hda("NoIsHda"), " 100 false true");
    EXPECT_EQ(w.GetNeedReadArchiveText("_needreadarchive_"), "true");

    w.ApplyNeedReadArchive("_needreadarchive_", "false");
    EXPECT_FALSE(w.ArchiveReadOption);
    EXPECT_EQ(Hda("Plain"), "false 4080 true false");
    EXPECT_EQ(Hda("Both"), "true 100 true true");
    EXPECT_EQ(w.GetNeedReadArchiveText("_needreadarchive_"), "false");
    EXPECT_EQ(w.GetNeedReadArchiveText("other"), "");
}

TEST_F(ArchiveOption, OnlyExactlyFalseIsFalseAndOnlyTheOptionOfADeviceCounts) {
    TMainWindowController& w = WithHistoryTags();
    for (const auto& [value, option] : std::vector<std::pair<std::string, bool>>{
             {"false", false}, {"False", true}, {"true", true}, {"", true}, {"false", false}}) {
        w.NoteNeedReadArchive("_needreadarchive_", value);
        EXPECT_EQ(w.ArchiveReadOption, option) << value;
    }
    // Another property, or the server selected: nothing changes.
    w.NoteNeedReadArchive("_needreadarchive", "true");
    EXPECT_FALSE(w.ArchiveReadOption);
    w.ShowTreeNode(Find("Server"));
    w.NoteNeedReadArchive("_needreadarchive_", "true");
    w.ApplyNeedReadArchive("_needreadarchive_", "true");
    EXPECT_FALSE(w.ArchiveReadOption);
    EXPECT_EQ(Hda("Plain"), "false 100 false true");
}

TEST_F(ArchiveOption, TheInitialValueOfAPluginPropertyIsReadFromItsDefinition) {
    const std::string json = R"({"tag":{"properties":{)" + Definition("a", "string", "x") + "," +
                             Definition("Historizing", "bool", "true") + R"(,"short":{"type":"bool","inival":"true"}}}})";
    EXPECT_EQ(TMainWindowController::ReadPluginPropertyInival(json, "Historizing"), "true");
    EXPECT_EQ(TMainWindowController::ReadPluginPropertyInival(json, "a"), "x");
    EXPECT_EQ(TMainWindowController::ReadPluginPropertyInival(json, "missing"), "");
    // A definition lacking members reads nothing.
    EXPECT_EQ(TMainWindowController::ReadPluginPropertyInival(json, "short"), "");
    EXPECT_EQ(TMainWindowController::ReadPluginPropertyInival("{broken", "a"), "");
    EXPECT_EQ(TMainWindowController::ReadPluginPropertyInival(R"({"tag":{}})", "a"), "");
}

TEST_F(WindowServices, APluginTranslationIsReadForACataloguedProtocolOnly) {
    const std::string table = R"({"dt": {"ls": {"msgid": "Скорость", "msgstr": "Быстрота"}}})";
    WriteWholeFile(data / "SERVERPLUGINS/INPOUT/qrvplugin-modbus-ch.loc", "\xEF\xBB\xBF" + table);
    app.Settings.UiLanguage = "ch";
    TMainWindowController& w = Loaded(FixtureProject());
    w.ShowTreeNode(Find("T1"));
    EXPECT_FALSE(w.PageHost.LoadPluginLocalization());
    plugins.Add("modbus", "Generic", R"({"name":"Generic"})");
    const config::JsonPtr found = w.PageHost.LoadPluginLocalization();
    ASSERT_TRUE(found);
    EXPECT_NE(config::PrintJson(found.get()).value_or("").find("Быстрота"), std::string::npos);
    w.ShowTreeNode(Find("Server"));
    EXPECT_FALSE(w.PageHost.LoadPluginLocalization());
}

TEST_F(WindowServices, TheTreeMenusProtocolItemsForwardToTheirCommands) {
    TMainWindowController& w = Constructed();
    std::vector<std::string> ran;
    w.Menus.pmiAllAddTagsFromServer.Execute();
    w.Menus.pmiAddPluginSubDevice.Execute();
    w.Hooks.ImportTagsIntoDevice = [&](bool flag) { ran.push_back(flag ? "import from protocol" : "import"); };
    w.Hooks.pmiAddSubDeviceClick = [&] { ran.push_back("subdevice"); };
    w.Menus.pmiAllAddTagsFromServer.Execute();
    w.Menus.pmiAddPluginSubDevice.Execute();
    w.Menus.pmiAllAddDynamicGroup.Execute();
    EXPECT_EQ(ran, (std::vector<std::string>{"import from protocol", "subdevice"}));
    EXPECT_FALSE(w.Menus.pmiAllAddDynamicGroup.Visible());
}

// Records the import calls, with the design timer's state at each, and
// rebuilds the device as the last child of its node as an import does.
struct TRecordingImport : IImportWizardPort {
    TMainWindowController* window = nullptr;
    std::vector<std::string> calls;
    void RunTagImportWizard(const std::string& protocol, const std::string& device,
                            const std::vector<std::string>* templates, bool automatic) override {
        calls.push_back(protocol + "/" + device + (templates ? "/list" : "/none") + (automatic ? "/auto" : "") +
                        (window->tmDesignTimeTimer.Enabled() ? "/timer on" : "/timer off"));
        config::TreeNode* node = window->SelectedTreeNode;
        config::ObjectTree& tree = window->Config.MainTree;
        config::TreeNode* bus = node->Parent();
        config::TreeNode* copy = tree.AddChild(bus);
        copy->Properties() = node->Properties();
        window->ForgetSelection();
        tree.DeleteNode(node);
    }
    void ShowImportStep3() override { calls.push_back("step 3"); }
};

TEST_F(WindowServices, TheTagImportCommandsRunTheWizardAndShowTheRebuiltDevice) {
    TMainWindowController& w = Loaded(FixtureProject());
    TRecordingImport import;
    import.window = &w;
    w.Ports.Import = &import;
    config::TreeNode* device = Find("D1");
    config::TreeNode* bus = device->Parent();
    config::TreeNode* sibling = w.Config.MainTree.AddChild(bus);
    sibling->Properties() = config::TPropertyList({"Category=Device", "NameInTree=D2"});
    // From a tag of the device the wizard works on the device.
    w.ShowTreeNode(Find("T3"));
    w.tmDesignTimeTimer.SetEnabled(true);
    w.Menus.pmiAllImportTags.Execute();
    // Without a loaded catalogue every protocol counts as taking a utility.
    w.ShowTreeNode(bus->LastChild());
    w.Menus.pmiAllAddTagsFromServer.Execute();
    w.Actions.acDriverConstructor.Execute();
    EXPECT_EQ(import.calls, (std::vector<std::string>{"MODBUS/Generic/none/timer off",
                                                      "MODBUS/Generic/none/auto/timer off", "step 3"}));
    EXPECT_TRUE(w.tmDesignTimeTimer.Enabled());
    ASSERT_EQ(bus->ChildCount(), 2u);
    EXPECT_EQ(config::GetNodeName(bus->Child(0)), "D2");
    EXPECT_EQ(w.SelectedTreeNode, bus->LastChild());
    EXPECT_EQ(config::GetNodeName(w.SelectedTreeNode), "D1");
}

TEST_F(WindowServices, AfterUndoTheNodeIsShownUnlessTheConfigurationIsLocked) {
    TMainWindowController& w = Loaded(FixtureProject());
    const int repaints = view.ribbonRepaints;
    w.RefreshTreeAfterUndo(nullptr);
    EXPECT_EQ(view.ribbonRepaints, repaints);
    w.RefreshTreeAfterUndo(Find("G1"));
    EXPECT_EQ(config::GetNodeName(w.SelectedTreeNode), "G1");
    EXPECT_GT(view.ribbonRepaints, repaints);
    w.Config.EditLock.CfgPswOn = true;
    w.RefreshTreeAfterUndo(Find("T1"));
    EXPECT_EQ(config::GetNodeName(w.SelectedTreeNode), "G1");
    EXPECT_TRUE(w.FullCollapseTimer.Enabled());
}

}  // namespace
}  // namespace qrv::app::testing
