// The tree's editing commands over the controller: paste with its places,
// limits and protocol checks, copy, delete, rename, the plug-in device's
// node-kind check, undo and redo of every step kind, the moves and keys.
#include <stdexcept>

#include "TreeEditFixture.h"
#include "DriversTestSupport.h"

namespace qrv::app::testing {
namespace {

TEST_F(TreeEdit, PasteRefusesAcrossProtocolsAndWithoutEitherProtocol) {
    TMainWindowController& w = Loaded();
    CopyOf("T1");
    EXPECT_EQ(w.ClipboardCategory, "Teg");
    EXPECT_EQ(w.ClipboardProtocol, "MODBUS");
    const std::string before = Json();
    PasteOn("H1");
    EXPECT_EQ(boxes.messages, std::vector<std::string>{"Устройства несовместимы для копирования"});
    EXPECT_EQ(Json(), before);

    boxes.messages.clear();
    w.ClipboardProtocol.clear();
    PasteOn("G3");
    EXPECT_EQ(boxes.messages, std::vector<std::string>{"Устройство источник не определено"});

    boxes.messages.clear();
    w.ClipboardProtocol = "MODBUS";
    w.ClipboardCategory = "Device";
    PasteOn("N3");
    EXPECT_EQ(boxes.messages, std::vector<std::string>{"Устройство приемник не определено"});
    EXPECT_EQ(Json(), before);
    EXPECT_FALSE(w.Modified.IsConfigModified());
}

TEST_F(TreeEdit, AGroupLandsBeforeTheTagsItsTargetEndsWith) {
    Loaded();
    CopyOf("G3a");
    PasteOn("G1");  // first child a tag
    EXPECT_EQ(Children("G1"), (std::vector<std::string>{"G3a", "T1", "G1a", "T2"}));
    PasteOn("G2");  // trailing run of tags
    EXPECT_EQ(Children("G2"), (std::vector<std::string>{"G2a", "G3a", "T3", "T4"}));
    PasteOn("G3");  // no tags: at the end
    EXPECT_EQ(Children("G3"), (std::vector<std::string>{"G3a", "G3a1"}));
    // The same clipboard pasted again, with another name.
    PasteOn("G3");
    EXPECT_EQ(Children("G3"), (std::vector<std::string>{"G3a", "G3a1", "G3a2"}));
    EXPECT_TRUE(boxes.messages.empty());
    EXPECT_TRUE(window->Modified.IsConfigModified());
    // Levels renumbered below the new group.
    config::TreeNode* pasted = Find("G1")->Child(0);
    EXPECT_EQ(pasted->Properties().Value("Level"), "4");
}

TEST_F(TreeEdit, ASubdeviceLandsBeforeTheDevicesTrailingGroupsAndTags) {
    Loaded();
    CopyOf("S1");
    PasteOn("D1");
    EXPECT_EQ(Children("D1"), (std::vector<std::string>{"G1", "G2", "G3", "S1", "S2", "GT", "T6"}));
}

TEST_F(TreeEdit, GroupNestingStopsAtTenLevels) {
    // A group at level 3 holding a chain of groups down to `depth`, whose
    // last one ends with a tag.
    const auto chain = [](int deepest) {
        TElement inner = Group("L" + std::to_string(deepest), {Tag("Deep")});
        for (int level = deepest - 1; level >= 3; --level) inner = Group("L" + std::to_string(level), {inner});
        return ServerElement({Bus("N1", "MODBUS", {Device("D1", "MODBUS", {inner, Group("Src")})})});
    };
    for (const auto& [deepest, refused] : std::vector<std::pair<int, bool>>{{8, false}, {9, true}}) {
        window.reset();
        boxes.messages.clear();
        Loaded(chain(deepest));
        CopyOf("Src");
        const std::string before = Json();
        PasteOn("L" + std::to_string(deepest));
        // The tag inside the deepest group stands one level below it.
        if (refused) {
            EXPECT_EQ(boxes.messages, std::vector<std::string>{"Допустимо не более 10 уровней вложенности"});
            EXPECT_EQ(Json(), before);
        } else {
            EXPECT_TRUE(boxes.messages.empty()) << boxes.messages.front();
            EXPECT_EQ(Children("L" + std::to_string(deepest)), (std::vector<std::string>{"Src", "Deep"}));
        }
    }
}

TEST_F(TreeEdit, APasteWhoseElementsWouldStandDeeperThanTheServerBuildsIsRefused) {
    // Groups L3 to L13 below the device, the last one empty.
    TElement inner = Group("L13");
    for (int level = 12; level >= 3; --level) inner = Group("L" + std::to_string(level), {inner});
    Loaded(ServerElement({Bus("N1", "MODBUS", {Device("D1", "MODBUS", {inner, Group("Src", {Tag("T")})})})}));
    CopyOf("Src");
    PasteOn("L12");
    EXPECT_TRUE(boxes.messages.empty()) << boxes.messages.front();
    EXPECT_EQ(Children("L12"), (std::vector<std::string>{"L13", "Src"}));
    const std::string before = Json();
    PasteOn("L13");
    EXPECT_EQ(boxes.messages, std::vector<std::string>{"Группа N1.D1.L3.L4.L5.L6.L7.L8.L9.L10.L11.L12.L13.Src"
                                                       " может стоять только под устройством, подустройством или группой до уровня дерева 13"});
    EXPECT_EQ(Json(), before);
}

// A copy holding an element out of place (a node inside a device, from a
// file another tool wrote) is refused where it would go, naming the
// element by the path it would get, and nothing goes in.
TEST_F(TreeEdit, APasteWhoseCopyHoldsAnElementOutOfPlaceIsRefused) {
    Loaded(ServerElement({Bus("N1", "MODBUS", {Device("D1", "MODBUS", {Tag("T")})}), Bus("N2", "MODBUS", {})}));
    config::TreeNode* inner = Tree().AddChild(Find("D1"));
    inner->Properties() = config::TPropertyList({"Category=Bus", "NameInTree=Inner"});
    CopyOf("D1");
    const std::string before = Json();
    PasteOn("N2");
    EXPECT_EQ(boxes.messages, std::vector<std::string>{"Коммуникационный узел N2.D1.Inner может стоять только прямо "
                                                       "под сервером"});
    EXPECT_EQ(Json(), before);
    EXPECT_FALSE(window->Modified.IsConfigModified());
}

// Copies taken by "copy several" are each checked where they would go: the
// second one, holding a node, refuses the whole paste by its path.
TEST_F(TreeEdit, APasteOfSeveralCopiesIsRefusedByAnyOfThem) {
    TMainWindowController& w = Loaded();
    config::TreeNode* inner = Tree().AddChild(Find("G3"));
    inner->Properties() = config::TPropertyList({"Category=Bus", "NameInTree=Inner"});
    Select("G1");
    treeDialogs.choose = {"G1", "G3"};
    w.pupmAllOperationRenDelClick(11);
    ASSERT_EQ(treeDialogs.calls, std::vector<std::string>{"many 1 G1 G2 G3 GT"});
    // What the dialog leaves in the clipboard for the chosen rows.
    std::vector<config::JsonPtr> copies;
    for (const char* name : {"G1", "G3"}) copies.push_back(config::NodeToJson(Find(name)));
    w.Clipboard.SetList(std::move(copies));
    const std::string before = Json();
    PasteOn("G2");
    EXPECT_EQ(boxes.messages, std::vector<std::string>{"Коммуникационный узел N1.D1.G2.G3.Inner может стоять только "
                                                       "прямо под сервером"});
    EXPECT_EQ(Json(), before);
    EXPECT_FALSE(window->Modified.IsConfigModified());
}

TEST_F(TreeEdit, TheThousandthNodeIsPastedAndTheNextRefused) {
    Loaded();
    AddChildren("Server", "Bus", 996);  // with N1..N3: 999
    CopyOf("N3");
    PasteOn("Server");
    EXPECT_EQ(Find("Server")->ChildCount(), 1000u);
    EXPECT_TRUE(boxes.messages.empty());
    const std::string before = Json();
    PasteOn("Server");
    EXPECT_EQ(boxes.messages, std::vector<std::string>{"Допустимо не более 1000 узлов "});
    EXPECT_EQ(Json(), before);
}

TEST_F(TreeEdit, ATagOnAFullGroupIsRefusedWithTheTrailingBlank) {
    Loaded();
    AddChildren("G3a", "Teg", 9999);
    CopyOf("T1");
    PasteOn("G3a");
    EXPECT_EQ(Find("G3a")->ChildCount(), 10000u);
    EXPECT_TRUE(boxes.messages.empty());
    PasteOn("G3a");
    EXPECT_EQ(boxes.messages, std::vector<std::string>{"Допустимо не более 10000 обьектов на этом уровне "});
    EXPECT_EQ(Find("G3a")->ChildCount(), 10000u);
}

TEST_F(TreeEdit, ACopiedServerNeverEnablesPaste) {
    TMainWindowController& w = Loaded();
    Select("Server");
    w.Actions.acCopy.SetEnabled(true);
    w.acCopyExecute();
    EXPECT_EQ(w.ClipboardCategory, "Main");
    for (const char* name : {"Server", "N1", "D1", "G1", "T1"}) {
        Select(name);
        EXPECT_FALSE(w.Actions.acPaste.Enabled()) << name;
    }
}

TEST_F(TreeEdit, PluginDeviceOfOtherNodeKindsIsRefusedBeforeAnyDialog) {
    const std::vector<std::tuple<uint32_t, std::string, std::string>> cases = {
        {0x04 | 0x08, "COM", "Plugin must be installed only on  TCPIP UDP Nodes"},
        {0x01, "TCPIP", "Plugin must be installed only on PROGRAM Node"},
        {0x02 | 0x20, "UDP", "Plugin must be installed only on  COMPORT COMPORTSLAVE Nodes"},
        {0x40, "TCPIP", ""},
        {0x20, "COM", ""},
        {0x80, "UDP", ""},
        {0x00, "OTHER", ""},
        {0x00, "PROGRAM", "Plugin must be installed only on "},
    };
    for (const auto& [kinds, node, text] : cases)
        EXPECT_EQ(TMainWindowController::PluginNodeKindRefusal(kinds, node), text) << kinds << " " << node;

    TMainWindowController& w = Loaded();
    w.PluginNodeKinds = [](int) { return uint32_t(0x04 | 0x08); };
    Select("N3");
    const std::string before = Json();
    w.acAddPluginExecute(0);
    EXPECT_EQ(boxes.messages, std::vector<std::string>{"Plugin must be installed only on  TCPIP UDP Nodes"});
    EXPECT_EQ(Json(), before);
    EXPECT_FALSE(w.TreeEditBusy);
}

// Whatever enabled it, Rename does nothing on the server, and the server's
// commands follow.
TEST_F(TreeEdit, RenameOnTheServerDoesNothingAndLeavesTheServersCommands) {
    TMainWindowController& w = Loaded();
    Select("Server");
    w.Actions.acEditRename.SetEnabled(true);
    w.acEditRenameExecute();
    EXPECT_TRUE(treeDialogs.calls.empty());
    EXPECT_FALSE(w.Actions.acEditRename.Enabled());
    EXPECT_TRUE(w.Actions.acAddNode.Enabled());
    Select("T1");
    w.acEditRenameExecute();
    EXPECT_EQ(treeDialogs.calls, std::vector<std::string>{"rename Teg T1"});
    EXPECT_TRUE(w.Actions.acEditRename.Enabled());
    EXPECT_FALSE(w.TreeEditBusy);
}

TEST_F(TreeEdit, DeleteOnTheServerDisablesDelete) {
    TMainWindowController& w = Loaded();
    Select("Server");
    w.Actions.acDelete.SetEnabled(true);
    const std::string before = Json();
    w.acDeleteExecute();
    EXPECT_FALSE(w.Actions.acDelete.Enabled());
    EXPECT_EQ(Json(), before);
}

TEST_F(TreeEdit, ACommandStartedDuringAnotherDoesNothing) {
    TMainWindowController& w = Loaded();
    CopyOf("T1");
    Select("G3a");
    w.TreeEditBusy = true;
    const std::string before = Json();
    w.acPasteExecute();
    w.Actions.acUndo.SetEnabled(true);
    w.acUndoExecute();
    Select("T2");
    w.acDeleteExecute();
    EXPECT_EQ(Json(), before);
}

// Undo and redo: each step kind gives back the tree of before, then of after.
class UndoRedo : public TreeEdit {
protected:
    void Check(const std::string& what, const std::function<void()>& edit, const std::string& selectedAfterUndo) {
        window.reset();
        Loaded();
        const std::string before = Json();
        edit();
        const std::string after = Json();
        ASSERT_NE(after, before) << what;
        window->Actions.acUndo.SetEnabled(true);
        window->acUndoExecute();
        EXPECT_EQ(Json(), before) << what;
        if (!selectedAfterUndo.empty()) {
            EXPECT_EQ(config::GetNodeName(window->SelectedTreeNode), selectedAfterUndo) << what;
        }
        // Ancestors of the selection are expanded.
        for (config::TreeNode* n = window->SelectedTreeNode->Parent(); n; n = n->Parent())
            EXPECT_TRUE(n->Expanded()) << what << " " << config::GetNodeName(n);
        window->Actions.acRedo.SetEnabled(true);
        window->acRedoExecute();
        EXPECT_EQ(Json(), after) << what;
        EXPECT_FALSE(window->TreeEditBusy);
        EXPECT_TRUE(window->tmDesignTimeTimer.Enabled());
    }
};

TEST_F(UndoRedo, EveryStepKindGoesBackAndForth) {
    Check("insert", [&] { CopyOf("G3a"), PasteOn("G2"); }, "G2a");
    Check("delete first child", [&] { Select("T1"), window->acDeleteExecute(); }, "T1");
    Check("delete only child", [&] { Select("G3a"), window->acDeleteExecute(); }, "G3a");
    Check("change", [&] {
        CopyOf("T1");
        std::vector<config::JsonPtr> list;
        list.push_back(config::NodeToJson(Find("T5")));
        list.push_back(config::NodeToJson(Find("T6")));
        window->Clipboard.SetList(std::move(list));
        PasteOn("G3");
    }, "");
    Check("snapshot", [&] {
        CopyOf("N3");
        std::vector<config::JsonPtr> list;
        list.push_back(config::NodeToJson(Find("N3")));
        window->Clipboard.SetList(std::move(list));
        PasteOn("Server");
    }, "");
    Check("move up", [&] { Select("G2"), window->acMoveUpExecute(); }, "G2");
    Check("move down", [&] { Select("G2"), window->acMoveDownExecute(); }, "G2");
}

// A grid edit is an undo step of its element, taken when the design tick
// first sees it (or Undo comes first): undo and redo of the steps before
// and after it never lose it, as a whole-tree step would.
TEST_F(UndoRedo, AGridEditIsAStepOfItsElementThatUndoAndRedoKeep) {
    for (const bool tickBeforeUndo : {true, false}) {
        window.reset();
        TMainWindowController& w = Loaded();
        w.tmDesignTimeTimer.SetEnabled(true);
        CopyOf("G3a");
        PasteOn("G2");
        const std::string inserted = Json();
        Select("D1");
        w.tmDesignTimeTimer.Tick();
        const auto period = [&] { return Find("D1")->Properties().Value("ReadingInterval"); };
        const std::string before = period();
        config::TField* field = nullptr;
        for (config::TField& f : grid->fields.Fields)
            if (f.Name == "Период опроса") field = &f;
        ASSERT_NE(field, nullptr);
        field->Data = int64_t(2500);
        if (tickBeforeUndo) w.tmDesignTimeTimer.Tick();
        ASSERT_TRUE(w.Actions.acUndo.Enabled());
        const std::string what = tickBeforeUndo ? "seen by the tick" : "not seen yet";

        w.Actions.acUndo.Execute();
        EXPECT_EQ(period(), before) << what;
        EXPECT_EQ(Json(), inserted) << what;
        w.tmDesignTimeTimer.Tick();
        w.Actions.acRedo.Execute();
        EXPECT_EQ(period(), "2500") << what;
        w.tmDesignTimeTimer.Tick();
        // Back over both steps and forth again: the edit stays the user's.
        w.Actions.acUndo.Execute();
        w.tmDesignTimeTimer.Tick();
        w.Actions.acUndo.Execute();
        w.tmDesignTimeTimer.Tick();
        EXPECT_EQ(Children("G2"), (std::vector<std::string>{"G2a", "T3", "T4"})) << what;
        w.Actions.acRedo.Execute();
        w.tmDesignTimeTimer.Tick();
        w.Actions.acRedo.Execute();
        w.tmDesignTimeTimer.Tick();
        EXPECT_EQ(Json(), inserted) << what;
        EXPECT_EQ(period(), "2500") << what;
        EXPECT_FALSE(w.Actions.acRedo.Enabled()) << what;
    }
}

// An edit no tick has seen when a command begins is its element's own step
// before the command's: undoing both gives back the lines and the tree of
// before, on the element edited and no other, and redoing both the edit.
TEST_F(UndoRedo, AnEditNotSeenBeforeACommandIsItsOwnStepFirst) {
    TMainWindowController& w = Loaded();
    Select("N3");
    w.tmDesignTimeTimer.Tick();
    config::TField* comment = nullptr;
    for (config::TField& f : grid->fields.Fields)
        if (f.Name == "Комментарий") comment = &f;
    ASSERT_NE(comment, nullptr);
    const auto lines = [&](const std::string& name) { return Find(name)->Properties().Lines(); };
    const std::vector<std::string> n3 = lines("N3"), n2 = lines("N2");
    comment->Data = std::string("typed");
    // The copy goes in before N3 in the tree's order.
    CopyOf("G3a");
    PasteOn("G2");
    const std::vector<std::string> edited = lines("N3");
    ASSERT_NE(edited, n3);
    for (int i = 0; i < 2; ++i) {
        w.Actions.acUndo.SetEnabled(true);
        w.acUndoExecute();
    }
    EXPECT_EQ(lines("N3"), n3);
    EXPECT_EQ(lines("N2"), n2);
    EXPECT_EQ(Children("G2"), (std::vector<std::string>{"G2a", "T3", "T4"}));
    for (int i = 0; i < 2; ++i) {
        w.Actions.acRedo.SetEnabled(true);
        w.acRedoExecute();
    }
    EXPECT_EQ(lines("N3"), edited);
    EXPECT_EQ(lines("N2"), n2);
}

TEST_F(UndoRedo, SwitchedOffBothOnlyRestartTheTimer) {
    TMainWindowController& w = Loaded();
    CopyOf("G3a");
    PasteOn("G2");
    const std::string after = Json();
    w.Undo.SetEditorUndoRedo(false);
    for (TUiCommand* c : {&w.Actions.acUndo, &w.Actions.acRedo}) {
        c->SetEnabled(true);
        w.tmDesignTimeTimer.SetEnabled(false);
        c->Execute();
        EXPECT_EQ(Json(), after) << c->Name();
        EXPECT_TRUE(w.tmDesignTimeTimer.Enabled()) << c->Name();
        EXPECT_FALSE(c->Enabled()) << c->Name();
    }
}

TEST_F(TreeEdit, MovesFollowTheSiblingsOfTheKindAndTheMovePermission) {
    TElement locked = Group("Locked");
    locked.lines.push_back("en_move=false");
    TMainWindowController& w = Loaded(ServerElement(
        {Bus("N1", "MODBUS", {Device("D1", "MODBUS", {Group("A"), Group("B"), locked, Tag("T1"), Tag("T2")})})}));
    Select("A");
    EXPECT_FALSE(w.Actions.acMoveUp.Enabled());
    EXPECT_TRUE(w.Actions.acMoveDown.Enabled());
    EXPECT_TRUE(w.tvDesignTimeKeyDown(TMainWindowController::TTreeKey::Up, true));
    EXPECT_EQ(Children("D1"), (std::vector<std::string>{"A", "B", "Locked", "T1", "T2"}));
    // The first tag has only groups before it.
    Select("T1");
    EXPECT_FALSE(w.Actions.acMoveUp.Enabled());
    Select("Locked");
    EXPECT_FALSE(w.Actions.acMoveUp.Enabled());
    EXPECT_FALSE(w.Actions.acMoveDown.Enabled());
    w.tvDesignTimeKeyDown(TMainWindowController::TTreeKey::Up, true);
    w.acMoveUpExecute();
    EXPECT_EQ(Children("D1"), (std::vector<std::string>{"A", "B", "Locked", "T1", "T2"}));
    EXPECT_FALSE(w.Modified.IsConfigModified());
    Select("B");
    EXPECT_TRUE(w.tvDesignTimeKeyDown(TMainWindowController::TTreeKey::Up, true));
    EXPECT_EQ(Children("D1"), (std::vector<std::string>{"B", "A", "Locked", "T1", "T2"}));
    EXPECT_TRUE(w.Modified.IsConfigModified());
    EXPECT_FALSE(w.Actions.acMoveUp.Enabled());
}

TEST_F(TreeEdit, KeysRunTheirCommandsInDesignModeOnly) {
    using K = TMainWindowController::TTreeKey;
    TMainWindowController& w = Loaded();
    // Shift+Delete: Delete whatever the shift keys.
    Select("T6");
    EXPECT_TRUE(w.tvDesignTimeKeyDown(K::Delete, false));
    EXPECT_EQ(Children("D1").back(), "GT");
    // Ctrl+Shift+C copies; C without Ctrl does not.
    Select("T5");
    EXPECT_FALSE(w.tvDesignTimeKeyDown(K::C, false));
    EXPECT_TRUE(w.ClipboardCategory.empty());
    EXPECT_TRUE(w.tvDesignTimeKeyDown(K::C, true));
    EXPECT_EQ(w.ClipboardCategory, "Teg");
    Select("G3a");
    EXPECT_TRUE(w.tvDesignTimeKeyDown(K::V, true));
    EXPECT_EQ(Children("G3a"), std::vector<std::string>{"T5"});

    // Run mode: the keys only note Up and Down for the run-time tree.
    const std::string before = Json();
    w.ServerRunning = true;
    Select("T1");
    for (K key : {K::Delete, K::C, K::V, K::Z, K::F2}) EXPECT_FALSE(w.tvDesignTimeKeyDown(key, true));
    EXPECT_EQ(Json(), before);
    EXPECT_FALSE(w.RunTreeUpKey);
    w.tvDesignTimeKeyDown(K::Down, false);
    EXPECT_TRUE(w.RunTreeDownKey);
    EXPECT_EQ(w.RunTreeKeyNode, Find("T1"));
}

TEST_F(TreeEdit, TheProtocolTagEntryAddsTheOneSingleTagOrOpensTheChooser) {
    drivers::testing::TPackageFolder folder;
    folder.AddPackage(QRV_PLUGIN_FULL, "qrvplugin-modbus",
                      {{"Protocol", "x"},
                       {"Properties", R"({"PLUGIN_API_VERSION":1,"devices":{"device":{"name":"Generic",)"
                                      R"("singletags":{"tag":{"name":"Level"}}}}})"},
                       {"Licenze", "licence"},
                       {"Description Protocol", "p"},
                       {"Description Driver", "d"},
                       {"Node Kinds", "2\r\n"},
                       {"Short Description Protocol", "s"}});
    app.Catalogue.LoadPluginCatalogue(folder.Data());
    TMainWindowController& w = Loaded();
    // The page reads the description by the protocol in lower case.
    plugins.Add("modbus", "Generic", WithSingleTag);
    Select("D1");
    ASSERT_NE(w.Menus.ProtocolTagEntry, nullptr);
    const size_t before = Find("D1")->ChildCount();
    w.Actions.acAddTeg.Execute();
    ASSERT_EQ(Find("D1")->ChildCount(), before + 1);
    EXPECT_EQ(config::GetNodeName(Find("D1")->LastChild()), "Level");
    EXPECT_FALSE(w.TreeEditBusy);
    // The menu entry does the same.
    Select("D1");
    w.Menus.ProtocolTagEntry->Execute();
    EXPECT_EQ(Find("D1")->ChildCount(), before + 2);

    // Several single tags: the chooser over the entry's object, also from acAddTeg.
    plugins.Add("modbus", "Generic", R"({"name":"Generic","singletags":{"a":{},"b":{}}})");
    Select("D1");
    ASSERT_NE(w.Menus.ProtocolTagEntry, nullptr);
    w.Menus.ProtocolTagEntry->Execute();
    w.Actions.acAddTeg.Execute();
    EXPECT_EQ(treeDialogs.calls, (std::vector<std::string>{"protocol tags a", "protocol tags a"}));
    EXPECT_FALSE(w.TreeEditBusy);
}

TEST_F(TreeEdit, TheGridIsDisabledWhileATagIsDuplicatedAlsoWhenTheDialogFails) {
    TMainWindowController& w = Loaded();
    Select("T1");
    std::vector<bool> during;
    treeDialogs.onDuplicate = [&] { during = view.gridEnabled; };
    w.pmiDoubleTegClick();
    EXPECT_EQ(during, std::vector<bool>{false});
    EXPECT_EQ(view.gridEnabled, (std::vector<bool>{false, true}));
    treeDialogs.onDuplicate = [] { throw std::runtime_error("dialog failed"); };
    w.pmiDoubleTegClick();
    EXPECT_EQ(view.gridEnabled, (std::vector<bool>{false, true, false, true}));
    EXPECT_FALSE(w.TreeEditBusy);
}

}  // namespace
}  // namespace qrv::app::testing
