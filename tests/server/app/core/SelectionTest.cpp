// The design tree's selection: the commands each element enables, Paste by
// the clipboard, the page titles, the ancestors of the selection, and the
// change of an element shown before.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "LoadedWindowFixture.h"
#include "ProjectFixture.h"
#include "WindowFakes.h"
#include "config/TreeAccess.h"
#include "support/MoFile.h"

namespace qrv::app::testing {
namespace {

constexpr const char* WithSingleTag = R"({"name":"Generic","singletags":{"tag":{"type":"int16"}}})";
constexpr const char* WithTwoSingleTags = R"({"name":"Generic","singletags":{"a":{},"b":{}}})";
constexpr const char* WithoutSingleTags = R"({"name":"Generic"})";

class Selection : public LoadedWindowTest {
protected:
    // The editing commands that are enabled.
    std::set<std::string> Enabled() {
        std::set<std::string> on;
        TMainActions& a = window->Actions;
        for (TUiCommand* c : {&a.acCopy, &a.acDelete, &a.acEditRename, &a.acPaste, &a.acAddNode, &a.acAddDevice,
                              &a.acAddGroup, &a.acAddTeg})
            if (c->Enabled()) on.insert(c->Name());
        return on;
    }
};

TElement Element(std::vector<std::string> lines, std::vector<TElement> children = {}) {
    return {std::move(lines), std::move(children)};
}

// One project with an element of every kind below one device.
TElement EveryKind() {
    const TElement tagDefault = Element({"Category=Teg", "NameInTree=TagAll", "Level=3", "en_del=true"});
    const TElement tagLocked = Element(
        {"Category=Teg", "NameInTree=TagLocked", "Level=3", "en_copy=false", "en_del=false", "en_ren=false"});
    const TElement pluginSub = Element({"Category=SubDevice", "NameInTree=SubPlugin", "Level=3", "TypeDevice=PLUGIN",
                                        "SubTypeDevice=MODBUS", "NameDevice=Generic", "en_copy=false", "en_many=true",
                                        "en_ren=false"});
    // Its page makes it a plug-in subdevice, whose rights count.
    const TElement otherSub = Element({"Category=SubDevice", "NameInTree=SubScript", "Level=3", "TypeDevice=SCRIPT"});
    const TElement group = Element({"Category=Group", "NameInTree=GroupAll", "Level=3", "en_copy=true", "en_del=true",
                                    "en_ren=true"});
    const TElement device = Element({"Category=Device", "NameInTree=Dev", "Level=2", "TypeDevice=PLUGIN",
                                     "SubTypeDevice=MODBUS", "NameDevice=Generic"},
                                    {tagDefault, tagLocked, pluginSub, otherSub, group});
    const TElement bare = Element({"Category=Device", "NameInTree=Bare", "Level=2", "TypeDevice=PLUGIN",
                                   "SubTypeDevice=MODBUS", "NameDevice=Bare"});
    const TElement unknown = Element({"Category=Device", "NameInTree=Unknown", "Level=2", "TypeDevice=PLUGIN",
                                      "SubTypeDevice=OTHER", "NameDevice=Nothing"});
    return ServerElement(
        {Element({"Category=Bus", "NameInTree=Node", "Level=1", "TypeNode=TCPIP", "TypePlugin=MODBUS"},
                 {device, bare, unknown})});
}

TEST_F(Selection, EachCategoryEnablesTheCommandsOfItsRights) {
    plugins.Add("MODBUS", "Generic", WithSingleTag);
    plugins.Add("modbus", "Generic", WithSingleTag);
    plugins.Add("MODBUS", "Bare", WithoutSingleTags);
    Loaded(EveryKind());
    using S = std::set<std::string>;
    const std::vector<std::pair<std::string, S>> cases = {
        {"Server", {"acAddNode"}},
        {"Node", {"acCopy", "acDelete", "acEditRename", "acAddDevice"}},
        {"Dev", {"acCopy", "acDelete", "acEditRename", "acAddGroup", "acAddTeg"}},
        {"Bare", {}},
        {"TagAll", {"acCopy", "acDelete", "acEditRename"}},
        {"TagLocked", {}},
        {"SubPlugin", {"acDelete"}},
        {"SubScript", {"acCopy", "acEditRename", "acAddGroup", "acAddTeg"}},
        {"GroupAll", {"acCopy", "acDelete", "acEditRename", "acAddGroup", "acAddTeg"}},
    };
    for (const auto& [name, expected] : cases) {
        window->ShowTreeNode(Find(name));
        EXPECT_EQ(Enabled(), expected) << name;
    }
    // A device whose description has no single tags hides the group and
    // script-tag entries.
    window->ShowTreeNode(Find("Bare"));
    EXPECT_FALSE(window->Menus.pmiAllAddGroup.Visible());
    EXPECT_FALSE(window->Menus.pmiAllAddTag.Visible());
}

// The design tick keeps what the shown element enables, whatever came
// before: a start, New, an open, a context menu shown and closed, keyboard
// moves and an undo.
TEST_F(Selection, TheDesignTickKeepsTheCommandsOfTheShownElement) {
    plugins.Add("MODBUS", "Generic", WithSingleTag);
    TMainWindowController& w = Loaded(EveryKind());
    using S = std::set<std::string>;
    const S server = {"acAddNode"};
    const S tag = {"acCopy", "acDelete", "acEditRename"};
    const auto ticked = [&] {
        for (int i = 0; i < 3; ++i) w.tmDesignTimeTimer.Tick();
        return Enabled();
    };
    EXPECT_EQ(ticked(), server) << "at the start";
    w.DesignTreeMouseDown(true, Find("Dev"));
    w.DesignTreeSelectionMoved(Find("Server"));
    EXPECT_EQ(ticked(), server) << "moved to the server after a context menu of a device";
    w.DesignTreeMouseDown(true, Find("Server"));
    w.DesignTreeSelectionMoved(Find("TagLocked"));
    EXPECT_EQ(ticked(), S{}) << "moved to a locked tag after the server's menu";
    w.DesignTreeSelectionMoved(Find("TagAll"));
    EXPECT_EQ(ticked(), tag) << "moved to a tag";
    w.DesignTreeMouseDown(false, Find("Node"));
    w.acDeleteExecute();
    w.acUndoExecute();
    EXPECT_EQ(ticked(), Enabled()) << "after an undo the tick changes nothing";
    w.acNewConfigExecute();
    EXPECT_EQ(ticked(), server) << "after New";
    files.answers = {Cfg("plant.qxp")};
    w.acLoadConfigExecute();
    EXPECT_EQ(w.CurrentConfigName, "plant.qxp");
    EXPECT_EQ(ticked(), server) << "after an open";
}

// Whatever path shows an element, its commands are those a click on it
// gives: a keyboard move, a paste, a delete, an undo and a redo, a move, a
// save, New and an open.
TEST_F(Selection, EveryPathThatShowsAnElementLeavesTheCommandsOfThatElement) {
    plugins.Add("MODBUS", "Generic", WithSingleTag);
    TMainWindowController& w = Loaded(EveryKind());
    const auto click = [&](config::TreeNode* node) { w.DesignTreeMouseDown(false, node); };
    const auto commands = [&] {
        std::set<std::string> on = Enabled();
        for (TUiCommand* c : {&w.Actions.acMoveUp, &w.Actions.acMoveDown})
            if (c->Enabled()) on.insert(c->Name());
        return on;
    };
    struct Path {
        const char* what;
        std::function<void()> act;
    };
    const Path paths[] = {
        {"keyboard move",
         [&] {
             click(Find("Dev"));
             w.DesignTreeSelectionMoved(Find("GroupAll"));
         }},
        {"paste",
         [&] {
             click(Find("TagAll"));
             w.acCopyExecute();
             click(Find("GroupAll"));
             w.acPasteExecute();
         }},
        {"delete",
         [&] {
             click(Find("SubPlugin"));
             w.acDeleteExecute();
         }},
        {"undo", [&] { w.acUndoExecute(); }},
        {"redo", [&] { w.acRedoExecute(); }},
        {"move",
         [&] {
             click(Find("TagAll"));
             w.acMoveDownExecute();
         }},
        {"save", [&] { w.acSaveConfigExecute(); }},
        {"new", [&] { w.acNewConfigExecute(); }},
        {"open",
         [&] {
             files.answers = {Cfg("plant.qxp")};
             w.acLoadConfigExecute();
         }},
    };
    for (const Path& path : paths) {
        path.act();
        config::TreeNode* shown = w.SelectedTreeNode;
        ASSERT_NE(shown, nullptr) << path.what;
        EXPECT_EQ(w.Config.MainTree.FocusedNode(), shown) << path.what;
        const std::set<std::string> after = commands();
        config::TreeNode* server = w.Config.MainTree.GetFirst();
        if (config::TreeNode* other = server == shown ? server->FirstChild() : server) click(other);
        click(shown);
        EXPECT_EQ(after, commands()) << path.what << ": " << config::GetNodeName(shown);
    }
}

// New shows the server of the new tree as a selection does, in place of
// the element selected before.
TEST_F(Selection, NewAfterADeviceLeavesTheServersCommands) {
    plugins.Add("MODBUS", "Generic", WithSingleTag);
    TMainWindowController& w = Loaded(EveryKind());
    w.DesignTreeMouseDown(false, Find("Dev"));
    ASSERT_EQ(Enabled().count("acEditRename"), 1u);
    w.acNewConfigExecute();
    EXPECT_EQ(Enabled(), std::set<std::string>{"acAddNode"});
    EXPECT_EQ(w.SelectedTreeNode, w.Config.MainTree.GetFirst());
}

// A node's device entry is the one whose caption is its protocol; the
// captions are upper-cased from the package's file name, whatever its case.
TEST_F(Selection, ANodeFindsTheDeviceEntryOfItsProtocolWhateverCaseItsPackageFileHas) {
    plugins.loaded = true;
    TMainWindowController& w = Loaded(ServerElement(
        {Element({"Category=Bus", "NameInTree=Scripts", "Level=1", "TypeNode=PROGRAM", "TypePlugin=SCRIPT"}),
         Element({"Category=Bus", "NameInTree=Others", "Level=1", "TypeNode=TCPIP", "TypePlugin=OTHER"})}));
    for (const char* file : {"qrvplugin-script.spl", "qrvplugin-SCRIPT.spl", "qrvplugin-Script.spl"}) {
        w.BuildPluginMenus({{"qrvplugin-modbus.spl", 0x04}, {file, 0x01 | 0x04}});
        w.DesignTreeMouseDown(false, Find("Others"));
        EXPECT_EQ(w.PluginDeviceIndex, -1) << file;
        w.DesignTreeMouseDown(false, Find("Scripts"));
        EXPECT_EQ(w.PluginDeviceIndex, 1) << file;
        EXPECT_EQ(w.PluginDeviceProtocol, "SCRIPT") << file;
        EXPECT_TRUE(w.Menus.pmiAddPluginDevice.Visible()) << file;
        EXPECT_FALSE(w.Menus.pmiAllAdd.Visible()) << file;
        EXPECT_TRUE(w.Actions.acAddDevice.Enabled()) << file;
    }
}

// In design mode a tag's page shows the IEC 104 and MQTT fields of the
// services the project's Main keys switch on, and only those.
TEST_F(Selection, ATagPageShowsTheFieldsOfTheServicesTheProjectSwitchesOn) {
    const auto categories = [&] {
        std::set<std::string> names;
        for (const config::TField& field : grid->fields.Fields) names.insert(field.Category);
        return names;
    };
    for (const bool on : {true, false}) {
        TElement project = FixtureProject();
        const std::string flag = on ? "true" : "false";
        project.lines.push_back("IEC104Enable=" + flag);
        project.lines.push_back("MQTTEnable=" + flag);
        window.reset();
        TMainWindowController& w = Loaded(project);
        EXPECT_FALSE(w.ServerRunning);
        w.DesignTreeMouseDown(false, Find("T3"));
        EXPECT_EQ(categories().count("IEC104 Сервер"), on ? 1u : 0u) << flag;
        EXPECT_EQ(categories().count("MQTT Клиент"), on ? 1u : 0u) << flag;
        EXPECT_EQ(w.Menus.pmiAllTagsIEC104.Visible(), on) << flag;
    }
}

TEST_F(Selection, ADeviceWithoutDescriptionKeepsItsCommandsOffAndTheRibbonAsItWas) {
    Loaded(EveryKind());
    window->ShowTreeNode(Find("Node"));
    const int repaints = view.ribbonRepaints;
    window->ShowTreeNode(Find("Unknown"));
    EXPECT_EQ(Enabled(), std::set<std::string>{});
    EXPECT_EQ(view.ribbonRepaints, repaints);
    // Its copy is its own, so moving on finds no edit.
    EXPECT_EQ(window->ShownNodeSnapshot, Find("Unknown")->Properties().Lines());
    window->DesignTreeSelectionMoved(Find("Bare"));
    EXPECT_FALSE(window->Modified.IsConfigModified());
}

TEST_F(Selection, PasteFollowsTheClipboardPairs) {
    TMainWindowController& w = Loaded(EveryKind());
    const std::vector<std::pair<std::string, std::string>> targets = {
        {"Main", "Server"}, {"Bus", "Node"},      {"Device", "Dev"},
        {"SubDevice", "SubPlugin"}, {"Group", "GroupAll"}, {"Teg", "TagAll"}};
    const std::set<std::pair<std::string, std::string>> pairs = {
        {"Teg", "Group"},    {"Teg", "SubDevice"}, {"Teg", "Device"},      {"Group", "Group"}, {"Group", "SubDevice"},
        {"Group", "Device"}, {"SubDevice", "Device"}, {"Device", "Bus"}, {"Bus", "Main"}};
    for (const std::string protocol : {"MODBUS", ""}) {
        for (const char* clip : {"Main", "Bus", "Device", "SubDevice", "Group", "Teg"}) {
            for (const auto& [category, name] : targets) {
                w.ClipboardCategory = clip;
                w.ClipboardProtocol = protocol;
                w.Config.MainTree.SetFocusedNode(Find(name));
                w.UpdatePasteCommand();
                const bool needsProtocol = std::string(clip) != "Main" && std::string(clip) != "Bus";
                const bool expected = pairs.count({clip, category}) && (!needsProtocol || !protocol.empty());
                EXPECT_EQ(w.Actions.acPaste.Enabled(), expected) << clip << " on " << category << " '" << protocol << "'";
            }
        }
    }
}

// An edit seen only when the selection leaves its element, by a key or a
// click, is an undo step of that element all the same.
TEST_F(Selection, AKeyboardMoveAfterAHandEditMarksTheConfigurationModified) {
    TMainWindowController& w = Loaded();
    w.ShowTreeNode(Find("T1"));
    w.DesignTreeSelectionMoved(Find("T3"));
    w.DesignTreeSelectionMoved(Find("T1"));
    w.DesignTreeSelectionMoved(Find("T2"));
    EXPECT_FALSE(w.Modified.IsConfigModified());
    EXPECT_EQ(w.ShownNode, Find("T2"));
    Find("T2")->Properties().AddLine("Extra=1");
    w.DesignTreeSelectionMoved(Find("T3"));
    EXPECT_TRUE(w.Modified.IsConfigModified());
    EXPECT_TRUE(w.Actions.acSaveConfig.Enabled());
    EXPECT_EQ(w.Undo.NewestState(), 1);
    EXPECT_EQ(w.SelectedTreeNode, Find("T3"));
}

TEST_F(Selection, AMouseClickAwayFromAHandEditRecordsIt) {
    TMainWindowController& w = Loaded();
    w.ShowTreeNode(Find("T1"));
    Find("T1")->Properties().AddLine("Extra=1");
    w.DesignTreeMouseDown(false, Find("T2"));
    EXPECT_TRUE(w.Modified.IsConfigModified());
    EXPECT_EQ(w.Undo.NewestState(), 1);
    EXPECT_EQ(w.SelectedTreeNode, Find("T2"));
    EXPECT_EQ(view.shownFocus, Find("T2"));
    // Seen once: the tick and the next click find nothing more.
    w.tmDesignTimeTimer.Tick();
    w.DesignTreeMouseDown(false, Find("T3"));
    EXPECT_EQ(w.Undo.NewestState(), 1);
}

TEST_F(Selection, PageTitlesByCategory) {
    const TElement program = Element({"Category=Bus", "NameInTree=P", "Level=1", "TypeNode=PROGRAM",
                                      "TypePlugin=SCRIPT", "ConnectOfSlave=true", "ProtocolIsAscii=true"},
                                     {Element({"Category=Device", "NameInTree=Pd", "Level=2", "TypeDevice=PLUGIN",
                                               "SubTypeDevice=SCRIPT", "NameDevice=Generic"})});
    const TElement slave = Element({"Category=Bus", "NameInTree=S", "Level=1", "TypeNode=COM", "TypePlugin=MODBUS",
                                    "ConnectOfSlave=true", "ProtocolIsAscii=true"});
    const TElement tcp = Element({"Category=Bus", "NameInTree=N", "Level=1", "TypeNode=TCPIP", "TypePlugin=Modbus"},
                                 {Element({"Category=Device", "NameInTree=Sd", "Level=2", "TypeDevice=SCRIPT"},
                                          {Element({"Category=Group", "NameInTree=G1", "Level=3"})})});
    TElement root = FixtureProject();
    root.children.push_back(program);
    root.children.push_back(slave);
    root.children.push_back(tcp);
    Loaded(root);
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Server", "Server"},
        {"N", "Узел <<TCPIP  >> Протокол <<Modbus>> "},
        {"P", "Узел <<PROGRAM  >> Протокол <<SCRIPT>> "},
        {"S", "Узел <<COM ASCII Slave>> Протокол <<MODBUS>> "},
        {"Pd", "Протокол <<SCRIPT>> Устройство <<Generic>>"},
        {"T1", "Устройство <<Generic>> Тег  <<T1>>"},
        {"G1", "Группа - G1"},
    };
    for (const auto& [name, title] : cases) {
        window->ShowTreeNode(Find(name));
        EXPECT_EQ(view.title, title) << name;
    }
    window->ShowTreeNode(Find("N"));
    EXPECT_EQ(window->SelectedProtocolName, "Modbus");
    EXPECT_TRUE(window->Menus.pmiDriverHelp.Visible());
}

TEST_F(Selection, TheServerTitleIsNotTranslated) {
    WriteWholeFile(data / "en.mo", qrv::testing::MakeMo({{"Узел", "Node"}, {"Server", "Сервер"}}));
    ASSERT_TRUE(app.Core.Texts.LoadMoFile(data / "en.mo"));
    TMainWindowController& w = Loaded();
    w.ShowTreeNode(Find("Server"));
    EXPECT_EQ(view.title, "Server");
    w.ShowTreeNode(Find("N1"));
    EXPECT_EQ(view.title.substr(0, 4), "Node");
}

TEST_F(Selection, ATagInsideASubdeviceHasTheTopLevelDeviceAsItsDevice) {
    const TElement inner = Element({"Category=Group", "NameInTree=Inner", "Level=5"},
                                   {Element({"Category=Teg", "NameInTree=Deep", "Level=6", "NameDevice=Own"})});
    const TElement outer = Element({"Category=Group", "NameInTree=Outer", "Level=4"}, {inner});
    const TElement sub = Element({"Category=SubDevice", "NameInTree=Sub", "Level=3"}, {outer});
    const TElement device = Element({"Category=Device", "NameInTree=Top", "Level=2", "SubTypeDevice=MODBUS"}, {sub});
    Loaded(ServerElement({Element({"Category=Bus", "NameInTree=Bus1", "Level=1"}, {device})}));
    window->ShowTreeNode(Find("Deep"));
    EXPECT_EQ(window->SelectedDeviceNode, Find("Top"));
    EXPECT_EQ(window->SelectedGroupNode, Find("Outer"));
    EXPECT_EQ(window->SelectedBusNode, Find("Bus1"));
    EXPECT_EQ(window->FindSelectedDevice(), Find("Top"));
    EXPECT_EQ(window->SelectedProtocolName, "MODBUS");
    EXPECT_EQ(view.title, "Устройство <<Own>> Тег  <<Deep>>");
    // The page reaches the device's and the node's lists through the host.
    EXPECT_EQ(window->PageHost.SelectedDeviceProperties(), &Find("Top")->Properties());
    window->ShowTreeNode(Find("Server"));
    EXPECT_EQ(window->SelectedDeviceNode, nullptr);
    EXPECT_EQ(window->FindSelectedDevice(), nullptr);
}

TEST_F(Selection, ProtocolTagEntryByTheDescriptionsSingleTags) {
    plugins.Add("modbus", "Generic", WithSingleTag);
    TMainWindowController& w = Loaded();
    int direct = 0;
    w.Hooks.AddProtocolTagDirect = [&] { ++direct; };
    w.ShowTreeNode(Find("D1"));
    ASSERT_NE(w.Menus.ProtocolTagEntry, nullptr);
    EXPECT_EQ(w.Menus.ProtocolTagPosition, 1u);
    EXPECT_TRUE(w.Actions.acAddTeg.Enabled());
    w.Actions.acAddTeg.Execute();
    EXPECT_EQ(direct, 1);

    plugins.Add("modbus", "Generic", WithTwoSingleTags);
    w.ShowTreeNode(Find("N1"));
    EXPECT_EQ(w.Menus.ProtocolTagEntry, nullptr);
    EXPECT_FALSE(w.Actions.acAddTeg.Bound());
    w.ShowTreeNode(Find("D1"));
    ASSERT_NE(w.Menus.ProtocolTagEntry, nullptr);
    EXPECT_EQ(w.Menus.ProtocolTagPosition, 0u);
    EXPECT_EQ(w.Menus.ProtocolTagEntry->Tag(),
              reinterpret_cast<intptr_t>(cJSON_GetObjectItem(plugins.devices["modbus/Generic"].get(), "singletags")));
}

TEST_F(Selection, RightClicksByTheEditLock) {
    TMainWindowController& w = Loaded();
    w.DesignTreeMouseDown(true, Find("Server"));
    w.DesignTreeMouseDown(true, Find("T1"));
    w.Config.EditLock.CfgPswOn = true;
    w.Config.EditLock.CfgPsw = "secret";
    w.DesignTreeMouseDown(true, Find("T1"));
    EXPECT_TRUE(w.FullCollapseTimer.Enabled());
    w.Config.EditLock.CfgTampered = true;
    w.DesignTreeMouseDown(true, Find("T1"));
    w.Config.EditLock = config::EditLockState{};
    w.Config.EditLock.CfgPswOn = true;
    w.Config.EditLock.CfgPsw = "";
    w.DesignTreeMouseDown(true, Find("T1"));
    EXPECT_EQ(view.popups, (std::vector<TPopupMenuKind>{TPopupMenuKind::Server, TPopupMenuKind::AllOperation,
                                                         TPopupMenuKind::CfgPsw, TPopupMenuKind::Hacking,
                                                         TPopupMenuKind::AllOperation}));
    // The one-shot timer collapses the trees, the configuration tree too in
    // run mode.
    Find("N1")->Properties();
    w.Config.MainTree.SetExpanded(Find("N1"), true);
    w.FullCollapseTimer.Tick();
    EXPECT_FALSE(w.FullCollapseTimer.Enabled());
    EXPECT_FALSE(Find("N1")->Expanded());
    EXPECT_EQ(view.collapses, std::vector<bool>{false});
}

TEST_F(Selection, RemovingANodeShowsTheNextOne) {
    TMainWindowController& w = Loaded();
    w.ShowTreeNode(Find("T2"));
    w.RemoveTreeNode(Find("T2"));
    EXPECT_EQ(w.SelectedTreeNode, Find("T1"));
    EXPECT_EQ(view.shownFocus, Find("T1"));
    EXPECT_EQ(w.ListConfigTreeNodes().size(), 6u);
    w.ConfigTree = nullptr;
    EXPECT_TRUE(w.ListConfigTreeNodes().empty());
}

}  // namespace
}  // namespace qrv::app::testing
