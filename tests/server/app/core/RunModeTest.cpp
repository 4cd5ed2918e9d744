// Run start and stop of the main window over the run-time core, with
// stand-in node threads and the serving side recorded.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "RunModeFixture.h"
#include "core/Teg.h"
#include "win/InstanceLock.h"
#include "win/Time.h"

namespace qrv::app::testing {
namespace {

// Looks for a line equal to the whole text, not for a part of it.
bool Contains(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Records what run mode has when each of its calls comes.
class NotingService : public IRunModeService {
public:
    // Keeps references to the call list and the context, so both must outlive the service.
    NotingService(std::string name, std::vector<std::string>& calls, TRuntimeContext& runtime)
        : name_(std::move(name)), calls_(calls), runtime_(runtime) {}
    void StartWithRunMode() override { calls_.push_back(name_ + " start"); }
    void StopBeforeNodeThreads() override { calls_.push_back(name_ + " before"); }
    void StopAfterNodeThreads() override {
        // Adds " lists" while the router still has its message lists, so the recorded text shows
        // whether the call came before or after they were freed.
        calls_.push_back(name_ + " after" + (runtime_.Router.HasMessageLists() ? " lists" : ""));
    }

private:
    std::string name_;
    std::vector<std::string>& calls_;
    TRuntimeContext& runtime_;
};

using RunStart = RunModeWindowTest;

TEST_F(RunStart, ServesEachKnownKindNumberedOnAcrossStarts) {
    Start();
    ASSERT_TRUE(window->ServerRunning);
    // The fifth node, of kind "XYZ", gets no thread and does not keep the other four from running.
    EXPECT_EQ(drivers.made, (std::vector<std::string>{"TCP61850 0 N1", "TCP61850 1 N2", "MBCOM 2 N3",
                                                      "PROGRAMDEVICE 3 N4"}));
    EXPECT_FALSE(window->Actions.acStart.Enabled());
    EXPECT_TRUE(window->Actions.acStop.Enabled());
    EXPECT_TRUE(window->TMSetData.Enabled());
    EXPECT_TRUE(window->tmCheckRunTime.Enabled());
    EXPECT_FALSE(window->tmDesignTimeTimer.Enabled());
    EXPECT_TRUE(window->TreeInRunTimeView);
    EXPECT_EQ(view.treePlaces.back(), true);
    EXPECT_EQ(view.header, "Стартовая конфигурация : run.qxp");
    EXPECT_EQ(view.status[1], "RunTime");
    EXPECT_EQ(view.status[2], "Клиенты DA - 0 0 Клиенты HDA - 0");
    std::vector<std::string> inits;
    // Entries of the log read as panel number, colon, text; this keeps what panel 1 showed during
    // the initialisation.
    for (const std::string& line : view.statusLog)
        if (line.rfind("1:Init ", 0) == 0) inits.push_back(line);
    EXPECT_EQ(inits, (std::vector<std::string>{"1:Init tags", "1:Init N1", "1:Init N2", "1:Init N3", "1:Init N4"}));
    EXPECT_NE(ServerLog().find("Start Configuration " + Cfg("run.qxp")), std::string::npos);

    // A message a node thread sends at once reaches the system view.
    const auto shown = [&] {
        std::string text;
        for (const std::string& line : runTime.views[kMessagesView].lines) text += line + "\n";
        return text;
    };
    const auto allShown = [&] {
        for (const char* name : {"N1", "N2", "N3", "N4"})
            if (shown().find(std::string("first message of ") + name) == std::string::npos) return false;
        return true;
    };
    // The threads send their messages at their own pace, so the timer is ticked by hand until all
    // four are shown, for 5 seconds at most.
    const uint64_t until = win::GetTickCount64() + 5000;
    while (!allShown() && win::GetTickCount64() < until) {
        window->TMSetData.Tick();
        win::Sleep(10);
    }
    EXPECT_TRUE(allShown()) << shown();

    Stop();
    EXPECT_FALSE(window->ServerRunning);
    EXPECT_TRUE(window->Actions.acStart.Enabled());
    drivers.made.clear();
    // The call list is not cleared between the runs, so the second start is checked as one call
    // more than before.
    const size_t hdaStarts = std::count(serving.calls.begin(), serving.calls.end(), "StartHDAServer");
    Start();
    // The numbers go on from the first run: 0 to 3 were used there, so N1 now gets 4 and N4 gets
    // 7.
    EXPECT_EQ(drivers.made, (std::vector<std::string>{"TCP61850 4 N1", "TCP61850 5 N2", "MBCOM 6 N3",
                                                      "PROGRAMDEVICE 7 N4"}));
    EXPECT_EQ(std::count(serving.calls.begin(), serving.calls.end(), "StartHDAServer"), long(hdaStarts) + 1);
}

TEST_F(RunStart, UnsavedChangesAskAndNoKeepsDesignMode) {
    window->Modified.SetModifiedOnEdit();
    // Switched on beforehand, so that the check below shows that a declined start leaves it
    // running.
    window->tmDesignTimeTimer.SetEnabled(true);
    boxes.choices = {TAnswer::No};
    Start();
    EXPECT_EQ(boxes.messages.back(), "Файл изменен! Не сохраненная конфигурация не будет запущена. Сохранить?");
    EXPECT_TRUE(window->Actions.acStart.Enabled());
    EXPECT_TRUE(window->tmDesignTimeTimer.Enabled());
    EXPECT_FALSE(window->ServerRunning);
    EXPECT_TRUE(drivers.made.empty());
}

TEST_F(RunStart, AFailingSaveStartsNothing) {
    window->Modified.SetModifiedOnEdit();
    // Names a folder that does not exist, so the save that follows the Yes has to fail.
    window->CurrentConfigName = "missing/run.qxp";
    boxes.choices = {TAnswer::Yes};
    Start();
    // Searched for in the whole list and not taken from its end, as the failed save may report
    // after the question.
    EXPECT_TRUE(Contains(boxes.messages, "Файл изменен! Не сохраненная конфигурация не будет запущена. Сохранить?"));
    EXPECT_TRUE(window->Actions.acStart.Enabled());
    EXPECT_TRUE(window->tmDesignTimeTimer.Enabled());
    EXPECT_TRUE(drivers.made.empty());
    EXPECT_FALSE(window->RunMode().Running());
}

TEST_F(RunStart, YesSavesMakesItTheStartConfigurationAndStarts) {
    window->Modified.SetModifiedOnEdit();
    // Empties the pointer, so the name read from it at the end must have been written by this
    // start.
    WritePointer("");
    boxes.choices = {TAnswer::Yes};
    Start();
    EXPECT_TRUE(window->ServerRunning);
    EXPECT_FALSE(window->Modified.IsConfigModified());
    EXPECT_EQ(ReadWholeFile(Pointer()), "run.qxp\r\n");
}

// Run mode runs the tree under its own file's name only: a project never
// saved (one click on "Создать") is offered a save first, and where the
// pointer names another file (its copy into SERVERCFG declined) nothing
// runs and the header keeps the project's own name.
TEST_F(RunStart, OnlyAProjectWithItsOwnStartFileRuns) {
    const std::string offer = "Конфигурация не сохранена. Сохранить её, чтобы сделать стартовой?";
    window->acNewConfigExecute();
    window->tmDesignTimeTimer.SetEnabled(true);
    // Both answers end the same way: one question, no run, and the design timer still on.
    for (const TAnswer answer : {TAnswer::No, TAnswer::Cancel}) {
        boxes.messages.clear();
        boxes.choices = {answer};
        Start();
        EXPECT_EQ(boxes.messages, std::vector<std::string>{offer});
        EXPECT_FALSE(window->RunMode().Running());
        EXPECT_TRUE(window->tmDesignTimeTimer.Enabled());
        // Without a line end this is still the text the fixture wrote; the program's own write
        // ends in CR LF, as the check after the Yes shows.
        EXPECT_EQ(ReadWholeFile(Pointer()), "run.qxp");
    }
    // Yes: saved through the dialog, made the start configuration, run.
    boxes.choices = {TAnswer::Yes};
    // The answer of the save dialog, which is needed because the new project has no file name yet.
    files.answers = {Cfg("fresh.qxp")};
    // Gives the new project the N1 branch, so that there is a node to run.
    AddElements(window->Config.MainTree, window->Config.MainTree.GetFirst(), FiveKindsProject().children[0]);
    Start();
    EXPECT_TRUE(window->ServerRunning);
    EXPECT_EQ(ReadWholeFile(Pointer()), "fresh.qxp\r\n");
    EXPECT_EQ(view.header, "Стартовая конфигурация : fresh.qxp");
    Stop();

    const std::string elsewhere = data.Path() + "/elsewhere.qxp";
    std::filesystem::copy_file(Cfg("run.qxp"), elsewhere);
    // Only the path is changed and nothing is loaded. The window now holds a project from outside
    // SERVERCFG while the pointer names run.qxp.
    window->CurrentConfigPath = elsewhere;
    WritePointer("run.qxp");
    boxes.messages.clear();
    // Declines the copy into SERVERCFG, which leaves the project without a start file of its own
    // and leads to the second message.
    boxes.answers = {false};
    Start();
    EXPECT_EQ(boxes.messages, (std::vector<std::string>{"Конфигурация будет переписана в папку SERVERCFG ! Переписать?",
                                                        "Не определена стартовая конфигурация"}));
    EXPECT_FALSE(window->RunMode().Running());
    EXPECT_EQ(window->CurrentConfigPath, elsewhere);
    EXPECT_EQ(view.header.find("run.qxp"), std::string::npos) << view.header;
}

// The edit lock hides the editing parts only: a locked project's run mode
// shows its run-time page with its tags.
TEST_F(RunStart, ALockedProjectRunsWithItsRunTimePageShown) {
    {
        config::testing::FakeTranslator translator;
        config::testing::RecordingWindow recording;
        config::ConfigContext locked(translator, recording);
        AddElements(locked.MainTree, nullptr, FiveKindsProject());
        locked.EditLock.CfgPsw = "secret";
        ASSERT_TRUE(config::SaveConfigFile(locked, Cfg("run.qxp")));
    }
    // The window made by SetUp has already read the unlocked file, so a new one is needed to load
    // the locked project.
    MakeWindow();
    ASSERT_TRUE(window->EditLockInForce());
    // at() throws for a part that was never switched, so this also requires that the lock hid the
    // control explicitly.
    EXPECT_FALSE(view.visible.at("PageControl2"));
    Start();
    ASSERT_TRUE(window->ServerRunning);
    // A part missing from the map was never switched and so never hidden, which is as good as
    // being shown.
    EXPECT_TRUE(!view.visible.count("pcTags") || view.visible.at("pcTags"));
    EXPECT_GT(runTime.rows, 0u);
}

TEST_F(RunStart, ABuildErrorLeavesRunModeOff) {
    // A tag straight under a node, where no tag may stand.
    AddElements(window->Config.MainTree, Node("N4"), {{"Category=Teg", "NameInTree=Bad", "Level=3"}, {}});
    Start();
    ASSERT_FALSE(boxes.messages.empty());
    // The report has to name the element at fault, so that the user can find it in the tree.
    EXPECT_NE(boxes.messages.back().find("Bad"), std::string::npos) << boxes.messages.back();
    // Reported once, by the build's frame.
    EXPECT_EQ(std::count(boxes.messages.begin(), boxes.messages.end(), boxes.messages.back()), 1);
    EXPECT_FALSE(window->ServerRunning);
    EXPECT_FALSE(window->RunMode().Running());
    EXPECT_TRUE(window->Actions.acStart.Enabled());
    EXPECT_FALSE(window->Actions.acStop.Enabled());
    EXPECT_TRUE(drivers.made.empty());
    // The start had already got as far as the build, so the core's flag must be off again along
    // with the commands.
    EXPECT_FALSE(app.Core.Shell.RunModeActive);
    EXPECT_EQ(view.status[1], "Конфигурирование");
}

TEST_F(RunStart, ServicesComeInOrderAndOpcUaOnlyWhileRequested) {
    std::vector<std::string> calls;
    NotingService ua("UA", calls, app.Runtime), iec("IEC104", calls, app.Runtime), mqtt("MQTT", calls, app.Runtime);
    // Tells run mode the kind of each service, while the list on the next line sets the order of
    // the calls.
    serving.kinds = {{&ua, TRunServiceKind::OPCUA}, {&iec, TRunServiceKind::IEC104}, {&mqtt, TRunServiceKind::MQTT}};
    app.Runtime.RunModeServices = {&ua, &iec, &mqtt};
    // As the build would set them from the Main element.
    serving.onCall = [&](const std::string& call) {
        // The start makes this call ahead of starting the services, so the flags set here are in
        // force by the time they are read.
        if (call != "StartHDAServer") return;
        app.Runtime.OPCUAConfigured = true;
        app.Runtime.Services.IEC104Enabled = true;
        app.Runtime.Services.MQTTEnabled = true;
    };
    Start();
    EXPECT_EQ(calls, (std::vector<std::string>{"UA start", "IEC104 start", "MQTT start"}));
    // One text and one "hidden" in all: the OPC UA service alone puts up a banner, and it is taken
    // down again.
    ASSERT_EQ(view.banners.size(), 2u);
    EXPECT_EQ(view.banners[0].rfind("Подключение OPC UA Сервера ", 0), 0u) << view.banners[0];
    EXPECT_EQ(view.banners[1], "hidden");
    EXPECT_FALSE(window->RunTimeBannerShown);
    const auto at = [&](const std::string& line) {
        return std::find(view.statusLog.begin(), view.statusLog.end(), line) - view.statusLog.begin();
    };
    // Together these comparisons give the order of a start: the HDA side, the nodes N1 to N4, then
    // IEC104 and last MQTT.
    EXPECT_LT(at("1:Open HdaOpc"), at("1:Init N1"));
    EXPECT_LT(at("1:Init N4"), at("1:Start IEC104Server"));
    EXPECT_LT(at("1:Start IEC104Server"), at("1:Start MQTT Client"));
    EXPECT_EQ(view.statusLog.back(), "1:RunTime");
    calls.clear();
    Stop();
    // All services are told before the node threads end and all again afterwards, in the same
    // order. The message lists still exist at the second call.
    EXPECT_EQ(calls, (std::vector<std::string>{"UA before", "IEC104 before", "MQTT before", "UA after lists",
                                               "IEC104 after lists", "MQTT after lists"}));

    // A stop asked for while the start runs: nothing is served, and the stop follows.
    calls.clear();
    int pumps = 0;
    // The view's processing hook asks for the stop on its third call, which falls into the middle
    // of the start.
    view.onProcess = [&] {
        if (++pumps == 3) window->acStopExecute();
    };
    Start();
    // The hook refers to the local counter, so it is removed as soon as the start is over.
    view.onProcess = nullptr;
    EXPECT_TRUE(std::none_of(calls.begin(), calls.end(), [](const std::string& c) { return c.find("start") != std::string::npos; }));
    // Only the first stage has run by now. The second waits for its timer, which the test ticks
    // itself.
    EXPECT_TRUE(window->StopTimer.Enabled());
    window->StopTimer.Tick();
    EXPECT_FALSE(window->RunMode().Running());
    EXPECT_TRUE(window->Actions.acStart.Enabled());
    // The services are locals of this test, while the context belongs to the fixture and outlives
    // them, so their pointers must not stay in the list.
    app.Runtime.RunModeServices.clear();
}

using RunStop = RunModeWindowTest;

TEST_F(RunStop, ThreadsThatEndGoAtOnceAndDesignModeComesBack) {
    Start();
    const uint64_t start = win::GetTickCount64();
    Stop();
    // Far below the budget of 5000 ms: the budget is an upper limit and not a fixed wait.
    EXPECT_LT(win::GetTickCount64() - start, 2000u);
    EXPECT_EQ(view.status[1], "Конфигурирование");
    EXPECT_EQ(view.status[2], "");
    EXPECT_TRUE(Contains(view.statusLog, "1:Остановка работы N1"));
    EXPECT_TRUE(Contains(view.statusLog, "2:Осталось 5"));
    EXPECT_NE(ServerLog().find("Завершение работы "), std::string::npos);
    EXPECT_FALSE(app.Runtime.Router.IsServerLogOpen());
    EXPECT_EQ(app.Runtime.Model, nullptr);
    EXPECT_TRUE(window->tmDesignTimeTimer.Enabled());
    EXPECT_FALSE(window->TreeInRunTimeView);
    EXPECT_EQ(view.treePlaces.back(), false);
    EXPECT_EQ(view.header, "Teкущая конфигурация : run.qxp");
    // Gives the place of the last such call, counted from 1, or 0 when there was none. With six
    // calls and the match in fifth place the result is 5. The last one matters because earlier
    // steps may have made the same calls.
    const auto at = [&](const std::string& call) {
        return serving.calls.rend() - std::find(serving.calls.rbegin(), serving.calls.rend(), call);
    };
    EXPECT_LT(at("StartHDAServer"), at("StopHDAServer"));
    EXPECT_LT(at("StopHDAServer"), at("RestartOPCDAThread"));
    EXPECT_LT(at("RestartOPCDAThread"), at("SetAllTagsOutOfService"));
    EXPECT_LT(at("SetAllTagsOutOfService"), at("DefineHDAItems"));
    // Taking the stop marker from outside succeeds only if the stop has given it back.
    win::TInstanceLock other;
    EXPECT_EQ(other.Acquire(data.Path(), StopMarkerName),
              win::InstanceLockResult::Acquired);
}

TEST_F(RunStop, AThreadThatNeverEndsUsesTheBudgetAndKeepsItsNode) {
    window->Ports.StopBudgetMs = 2000;
    // Has to be set before the start, because the factory compares the name when it makes the
    // thread.
    drivers.stuckNode = "N3";
    Start();
    ASSERT_TRUE(window->ServerRunning);
    TTeg* tag = app.Core.Registries.FindTagByName("N3.D.T");
    ASSERT_NE(tag, nullptr);
    // Taken while the model exists, because after the stop the node can no longer be reached
    // through it.
    TCommNode* kept = tag->Node;
    window->acStopExecute();
    // The first stage is already over, so the measured time is that of the second alone, where the
    // threads are awaited.
    const uint64_t start = win::GetTickCount64();
    window->StopTimer.Tick();
    const uint64_t took = win::GetTickCount64() - start;
    EXPECT_GE(took, 2000u);
    // One second is allowed on top of the budget for the rest of the stop.
    EXPECT_LT(took, 3000u);
    std::vector<std::string> left;
    for (const std::string& line : view.statusLog)
        if (line.rfind("2:Осталось", 0) == 0) left.push_back(line);
    ASSERT_FALSE(left.empty());
    // The countdown starts at the budget in seconds: 2000 ms gives 2 here, and the fixture's 5000
    // ms gives 5 in the test before.
    EXPECT_EQ(left.front(), "2:Осталось 2");
    EXPECT_NE(ServerLog().find("Поток узла N3 не завершился за отведенное время и оставлен"), std::string::npos);
    EXPECT_EQ(view.status[1], "Конфигурирование");
    EXPECT_NE(ServerLog().find("Завершение работы "), std::string::npos);
    // The node it runs on is kept for it (the sanitizer run would see a use after free).
    EXPECT_EQ(kept->NameInTree, "N3");
    drivers.release.Set();
    // The stop must leave the thread attached to its node. The wait that follows lets it finish
    // before the fixture is taken down.
    ASSERT_NE(kept->Thread.load(), nullptr);
    EXPECT_TRUE(kept->Thread.load()->WaitForEnd(5000));
}

TEST_F(RunStop, TheMarkerIsFreeAlsoAfterAFailureAndAHolderDelaysOnlyBriefly) {
    Start();
    // Makes the HDA side fail in the middle of the stop. The window has to return to design mode
    // all the same.
    serving.failStopHDA = true;
    Stop();
    EXPECT_TRUE(window->Actions.acStart.Enabled());
    EXPECT_TRUE(window->tmDesignTimeTimer.Enabled());
    EXPECT_FALSE(window->TreeInRunTimeView);
    EXPECT_FALSE(view.visible["tshRunTime"]);
    const std::string makers = data.Path();
    {
        // The inner block ends the hold on the marker at once. Kept any longer, it would delay the
        // next stop in this test.
        win::TInstanceLock other;
        EXPECT_EQ(other.Acquire(makers, StopMarkerName), win::InstanceLockResult::Acquired);
    }
    serving.failStopHDA = false;
    Start();
    ASSERT_TRUE(window->ServerRunning);
    win::TInstanceLock holder;
    // Held until the end of the test, so the stop cannot get the marker. It waits the 300 ms set
    // in the fixture and then goes on without it.
    ASSERT_EQ(holder.Acquire(makers, StopMarkerName), win::InstanceLockResult::Acquired);
    const uint64_t start = win::GetTickCount64();
    // Here it is the first stage that is timed, since that is where the marker is asked for.
    window->acStopExecute();
    const uint64_t took = win::GetTickCount64() - start;
    EXPECT_GE(took, 300u);
    EXPECT_LT(took, 2000u);
    window->StopTimer.Tick();
    EXPECT_FALSE(window->RunMode().Running());
    // Going on without the marker must leave a trace in the server log.
    EXPECT_NE(ServerLog().find("Stop marker"), std::string::npos);
}

TEST_F(RunStop, IEC104StopsBeforeTheListsAreFreed) {
    std::vector<std::string> calls;
    NotingService iec("IEC104", calls, app.Runtime);
    app.Runtime.RunModeServices = {&iec};
    Start();
    Stop();
    // The suffix is present only if the lists were still there, so this one line proves the order.
    EXPECT_TRUE(Contains(calls, "IEC104 after lists"));
    // Takes the pointer to the local service out before the fixture's TearDown can use the list.
    app.Runtime.RunModeServices.clear();
}

}  // namespace
}  // namespace qrv::app::testing
