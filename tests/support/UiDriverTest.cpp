// The UI driver presses only what a user can: in the probe window it clicks
// a button in sight, a menu entry and a dialog's button, types where the
// keyboard focus is (a click moves it), finds a button in reach and rests
// the pointer on an item without pressing, and refuses, naming the widget
// and why, a button that is hidden, zero-sized, covered, cut off, off the
// screen, behind a modal dialog or under an open menu; it sees a text whole
// only when its label or cell shows all of it. It waits for states: the
// program done with a click's work, a window shown or gone. On both
// desktops.
#include <gtest/gtest.h>

#include <fcntl.h>

#include <string>
#include <vector>

#include "support/TempFolder.h"
#include "support/UiDesktop.h"
#include "win/Process.h"
#include "win/UniqueFd.h"

namespace {

struct TRun {
    int code = -1;
    std::string out;
    std::string err;
};

class UiDriver : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override { ASSERT_EQ(desktop.Failure(), ""); }

    TRun Drive(const std::string& steps) {
        win::ProcessStart start{QRV_UI_PROBE, {"probe"}, root.Path(), win::Environment{}};
        *start.environment = {{"HOME", root.Path()},
                              {"XDG_RUNTIME_DIR", root.Path()},
                              {"PATH", "/usr/bin:/bin"},
                              {"LD_PRELOAD", QRV_UI_DRIVER},
                              {"QRV_UI_STEPS", steps},
                              {"QRV_UI_STEP_MS", "1500"}};
        desktop.SetFor(*start.environment);
        const std::string out = root / "out", err = root / "err";
        win::TUniqueFd outFd(::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
        win::TUniqueFd errFd(::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
        start.stdoutFd = outFd.Get();
        start.stderrFd = errFd.Get();
        win::TProcess probe;
        TRun run;
        if (probe.Start(start) != 0) return run;
        const auto exit = probe.Wait(60000);
        if (!exit) probe.Terminate();
        run.code = exit ? exit->code : -1;
        run.out = ReadWholeFile(out);
        run.err = ReadWholeFile(err);
        return run;
    }

    TTempFolder root;
    qrvtest::TUiDesktop desktop{GetParam(), root / "desktop"};
};

INSTANTIATE_TEST_SUITE_P(Desktops, UiDriver, qrvtest::kUiDesktops, qrvtest::UiDesktopName);

TEST_P(UiDriver, PressesWhatAUserCanAndTypesWhereTheFocusIs) {
    const TRun run = Drive("text:ab|clickon:one|text:cd|click:Reachable|start:Open dialog|click:Close dialog|"
                           "start:Menu|menu:Second|seewhole:Whole text|cellwhole:ok|click:Quit");
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, "clicked Reachable\nclicked Open dialog\nclicked Close dialog\nchose Second\nclicked Quit\n"
                       "one=cd two=ab\n");
}

// A button a user can reach is found so without a click; a pointer
// resting on an item brings up its tool tip without pressing it.
TEST_P(UiDriver, ReachesAndRestsWithoutPressing) {
    const TRun run = Drive("reach:Reachable|hover:ipped|tip:whole text of the|click:Quit");
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, "clicked Quit\none= two=\n");
}

// What a click's handler does after the dialog it opened has closed is
// waited for by idle:, a window shown by window:, one closed by its close
// box by gone:.
TEST_P(UiDriver, WaitsForTheWorkAfterADialogAndForAWindowToComeAndGo) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"start:Open and work|click:Close dialog|idle:|click:Reachable|click:Quit",
         "clicked Open and work\nclicked Close dialog\nworked\nclicked Reachable\nclicked Quit\n"},
        {"start:Open and work|window:Dialog|close:Dialog|gone:Dialog|idle:|click:Quit",
         "clicked Open and work\nworked\nclicked Quit\n"},
    };
    for (const auto& [steps, told] : cases) {
        const TRun run = Drive(steps);
        EXPECT_EQ(run.code, 0) << steps << "\n" << run.err;
        EXPECT_EQ(run.out, told + "one= two=\n") << steps;
    }
}

TEST_P(UiDriver, RefusesWhatNoUserCanPressAndSaysWhy) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"click:Hidden", "\"Hidden\" (QPushButton \"Hidden\") is hidden"},
        {"click:Flat", "\"Flat\" (QPushButton \"Flat\") is zero-sized (28x0)"},
        {"click:Covered", "\"Covered\" (QPushButton \"Covered\") is covered by QLabel Cover \"Cover\""},
        {"click:Clipped", "\"Clipped\" (QPushButton \"Clipped\") is cut off by its parent QWidget"},
        {"click:Aside", "\"Aside\" (QPushButton \"Aside\") is off the screen"},
        {"reach:Aside", "\"Aside\" (QPushButton \"Aside\") is off the screen"},
        {"reach:Covered", "\"Covered\" (QPushButton \"Covered\") is covered by QLabel Cover \"Cover\""},
        {"start:Open dialog|click:Reachable",
         "\"Reachable\" (QPushButton \"Reachable\") is behind the modal window QDialog \"Dialog\""},
        {"start:Menu|click:Reachable", "\"Reachable\" (QPushButton \"Reachable\") is under the open menu QMenu"},
        {"start:Menu|nomenu:First", "the open menu QMenu has an entry \"First\""},
        {"seewhole:Text cut short by its label",
         "\"Text cut short by its label\" is not whole: its text needs"},
        {"cellwhole:A value far too long for its column", "\"A value far too long for its column\" is shown in"},
        {"start:Open dialog|gone:Dialog", "the window \"Dialog\" is shown"},
        {"window:Dialog", "no window titled \"Dialog\" is exposed"},
        {"start:Open and work|idle:", "the program is at work on earlier input"},
    };
    for (const auto& [steps, why] : cases) {
        const TRun run = Drive(steps);
        EXPECT_EQ(run.code, 97) << steps;
        EXPECT_NE(run.err.find("never possible: " + why), std::string::npos) << steps << "\n" << run.err;
        EXPECT_EQ(run.out.find("clicked " + steps.substr(steps.rfind(':') + 1)), std::string::npos) << steps;
    }
}

}  // namespace
