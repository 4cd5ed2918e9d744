// The tree's context menu over the controller: the items each element
// shows, the popups, the dispatch of the items by their Tag, the
// several-elements operations, the tag import's device check and the node
// and device export and import.
#include <filesystem>
#include <functional>

#include "TreeEditFixture.h"
#include "config/ConfigMarkers.h"
#include "config/ExportFile.h"

namespace qrv::app::testing {
namespace {

// A right click through the controller sets which items are visible, and Visible reads the result
// back by item name. Commands are then run through their menu items or by number, while the
// fixture's fakes record the popups, boxes, file dialogs and tree dialogs that follow.
class ContextMenu : public TreeEdit {
protected:
    // The element's menu items as a right click leaves them.
    void RightClick(const std::string& name) { window->DesignTreeMouseDown(true, Find(name)); }
    bool Visible(const std::string& item) {
        for (TUiCommand* c : window->Menus.All())
            if (c->Name() == item) return c->Visible();
        // An unknown name is reported as a failure and not just answered with false. Otherwise a
        // misspelt item in a hidden list would satisfy EXPECT_FALSE and check nothing.
        ADD_FAILURE() << "no item " << item;
        return false;
    }
};

TEST_F(ContextMenu, EachCategoryShowsItsItems) {
    TElement lockedTag = Tag("Locked", {"en_copy=false", "en_ren=false"});
    // This group has no lines for its rights. The table expects copy and rename to show on it but
    // delete to stay hidden, so a missing right does not mean the same for each operation.
    TElement bareGroup = E({"Category=Group", "NameInTree=Bare"});
    TElement script = E({"Category=Device", "NameInTree=Script", "TypeDevice=PLUGIN", "SubTypeDevice=SCRIPT",
                         "NameDevice=Generic"});
    TElement project = EditProject();
    // The additions go to the end of the child lists, so the positions of the elements already
    // there do not move.
    project.children[0].children[0].children.push_back(lockedTag);
    project.children[0].children[0].children.push_back(bareGroup);
    project.children[0].children.push_back(script);
    Loaded(project);
    plugins.Add("SCRIPT", "Generic", WithSingleTag);
    // The two lists are not complete. An item named in neither is not checked for that element.
    struct Case {
        const char* node;
        std::vector<const char*> shown;
        std::vector<const char*> hidden;
    };
    const std::vector<Case> cases = {
        {"Server",
         {"pmiAllImportNode", "pmiAllAddPlugin"},
         {"pmiAllRename", "pmiAllDelete", "pmiAllCopy", "pmiAllCat", "pmiAllDouble", "pmiAllAddNode",
          "pmiAllExportNode", "pmiAllCopyMany"}},
        {"N1",
         {"pmiAddPluginDevice", "pmiAllExportNode", "pmiAllImportDevice", "pmiAllDevicesInWork", "pmiAllRename",
          "pmiAllDelete", "pmiAllCat", "pmiAllCopy"},
         {"pmiAllAdd", "pmiAllDouble", "pmiAllCopyMany", "pmiAllImportNode", "pmiAllExportDevice", "pmiAllPaste"}},
        {"D1",
         {"pmiAllExportDevice", "pmiAllVisibleTegs", "pmiAllTagsInWork", "pmiAllRename", "pmiAllDelete",
          "pmiAllDeleteMany", "pmiAllCatMany", "pmiAllCopyMany"},
         {"pmiExtOprionForDevice", "pmiAllDouble", "pmiAllAddNode", "pmiAllAddDevice", "pmiAllImportNode",
          "pmiAllExportNode", "pmiAddPluginDevice", "pmiAllAddSubDevice"}},
        {"Script", {"pmiExtOprionForDevice", "pmiAllExportDevice"}, {"pmiAllDouble"}},
        {"S1", {"pmiAllRename", "pmiAllDelete", "pmiAllDeleteMany", "pmiAllCopy", "pmiAllCatMany"},
         {"pmiAllAdd", "pmiAllDouble", "pmiAllExportDevice", "pmiAddPluginSubDevice"}},
        {"G1", {"pmiAllAdd", "pmiAllAddGroup", "pmiAllRename", "pmiAllDelete", "pmiAllCopy"},
         {"pmiAllAddTag", "pmiAllDouble", "pmiAllAddNode", "pmiAllImportTags", "pmiAllVisibleTegs"}},
        {"Bare", {"pmiAllCopy", "pmiAllRename"}, {"pmiAllDelete", "pmiAllDeleteMany"}},
        {"T1", {"pmiAllDouble", "pmiAllRename", "pmiAllDelete", "pmiAllCopy", "pmiAllCopyMany"},
         {"pmiAllAdd", "pmiAllAddGroup", "pmiAllAddTag", "pmiAllExportDevice"}},
        {"Locked", {"pmiAllDelete"},
         {"pmiAllCat", "pmiAllCopy", "pmiAllCatMany", "pmiAllCopyMany", "pmiAllDouble", "pmiAllRename"}},
    };
    // All elements share one window, so each right click must also hide what an earlier one
    // showed. For example, pmiAllImportNode shows on Server and must be gone again on N1.
    for (const Case& c : cases) {
        RightClick(c.node);
        for (const char* item : c.shown) EXPECT_TRUE(Visible(item)) << c.node << " " << item;
        for (const char* item : c.hidden) EXPECT_FALSE(Visible(item)) << c.node << " " << item;
    }
    // Paste shows as it is enabled.
    CopyOf("T1");
    // The copied tag may go into a group but not directly below a communication node, so the same
    // clipboard gives two answers.
    RightClick("G3a");
    EXPECT_TRUE(Visible("pmiAllPaste"));
    RightClick("N1");
    EXPECT_FALSE(Visible("pmiAllPaste"));
}

TEST_F(ContextMenu, TheServerPopsItsOwnMenuAndTheOthersTheElementMenu) {
    TMainWindowController& w = Loaded();
    RightClick("Server");
    RightClick("T1");
    RightClick("N1");
    // A left click shows no menu.
    w.DesignTreeMouseDown(false, Find("D1"));
    EXPECT_EQ(view.popups, (std::vector<TPopupMenuKind>{TPopupMenuKind::Server, TPopupMenuKind::AllOperation,
                                                         TPopupMenuKind::AllOperation}));
    EXPECT_EQ(w.Menus.pupmAddNodeAndProtocol.Caption(), "Добавить протокол");
}

TEST_F(ContextMenu, TheAddSubmenuShowsOnlyWithAVisibleEntry) {
    TMainWindowController& w = Loaded();
    RightClick("G1");
    // The parent item follows its entries. On G1 the add-group entry is visible and keeps the
    // submenu shown; with that entry hidden by hand, a second popup finds nothing left and hides
    // the parent.
    w.pupmAllOperationPopup();
    EXPECT_TRUE(w.Menus.pmiAllAdd.Visible());
    w.Menus.pmiAllAddGroup.SetVisible(false);
    w.pupmAllOperationPopup();
    EXPECT_FALSE(w.Menus.pmiAllAdd.Visible());
}

// The protocols' node kinds are offered on the server's page only (its own
// menu never shows them either) and a protocol's device entry on a node of
// that protocol: no device, subdevice, group or tag offers to add a node.
TEST_F(ContextMenu, TheAddSubmenuOffersNodeKindsOnTheServerOnlyAndADeviceEntryOnItsNode) {
    TMainWindowController& w = Loaded();
    w.BuildPluginMenus({{"qrvplugin-modbus.spl", 0x01 | 0x02}, {"qrvplugin-iec.spl", 0x01}});
    // Node entries are collected before device entries, so the expected lists must keep that
    // order.
    const auto shownPluginEntries = [&] {
        std::vector<std::string> shown;
        for (auto& protocol : w.Menus.PluginNodeEntries)
            if (protocol.Protocol->Visible()) shown.push_back("node " + protocol.Protocol->Caption());
        for (auto& device : w.Menus.PluginDeviceItems)
            if (device->Visible()) shown.push_back("device " + device->Caption());
        return shown;
    };
    using V = std::vector<std::string>;
    // Server stands in the list twice: its entries have to come back after elements that hid them,
    // and D2 then has to hide them again. N3 gets no device entry, unlike N1 and N2, which get
    // only the entry of their own protocol.
    const std::vector<std::pair<const char*, V>> cases = {
        {"N1", {"device MODBUS"}}, {"Server", {"node MODBUS", "node IEC"}}, {"N2", {"device IEC"}}, {"N3", {}},
        {"D1", {}}, {"S1", {}}, {"G1", {}}, {"T1", {}}, {"Server", {"node MODBUS", "node IEC"}}, {"D2", {}},
    };
    for (const auto& [node, expected] : cases) {
        RightClick(node);
        EXPECT_EQ(shownPluginEntries(), expected) << node;
    }
}

TEST_F(ContextMenu, ItemsReachTheirCommandsAndDialogs) {
    TMainWindowController& w = Loaded();
    w.App.Runtime.Services.IEC104Enabled = true;
    w.App.Runtime.Services.MQTTEnabled = true;
    // Each bulk item opens the same dialog with its own operation number, 0 to 6, and the selected
    // element. Execute does not depend on what the menu shows: pmiExtOprionForDevice is hidden on
    // D1 in the first test's table, yet it reaches its dialog here.
    const std::vector<std::pair<TUiCommand*, std::string>> bulk = {
        {&w.Menus.pmiAllVisibleTegs, "bulk 0 D1"},  {&w.Menus.pmiAllTagsInWork, "bulk 1 D1"},
        {&w.Menus.pmiAllTagsHDA, "bulk 2 D1"},      {&w.Menus.pmiAllTagsIEC104, "bulk 3 D1"},
        {&w.Menus.pmiAllDevicesInWork, "bulk 4 D1"}, {&w.Menus.pupmNodesInWork, "bulk 5 D1"},
        {&w.Menus.pmiAllTagsMQTT, "bulk 6 D1"},     {&w.Menus.pmiExtOprionForDevice, "ext D1"},
    };
    for (const auto& [item, call] : bulk) {
        Select("D1");
        // The record is emptied for each item, so that a call left by the previous one cannot
        // stand in for an item that does nothing.
        treeDialogs.calls.clear();
        item->Execute();
        EXPECT_EQ(treeDialogs.calls, std::vector<std::string>{call}) << item->Name();
    }
    treeDialogs.calls.clear();
    Select("Server");
    w.Menus.pupmAddNodeAndProtocol.Execute();
    EXPECT_EQ(treeDialogs.calls, std::vector<std::string>{"node and protocol 124"});
    // Copy, paste and delete through their tags.
    Select("T1");
    // The three commands build on one another: copy records the category of the copied element,
    // paste puts the tag into G3a under its old name, and deleting T6 leaves GT as the last child
    // of D1.
    w.Menus.pmiAllCopy.Execute();
    EXPECT_EQ(w.ClipboardCategory, "Teg");
    Select("G3a");
    w.Menus.pmiAllPaste.Execute();
    EXPECT_EQ(Children("G3a"), std::vector<std::string>{"T1"});
    Select("T6");
    w.Menus.pmiAllDelete.Execute();
    EXPECT_EQ(Children("D1").back(), "GT");
    EXPECT_TRUE(w.Menus.pmiAllDelete.Enabled());
}

TEST_F(ContextMenu, ATagImportWithoutADeviceSaysSo) {
    TMainWindowController& w = Loaded();
    Select("N1");
    const std::string before = Json();
    // N1 is a communication node with no device at or above it, so the command stops at the
    // message box and the tree stays as it was.
    w.pupmAllOperationRenDelClick(201);
    EXPECT_EQ(boxes.messages, std::vector<std::string>{"Текущее устройство не определено"});
    EXPECT_EQ(Json(), before);
}

TEST_F(ContextMenu, SeveralOfferTheSiblingsOfTheKindWithTheRight) {
    TElement project = EditProject();
    // G1, G2 and G3 stand below D1; G2 may not be deleted.
    for (std::string& line : project.children[0].children[0].children[1].lines)
        if (line == "en_del=true") line = "en_del=false";
    TMainWindowController& w = Loaded(project);
    Select("G1");
    const std::string before = Json();
    // D1 holds G1, G2, G3, S1, GT and T6. S1 and T6 are of other kinds and G2 may not be deleted,
    // which leaves G1, G3 and GT on offer. Nothing is chosen yet, so this first call must neither
    // change the tree nor mark the project modified.
    w.pupmAllOperationRenDelClick(13);
    EXPECT_EQ(treeDialogs.calls, std::vector<std::string>{"many 2 G1 G3 GT"});
    EXPECT_EQ(Json(), before);
    EXPECT_FALSE(w.Modified.IsConfigModified());

    treeDialogs.choose = {"G1", "G3"};
    w.pupmAllOperationRenDelClick(13);
    EXPECT_EQ(Children("D1"), (std::vector<std::string>{"G2", "S1", "GT", "T6"}));
    // The element that was selected is gone, so the selection has to move to the parent and must
    // not keep pointing at a deleted node.
    EXPECT_EQ(config::GetNodeName(w.SelectedTreeNode), "D1");
    // One undo step brings both back.
    w.Actions.acUndo.SetEnabled(true);
    w.acUndoExecute();
    EXPECT_EQ(Json(), before);
}

TEST_F(ContextMenu, ExportsProposeTheElementsNameAndChangeNothing) {
    TMainWindowController& w = Loaded(
        ServerElement({Bus("N1", "MODBUS", {Device("Pump1", "MODBUS", {Tag("T1")})}), Bus("N2", "IEC", {})}));
    Select("Pump1");
    // No answer is queued for the file dialog, so this call checks only what is proposed: the
    // element's own name with the device extension, in the export folder below the data directory.
    w.pupmAllOperationRenDelClick(7);
    ASSERT_EQ(files.requests.size(), 1u);
    EXPECT_EQ(files.requests[0].FileName, "Pump1.sdv");
    EXPECT_EQ(files.requests[0].Folder, data.Path() + "/SERVEREXPORT");
    EXPECT_EQ(files.asked, std::vector<std::string>{"save"});

    const std::string device = data.Path() + "/SERVEREXPORT/Pump1.sdv";
    const std::string before = Json();
    files.answers = {device};
    w.pupmAllOperationRenDelClick(7);
    EXPECT_TRUE(std::filesystem::exists(device));
    EXPECT_EQ(Json(), before);
    // An export writes a file but is not an edit, so the project must not ask to be saved because
    // of it.
    EXPECT_FALSE(w.Modified.IsConfigModified());

    // Into a node of another protocol: refused; into its own: imported.
    Select("N2");
    files.answers = {device};
    // The file holds a MODBUS device and N2 is an IEC node, so the protocol check refuses it
    // before the tree is touched.
    w.pupmAllOperationRenDelClick(6);
    EXPECT_EQ(boxes.messages,
              std::vector<std::string>{"Имя протокола в устройстве не совпадает с именем текущего протокола"});
    EXPECT_EQ(Json(), before);
    Select("N1");
    files.answers = {device};
    w.pupmAllOperationRenDelClick(6);
    // The name Pump1 is already taken in N1, so the imported copy gets the next free number and
    // becomes Pump2. The focus goes to the copy.
    EXPECT_EQ(Children("N1"), (std::vector<std::string>{"Pump1", "Pump2"}));
    EXPECT_EQ(config::GetNodeName(Tree().FocusedNode()), "Pump2");
    EXPECT_TRUE(w.Modified.IsConfigModified());
    // The busy mark has to be down again once the import ends.
    EXPECT_FALSE(w.TreeEditBusy);
    // Undo takes the import away.
    w.Actions.acUndo.SetEnabled(true);
    w.acUndoExecute();
    EXPECT_EQ(Json(), before);
}

TEST_F(ContextMenu, AnImportOfAnotherKindOfElementNamesTheFileAndItsKindAndChangesNothing) {
    // One project supplies the files for all the cases: a device file, a node file and, written
    // directly, a file of the server element.
    TMainWindowController& w = Loaded(ServerElement({Bus("N1", "", {Device("Pump1", "", {Tag("T1")})})}));
    const std::string device = data.Path() + "/SERVEREXPORT/Pump1.sdv";
    const std::string node = data.Path() + "/SERVEREXPORT/N1.snd";
    const std::string server = data.Path() + "/SERVEREXPORT/Server.snd";
    Select("Pump1");
    files.answers = {device};
    w.pupmAllOperationRenDelClick(7);
    Select("N1");
    files.answers = {node};
    w.pupmAllOperationRenDelClick(21);
    // What an export of the server element holds; no menu offers it.
    ASSERT_TRUE(config::ExportNodeFile(server, Tree().GetFirst()));
    const std::string before = Json();
    // Here kind is the category the file really holds and expected is the one the command takes:
    // command 20 wants a Bus and command 6 a Device. The member file is a reference to one of the
    // strings above, so the table must not outlive them.
    const struct {
        const char* target;
        int command;
        const std::string& file;
        const char* kind;
        const char* expected;
    } cases[] = {
        {"Server", 20, device, "Device", "Bus"},
        {"Server", 20, server, "Main", "Bus"},
        {"N1", 6, node, "Bus", "Device"},
        {"N1", 6, server, "Main", "Device"},
    };
    for (const auto& c : cases) {
        boxes.messages.clear();
        Select(c.target);
        files.answers = {c.file};
        w.pupmAllOperationRenDelClick(c.command);
        // The first case, for instance, must name Pump1.sdv, say that it holds a "Device" and say
        // that a "Bus" was wanted.
        EXPECT_EQ(boxes.messages, std::vector<std::string>{"Файл " + c.file + " содержит элемент категории \"" +
                                                           c.kind + "\", а не \"" + c.expected + "\""})
            << c.file;
        EXPECT_EQ(Json(), before) << c.file;
        EXPECT_FALSE(w.Modified.IsConfigModified()) << c.file;
        // A refused import has to lower the busy mark just as a successful one does.
        EXPECT_FALSE(w.TreeEditBusy);
    }
    // Each file of its own kind still goes in.
    Select("Server");
    // This shows that the refusals came from the kind of element and not from the files
    // themselves. N1 exists already, so the imported node becomes N2.
    files.answers = {node};
    w.pupmAllOperationRenDelClick(20);
    EXPECT_EQ(Children("Server"), (std::vector<std::string>{"N1", "N2"}));
}

// A device file holding a node inside it goes nowhere: the box names the
// node by the path it would get, and nothing goes in.
TEST_F(ContextMenu, ADeviceFileHoldingANodeIsRefusedNamingTheNode) {
    // The node has the same protocol as the device in the file, so the protocol check cannot be
    // what refuses the import.
    TMainWindowController& w = Loaded(ServerElement({Bus("N1", "MODBUS", {})}));
    const std::string file = data.Path() + "/SERVEREXPORT/Inner.sdv";
    WriteWholeFile(file, R"({"node":{"Category":"Device","NameInTree":"D","SubTypeDevice":"MODBUS",)"
                         R"("node":{"Category":"Bus","NameInTree":"InnerBus"}}})");
    const std::string before = Json();
    Select("N1");
    files.answers = {file};
    w.pupmAllOperationRenDelClick(6);
    // The path starts at the target N1 and goes on with the names from the file, D and then
    // InnerBus, although none of the file's elements has entered the tree.
    EXPECT_EQ(boxes.messages, std::vector<std::string>{"Коммуникационный узел N1.D.InnerBus может стоять только "
                                                       "прямо под сервером"});
    EXPECT_EQ(Json(), before);
    EXPECT_FALSE(w.Modified.IsConfigModified());
}

// A device file whose groups stand deeper than the server builds is
// refused naming the first one too deep, and nothing goes in; a file whose
// groups reach the last level goes in.
TEST_F(ContextMenu, AnImportDeeperThanTheServerBuildsIsRefusedNamingItsElement) {
    TElement chain = Tag("T");
    // The chain is built from the inside out: G11 is made first and holds the tag, and G1 is made
    // last and ends up outermost. With the server at level 0, N1 is at 1, the device at 2 and G1
    // at 3, so G11 stands at 13, the last level allowed.
    for (int i = 11; i >= 1; --i) chain = Group("G" + std::to_string(i), {chain});
    TMainWindowController& w = Loaded(ServerElement({Bus("N1", "MODBUS", {Device("Fits", "MODBUS", {chain})})}));
    const std::string fits = data.Path() + "/SERVEREXPORT/Fits.sdv";
    const std::string deep = data.Path() + "/SERVEREXPORT/Deep.sdv";
    Select("Fits");
    files.answers = {fits};
    w.pupmAllOperationRenDelClick(7);
    // A file from elsewhere: one group more below the last level.
    config::TreeNode* below = Tree().AddChild(Find("G11"));
    below->Properties().AddLine("Category=Group");
    below->Properties().AddLine("NameInTree=G12");
    Select("Fits");
    files.answers = {deep};
    w.pupmAllOperationRenDelClick(7);
    // Only boxes from the import are to be compared, so whatever the exports may have shown is
    // dropped first.
    boxes.messages.clear();
    const std::string before = Json();
    Select("N1");
    files.answers = {deep};
    w.pupmAllOperationRenDelClick(6);
    // The box names the one group that is too deep by its full path and gives the limit. The path
    // uses the device's name from the file, Fits, even though N1 already has a child of that name.
    EXPECT_EQ(boxes.messages, std::vector<std::string>{"Группа N1.Fits.G1.G2.G3.G4.G5.G6.G7.G8.G9.G10.G11.G12"
                                                       " может стоять только под устройством, подустройством или группой до уровня дерева 13"});
    EXPECT_EQ(Json(), before);
    EXPECT_FALSE(w.Modified.IsConfigModified());
    Select("N1");
    files.answers = {fits};
    w.pupmAllOperationRenDelClick(6);
    // The name Fits has no number at its end, so the copy gets a 1 appended, whereas Pump1 in an
    // earlier test was counted up to Pump2.
    EXPECT_EQ(Children("N1"), (std::vector<std::string>{"Fits", "Fits1"}));
    EXPECT_TRUE(w.Modified.IsConfigModified());
}

TEST_F(ContextMenu, ANodeFileImportedTwiceGivesTwoNames) {
    TMainWindowController& w = Loaded();
    Select("N2");
    const std::string node = data.Path() + "/SERVEREXPORT/N2.snd";
    files.answers = {node};
    w.pupmAllOperationRenDelClick(21);
    Select("Server");
    // Two answers are queued because two imports follow, one by command number and one through the
    // server menu's own item. Each import takes one answer.
    files.answers = {node, node};
    w.pupmAllOperationRenDelClick(20);
    Select("Server");
    w.Menus.pupmImportNode.Execute();
    // N2 and N3 are taken, so the first import becomes N4 and the second N5. Only the imported
    // node is renamed: its device is still D2, although N2 has a device of that name too.
    EXPECT_EQ(Children("Server"), (std::vector<std::string>{"N1", "N2", "N3", "N4", "N5"}));
    EXPECT_EQ(Children("N5"), std::vector<std::string>{"D2"});
}

TEST_F(ContextMenu, ImportsStopAtAThousandChildren) {
    Loaded();
    AddChildren("N3", "Device", 1000);
    Select("N3");
    window->pupmAllOperationRenDelClick(6);
    // The server already has N1, N2 and N3, so 997 more bring it to exactly 1000. The import is
    // refused at the limit itself and not only beyond it.
    AddChildren("Server", "Bus", 997);
    Select("Server");
    window->pupmAllOperationRenDelClick(20);
    EXPECT_EQ(boxes.messages,
              (std::vector<std::string>{"Допустимо не более 1000 уcтройств ", "Допустимо не более 1000 уздов"}));
    // The count is checked before the file dialog opens, so the user is not asked for a file that
    // could not be taken in.
    EXPECT_TRUE(files.asked.empty());
}


TEST_F(ContextMenu, UnderTheEditLockEveryEditPathLeavesTheTreeAndTheFileUnchanged) {
    TMainWindowController& w = Loaded();
    // A copied element to paste and an edit to undo, both made before the lock.
    CopyOf("T1");
    PasteOn("G2");
    // The tick after the paste makes undo available, as the assertion on the next line requires.
    w.tmDesignTimeTimerTimer();
    ASSERT_TRUE(w.Actions.acUndo.Enabled());
    const std::string project = Cfg("plant.qxp");
    w.acSaveConfigExecute();
    ASSERT_FALSE(w.Modified.IsConfigModified());
    // The text of the saved file is kept because the loop below deletes the file for each case and
    // then puts it back.
    const std::string saved = ReadWholeFile(project);
    w.Config.EditLock = {"secret", true, false, false};
    // Without this check the whole table could pass merely because no lock was in force.
    ASSERT_TRUE(w.EditLockInForce());
    const std::string before = Json();
    using K = TMainWindowController::TTreeKey;
    // Both helpers return a function to be called later, so the table can list keys and commands
    // alike and the loop can first select the element each one needs.
    const auto key = [&](K k, bool ctrl) { return [&w, k, ctrl] { w.tvDesignTimeKeyDown(k, ctrl); }; };
    const auto run = [](TUiCommand& command) {
        // The inner function refers to the window's own command and not to a copy, so the window
        // has to outlive the table.
        return [&command] {
            // The command is enabled by hand, since a greyed item would do nothing anyway. The
            // refusal then has to come from the command's own handling of the lock.
            command.SetEnabled(true);
            command.Execute();
        };
    };
    TMainActions& a = w.Actions;
    TWindowMenus& m = w.Menus;
    // The member path labels a failure and on names the element to select. That element is chosen
    // so that the edit could apply to it, for example T2 for moving up and T1 for moving down.
    const struct {
        const char* path;
        const char* on;
        std::function<void()> edit;
    } cases[] = {
        {"Delete", "T2", key(K::Delete, false)},
        {"F2", "T2", key(K::F2, false)},
        {"Ctrl+Z", "T2", key(K::Z, true)},
        {"Ctrl+V", "G1", key(K::V, true)},
        {"Ctrl+Up", "T2", key(K::Up, true)},
        {"Ctrl+Down", "T1", key(K::Down, true)},
        {"acDelete", "T2", run(a.acDelete)},
        {"acEditRename", "T2", run(a.acEditRename)},
        {"acPaste", "G1", run(a.acPaste)},
        {"acUndo", "T2", run(a.acUndo)},
        {"acRedo", "T2", run(a.acRedo)},
        {"acMoveUp", "T2", run(a.acMoveUp)},
        {"acMoveDown", "T1", run(a.acMoveDown)},
        {"acAddNode", "Server", run(a.acAddNode)},
        {"acAddDevice", "N1", run(a.acAddDevice)},
        {"acAddGroup", "G1", run(a.acAddGroup)},
        {"pmiAllDelete", "T2", run(m.pmiAllDelete)},
        {"pmiAllDeleteMany", "G1", run(m.pmiAllDeleteMany)},
        {"pmiAllCat", "T2", run(m.pmiAllCat)},
        {"pmiAllPaste", "G1", run(m.pmiAllPaste)},
        {"pmiAllDouble", "T2", run(m.pmiAllDouble)},
        {"pmiAllRename", "T2", run(m.pmiAllRename)},
        {"pmiAllAddTag", "G1", run(m.pmiAllAddTag)},
        {"pmiAllAddGroup", "G1", run(m.pmiAllAddGroup)},
        {"pmiAllImportNode", "Server", run(m.pmiAllImportNode)},
        {"pupmImportNode", "Server", run(m.pupmImportNode)},
        {"pupmAddNodeAndProtocol", "Server", run(m.pupmAddNodeAndProtocol)},
        {"acSaveConfig", "T2", run(a.acSaveConfig)},
        {"acSaveConfigAs", "T2", run(a.acSaveConfigAs)},
    };
    for (const auto& c : cases) {
        Select(c.on);
        // A save would make the file again.
        std::filesystem::remove(project);
        // The records are emptied after the selection and right before the edit, so that what is
        // found in them afterwards comes from this case.
        files.asked.clear();
        treeDialogs.calls.clear();
        c.edit();
        EXPECT_EQ(Json(), before) << c.path;
        EXPECT_FALSE(w.Modified.IsConfigModified()) << c.path;
        // The file was removed just before the edit, so its being there now would mean that
        // something saved it.
        EXPECT_FALSE(std::filesystem::exists(project)) << c.path;
        // No file dialog and no tree dialog may open, which means the lock has to be checked
        // before the user is asked anything.
        EXPECT_TRUE(files.asked.empty()) << c.path;
        EXPECT_TRUE(treeDialogs.calls.empty()) << c.path;
        WriteWholeFile(project, saved);
    }
    // A page shown under the lock stores nothing into its element.
    Select("T2");
    const std::vector<std::string> lines = Find("T2")->Properties().Lines();
    grid->fields.Fields[0].Data = std::string("typed");
    // The timer tick is the step that would carry the typed value from the page into the element.
    w.tmDesignTimeTimerTimer();
    EXPECT_EQ(Find("T2")->Properties().Lines(), lines);
    EXPECT_FALSE(w.Modified.IsConfigModified());

    // Unlocked, the same key deletes.
    w.Config.EditLock.CfgEditEnabled = true;
    Select("T2");
    a.acDelete.SetEnabled(true);
    w.tvDesignTimeKeyDown(K::Delete, false);
    EXPECT_NE(Json(), before);

    // Locked after edits rather than after a save (which empties the undo
    // store): undo and redo each have a step to take and still take none.
    CopyOf("T1");
    PasteOn("G3a");
    w.tmDesignTimeTimerTimer();
    PasteOn("G1a");
    w.tmDesignTimeTimerTimer();
    // After two pastes, each closed by a tick, one undo takes back the paste on G1a. That leaves
    // the paste on G3a to undo and the one on G1a to redo, and the next tick refreshes both
    // actions.
    w.acUndoExecute();
    w.tmDesignTimeTimerTimer();
    ASSERT_TRUE(a.acUndo.Enabled());
    ASSERT_TRUE(a.acRedo.Enabled());
    w.Config.EditLock.CfgEditEnabled = false;
    ASSERT_TRUE(w.EditLockInForce());
    const std::string edited = Json();
    const std::pair<const char*, std::function<void()>> steps[] = {
        {"Ctrl+Z", key(K::Z, true)}, {"acUndo", run(a.acUndo)}, {"acRedo", run(a.acRedo)}};
    for (const auto& [path, step] : steps) {
        Select("T1");
        step();
        EXPECT_EQ(Json(), edited) << path << " after an edit";
    }
}

TEST_F(ContextMenu, TheEditLockStatesGiveTheirMenus) {
    // The member asks tells whether running the menu item opens the password dialog. The caption
    // is compared only for states whose menu is CfgPsw.
    struct Case {
        const char* state;
        config::EditLockState lock;
        TPopupMenuKind menu;
        std::string caption;
        bool asks;
    };
    const std::string refusal = "Редактирование данногo проекта запрещено. Возможен только запуск в режиме исполнения.";
    // The states differ in the marker and the switches. A permanent lock shows the refusal as its
    // caption and opens no dialog, while its lower-case spelling shows the same caption but still
    // opens one.
    const std::vector<Case> cases = {
        {"unprotected", {config::kNoPasswordMarker, false, false, false}, TPopupMenuKind::AllOperation, "", false},
        {"locked", {"secret", true, false, false}, TPopupMenuKind::CfgPsw, "Разрешить редактирование", true},
        {"for good", {config::kPermanentLockMarker, true, false, false}, TPopupMenuKind::CfgPsw, refusal, false},
        {"for good in lower case", {"k60493751t538024", true, false, false}, TPopupMenuKind::CfgPsw, refusal, true},
        {"tampered", {"secret", true, false, true}, TPopupMenuKind::Hacking, "", false},
        {"unlocked", {"secret", true, true, false}, TPopupMenuKind::AllOperation, "", false},
    };
    for (const Case& c : cases) {
        // Every state gets a new window, so no menu or lock carries over from the state before.
        // The recorded popups belong to the fixture's view and outlive the window, so they are
        // cleared separately.
        window.reset();
        view.popups.clear();
        TMainWindowController& w = Loaded();
        // Away from the server's page, whose store writes the lock's switch.
        Select("T1");
        w.Config.EditLock = c.lock;
        RightClick("T1");
        // The assertion ends the test here if there was no popup, since the next line reads the
        // first entry.
        ASSERT_EQ(view.popups.size(), 1u) << c.state;
        EXPECT_EQ(view.popups[0], c.menu) << c.state;
        if (c.menu == TPopupMenuKind::Hacking) {
            EXPECT_EQ(w.Menus.pmiHacking.Caption(), "Попытка взлома пароля конфигурации. Редактирование запрещено!");
        }
        if (c.menu != TPopupMenuKind::CfgPsw) continue;
        // The caption is set when the menu pops up, so the handler has to run before the caption
        // is read.
        w.pupmCfgPswPopup();
        EXPECT_EQ(w.Menus.pmiEnableCfgEdit.Caption(), c.caption) << c.state;
        treeDialogs.calls.clear();
        w.Menus.pmiEnableCfgEdit.Execute();
        EXPECT_EQ(treeDialogs.calls.size(), c.asks ? 1u : 0u) << c.state;
        // No password is supplied, so even the states that open the dialog have to stay locked.
        EXPECT_FALSE(w.Config.EditLock.CfgEditEnabled) << c.state;
    }
}

TEST_F(ContextMenu, TheRightPasswordUnlocksAndTheMenuComesBack) {
    TMainWindowController& w = Loaded();
    Select("T1");
    w.Config.EditLock = {"secret", true, false, false};
    // The edit controls are hidden first, so that their coming back after the right password can
    // be seen.
    w.HideEditControls();
    // This differs from the stored password only in the case of its first letter and must not
    // unlock, so the comparison is exact.
    treeDialogs.password = "Secret";
    w.Menus.pmiEnableCfgEdit.Execute();
    EXPECT_FALSE(w.Config.EditLock.CfgEditEnabled);
    EXPECT_FALSE(view.visible["rgEdit"]);
    // An empty optional stands for a dialog closed without a password, which leaves the lock as it
    // was.
    treeDialogs.password = std::nullopt;
    w.Menus.pmiEnableCfgEdit.Execute();
    EXPECT_FALSE(w.Config.EditLock.CfgEditEnabled);
    treeDialogs.password = "secret";
    w.Menus.pmiEnableCfgEdit.Execute();
    EXPECT_TRUE(w.Config.EditLock.CfgEditEnabled);
    EXPECT_TRUE(view.visible["rgEdit"]);
    EXPECT_TRUE(w.Actions.acSaveConfig.Visible());
    view.popups.clear();
    // The click now gives the ordinary element menu, where the locked state gives CfgPsw in the
    // test above.
    RightClick("T1");
    EXPECT_EQ(view.popups, std::vector<TPopupMenuKind>{TPopupMenuKind::AllOperation});
}

TEST_F(ContextMenu, PluginMenusHaveAProtocolEntryOfEachFamilyPerPackage) {
    // The caption is the package name without its leading "qrvplugin-" and its extension, in
    // capitals. Hyphens inside the rest are kept, as in IEC-101.
    EXPECT_EQ(TMainWindowController::PluginProtocolCaption("qrvplugin-iec-101.spl"), "IEC-101");
    EXPECT_EQ(TMainWindowController::PluginProtocolCaption("qrvplugin-modbus.spl"), "MODBUS");
    TMainWindowController& w = Loaded();
    int layouts = 0;
    w.Menus.LayoutChanged = [&] { ++layouts; };
    // The flags decide which node kinds a protocol offers: 0x02 alone gives COM, all three give
    // PROGRAM and COM, and 0x04 alone gives no kind, so only a separator stands below X. The
    // layout is announced once for the whole build and not once per package.
    w.BuildPluginMenus({{"qrvplugin-modbus.spl", 0x01 | 0x02 | 0x04}, {"qrvplugin-iec-101.spl", 0x02}, {"qrvplugin-x.spl", 0x04}});
    EXPECT_EQ(layouts, 1);
    EXPECT_FALSE(w.Menus.pmiAllAddPlugin.Enabled());
    EXPECT_FALSE(w.Menus.pmiAllAddPluginDevice.Enabled());
    // The add submenu's captions, its protocols' entries beneath them.
    std::vector<std::string> shown;
    for (const TMenuEntry& entry : w.Menus.pupmAllOperation())
        if (entry.Item == &w.Menus.pmiAllAdd)
            for (const TMenuEntry& add : entry.Entries) {
                // An entry without an item is a separator and is written here as a dash.
                std::string line = add.Item ? add.Item->Caption() : "-";
                for (const TMenuEntry& sub : add.Entries) line += " " + (sub.Item ? sub.Item->Caption() : "-");
                shown.push_back(line);
            }
    // The plugin part is the last seven entries: one separator, three node submenus and three
    // device entries. The submenu must have at least that many, or the range would start before
    // the vector.
    const std::vector<std::string> tail(shown.end() - 7, shown.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"-", "MODBUS Коммуникационный узел - PROGRAM COM",
                                              "IEC-101 Коммуникационный узел - COM", "X Коммуникационный узел -",
                                              "MODBUS", "IEC-101", "X"}));
    EXPECT_EQ(w.PluginDeviceEntries, (std::vector<std::string>{"MODBUS", "IEC-101", "X"}));
    // COM below IEC-101 adds a COM node of that protocol below the server.
    TUiCommand& com = *w.Menus.PluginNodeEntries[1].Kinds[0];
    EXPECT_EQ(com.Name(), "ind0IEC-101");
    Select("Server");
    com.Execute();
    // The new node is appended as the server's last child and takes both its kind and its protocol
    // from the entry that was run.
    config::TreeNode* added = Find("Server")->LastChild();
    EXPECT_EQ(added->Properties().Value("TypeNode"), "COM");
    EXPECT_EQ(added->Properties().Value("TypePlugin"), "IEC-101");
}

}  // namespace
}  // namespace qrv::app::testing
