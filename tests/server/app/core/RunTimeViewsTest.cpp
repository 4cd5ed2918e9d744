// The run-time page: rows of the selected element with their live values,
// the history view, the message views' headers, pause, clear and copy, and
// the run-time tree's selection.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

#include "RunModeFixture.h"
#include "core/Commands.h"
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

TEST(TagValueDialog, TheRowsTypeChoosesTheDialog) {
    struct Case {
        const char* type;
        TTagValueDialog dialog;
        bool bits64, isSigned;
    };
    const Case cases[] = {{"string", TTagValueDialog::String, false, false},
                          {"bool", TTagValueDialog::Bool, false, false},
                          {"byte", TTagValueDialog::Integer, false, false},
                          {"sbyte", TTagValueDialog::Integer, false, true},
                          {"int16", TTagValueDialog::Integer, false, true},
                          {"uint16", TTagValueDialog::Integer, false, false},
                          {"xuint16x", TTagValueDialog::Integer, false, false},
                          {"int32", TTagValueDialog::Integer, false, true},
                          {"uint32", TTagValueDialog::Integer, false, false},
                          {"int64", TTagValueDialog::Integer, true, true},
                          {"uint64", TTagValueDialog::Integer, true, false},
                          {"bytestring", TTagValueDialog::ByteString, false, false},
                          {"datetime", TTagValueDialog::DateTime, false, false},
                          {"float", TTagValueDialog::Number, false, false},
                          {"Int32", TTagValueDialog::Number, false, false}};
    for (const Case& c : cases) {
        const TTagValueRequest request = TMainWindowController::ChooseTagValueDialog(c.type, "5");
        EXPECT_EQ(request.Dialog, c.dialog) << c.type;
        EXPECT_EQ(request.Current, "5");
        if (c.dialog != TTagValueDialog::Integer) continue;
        EXPECT_EQ(request.Bits64, c.bits64) << c.type;
        EXPECT_EQ(request.Signed, c.isSigned) << c.type;
    }
}

TEST(TagValueDialog, TheEntryTimeHasFourDigitsOfMilliseconds) {
    win::SYSTEMTIME time;
    time.wYear = 2026, time.wMonth = 12, time.wDay = 27, time.wHour = 7, time.wMinute = 5, time.wSecond = 9;
    time.wMilliseconds = 42;
    EXPECT_EQ(TMainWindowController::FormatEntryTime(time), "2026-12-27  7:05:09.0042");
    time.wHour = 23, time.wMilliseconds = 999;
    EXPECT_EQ(TMainWindowController::FormatEntryTime(time), "2026-12-27 23:05:09.0999");
}

class RecordingValueDialogs : public ITagValueDialogs {
public:
    std::optional<std::string> AskTagValue(const TTagValueRequest& request, std::string& display) override {
        asked.push_back(request);
        display = shown;
        return answer;
    }
    std::vector<TTagValueRequest> asked;
    std::optional<std::string> answer;
    std::string shown;
};

class RunTimeTagDialog : public RunTimePage {
protected:
    void SetUp() override {
        RunTimePage::SetUp();
        window->Ports.ValueDialogs = &dialogs;
        window->tvRunTimeMouseDown(Node("N1")->Child(0)->Child(0));
        ASSERT_EQ(runTime.rows, 1u);
        tag = app.Core.Registries.FindTagByName("N1.D.T");
        ASSERT_TRUE(tag && tag->Node && tag->Node->Thread.load());
        Line() = "N1.D.T=3,GOOD,12:00";
    }
    std::string& Line() {
        return app.Runtime.Lists.RunTimeTagList.at(size_t(app.Runtime.Lists.Bindings.at(size_t(tag->ViewIndex)).ViewRow))
            .Text;
    }
    config::TTagRow& Row() { return window->RunTimeRows.at(0); }
    std::vector<std::string> Pending() {
        win::CriticalSectionLock lock(tag->Node->Context.WriteTagsLock);
        std::vector<std::string> values;
        for (const TWriteEntry& entry : tag->Node->Thread.load()->IncomingWrites) values.push_back(entry.ValueText);
        return values;
    }
    RecordingValueDialogs dialogs;
    TTeg* tag = nullptr;
};

TEST_F(RunTimeTagDialog, AWriteOnlyTagIsWrittenAndItsRowShowsTheValueWithOK) {
    Row()[config::RowAccessColumn + 1] = "WriteOnly";
    tag->Access = TagAccess::WriteOnly;
    dialogs.answer = "7";
    const int repaints = runTime.repaints;
    window->lvRunTimeDblClick(0);
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.asked[0].Dialog, TTagValueDialog::Integer);
    EXPECT_TRUE(dialogs.asked[0].Signed);
    EXPECT_FALSE(dialogs.asked[0].Bits64);
    EXPECT_EQ(dialogs.asked[0].Current, "3");
    EXPECT_EQ(Pending(), std::vector<std::string>{"7"});
    EXPECT_TRUE(std::regex_match(Line(), std::regex(R"(N1\.D\.T=7,OK,\d{4}-\d\d-\d\d [ \d]\d:\d\d:\d\d\.\d{4})")))
        << Line();
    const config::TRunTimeListItem item = window->lvRunTimeData(0);
    EXPECT_EQ(item.SubItems[config::RowValueColumn], "7");
    EXPECT_EQ(item.SubItems[config::RowValueColumn + 1], "OK");
    EXPECT_EQ(runTime.repaints, repaints + 1);
    // Enter does the same; a second value replaces the pending one.
    dialogs.answer = "8";
    window->lvRunTimeKeyPress(0, 13);
    EXPECT_EQ(Pending(), std::vector<std::string>{"8"});
}

TEST_F(RunTimeTagDialog, AReadOnlyTagAsksNothingNotEvenByEnter) {
    dialogs.answer = "7";
    Row()[config::RowAccessColumn + 1] = "ReadOnly";
    window->lvRunTimeDblClick(0);
    window->lvRunTimeKeyPress(0, 13);
    // The registry's access decides as well as the row's text.
    Row()[config::RowAccessColumn + 1] = "ReadWrite";
    tag->Access = TagAccess::ReadOnly;
    window->lvRunTimeKeyPress(0, 13);
    tag->Access = TagAccess::ReadWrite;
    // Other keys, no row and a disabled tag do nothing either.
    window->lvRunTimeKeyPress(0, 10);
    window->lvRunTimeDblClick(-1);
    window->lvRunTimeDblClick(1);
    tag->Enabled = false;
    window->lvRunTimeDblClick(0);
    tag->Enabled = true;
    EXPECT_TRUE(dialogs.asked.empty());
    EXPECT_TRUE(Pending().empty());
    EXPECT_EQ(Line(), "N1.D.T=3,GOOD,12:00");
    window->lvRunTimeDblClick(0);
    EXPECT_EQ(dialogs.asked.size(), 1u);
}

TEST_F(RunTimeTagDialog, ACancelledDialogOrARefusedWriteLeavesTheRow) {
    dialogs.answer = std::nullopt;
    window->lvRunTimeDblClick(0);
    EXPECT_EQ(dialogs.asked.size(), 1u);
    EXPECT_TRUE(Pending().empty());
    EXPECT_EQ(Line(), "N1.D.T=3,GOOD,12:00");
    // The node switched off meanwhile: the write path refuses it.
    dialogs.answer = "9";
    tag->Node->Enabled = false;
    window->lvRunTimeDblClick(0);
    tag->Node->Enabled = true;
    EXPECT_EQ(dialogs.asked.size(), 2u);
    EXPECT_TRUE(Pending().empty());
    EXPECT_EQ(Line(), "N1.D.T=3,GOOD,12:00");
    // A value the int16 tag cannot hold is refused with a line that says so.
    dialogs.answer = "46383.5";
    window->lvRunTimeDblClick(0);
    EXPECT_TRUE(Pending().empty());
    EXPECT_EQ(Line(), "N1.D.T=3,GOOD,12:00");
    Tick();
    EXPECT_TRUE(
        ShowsText(kMessagesView, "Запись \"46383.5\" в N1.D.T отклонена: значение не подходит к типу или границам тега"));
    EXPECT_EQ(std::count(serving.calls.begin(), serving.calls.end(), "WriteRunTimeLine"), 0);
}

TEST_F(RunTimeTagDialog, ADateTimeRowShowsTheDialogsDisplayText) {
    Row()[config::RowTypeColumn + 1] = "datetime";
    tag->Type = OPCQX_TYPE_DATETIME;
    dialogs.answer = "46383.5";
    dialogs.shown = "27.12.2026 12:00:00";
    window->lvRunTimeDblClick(0);
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.asked[0].Dialog, TTagValueDialog::DateTime);
    EXPECT_EQ(Pending(), std::vector<std::string>{"46383.5"});
    EXPECT_EQ(Line().rfind("N1.D.T=27.12.2026 12:00:00,OK,", 0), 0u) << Line();
}

}  // namespace
}  // namespace qrv::app::testing
