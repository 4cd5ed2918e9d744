// The run-time page: rows of the selected element with their live values,
// the history view, the message views' headers, pause, clear and copy, and
// the run-time tree's selection.
#include <gtest/gtest.h>

#include "RunModeFixture.h"
#include "core/Teg.h"
#include "core/ZaprosFT.h"
#include "runtime/MessageRouter.h"
#include "win/Time.h"

namespace qrv::app::testing {
namespace {

TEST(RunTimeValue, SplitsValueQualityAndTimeFromTheEnd) {
    struct Case {
        const char* text;
        const char* value;
        const char* quality;
        const char* time;
    };
    const Case cases[] = {{"1,5,GOOD,12:00", "1,5", "GOOD", "12:00"},
                          {"7,BAD,11:59", "7", "BAD", "11:59"},
                          {"GOOD,12:00", "", "GOOD", "12:00"},
                          {"no commas", "", "", ""},
                          {",,", "", "", ""}};
    for (const Case& c : cases) {
        std::string value = "x", quality = "x", time = "x";
        TMainWindowController::SplitRunTimeValue(c.text, value, quality, time);
        EXPECT_EQ(value, c.value) << c.text;
        EXPECT_EQ(quality, c.quality) << c.text;
        EXPECT_EQ(time, c.time) << c.text;
    }
}

TEST(TraceLine, ColourFollowsTheDirection) {
    EXPECT_EQ(TMainWindowController::TraceLineColour("12:00 Tx: 01 03"), 0);
    EXPECT_EQ(TMainWindowController::TraceLineColour("12:00 Rx: 01 03"), 1);
    EXPECT_EQ(TMainWindowController::TraceLineColour("Rx: then Tx:"), 0);
    EXPECT_EQ(TMainWindowController::TraceLineColour("timeout"), 2);
}

class RunTimePage : public RunModeWindowTest {
protected:
    void SetUp() override {
        RunModeWindowTest::SetUp();
        Start();
        ASSERT_TRUE(window->ServerRunning);
    }
    TCommNode* RunNode(const std::string& name) { return app.Core.Registries.FindTagByName(name + ".D.T")->Node; }
    void Tick() { window->TMSetData.Tick(); }
    std::vector<std::string> Shown(int view) {
        const auto& lines = runTime.views[size_t(view)].lines;
        return {lines.begin(), lines.end()};
    }
    bool ShowsText(int view, const std::string& text) {
        for (const std::string& line : Shown(view))
            if (line.find(text) != std::string::npos) return true;
        return false;
    }
};

TEST_F(RunTimePage, ATagRowShowsItsLiveValueInThreeParts) {
    window->tvRunTimeMouseDown(Node("N4")->Child(0)->Child(0));
    ASSERT_EQ(runTime.rows, 1u);
    config::TRunTimeListItem item = window->lvRunTimeData(0);
    EXPECT_EQ(item.Caption, "N4.D.T");
    ASSERT_GE(item.SubItems.size(), 5u);
    EXPECT_EQ(item.SubItems[config::RowValueColumn], "VT_EMPTY");
    EXPECT_EQ(item.SubItems[config::RowValueColumn + 1], "OUT_OF_SERVICE");
    const TTeg* tag = app.Core.Registries.FindTagByName("N4.D.T");
    auto& line = app.Runtime.Lists.RunTimeTagList.at(size_t(app.Runtime.Lists.Bindings.at(size_t(tag->ViewIndex)).ViewRow));
    line.Text = "N4.D.T=1,5,GOOD,12:00";
    item = window->lvRunTimeData(0);
    EXPECT_EQ(item.SubItems[config::RowValueColumn], "1,5");
    EXPECT_EQ(item.SubItems[config::RowValueColumn + 1], "GOOD");
    EXPECT_EQ(item.SubItems[config::RowValueColumn + 2], "12:00");
    line.Text = "N4.D.T=nocommas";
    item = window->lvRunTimeData(0);
    EXPECT_EQ(item.SubItems[config::RowValueColumn], "");
    EXPECT_EQ(item.SubItems[config::RowValueColumn + 1], "");
    EXPECT_EQ(item.SubItems[config::RowValueColumn + 2], "");
    // A row past the list shows nothing.
    EXPECT_EQ(window->lvRunTimeData(5).Caption, "");

    const int repaints = runTime.repaints;
    Tick();
    EXPECT_EQ(runTime.repaints, repaints + 1);
}

TEST_F(RunTimePage, TheServerShowsEveryRowAndADeviceItsOwn) {
    EXPECT_EQ(runTime.rows, 5u);
    EXPECT_EQ(view.columns["LVMessages"], std::vector<std::string>{"Режим вывода: Запущен Фильтр: Все сообщения "});
    window->tvRunTimeMouseDown(Node("N1"));
    EXPECT_EQ(runTime.rows, 1u);
    EXPECT_EQ(view.columns["LVTrace"], std::vector<std::string>{"Режим вывода: Запущен Фильтр: N1"});
    EXPECT_EQ(view.captions["tsRunTimeNode"], "Узел <<TCPIP  >> Протокол <<>> ");
    window->tvRunTimeMouseDown(Node("N1")->Child(0));
    EXPECT_EQ(view.captions["tsRunTimeNode"], "Device - D : ");
}

TEST_F(RunTimePage, ASelectedNodeShowsOnlyItsSubtreesLines) {
    TMessageRouter& router = app.Runtime.Router;
    router.LogNodeMessage("line of N1", "inf", "Node", RunNode("N1"));
    router.LogNodeMessage("line of N4", "inf", "Node", RunNode("N4"));
    Tick();
    EXPECT_TRUE(ShowsText(kMessagesView, "line of N1"));
    EXPECT_TRUE(ShowsText(kMessagesView, "line of N4"));
    window->tvRunTimeMouseDown(Node("N1"));
    Tick();
    EXPECT_TRUE(ShowsText(kMessagesView, "line of N1"));
    EXPECT_FALSE(ShowsText(kMessagesView, "line of N4"));
    window->tvRunTimeMouseDown(Node("Server"));
    Tick();
    EXPECT_TRUE(ShowsText(kMessagesView, "line of N4"));
}

TEST_F(RunTimePage, PausingTheTraceFreezesItAndResumingBringsWhatCame) {
    TMessageRouter& router = app.Runtime.Router;
    router.LogTraceMessage("Tx: 01", 1, "N1", nullptr);
    Tick();
    ASSERT_TRUE(ShowsText(kTraceView, "Tx: 01"));
    window->MessageViewMouseDown(kTraceView, true);
    EXPECT_EQ(window->MessagePopupPauseCaption, "Приостановить");
    window->pupmTempStopClick();
    EXPECT_EQ(view.columns["LVTrace"], std::vector<std::string>{"Режим вывода: Приостановлен"});
    EXPECT_EQ(view.columns["LVMessages"], std::vector<std::string>{"Режим вывода: Запущен Фильтр: Все сообщения "});
    window->MessageViewMouseDown(kTraceView, true);
    EXPECT_EQ(window->MessagePopupPauseCaption, "Возобновить");
    router.LogTraceMessage("Rx: 02", 1, "N1", nullptr);
    Tick();
    EXPECT_FALSE(ShowsText(kTraceView, "Rx: 02"));
    window->pupmTempStopClick();
    Tick();
    EXPECT_TRUE(ShowsText(kTraceView, "Rx: 02"));
    EXPECT_TRUE(ShowsText(kTraceView, "Tx: 01"));

    // Copy puts every line on the clipboard, newest first.
    window->pupmCopyMesToClipboardClick();
    const std::vector<std::string> shown = Shown(kTraceView);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(runTime.clipboard, shown[0] + "\n" + shown[1]);

    // Clearing empties the view and the list: the next tick brings nothing back.
    window->pupmClearClick();
    EXPECT_TRUE(Shown(kTraceView).empty());
    Tick();
    EXPECT_TRUE(Shown(kTraceView).empty());
    EXPECT_TRUE(router.ShownLines(MessageListKind::Trace).empty());
}

TEST_F(RunTimePage, TheHistoryViewListsTheNewestFirstAndFreezesWhilePaused) {
    config::TreeNode* tagNode = Node("N4")->Child(0)->Child(0);
    window->tvRunTimeMouseDown(tagNode);
    EXPECT_TRUE(view.visible["tshHDA"]);
    EXPECT_EQ(view.captions["tshHDA"], "HDA : T");
    _ZaprosFT* record = window->ShownHistoryRecord;
    ASSERT_NE(record, nullptr);
    ASSERT_NE(record->History, nullptr);
    const auto add = [&](int value) {
        HDARecord r;
        r.TypeCode = 6;  // int32
        r.Value.Int32 = value;
        r.Seconds = 1000 + uint32_t(value);
        r.Quality = 192;
        app.Core.LockHdaHistory();
        record->History->Insert(r, 100);
        app.Core.UnlockHdaHistory();
    };
    add(1);
    add(2);
    Tick();
    EXPECT_EQ(runTime.historyRows, 2u);
    const config::TRunTimeListItem newest = window->lvHDAData(0, 2);
    EXPECT_EQ(newest.Caption, "2");
    ASSERT_FALSE(newest.SubItems.empty());
    EXPECT_EQ(newest.SubItems[0], "2");
    EXPECT_EQ(window->lvHDAData(1, 2).SubItems[0], "1");

    window->MessageViewMouseDown(kHistoryView, true);
    EXPECT_FALSE(window->MessagePopupClearVisible);
    window->pupmTempStopClick();
    EXPECT_EQ(view.columns["lvHDA"].back(), "Режим вывода: Приостановлен");
    add(3);
    Tick();
    ASSERT_TRUE(runTime.frozen);
    ASSERT_EQ(runTime.frozenRows.size(), 3u);
    EXPECT_EQ(runTime.frozenRows[0].Caption, "3");
    add(4);
    Tick();
    EXPECT_EQ(runTime.frozenRows.size(), 3u);
    window->pupmTempStopClick();
    Tick();
    EXPECT_FALSE(runTime.frozen);
    EXPECT_EQ(runTime.historyRows, 4u);

    // A tag without history hides the tab.
    window->tvRunTimeMouseDown(Node("N1"));
    EXPECT_FALSE(view.visible["tshHDA"]);
    EXPECT_EQ(window->ShownHistoryRecord, nullptr);
}

TEST_F(RunTimePage, AClickBesideTheNodesChangesNothingAndTheEditLockOnlyCollapses) {
    window->tvRunTimeMouseDown(Node("N1"));
    const size_t rows = runTime.rows;
    window->tvRunTimeMouseDown(nullptr);
    EXPECT_EQ(window->RunTimeSelectedNode, Node("N1"));
    EXPECT_EQ(runTime.rows, rows);

    window->Config.EditLock.CfgPswOn = true;
    window->Config.EditLock.CfgEditEnabled = false;
    window->tvRunTimeMouseDown(Node("N4"));
    EXPECT_EQ(window->RunTimeSelectedNode, Node("N1"));
    EXPECT_TRUE(window->FullCollapseTimer.Enabled());
    window->FullCollapseTimer.Tick();
    ASSERT_FALSE(view.collapses.empty());
    EXPECT_TRUE(view.collapses.back());
}

TEST_F(RunTimePage, AKeyMoveShowsTheNodeReached) {
    window->RunTimeTreeChange(Node("N3"));
    EXPECT_EQ(window->RunTimeSelectedNode, Node("Server"));
    window->RunTreeDownKey = true;
    window->RunTimeTreeChange(Node("N3"));
    EXPECT_EQ(window->RunTimeSelectedNode, Node("N3"));
    EXPECT_FALSE(window->RunTreeDownKey);
}

}  // namespace
}  // namespace qrv::app::testing
