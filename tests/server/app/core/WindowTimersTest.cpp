// The timers of the main window and its closing.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "RunModeFixture.h"

namespace qrv::app::testing {
namespace {

TEST(ScriptValue, DiffersOnlyBeforeAMarkerInTheSecondHalf) {
    // Only the part after the = is compared, as the last row with keys a and b shows. The first
    // values are 14 characters long with the marker at offset 8, in the second half, so x against
    // y behind it is ignored. In the second row the marker is at offset 2, in the first half, and
    // the whole value counts. In the third the difference lies before the marker.
    EXPECT_TRUE(TMainWindowController::SameScriptValue("SourceCode=abcdefgh{:::}x", "SourceCode=abcdefgh{:::}y"));
    EXPECT_FALSE(TMainWindowController::SameScriptValue("SourceCode=ab{:::}cdefghx", "SourceCode=ab{:::}cdefghy"));
    EXPECT_FALSE(TMainWindowController::SameScriptValue("SourceCode=abcdefgh{:::}x", "SourceCode=abcdefgX{:::}x"));
    EXPECT_TRUE(TMainWindowController::SameScriptValue("a=same", "b=same"));
}

using Timers = RunModeWindowTest;

TEST_F(Timers, TheClientCountsShowTheServersOwnReferenceAway) {
    Start();
    serving.daClients = 4;
    serving.activeItems = 7;
    serving.hdaClients = 2;
    serving.iecClients = 3;
    window->tmCheckRunTime.Tick();
    // 4 DA references less the server's own give 3; the 7 items and the 2 HDA clients are shown as
    // they are.
    EXPECT_EQ(view.status[2], "Клиенты DA - 3 7 Клиенты HDA - 2");
    EXPECT_FALSE(window->NoDAClients);
    // The setting is looked at on each tick, so the IEC104 part appears without a new start.
    app.Runtime.Services.IEC104Enabled = true;
    window->tmCheckRunTime.Tick();
    EXPECT_EQ(view.status[2], "Клиенты DA - 3 7 Клиенты HDA - 2 IEC104 - 3");
    app.Runtime.Services.IEC104Enabled = false;
}

TEST_F(Timers, AutomaticStopFollowsTheStartParameters) {
    struct Case {
        const char* parameter;
        int hda;
        bool service;
        bool stops;
    };
    // "-Embedding" stops once no HDA client is left, "/RUN" unless the program runs as a service,
    // and "NO" and "Automation" do not stop by themselves.
    const Case cases[] = {{"NO", 0, false, false},         {"-Embedding", 1, false, false},
                          {"-Embedding", 0, false, true},  {"/RUN", 0, false, true},
                          {"/RUN", 0, true, false},        {"Automation", 0, false, false}};
    for (const Case& c : cases) {
        // A round that stops also closes its window, so each case gets a new one.
        MakeWindow();
        Start();
        ASSERT_TRUE(window->ServerRunning) << c.parameter;
        view.status[2] = "before";
        // Set after Start(), so that the start itself is an ordinary one and only the tick sees
        // the parameters.
        app.Settings.StartedWithParameters = 1;
        app.Settings.FirstParameter = c.parameter;
        window->ServiceRunning = c.service;
        // One reference is the server's own, so this means no DA client at all.
        serving.daClients = 1;
        serving.hdaClients = c.hda;
        const int closes = runTime.closes;
        window->tmCheckRunTime.Tick();
        // An automatic stop shows in four places together: the close is noted for its end, new
        // clients are refused, the stop timer runs and the check timer is off, so no later tick
        // can begin a second stop.
        EXPECT_EQ(window->RunState().ClosesAfterStop(), c.stops) << c.parameter << " " << c.hda << c.service;
        EXPECT_EQ(window->RefuseNewClients, c.stops) << c.parameter;
        EXPECT_EQ(window->StopTimer.Enabled(), c.stops) << c.parameter;
        EXPECT_EQ(window->tmCheckRunTime.Enabled(), !c.stops) << c.parameter;
        // Under "Automation" the tick leaves even the status text alone, while the other cases may
        // rewrite it.
        if (std::string(c.parameter) == "Automation") {
            EXPECT_EQ(view.status[2], "before");
        }
        if (c.stops) {
            // The stop's end closes the window.
            window->StopTimer.Tick();
            EXPECT_EQ(runTime.closes, closes + 1) << c.parameter;
            EXPECT_TRUE(window->FormCloseQuery()) << c.parameter;
        }
        app.Settings.StartedWithParameters = 0;
        // A run that did not stop by itself is ended by hand before the next window is made; the
        // parameters are cleared first, so this is a plain stop.
        if (!c.stops) Stop();
    }
    // Clients keep it running.
    MakeWindow();
    Start();
    app.Settings.StartedWithParameters = 1;
    app.Settings.FirstParameter = "/RUN";
    // One client besides the server's own reference is enough to keep a "/RUN" start going.
    serving.daClients = 2;
    window->tmCheckRunTime.Tick();
    EXPECT_FALSE(window->RunState().ClosesAfterStop());
    EXPECT_FALSE(window->StopTimer.Enabled());
    app.Settings.StartedWithParameters = 0;
}

TEST_F(Timers, TheServiceFlagIsReadAtEachTickAndItsEndStopsTheUnattendedRun) {
    Start();
    ASSERT_TRUE(window->ServerRunning);
    bool serviceRunning = true;
    // The port reads the local variable by reference, so changing the variable later changes what
    // the next tick gets. A value kept from the start would leave the run going for ever.
    window->Ports.ServiceRunning = [&] { return serviceRunning; };
    app.Settings.StartedWithParameters = 1;
    app.Settings.FirstParameter = "/RUN";
    serving.daClients = 1;
    window->tmCheckRunTime.Tick();
    EXPECT_FALSE(window->StopTimer.Enabled());
    serviceRunning = false;
    window->tmCheckRunTime.Tick();
    EXPECT_TRUE(window->StopTimer.Enabled());
    EXPECT_TRUE(window->RunState().ClosesAfterStop());
    app.Settings.StartedWithParameters = 0;
}

const char* const kStopQuestion = "У сервера есть клиенты.Все сеансы будут прекращены.Вы уверены в остановке сервера?";

TEST_F(Timers, TheServiceBuildAsksBeforeStoppingWithClientsAndNoKeepsRunModeAndBothTimers) {
    // This port setting alone makes the stop ask; the test of the windowed build below leaves it
    // untouched.
    window->Ports.ConfirmStopWithClients = true;
    Start();
    serving.daClients = 2;
    // The stop goes by the client count of the last tick, not by a fresh one, so the tick has to
    // come before acStopExecute().
    window->tmCheckRunTime.Tick();
    ASSERT_FALSE(window->NoDAClients);
    boxes.messages.clear();
    boxes.answer = false;
    window->acStopExecute();
    EXPECT_EQ(boxes.messages, std::vector<std::string>{kStopQuestion});
    // A No must leave the run exactly as it was: still running, both timers going and no stop
    // begun.
    EXPECT_TRUE(window->ServerRunning);
    EXPECT_TRUE(window->TMSetData.Enabled());
    EXPECT_TRUE(window->tmCheckRunTime.Enabled());
    EXPECT_FALSE(window->StopTimer.Enabled());

    // Closing: Yes to the close question, No to the stop keeps the window.
    boxes.messages.clear();
    // The answers are taken in order: Yes to leaving, then No to the stop.
    boxes.answers = {true, false};
    EXPECT_FALSE(window->FormCloseQuery());
    EXPECT_EQ(boxes.messages, (std::vector<std::string>{"У сервера есть клиенты.Вы уверены в выходе?", kStopQuestion}));
    EXPECT_TRUE(window->ServerRunning);
    // The refused stop also drops the wish to close; otherwise a later, unrelated stop would close
    // the window.
    EXPECT_FALSE(window->RunState().ClosesAfterStop());

    // Without clients at the last tick, or as the session ends, nothing is asked.
    serving.daClients = 1;
    window->tmCheckRunTime.Tick();
    boxes.messages.clear();
    window->acStopExecute();
    EXPECT_TRUE(boxes.messages.empty());
    EXPECT_TRUE(window->StopTimer.Enabled());
}

TEST_F(Timers, TheWindowedBuildNeverAsksBeforeItsStop) {
    Start();
    serving.daClients = 2;
    window->tmCheckRunTime.Tick();
    boxes.messages.clear();
    window->acStopExecute();
    EXPECT_TRUE(boxes.messages.empty());
    EXPECT_TRUE(window->StopTimer.Enabled());
}

TEST_F(Timers, AnUnattendedStartThatFailsEndsTheProgramWithExitCodeOne) {
    // A changed configuration whose save question nobody can answer.
    window->Modified.SetModifiedOnEdit();
    boxes.answer = false;
    app.Settings.StartedWithParameters = 1;
    app.Settings.FirstParameter = "/RUN";
    // The start asks whether to save, gets No and is given up. With parameters nobody is there to
    // try again, so the exit code is set and the window closed.
    window->ParamCountTimerTimer();
    EXPECT_FALSE(window->ServerRunning);
    EXPECT_EQ(app.ExitCode, 1);
    EXPECT_EQ(runTime.closes, 1);
    ASSERT_FALSE(boxes.messages.empty());
    EXPECT_EQ(boxes.messages.back(), "Run mode was not started; the program ends with exit code 1");
    app.Settings.StartedWithParameters = 0;
}

TEST_F(Timers, AnUnattendedStartThatWorksKeepsExitCodeZero) {
    app.Settings.StartedWithParameters = 1;
    app.Settings.FirstParameter = "/RUN";
    window->ParamCountTimerTimer();
    EXPECT_TRUE(window->ServerRunning);
    EXPECT_EQ(app.ExitCode, 0);
    EXPECT_EQ(runTime.closes, 0);
    app.Settings.StartedWithParameters = 0;
}

TEST_F(Timers, AGridEditMarksModifiedWithinOneDesignTick) {
    window->tmDesignTimeTimer.SetEnabled(true);
    window->ShowTreeNode(Node("Server"));
    // These ticks take the element's copy and compare it while nothing has been typed, so the
    // change found later can come only from the edit.
    window->tmDesignTimeTimer.Tick();
    window->tmDesignTimeTimer.Tick();
    EXPECT_FALSE(window->Modified.IsConfigModified());
    config::FieldSet& fields = grid->fields;
    ASSERT_EQ(fields.Fields[0].Name, "Комментарий");
    // Written straight into the field without its setter, so it is the next tick that has to find
    // the change.
    fields.Fields[0].Data = std::string("typed");
    window->tmDesignTimeTimer.Tick();
    EXPECT_TRUE(window->Modified.IsConfigModified());
    EXPECT_TRUE(window->Actions.acSaveConfig.Enabled());
}

TEST_F(Timers, ScriptMarkersAndOneShotMarksAreNoEdits) {
    window->tmDesignTimeTimer.SetEnabled(true);
    config::TreeNode* server = Node("Server");
    server->Properties().SetValue("SourceCode", "abcdefgh{:::}x");
    server->Properties().SetValue("Access", "ReadOnly");
    window->ShowTreeNode(server);
    window->tmDesignTimeTimer.Tick();
    // Only the character behind the marker changes, and the marker is in the second half of the
    // value, so SameScriptValue() treats both as equal.
    server->Properties().SetValue("SourceCode", "abcdefgh{:::}y");
    window->tmDesignTimeTimer.Tick();
    EXPECT_FALSE(window->Modified.IsConfigModified());

    // The mark excuses the change found by the next tick and is cleared by that tick, so the
    // second change of Access counts as an edit again.
    window->PluginAccessEdited = true;
    server->Properties().SetValue("Access", "ReadWrite");
    window->tmDesignTimeTimer.Tick();
    EXPECT_FALSE(window->Modified.IsConfigModified());
    EXPECT_FALSE(window->PluginAccessEdited);
    server->Properties().SetValue("Access", "WriteOnly");
    window->tmDesignTimeTimer.Tick();
    EXPECT_TRUE(window->Modified.IsConfigModified());
}

TEST_F(Timers, TheDesignTickIsIdleInRunMode) {
    Start();
    window->tmDesignTimeTimer.SetEnabled(true);
    // The watched node no longer agrees with its kept lines, so a tick that went on to compare
    // would have a difference to report.
    window->Modified.WatchedNode = Node("Server");
    window->WatchedNodeLines.clear();
    window->tmDesignTimeTimer.Tick();
    EXPECT_FALSE(window->Modified.IsConfigModified());
}

// With the server's log off no page writes an element's CreateLogFile,
// which a run writes where it is missing, as it writes the connection keys
// a TCP/IP node lacks. Groups get none.
TElement LogOffProject() {
    // Built from the tag outwards, because each element takes its finished children. CreateLogFile
    // stands only in the root and N has no connection keys; writing them here would leave the run
    // nothing to add and the tests below nothing to prove.
    const TElement tag{{"Category=Teg", "NameInTree=T", "Level=5", "Enabled=true", "Type=int16", "Access=ReadWrite"},
                       {}};
    const TElement group{{"Category=Group", "NameInTree=G", "Level=4"}, {tag}};
    const TElement sub{{"Category=SubDevice", "NameInTree=S", "Level=3", "Enabled=true"}, {group}};
    const TElement device{{"Category=Device", "NameInTree=D", "Level=2", "Enabled=true"}, {sub}};
    const TElement node{{"Category=Bus", "NameInTree=N", "Level=1", "TypeNode=TCPIP", "Enabled=true"}, {device}};
    return {{"Category=Main", "NameInTree=Server", "Level=0", "CreateLogFile=false", "LogInfo=true", "LogError=true"},
            {node}};
}

class StopOnAnElement : public RunModeWindowTest {
protected:
    void SetUp() override {
        // The base comes first, as the project and the pointer are written into what it prepares.
        RunModeWindowTest::SetUp();
        ASSERT_TRUE(WriteProject(Cfg("logoff.qxp"), LogOffProject()));
        WritePointer("logoff.qxp");
    }
    // A new window shows `before`, and the run stops with `atStop` selected
    // in its tree.
    void Run(const std::string& before, const std::string& atStop) {
        // Made after the pointer was written, so that this window opens logoff.qxp.
        MakeWindow();
        window->tmDesignTimeTimer.SetEnabled(true);
        window->ShowTreeNode(Node(before));
        window->tmDesignTimeTimer.Tick();
        window->tmDesignTimeTimer.Tick();
        // Guards the starting point: an edit already noted here would make the checks after the
        // stop meaningless.
        ASSERT_FALSE(window->Modified.IsConfigModified()) << before;
        Start();
        ASSERT_TRUE(window->ServerRunning) << before;
        window->SelectRunTimeNode(Node(atStop));
        Stop();
        ASSERT_TRUE(window->tmDesignTimeTimer.Enabled());
        // The stop has to keep the selection made in run mode and switch the design timer on
        // again; the tests build on both.
        ASSERT_EQ(window->SelectedTreeNode, Node(atStop));
    }
    // The page's field `name` set to `text` as its editor sets it.
    void Edit(const std::string& name, const std::string& text) {
        config::FieldSet& fields = grid->fields;
        for (size_t i = 0; i < fields.Fields.size(); ++i)
            if (fields.Fields[i].Name == name) {
                // Goes through the field set's setter, unlike the test above that writes Data
                // directly.
                fields.SetFieldValue(i, text);
                return;
            }
        // A misspelt field name has to fail here, or the test would look for an edit that was
        // never made.
        ADD_FAILURE() << "no field " << name;
    }
};

// What the run wrote into the element is no edit; a field changed on its
// page after the stop is.
TEST_F(StopOnAnElement, TheDesignTickSeesOnlyAnEditAfterTheStop) {
    struct Case {
        const char* element;
        const char* field;
        const char* text;
    };
    // One row for each kind of element, with a value that differs from the one in the project,
    // such as "false" where Enabled is true.
    const Case cases[] = {{"N", "Комментарий", "typed"},
                          {"D", "Включено в работу", "false"},
                          {"S", "Такт опроса", "2"},
                          {"G", "Комментарий", "typed"},
                          {"T", "Включен в работу", "false"}};
    for (const Case& c : cases) {
        Run(c.element, c.element);
        // A failed ASSERT leaves only Run() itself, so the loop has to be left here.
        if (HasFatalFailure()) return;
        // Two ticks without an edit: neither may report the keys the run added.
        window->tmDesignTimeTimer.Tick();
        window->tmDesignTimeTimer.Tick();
        EXPECT_FALSE(window->Modified.IsConfigModified()) << c.element;
        Edit(c.field, c.text);
        window->tmDesignTimeTimer.Tick();
        EXPECT_TRUE(window->Modified.IsConfigModified()) << c.element;
    }
}

// Shown before the run, the element is compared with its copy once the
// one selected during it is clicked after the stop: the run's keys are no
// edit there either.
TEST_F(StopOnAnElement, AClickAfterTheStopFindsNoEditInTheElementShownBeforeTheRun) {
    for (const char* name : {"N", "D", "S", "G", "T"}) {
        Run(name, "Server");
        if (HasFatalFailure()) return;
        // Server is already selected since the run; clicking it is what makes the window leave the
        // element shown before.
        window->ShowTreeNode(Node("Server"));
        window->tmDesignTimeTimer.Tick();
        EXPECT_FALSE(window->Modified.IsConfigModified()) << name;
    }
}

// The editing commands that are enabled.
std::set<std::string> EnabledCommands(TMainActions& a) {
    std::set<std::string> on;
    // acSaveConfig and the run commands are left out, so their state does not affect the
    // comparison.
    for (TUiCommand* c : {&a.acCopy, &a.acDelete, &a.acEditRename, &a.acPaste, &a.acAddNode, &a.acAddDevice,
                          &a.acAddGroup, &a.acAddTeg, &a.acMoveUp, &a.acMoveDown})
        if (c->Enabled()) on.insert(c->Name());
    return on;
}

// After the stop the element selected in run mode is shown with its own
// commands, not with those of the element shown before the start, and the
// design tick keeps them: the same as a click on it in design mode gives.
TEST_F(StopOnAnElement, TheCommandsAfterTheStopAreThoseOfTheElementSelectedInRunMode) {
    using S = std::set<std::string>;
    struct Case {
        const char* before;
        const char* atStop;
        S commands;
    };
    // No row expects acMoveUp or acMoveDown, as each element here is the only child of its parent.
    // The row with T twice covers a selection that does not change during the run.
    const Case cases[] = {
        {"Server", "T", {"acCopy", "acEditRename"}},
        {"D", "Server", {"acAddNode"}},
        {"T", "G", {"acCopy", "acEditRename", "acAddGroup", "acAddTeg"}},
        {"Server", "N", {"acCopy", "acDelete", "acEditRename"}},
        {"T", "T", {"acCopy", "acEditRename"}},
    };
    for (const Case& c : cases) {
        Run(c.before, c.atStop);
        if (HasFatalFailure()) return;
        // Several ticks, because a tick that still followed the old element could bring its
        // commands back.
        for (int i = 0; i < 3; ++i) window->tmDesignTimeTimer.Tick();
        EXPECT_EQ(EnabledCommands(window->Actions), c.commands) << c.before << " then " << c.atStop;
        // The other element is clicked first, so that the commands are really set anew for the
        // second click.
        window->ShowTreeNode(Node(c.before));
        window->ShowTreeNode(Node(c.atStop));
        EXPECT_EQ(EnabledCommands(window->Actions), c.commands) << c.atStop << " clicked in design mode";
    }
}

// The copies start again after a run: an edit the design tick has not
// compared yet when Start is pressed is asked about before the run.
TEST_F(StopOnAnElement, AnEditTheTickHasNotSeenYetIsAskedAboutAtTheStart) {
    MakeWindow();
    window->tmDesignTimeTimer.SetEnabled(true);
    window->ShowTreeNode(Node("N"));
    window->tmDesignTimeTimer.Tick();
    window->tmDesignTimeTimer.Tick();
    // No tick follows this edit, so the start has to do the comparison itself. Had it only taken
    // new copies, the edit would have become part of them unnoticed.
    Edit("Комментарий", "typed");
    boxes.answer = false;
    Start();
    EXPECT_EQ(boxes.messages,
              std::vector<std::string>{"Файл изменен! Не сохраненная конфигурация не будет запущена. Сохранить?"});
    // No to saving gives up the start, and the edit stays marked as unsaved.
    EXPECT_FALSE(window->ServerRunning);
    EXPECT_TRUE(window->Modified.IsConfigModified());
}

using Closing = RunModeWindowTest;

TEST_F(Closing, InDesignModeWithoutClientsNothingIsAsked) {
    EXPECT_TRUE(window->FormCloseQuery());
    EXPECT_TRUE(boxes.messages.empty());
}

TEST_F(Closing, InRunModeYesStopsAndClosesOnceTheStopIsDone) {
    Start();
    // Starts as true, so the check at the end also fails if the close hook is never called.
    bool runningAtClose = true;
    runTime.onClose = [&] { runningAtClose = window->RunMode().Running(); };
    boxes.answers = {false};
    EXPECT_FALSE(window->FormCloseQuery());
    EXPECT_EQ(boxes.messages.back(), "Вы в режиме RunTime.Вы уверены в выходе из  сервера?");
    EXPECT_TRUE(window->ServerRunning);
    EXPECT_EQ(runTime.closes, 0);

    // The one queued No is used up, so this time the answer is Yes. The close is still refused,
    // since the stop has only begun: the tick of StopTimer finishes it and closes the window then.
    EXPECT_FALSE(window->FormCloseQuery());
    EXPECT_FALSE(window->ServerRunning);
    EXPECT_EQ(runTime.closes, 0);
    window->StopTimer.Tick();
    EXPECT_EQ(runTime.closes, 1);
    EXPECT_FALSE(runningAtClose);
}

// A close that already waits for the stop is not asked again; a close
// during a stop the Stop command began still asks.
TEST_F(Closing, DuringAStopACloseWaitingForItIsNotAskedAgain) {
    for (const bool stoppedByClose : {true, false}) {
        MakeWindow();
        // The counter belongs to the fixture, not to the window, and would carry over into the
        // second round.
        runTime.closes = 0;
        Start();
        boxes.messages.clear();
        if (stoppedByClose)
            EXPECT_FALSE(window->FormCloseQuery());
        else
            window->Actions.acStop.Execute();
        ASSERT_TRUE(window->RunState().InStop());
        const size_t asked = boxes.messages.size();
        EXPECT_FALSE(window->FormCloseQuery());
        // With the close that began the stop no question is added; after the Stop command exactly
        // one is. Either way the window closes once, at the end of the stop.
        EXPECT_EQ(boxes.messages.size(), asked + (stoppedByClose ? 0 : 1)) << stoppedByClose;
        EXPECT_EQ(runTime.closes, 0);
        window->StopTimer.Tick();
        EXPECT_EQ(runTime.closes, 1) << stoppedByClose;
    }
}

// In run mode: a DA client, and No to the close question.
void AnswerNoToTheCloseWithAClient(TMainWindowController& window, FakeServing& serving, FakeBoxes& boxes) {
    serving.daClients = 2;
    // The close question depends on the count taken by this tick; without it the plain run-mode
    // question would come.
    window.tmCheckRunTime.Tick();
    boxes.answers = {false};
    EXPECT_FALSE(window.FormCloseQuery());
    EXPECT_EQ(boxes.messages.back(), "У сервера есть клиенты.Вы уверены в выходе?");
}

TEST_F(Closing, WithADAClientNoSendsTheWindowToTheTray) {
    Start();
    AnswerNoToTheCloseWithAClient(*window, serving, boxes);
    // No refuses the close but hides the window behind its icon, and the server goes on for its
    // clients.
    EXPECT_EQ(tray.operations, (std::vector<int>{0, 1}));
    EXPECT_TRUE(view.hidden);
    EXPECT_TRUE(window->ServerRunning);

    // Yes stops; the close that comes back after the stop asks nothing more.
    EXPECT_FALSE(window->FormCloseQuery());
    window->StopTimer.Tick();
    EXPECT_EQ(runTime.closes, 1);
    const size_t asked = boxes.messages.size();
    EXPECT_TRUE(window->FormCloseQuery());
    EXPECT_EQ(boxes.messages.size(), asked);
}

TEST_F(Closing, WithoutANotificationAreaNoKeepsTheWindowShown) {
    tray.available = false;
    Start();
    AnswerNoToTheCloseWithAClient(*window, serving, boxes);
    // With no icon to bring it back, a hidden window could not be reached, so No only cancels the
    // close.
    EXPECT_FALSE(view.hidden);
    EXPECT_TRUE(window->ServerRunning);
}

TEST_F(Timers, AStartWithParametersHidesTheWindowOnlyBehindATrayIcon) {
    for (const bool available : {true, false}) {
        tray.available = available;
        // The first round leaves the window hidden, which would spoil the check of the second one.
        view.hidden = false;
        app.Settings.StartedWithParameters = 1;
        app.Settings.FirstParameter = "NO";
        Start();
        ASSERT_TRUE(window->ServerRunning) << available;
        EXPECT_EQ(view.hidden, available);
        Stop();
        // Both rounds use the same window, so the stop must be complete before the next start.
        ASSERT_FALSE(window->RunMode().Running()) << available;
    }
    app.Settings.StartedWithParameters = 0;
}

TEST_F(Closing, TheEndOfTheSessionStopsWithoutQuestions) {
    Start();
    // An unsaved edit would normally raise a question too; the end of the session has to suppress
    // that one as well.
    window->Modified.SetModifiedOnEdit();
    window->SessionEnding();
    // Even now the close is refused at first, because the server has to stop before the window
    // goes.
    EXPECT_FALSE(window->FormCloseQuery());
    EXPECT_TRUE(boxes.messages.empty());
    EXPECT_NE(ServerLog().find("ComputerNeedShutdown is true"), std::string::npos);
    window->StopTimer.Tick();
    EXPECT_EQ(runTime.closes, 1);
    window->FormClose();
    EXPECT_TRUE(boxes.messages.empty());
    // The last tray operation is now 2, not one of the 0 and 1 seen when the window goes to the
    // tray.
    EXPECT_EQ(tray.operations.back(), 2);
}

}  // namespace
}  // namespace qrv::app::testing
