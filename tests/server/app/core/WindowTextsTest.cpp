// The window's texts and showing: captions applied on every show, menu
// items as they are measured, the run-mode heading, minimising, and the
// message processing asked from other threads.
#include <gtest/gtest.h>

#include <thread>

#include "WindowFakes.h"
#include "app/core/WindowTexts.h"

namespace qrv::app::testing {
namespace {

TEST(WindowTexts, MenuItemsAreMeasuredWithoutTheirMarks) {
    // The first two rows hold the same caption: under "ch" the bracketed part goes and the blank
    // before it stays, under "ru" nothing is cut. Without a closing bracket "ch" cuts nothing
    // either. A single & is dropped in both languages and && is measured as one &, so "A&&B (c)"
    // comes out as "A&B ".
    const std::vector<std::tuple<std::string, std::string, std::string>> cases = {
        {"Слово (x)", "ch", "Слово "},
        {"Слово (x)", "ru", "Слово (x)"},
        {"Слово (x", "ch", "Слово (x"},
        {"&Копировать", "ru", "Копировать"},
        {"A&&B (c)", "ch", "A&B "},
        {"Plain", "ch", "Plain"},
    };
    for (const auto& [caption, language, measured] : cases)
        EXPECT_EQ(MeasuredMenuCaption(caption, language), measured) << caption << " " << language;
    // Up to 256 characters go from the first "(" on.
    const std::string longCaption = "A(" + std::string(300, 'x') + ")";
    // The "(" and 255 of the 300 x make up the 256 characters that go, which leaves 45 x and the
    // closing bracket.
    EXPECT_EQ(MeasuredMenuCaption(longCaption, "ch"), "A" + std::string(45, 'x') + ")");
}

TEST(WindowTexts, TheRunModeHeadingIsPaddedToTheThreeCaptions) {
    // An identity translation, so the widths are those of the Russian captions themselves.
    const TTranslate same = [](std::string_view text) { return std::string(text); };
    // Blanks are 2 wide, other characters 5: 15 + 14 + 15 characters hold
    // 10 + 10 + 10 blanks: (5+4+5)*5 + 30*2 + 10*2 = 150, so 75 blanks.
    const auto width = [](const std::string& text) {
        int w = 0;
        // UTF-8 continuation bytes have 10 as their top bits and are skipped, so a two-byte
        // Cyrillic letter is counted once.
        for (char c : text)
            if ((c & 0xC0) != 0x80) w += c == ' ' ? 2 : 5;
        return w;
    };
    // The 75 blanks come on top of the heading's own 13 characters, whose width is not taken off.
    EXPECT_EQ(SeparatorModeCaption(same, width), "Режимы работы" + std::string(75, ' '));
}

class Showing : public WindowTest {};

// The first show focuses the first tree node; the second one must write all texts again but leave
// the focus alone, which the reset to nullptr makes visible.
TEST_F(Showing, RestoringTheWindowAppliesTheCaptionsWithoutSelectingAgain) {
    TMainWindowController& w = Constructed();
    w.FormShow();
    ASSERT_EQ(view.shownFocus, w.Config.MainTree.GetFirst());
    view.shownFocus = nullptr;
    w.Actions.acLoadConfig.SetCaption("changed");
    view.captions.clear();
    w.FormShow();
    EXPECT_EQ(w.Actions.acLoadConfig.Caption(), "Загрузить");
    EXPECT_EQ(view.captions["rpConfig"], "Конфигурация");
    // 25 bytes are 12 Cyrillic letters of two bytes each and one blank; the padding after them is
    // left out.
    EXPECT_EQ(view.captions["SeparatorMode"].substr(0, 25), "Режимы работы");
    EXPECT_EQ(view.shownFocus, nullptr);
    EXPECT_EQ(notice.closes, 2);
}

TEST_F(Showing, AStartWithParametersSkipsTheFirstShowsWork) {
    // Set before the window is constructed, because construction already acts on it.
    app.Settings.StartedWithParameters = 2;
    TMainWindowController& w = Constructed();
    view.shownFocus = nullptr;
    // Switched off by hand, so that a show which did the usual first work would be seen switching
    // it on again.
    w.tmDesignTimeTimer.SetEnabled(false);
    w.FormShow();
    EXPECT_EQ(view.shownFocus, nullptr);
    EXPECT_FALSE(w.tmDesignTimeTimer.Enabled());
    EXPECT_EQ(notice.closes, 0);
}

TEST_F(Showing, MinimisingGoesToTheTrayOnlyAfterTheWindowWasShownFromIt) {
    TMainWindowController& w = Constructed();
    EXPECT_FALSE(w.ApplicationEvents1Minimize());
    EXPECT_TRUE(tray.operations.empty());
    EXPECT_FALSE(view.hidden);
    w.MinimizeToTray = true;
    EXPECT_TRUE(w.ApplicationEvents1Minimize());
    EXPECT_EQ(tray.operations, (std::vector<int>{0, 1}));
    EXPECT_TRUE(view.hidden);
    // The permission is good for one minimise: the call before used it up.
    EXPECT_FALSE(w.ApplicationEvents1Minimize());
}

TEST_F(Showing, WithoutANotificationAreaAMinimisedWindowStaysMinimised) {
    TMainWindowController& w = Constructed();
    tray.available = false;
    w.MinimizeToTray = true;
    EXPECT_FALSE(w.ApplicationEvents1Minimize());
    EXPECT_FALSE(w.ApplicationEvents2Minimize());
    // Two handler calls leave a single 0 in the log: after the refused attempt the second handler
    // does not try again.
    EXPECT_EQ(tray.operations, std::vector<int>{0});
    EXPECT_FALSE(view.hidden);
}

TEST_F(Showing, BothMinimiseHandlersOfOneMinimiseAddTheIconOnce) {
    TMainWindowController& w = Constructed();
    for (const bool secondFirst : {false, true}) {
        tray.operations.clear();
        // Set anew in each round, since the handler that runs first consumes it, whichever of the
        // two that is.
        w.MinimizeToTray = true;
        const bool first = secondFirst ? w.ApplicationEvents2Minimize() : w.ApplicationEvents1Minimize();
        const bool second = secondFirst ? w.ApplicationEvents1Minimize() : w.ApplicationEvents2Minimize();
        EXPECT_TRUE(first);
        EXPECT_FALSE(second);
        EXPECT_EQ(tray.operations, (std::vector<int>{0, 1})) << secondFirst;
    }
}

TEST_F(Showing, AStartWithParametersPutsTheWindowBelowTheScreenAndTheTrayBringsItBack) {
    app.Settings.StartedWithParameters = 2;
    TMainWindowController& w = Constructed();
    EXPECT_EQ(view.tops, std::vector<int>{768});
    // The top the window had before it was moved to 768; -1 stands for nothing remembered.
    EXPECT_EQ(w.RememberedWindowTop, 20);
    // A second move keeps the first remembered top.
    w.RememberedWindowTop = 35;
    w.MoveMainFormOffScreen();
    EXPECT_EQ(w.RememberedWindowTop, 35);
    view.tops.clear();
    w.ShClick();
    // The restore centres first, recorded as -2, and then puts the remembered top back; in the
    // other order centring would override it.
    EXPECT_EQ(view.tops, (std::vector<int>{-2, 35}));
    EXPECT_EQ(w.RememberedWindowTop, -1);
    EXPECT_EQ(view.broughtToFront, 1);
    // Coming back from the tray is what allows the next minimise to go there.
    EXPECT_TRUE(w.MinimizeToTray);
    // Forgotten once used: the next restore only centres.
    view.tops.clear();
    w.ShClick();
    EXPECT_EQ(view.tops, std::vector<int>{-2});
}

TEST_F(Showing, AStartWithoutParametersLeavesTheWindowWhereItIs) {
    TMainWindowController& w = Constructed();
    w.MoveMainFormOffScreen();
    EXPECT_TRUE(view.tops.empty());
    EXPECT_EQ(w.RememberedWindowTop, -1);
}

TEST_F(Showing, ExitClosesTheWindowThroughItsCloseHandlersAndSplittersKeepMoreThanTheirMinimum) {
    TMainWindowController& w = Constructed();
    w.Actions.acExitFromProgram.Execute();
    EXPECT_EQ(runTime.closes, 1);
    // Both splitters apply the same strict limit: a size of 30 is refused and 31 is the first one
    // accepted.
    for (const auto& can : {&TMainWindowController::Splitter3CanResize, &TMainWindowController::Splitter1CanResize}) {
        EXPECT_FALSE((w.*can)(30));
        EXPECT_TRUE((w.*can)(31));
    }
}

TEST_F(Showing, OtherThreadsQueueOneMessageProcessingAndNeverWait) {
    TMainWindowController& w = Constructed();
    const int before = view.processed;
    // The main thread sits in join() and processes nothing meanwhile, so a call that waited for it
    // would hang the test here.
    std::thread([&] {
        w.ProcessAppMessages();
        w.ProcessAppMessages();
    }).join();
    ASSERT_EQ(view.posted.size(), 1u);
    EXPECT_EQ(view.processed, before);
    // Running the queued call does the processing and also lets the next request from a thread be
    // queued; until then further requests are merged into it.
    view.posted[0]();
    EXPECT_EQ(view.processed, before + 1);
    std::thread([&] { w.ProcessAppMessages(); }).join();
    EXPECT_EQ(view.posted.size(), 2u);
    // On the window's own thread the processing happens at once, although the second queued call
    // has not run yet.
    w.ProcessAppMessages();
    EXPECT_EQ(view.processed, before + 2);
    EXPECT_EQ(app.Core.ShellServices, &w);
}

TEST_F(Showing, WindowServices) {
    TMainWindowController& w = Constructed();
    const TWindowPlacement placement = w.GetMainFormPlacement();
    EXPECT_EQ(placement.PageTop, 150);
    EXPECT_FALSE(w.TerminateWindowProcess(0));
    EXPECT_FALSE(w.TerminateWindowProcess(0x9999));
    EXPECT_EQ(w.GetMainFormHandle(), 0x1234u);
    // The result tells whether the timer was running, so a caller can know if it has to be
    // switched on again; the second call finds it already off.
    EXPECT_TRUE(w.SuspendDesignTimeTimer());
    EXPECT_FALSE(w.SuspendDesignTimeTimer());
    w.SetDesignTimeTimerEnabled(true);
    EXPECT_TRUE(w.tmDesignTimeTimer.Enabled());
}

}  // namespace
}  // namespace qrv::app::testing
