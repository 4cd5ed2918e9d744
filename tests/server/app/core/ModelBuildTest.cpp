// The model builds behind the progress window and the first steps after
// the window exists.
#include <gtest/gtest.h>

#include <stdexcept>

#include "LoadedWindowFixture.h"
#include "ProjectFixture.h"
#include "WindowFakes.h"

namespace qrv::app::testing {
namespace {

class ModelBuild : public LoadedWindowTest {
protected:
    // Wraps the base's Loaded() and then empties the records, so that a test compares only the
    // calls and cursor changes its own steps cause and not those of the loading.
    TMainWindowController& Loaded() {
        TMainWindowController& w = LoadedWindowTest::Loaded();
        serving.calls.clear();
        view.cursor.clear();
        return w;
    }
};

TEST_F(ModelBuild, AStartConfigurationIsBuiltAfterTheHDAThreadAndThenTheServedItemsAreReset) {
    TMainWindowController& w = Loaded();
    ASSERT_TRUE(w.StartConfigLoaded);
    w.StartMainForm();
    // The whole list is compared, so an extra call fails as much as a wrong order does.
    EXPECT_EQ(serving.calls, (std::vector<std::string>{"StartHDAThread", "build", "ResetDATagValues",
                                                       "SetAllTagsOutOfService", "StopHDAServer", "DefineHDAItems"}));
    // The progress window saw the three tags of the project counted.
    EXPECT_EQ(progress.stateAtClose, 0);
    // FixtureProject holds T1, T2 and T3, so the window must have seen 3 when it closed. The
    // counter itself is back at 0 by the next check, which is why the value at the close is kept
    // apart.
    EXPECT_EQ(progress.loadedAtClose, 3);
    EXPECT_EQ(app.Runtime.TagsLoaded, 0);
    EXPECT_FALSE(app.Runtime.ProgressCounting);
    EXPECT_FALSE(w.ParamCountTimer.Enabled());
    EXPECT_EQ(view.cursor, (std::vector<bool>{true, false}));
    EXPECT_TRUE(boxes.messages.empty());
}

TEST_F(ModelBuild, WithoutAStartConfigurationOnlyTheHDAThreadStarts) {
    TMainWindowController& w = Constructed();
    // Constructed() leaves the records of the construction in place, so they are cleared by hand
    // here.
    serving.calls.clear();
    w.StartMainForm();
    EXPECT_EQ(serving.calls, std::vector<std::string>{"StartHDAThread"});
}

TEST_F(ModelBuild, StartedWithParametersNothingIsBuiltAndParamCountTimerRuns) {
    app.Settings.StartedWithParameters = 1;
    TMainWindowController& w = Loaded();
    w.StartMainForm();
    // Not even StartHDAThread may come here, although both starts without parameters have it as
    // their first call.
    EXPECT_TRUE(serving.calls.empty());
    EXPECT_TRUE(w.ParamCountTimer.Enabled());
}

TEST_F(ModelBuild, TheProgressWindowGetsTheBuildsCountersWhileTheBuildRuns) {
    TMainWindowController& w = Loaded();
    // -1 means that the window has not looked yet. The build below loops until the hook replaces
    // it, so a window that never ran the hook would keep the build waiting for good.
    int stateWhileShown = -1;
    bool busyWhileShown = false;
    progress.whileShown = [&] {
        stateWhileShown = progress.shown.BuildState->load();
        busyWhileShown = app.Runtime.BuilderBusy;
    };
    // The build waits until the window has looked.
    const std::string error = w.RunModelBuild([&] {
        while (stateWhileShown == -1) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        app.Runtime.TagsLoaded = 42;
        return std::string();
    });
    EXPECT_EQ(error, "");
    EXPECT_EQ(stateWhileShown, 1);
    EXPECT_TRUE(busyWhileShown);
    // Addresses are compared, not values: the window must read the live counters. That is how it
    // can report 42 at its close, although the build sets that number only after the window is up.
    EXPECT_EQ(progress.shown.Loaded, &app.Runtime.TagsLoaded);
    EXPECT_EQ(progress.shown.BuildState, &app.Runtime.ModelBuildState);
    EXPECT_EQ(progress.shown.Initialized, &serving.initialized);
    EXPECT_EQ(progress.shown.OPCUAState, &w.OPCUAConnectState);
    EXPECT_EQ(progress.loadedAtClose, 42);
    EXPECT_EQ(view.frozen, (std::vector<bool>{true, false}));
}

TEST_F(ModelBuild, OnlyTheRunTimeBuildFreezesTheTreeAndTheTagTable) {
    TMainWindowController& w = Loaded();
    EXPECT_EQ(w.StartModelBuild(TModelBuildKind::DesignTime), "");
    // The list is still empty after the design-time build, so the single pair found at the end
    // comes from the run-time build.
    EXPECT_TRUE(view.frozen.empty());
    EXPECT_EQ(w.StartModelBuild(TModelBuildKind::RunTime), "");
    EXPECT_EQ(view.frozen, (std::vector<bool>{true, false}));
}

TEST_F(ModelBuild, AFailedOrThrowingBuildEndsAtStageZeroAndIsReportedAfterTheWindowClosed) {
    TMainWindowController& w = Loaded();
    // The three ways to fail: a returned text, an exception whose what() becomes the text, and a
    // thrown int, which carries no text and so gets the fixed one.
    const std::vector<std::pair<std::function<std::string()>, std::string>> builds = {
        {[] { return std::string("no node N1"); }, "no node N1"},
        {[]() -> std::string { throw std::runtime_error("broken element"); }, "broken element"},
        {[]() -> std::string { throw 7; }, "model build failed"},
    };
    for (const auto& [build, expected] : builds) {
        boxes.messages.clear();
        logged.clear();
        // Runs while the progress window is open, when the error must not be in a box yet.
        progress.whileShown = [&] { EXPECT_TRUE(boxes.messages.empty()); };
        EXPECT_EQ(w.RunModelBuild(build), expected);
        EXPECT_EQ(app.Runtime.ModelBuildState, 0);
        EXPECT_FALSE(app.Runtime.BuilderBusy);
        EXPECT_EQ(boxes.messages, std::vector<std::string>{expected});
        EXPECT_EQ(logged, std::vector<std::string>{expected});
    }
}

TEST_F(ModelBuild, UnattendedAFailedBuildGoesToTheLogOnly) {
    app.Settings.StartedWithParameters = 1;
    TMainWindowController& w = Constructed();
    EXPECT_EQ(w.RunModelBuild([] { return std::string("no node N1"); }), "no node N1");
    EXPECT_TRUE(boxes.messages.empty());
    EXPECT_EQ(logged, std::vector<std::string>{"no node N1"});
}

TEST_F(ModelBuild, WithoutAProgressWindowTheBuildIsStillAwaited) {
    TMainWindowController& w = Loaded();
    w.Ports.Progress = nullptr;
    std::atomic<bool> ran{false};
    EXPECT_EQ(w.RunModelBuild([&] {
        // The delay makes the wait visible: a RunModelBuild that returned at once would find ran
        // still false.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ran = true;
        return std::string();
    }),
              "");
    EXPECT_TRUE(ran);
    EXPECT_EQ(app.Runtime.ModelBuildState, 0);
}

TEST_F(ModelBuild, TheRunTimeKindBuildsTheRunTimeModel) {
    TMainWindowController& w = Loaded();
    EXPECT_EQ(w.StartModelBuild(TModelBuildKind::RunTime), "");
    ASSERT_TRUE(app.Runtime.Model);
    EXPECT_EQ(app.Runtime.Model->Nodes.size(), 1u);
    EXPECT_EQ(w.StartModelBuild(TModelBuildKind::DesignTime), "");
    // The design-time build leaves no run-time model behind, not even the one the step before had
    // made.
    EXPECT_FALSE(app.Runtime.Model);
}

}  // namespace
}  // namespace qrv::app::testing
