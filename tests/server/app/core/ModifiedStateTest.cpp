// The modified state with its undo hand-over, and the callbacks of the
// property grid's button editors.
#include <gtest/gtest.h>

#include "ProjectFixture.h"
#include "WindowFakes.h"
#include "config/TreeAccess.h"

namespace qrv::app::testing {
namespace {

// Puts the node N1 into the tree directly, past the members under test, so that each test begins
// with an element to work on and still without a modified mark.
class Modified : public WindowTest {
protected:
    void SetUp() override {
        Constructed();
        main = window->Config.MainTree.GetFirst();
        node = AddElements(window->Config.MainTree, main,
                           {{"Category=Bus", "NameInTree=N1", "Level=1", "TypeNode=PROGRAM"}, {}});
    }
    TModifiedState& State() { return window->Modified; }
    // Clean means more than an unset mark: save, undo and redo are off, and the undo list holds
    // just its state number 0, with nothing before it to go back to.
    void ExpectClean() {
        EXPECT_FALSE(State().IsConfigModified());
        for (TUiCommand* c : {&window->Actions.acSaveConfig, &window->Actions.acUndo, &window->Actions.acRedo})
            EXPECT_FALSE(c->Enabled()) << c->Name();
        EXPECT_EQ(window->Undo.NewestState(), 0);
        EXPECT_FALSE(window->Undo.CanUndo());
    }

    config::TreeNode* main = nullptr;
    config::TreeNode* node = nullptr;
};

TEST_F(Modified, NewAndAResetLeaveOneStateAndTheCommandsOff) {
    ExpectClean();
    window->Config.MainTree.SetFocusedNode(node);
    State().SetModifiedWithSnapshot();
    // The call before the change and the one after it make up one step, so the newest state is 1
    // and not 2.
    State().SetModifiedWithSnapshotAfter();
    EXPECT_TRUE(window->Actions.acUndo.Enabled());
    EXPECT_EQ(window->Undo.NewestState(), 1);
    // Set by hand, because the reset must drop this pointer too and not only the undo states.
    State().WatchedNode = node;
    State().ResetModifiedState();
    ExpectClean();
    EXPECT_EQ(State().WatchedNode, nullptr);
}

TEST_F(Modified, EachMemberMarksAndRecordsItsStep) {
    // A copy made before any member runs. It serves as the earlier lines for the two members that
    // take them as an argument.
    const std::vector<std::string> before = node->Properties().Lines();
    const std::vector<std::pair<std::string, std::function<void()>>> recording = {
        {"insert", [&] { State().SetModifiedOnInsert(); }},
        {"delete", [&] { State().SetModifiedOnDelete(); }},
        {"before", [&] { State().SetModifiedBeforeChange(); }},
        {"snapshot", [&] { State().SetModifiedWithSnapshot(); }},
        {"grid edit", [&] { State().SetModifiedOnEdit(node, before); }},
        {"edit seen on showing", [&] { State().SetModifiedOnChange(node, before); }},
    };
    for (const auto& [name, member] : recording) {
        // Takes the newest state back to 0 in each round. Otherwise the steps would add up over
        // the table and the check for 1 would hold for the first member only.
        State().ResetModifiedState();
        window->Config.MainTree.SetFocusedNode(node);
        member();
        EXPECT_TRUE(State().IsConfigModified()) << name;
        EXPECT_TRUE(window->Actions.acSaveConfig.Enabled()) << name;
        EXPECT_EQ(window->Undo.NewestState(), 1) << name;
    }
    // A rename (whose lines the design tick sees) and the bulk dialog
    // record nothing themselves.
    for (const auto& member : std::vector<std::function<void()>>{[&] { State().SetModifiedOnEdit(); },
                                                                  [&] { State().SetModified(); }}) {
        // The overload without arguments marks only, while the one given a node and its earlier
        // lines, in the table above, records a step as well.
        State().ResetModifiedState();
        member();
        EXPECT_TRUE(State().IsConfigModified());
        EXPECT_EQ(window->Undo.NewestState(), 0);
        EXPECT_FALSE(window->Actions.acUndo.Enabled());
    }
}

TEST_F(Modified, WithUndoSwitchedOffTheMembersStillMark) {
    // Switched through the page host, as a page would do it; the next line checks that the setting
    // arrives in the run-time context.
    window->PageHost.SetEditorUndoRedo(false);
    EXPECT_FALSE(app.Runtime.Server.EditorUndoRedo);
    window->Config.MainTree.SetFocusedNode(node);
    State().SetModifiedOnInsert();
    State().SetModifiedWithSnapshot();
    EXPECT_TRUE(State().IsConfigModified());
    // Saving must not depend on undo: the command is on although there is no step to take back.
    EXPECT_TRUE(window->Actions.acSaveConfig.Enabled());
    EXPECT_FALSE(window->Undo.CanUndo());
}

TEST_F(Modified, AfterMembersShowTheFocusedElementAgain) {
    window->Config.MainTree.SetFocusedNode(node);
    State().SetModifiedBeforeChange();
    // The change stands between the two calls, as in real use: the first keeps the old state, the
    // second shows the new one.
    node->Properties().SetValue("Comment", "changed");
    State().SetModifiedAfterChange();
    EXPECT_EQ(window->SelectedTreeNode, node);
    // Compared by address, so the grid has to work on the element's own list and not on a copy of
    // it.
    EXPECT_EQ(window->GridPropertyList, &node->Properties());
}

// Calls the editors' callbacks through the fake grid. The fake dialogs note each opening as the
// dialog's name followed by the text it was given, and run whileOpen in the meantime.
class GridCallbacks : public WindowTest {};

TEST_F(GridCallbacks, GetStringWithoutAUtilityReturnsItsText) {
    TMainWindowController& w = Constructed();
    w.tmDesignTimeTimer.SetEnabled(false);
    EXPECT_EQ(grid->callbacks.GetString("text", "", "a", "b", "c"), "text");
    EXPECT_TRUE(dialogs.opened.empty());
    // The way out without a dialog must leave a stopped timer stopped.
    EXPECT_FALSE(w.tmDesignTimeTimer.Enabled());

    bool timerOffMeanwhile = false;
    // Looks at the timer while the dialog is open. It has to be off then, so that no design tick
    // works on the element being edited.
    dialogs.whileOpen = [&] { timerOffMeanwhile = !w.tmDesignTimeTimer.Enabled(); };
    w.tmDesignTimeTimer.SetEnabled(true);
    EXPECT_EQ(grid->callbacks.GetString("text", "tool", "a", "b", "c"), "answered");
    EXPECT_EQ(dialogs.opened, std::vector<std::string>{"EditPropertyByUtility tool text"});
    EXPECT_TRUE(timerOffMeanwhile);
    EXPECT_TRUE(w.tmDesignTimeTimer.Enabled());
    // Counted over both calls, so only the one that opened the utility brought the window to the
    // front.
    EXPECT_EQ(view.broughtToFront, 1);
}

TEST_F(GridCallbacks, EditScriptStoresThePageAndRestartsTheTimer) {
    TMainWindowController& w = Constructed();
    config::TreeNode* main = w.Config.MainTree.GetFirst();
    // A comment typed into the grid reaches the element with the store.
    config::FieldSet& fields = grid->fields;
    // An ASSERT, since the lines below index the first field and must not run on an empty list.
    ASSERT_FALSE(fields.Fields.empty());
    ASSERT_EQ(fields.Fields[0].Name, "Комментарий");
    fields.Fields[0].Data = std::string("typed");
    // Stopped beforehand, so that finding it running at the end shows the callback's own restart.
    w.tmDesignTimeTimer.SetEnabled(false);
    EXPECT_EQ(grid->callbacks.EditScript("script"), "answered");
    EXPECT_EQ(dialogs.opened, std::vector<std::string>{"EditProgramScript script"});
    // The test never stores anything itself, so the typed text can only have come here through the
    // callback.
    EXPECT_EQ(main->Properties().Value("Comment"), "typed");
    EXPECT_TRUE(w.tmDesignTimeTimer.Enabled());
}

TEST_F(GridCallbacks, ThePasswordCallbackFollowsTheElementKind) {
    ASSERT_TRUE(WriteProject(Cfg("plant.qxp"), FixtureProject()));
    WritePointer("plant.qxp");
    TMainWindowController& w = Constructed();
    // The window shows the Main element at this point, so the callback opens the dialog of the
    // edit lock. The same call further down, with a tag shown, opens the dialog for a password or
    // hex text.
    grid->callbacks.ChangePassword("old");
    // The path goes from Main over N1 and D1 to the second child of the device. The first is the
    // group G1, so this is T3.
    config::TreeNode* tag = w.Config.MainTree.GetFirst()->Child(0)->Child(0)->Child(1);
    w.ShowTreeNode(tag);
    grid->callbacks.ChangePassword("old");
    grid->callbacks.Password("old");
    grid->callbacks.CalcScale("0;1");
    EXPECT_EQ(dialogs.opened, (std::vector<std::string>{"SetEditLockPassword old", "EnterPasswordOrHex old",
                                                        "EnterPasswordTwice old", "RunCalcScaleDialog 0;1"}));
    EXPECT_EQ(grid->callbacks.GetBytes("x"), "");
}

// The edit password is no line of the tree: a new one from the Main page's
// button, the lock for good included, marks the project modified, asks at
// the close and is what the saved file holds; a cancelled dialog changes
// nothing.
TEST_F(GridCallbacks, EverySettingOfTheEditPasswordIsAChangeToSave) {
    const std::string path = Cfg("plant.qxp");
    // The empty text stands for a cancelled dialog, the second is an ordinary password and the
    // third locks for good.
    for (const std::string& entered : {std::string(), std::string("secret"), std::string(config::kPermanentLockMarker)}) {
        // The window goes and the file is written anew in each round. Otherwise the third round
        // would open a project that already holds the password saved by the second.
        window.reset();
        boxes.messages.clear();
        ASSERT_TRUE(WriteProject(path, FixtureProject()));
        WritePointer("plant.qxp");
        TMainWindowController& w = Constructed();
        ASSERT_FALSE(w.Modified.IsConfigModified());
        // Writes the password straight into the lock and marks nothing, so the callback has to
        // notice the change by itself.
        dialogs.whileOpen = [&] {
            if (!entered.empty()) w.Config.EditLock.CfgPsw = entered;
        };
        grid->callbacks.ChangePassword("");
        EXPECT_EQ(w.Modified.IsConfigModified(), !entered.empty()) << entered;
        EXPECT_EQ(w.Actions.acSaveConfig.Enabled(), !entered.empty()) << entered;
        // Answers the question at the close. After a cancelled dialog there is no question and the
        // window may close; after "secret" there is one message, and Cancel keeps the window open.
        boxes.choices = {TAnswer::Cancel};
        EXPECT_EQ(w.FormCloseQuery(), entered.empty()) << entered;
        EXPECT_EQ(boxes.messages.size(), entered.empty() ? 0u : 1u) << entered;
        if (entered.empty()) continue;
        w.Actions.acSaveConfig.Execute();
        config::testing::FakeTranslator translator;
        config::testing::RecordingWindow recording;
        // A second context reads the file back, so the password is taken from what was written and
        // not from the window's memory.
        config::ConfigContext saved(translator, recording);
        ASSERT_TRUE(config::LoadConfigFile(saved, path));
        EXPECT_EQ(saved.EditLock.CfgPsw, entered);
        EXPECT_TRUE(saved.EditLock.CfgPswOn);
    }
}

// The calculator's accept reaches the tag page: the store after the grid
// shows the scale text splits it into the factors; a cancelled
// calculator's text changes nothing.
TEST_F(GridCallbacks, AnAcceptedScaleBecomesTheTagsFactorsAtTheNextStore) {
    ASSERT_TRUE(WriteProject(Cfg("plant.qxp"), FixtureProject()));
    WritePointer("plant.qxp");
    TMainWindowController& w = Constructed();
    config::TreeNode* tag = w.Config.MainTree.GetFirst();
    while (tag && tag->Properties().Value("NameInTree") != "T2") tag = w.Config.MainTree.GetNext(tag);
    ASSERT_NE(tag, nullptr);
    tag->Properties().SetValue("TegCalculation", "true");
    w.ShowTreeNode(tag);
    // Finds the field anew at each use, so that no reference into the vector is kept across a
    // store or a callback that may fill it again.
    const auto scaleField = [&]() -> config::TField& {
        for (config::TField& field : grid->fields.Fields)
            if (field.Name == "Пересчет") return field;
        throw std::runtime_error("no scale field");
    };
    // The refused round has to come first, while the factors are still 1 and 0. After an accepted
    // one KoffA would already be 2.50000 and the check for "1" would fail.
    for (const bool accepted : {false, true}) {
        scaleField().Data = std::string();  // as a page shows it
        dialogs.answer = "2.50000;-1.00000";
        // The returned text is the same in both rounds, so this flag alone tells an accepted
        // calculator from a cancelled one. The callback takes it back before it returns.
        dialogs.whileOpen = [&] { w.Dialogs.ScaleTextPending = accepted; };
        EXPECT_EQ(grid->callbacks.CalcScale("1;0"), "2.50000;-1.00000");
        EXPECT_FALSE(w.Dialogs.ScaleTextPending);
        // The grid puts the text in after the callback's own store.
        EXPECT_EQ(tag->Properties().Value("KoffA"), "1");
        // Does the grid's part by hand. The store then splits the text at the semicolon: 2.50000
        // goes to KoffA and -1.00000 to KoffB.
        scaleField().Data = std::string("2.50000;-1.00000");
        w.StoreElementProperties();
        EXPECT_EQ(tag->Properties().Value("KoffA"), accepted ? "2.50000" : "1") << accepted;
        EXPECT_EQ(tag->Properties().Value("KoffB"), accepted ? "-1.00000" : "0") << accepted;
    }
    // The store uses the confirmation up, so that one accept does not count for a later store too.
    EXPECT_FALSE(w.Pages.ScaleDialogConfirmed);
}

}  // namespace
}  // namespace qrv::app::testing
