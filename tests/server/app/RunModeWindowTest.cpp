// Run mode in the real window offscreen, over the program's serving sides
// and node drivers: a PROGRAM node whose "SCRIPT" device counts a tag up,
// and a TCPIP node whose script device polls holding registers of a
// libmodbus peer; the run-time list shows the values change, the views show
// the messages, and after a stop a second start works.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QBrush>
#include <QLabel>
#include <QStatusBar>
#include <QTableView>
#include <QTimer>

#include "ShellTestSupport.h"
#include "app/MainForm.h"
#include "app/QtMessageBoxes.h"
#include "support/LayoutChecks.h"
#include "support/QtApplication.h"
#include "app/QtTrayIcon.h"
#include "app/ServerSides.h"
#include "dialogs/ValueForms.h"
#include "config/ScriptTextCodec.h"
#include "core/ProjectFixture.h"
#include "core/WindowFakes.h"
#include "drivers/ScriptPackageInstall.h"
#include "win/Time.h"
#include "../drivers/ModbusPollScript.h"
// Last: libmodbus defines names the other headers use.
#include "../drivers/ModbusTcpServer.h"

namespace qrv::app {
namespace {

using drivers::testing::ModbusPollScript;

constexpr const char* kCountingScript =
    "n = 0\r\n"
    "function OnInit() end\r\n"
    "function OnBeforeReading() end\r\n"
    "function OnAfterReading() n = n + 1; server.WriteTag('P.S.Counter', n) end\r\n"
    "function OnClose() end\r\n";

// Each read loops for two seconds of processor time, which a stop waits
// for (an endless loop would outlive the test's run-time objects).
constexpr const char* kLoopingScript =
    "function OnInit() end\r\n"
    "function OnBeforeReading() end\r\n"
    "function OnAfterReading() local t = os.clock(); while os.clock() - t < 2 do end end\r\n"
    "function OnClose() end\r\n";

// The value written to Target, as its write script sees it, goes to Seen.
constexpr const char* kWriteScript =
    "function OnInit() end\r\n"
    "function OnWrite() local v = server.ReadCurrentTag(); server.WriteTag('P.S.Seen', v) end\r\n";

// `writeTags`: the device also has the tags Seen and Target.
testing::TElement CountingProject(uint16_t modbusPort, bool writeTags = false,
                                  const char* script = kCountingScript) {
    const testing::TElement counter{
        {"Category=Teg", "NameInTree=Counter", "Level=3", "Enabled=true", "Type=int32", "Access=ReadWrite"}, {}};
    std::vector<testing::TElement> tags{counter};
    if (writeTags) {
        tags.push_back(
            {{"Category=Teg", "NameInTree=Seen", "Level=3", "Enabled=true", "Type=int32", "Access=ReadWrite"}, {}});
        tags.push_back({{"Category=Teg", "NameInTree=Target", "Level=3", "Enabled=true", "Type=int32",
                         "Access=WriteOnly", "EnableProgramBeforeTagWrite=true",
                         "SourceCodeWrite=" + config::EncodeScriptText(kWriteScript)},
                        {}});
    }
    const testing::TElement device{{"Category=Device", "NameInTree=S", "Level=2", "Enabled=true", "TypeDevice=PLUGIN",
                                    "SubTypeDevice=SCRIPT", "ReadingInterval=20", "TReadingInterval=ms",
                                    "EnableScript=true",
                                    "SourceCodeScript=" + config::EncodeScriptText(script)},
                                   tags};
    const testing::TElement node{{"Category=Bus", "NameInTree=P", "Level=1", "TypeNode=PROGRAM", "Enabled=true"},
                                 {device}};
    std::vector<testing::TElement> registers;
    for (const char* name : {"R0", "R1", "R2"})
        registers.push_back(
            {{"Category=Teg", "NameInTree=" + std::string(name), "Level=3", "Enabled=true", "Type=int32",
              "Access=ReadWrite"},
             {}});
    const testing::TElement poller{{"Category=Device", "NameInTree=Dev", "Level=2", "Enabled=true",
                                    "TypeDevice=PLUGIN", "SubTypeDevice=SCRIPT", "ReadingInterval=50",
                                    "TReadingInterval=ms", "AnswerTimeOut=300", "EnableScript=true",
                                    "SourceCodeScript=" + config::EncodeScriptText(ModbusPollScript())},
                                   registers};
    const testing::TElement tcp{{"Category=Bus", "NameInTree=N", "Level=1", "TypeNode=TCPIP", "Enabled=true",
                                 "IPAddress=127.0.0.1", "IPPort=" + std::to_string(modbusPort)},
                                {poller}};
    return {{"Category=Main", "NameInTree=Server", "Level=0", "CreateLogFile=true", "MaxSizeRecords=1000",
             "LogInfo=true", "LogError=true", "LogTrace=false", "LogWrite=false", "LogScript=false"},
            {node, tcp}};
}

class RunModeWindow : public testing::WindowTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(drivers::InstallScriptPackage(QRV_SCRIPT_PACKAGE_DIR, data.Path()));
        app.Catalogue.LoadPluginCatalogue(data.Path());
        app.Core.Settings.SystemScanningKwant = 10;
        peer.SetRegister(0, 17);
        peer.SetRegister(1, 0xBEEF);
        ASSERT_TRUE(testing::WriteProject(Cfg("count.qxp"), CountingProject(peer.Port())));
        WritePointer("count.qxp");
        MakeForm();
    }
    void MakeForm() { MakeForm(boxes); }
    void MakeForm(IMessageBoxes& shownBy) {
        form.reset();
        sides.reset();  // one HDA serving object at a time
        sides = std::make_unique<TServerSides>(app);
        TMainFormServices services;
        services.Boxes = &shownBy;
        services.Dialogs = &dialogs;
        services.Tray = &tray;
        services.Serving = sides.get();
        form = std::make_unique<TMainForm>(app, services);
        form->Controller().Ports.StopMarkerFolder = data.Path();
        form->StartMainForm();
        QApplication::processEvents();
    }
    void TearDown() override {
        if (form && form->Controller().RunMode().Running()) Stop();
        form.reset();
        sides.reset();
    }
    TMainWindowController& W() { return form->Controller(); }
    void Stop() {
        W().acStopExecute();
        W().StopTimer.Tick();
    }
    // Lets the window's timers run until the condition holds or 10 s pass.
    bool Until(const std::function<bool()>& condition) {
        const uint64_t end = win::GetTickCount64() + 10000;
        while (!condition()) {
            if (win::GetTickCount64() > end) return false;
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        return true;
    }
    QString Cell(QTableView* view, int row, int column) {
        return view->model()->index(row, column).data().toString();
    }

    TQtApplicationOwner& owner = testing::ShellApplicationOwner();
    drivers::testing::TModbusTcpServer peer;
    std::unique_ptr<TServerSides> sides;
    std::unique_ptr<TMainForm> form;
};

TEST_F(RunModeWindow, TheRunTimeListShowsTheCountChangingAndASecondStartWorks) {
    const serving::OPCHDATHREAD* hdaThread = nullptr;
    form->resize(1100, 700);
    QApplication::processEvents();
    const int designHeaderTop = form->Header1->mapTo(form.get(), QPoint()).y();
    for (int start = 0; start < 2; ++start) {
        W().acStartExecute();
        ASSERT_TRUE(W().ServerRunning) << start;
        QApplication::processEvents();
        // No empty ribbon band above the header while its tabs are hidden.
        EXPECT_LT(form->Header1->mapTo(form.get(), QPoint()).y(), designHeaderTop - 60);
        // One HDA thread for the program's life.
        ASSERT_NE(sides->HDAThread(), nullptr);
        if (start == 0) hdaThread = sides->HDAThread();
        EXPECT_EQ(sides->HDAThread(), hdaThread);
        EXPECT_TRUE(form->PageControl1->isTabVisible(1));
        QTableView* list = form->lvRunTime;
        ASSERT_EQ(list->model()->rowCount(), 4);
        EXPECT_EQ(Cell(list, 0, 0), "P.S.Counter");
        EXPECT_EQ(Cell(list, 1, 0), "N.Dev.R0");
        QString first;
        ASSERT_TRUE(Until([&] {
            first = Cell(list, 0, 3);
            bool number = false;
            return first.toInt(&number) > 0 && number;
        })) << Cell(list, 0, 3).toStdString();
        ASSERT_TRUE(Until([&] { return Cell(list, 0, 3).toInt() > first.toInt(); }));
        EXPECT_EQ(Cell(list, 0, 4), "GOOD");
        // The registers of the peer, and a change of one.
        ASSERT_TRUE(Until([&] { return Cell(list, 1, 3) == "17" && Cell(list, 2, 3) == "48879"; }))
            << Cell(list, 1, 3).toStdString() << " " << Cell(list, 1, 4).toStdString();
        EXPECT_EQ(Cell(list, 1, 4), "GOOD");
        peer.SetRegister(0, uint16_t(18 + start));
        ASSERT_TRUE(Until([&] { return Cell(list, 1, 3) == QString::number(18 + start); }));
        peer.SetRegister(0, 17);
        QTableView* messages = form->MessageLists[kMessagesView];
        ASSERT_TRUE(Until([&] { return messages->model()->rowCount() > 0; }));
        // Titles, names and times whole once the values are shown.
        ASSERT_TRUE(Until([&] { return !Cell(list, 3, 5).isEmpty(); }));
        QApplication::processEvents();
        ExpectColumnsWhole(*list);
        // A node's kind and protocol: one line above its tags, no tab over
        // an empty page.
        W().SelectRunTimeNode(W().Config.MainTree.GetFirst()->Child(0));
        QApplication::processEvents();
        auto* nodeLine = form->findChild<QWidget*>("pcRunTimeNodeDevGroup");
        auto* caption = form->findChild<QLabel*>("tsRunTimeNode");
        ASSERT_TRUE(nodeLine && caption);
        EXPECT_TRUE(caption->isVisible());
        EXPECT_EQ(caption->text().toStdString(), "Узел <<PROGRAM  >> Протокол <<>> ");
        EXPECT_LE(nodeLine->height(), caption->fontMetrics().height() + 12);
        if (start == 0) testing::SaveScreenshot(*form, "MainForm-runtime-node.png");
        W().SelectRunTimeNode(W().Config.MainTree.GetFirst());
        QApplication::processEvents();
        if (start == 0) testing::SaveScreenshot(*form, "MainForm-runtime.png");
        Stop();
        EXPECT_FALSE(W().ServerRunning);
        QApplication::processEvents();
        EXPECT_EQ(form->Header1->mapTo(form.get(), QPoint()).y(), designHeaderTop);
        EXPECT_TRUE(W().Actions.acStart.Enabled());
        EXPECT_EQ(list->model()->rowCount(), 0);
        EXPECT_FALSE(form->PageControl1->isTabVisible(1));
    }
    EXPECT_TRUE(boxes.messages.empty()) << boxes.messages.front();
}

TEST_F(RunModeWindow, TheTraceViewsPopupPausesAndItsLinesHaveTheirColours) {
    W().acStartExecute();
    ASSERT_TRUE(W().ServerRunning);
    QTableView* trace = form->MessageLists[kTraceView];
    emit trace->customContextMenuRequested(QPoint(5, 5));
    QAction* pause = form->pupmAPI->findChild<QAction*>("pupmTempStop");
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(pause->text(), "Приостановить");
    EXPECT_TRUE(form->pupmAPI->findChild<QAction*>("pupmClear")->isVisible());
    pause->trigger();
    form->pupmAPI->hide();
    EXPECT_EQ(trace->model()->headerData(0, Qt::Horizontal).toString(), "Режим вывода: Приостановлен");
    emit form->lvHDA->customContextMenuRequested(QPoint(5, 5));
    EXPECT_FALSE(form->pupmAPI->findChild<QAction*>("pupmClear")->isVisible());
    form->pupmAPI->hide();

    TMessageLinesModel model(true, nullptr);
    model.ShowLines({"12:00 Tx: 01", "12:00 Rx: 02", "timeout"});
    const auto colour = [&](int row) { return model.index(row, 0).data(Qt::ForegroundRole).value<QBrush>().color(); };
    EXPECT_EQ(colour(0), QColor(Qt::blue));
    EXPECT_EQ(colour(1), QColor(Qt::darkGreen));
    EXPECT_EQ(colour(2), QColor(Qt::red));

    // Offscreen there is no notification area.
    TQtTrayIcon icon;
    EXPECT_FALSE(icon.NotifyTray(0));
}


// The value dialog of a tag row on the real window: a wrong integer is
// refused by the form and writes nothing; an accepted value shows in the
// row and reaches the tag's write script.
TEST_F(RunModeWindow, ATagRowsValueDialogWritesThroughToTheWriteScript) {
    ASSERT_TRUE(testing::WriteProject(Cfg("write.qxp"), CountingProject(peer.Port(), true)));
    WritePointer("write.qxp");
    MakeForm();
    W().acStartExecute();
    ASSERT_TRUE(W().ServerRunning);
    QTableView* list = form->lvRunTime;
    ASSERT_EQ(Cell(list, 2, 0), "P.S.Target");
    // Seen is not written before the dialog: read passes leave it its time,
    // no date of 1601.
    ASSERT_TRUE(Until([&] { return Cell(list, 0, 3).toInt() > 2; })) << Cell(list, 0, 3).toStdString();
    EXPECT_FALSE(Cell(list, 1, 5).isEmpty());
    EXPECT_FALSE(Cell(list, 1, 5).contains("1601")) << Cell(list, 1, 5).toStdString();
    const QModelIndex target = list->model()->index(2, 0);
    list->setCurrentIndex(target);

    TUiSteps steps;
    const auto valueForm = [] { return dynamic_cast<dialogs::TGetVal*>(QApplication::activeModalWidget()); };
    const auto answer = [&](const char* text) {
        steps.When([&] { return valueForm() != nullptr; },
                   [&, text] {
                       if (std::string(text) == "500") testing::SaveScreenshot(*valueForm(), "RunTimeValueDialog.png");
                       valueForm()->Edit1->setText(text);
                       (text[0] ? valueForm()->btnYes : valueForm()->btnNo)->click();
                   });
    };
    // A wrong integer, then Cancel: nothing is written.
    answer("12x");
    answer("");
    answer("500");
    emit list->doubleClicked(target);
    ASSERT_EQ(boxes.messages, std::vector<std::string>{"Введено неправильное целое значение"});
    emit list->doubleClicked(target);
    EXPECT_NE(Cell(list, 2, 4), "OK");
    // Enter on the current row opens it as well.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(list, &enter);
    EXPECT_TRUE(steps.Done());
    // "OK" until the node thread's next read of it replaces the entry.
    EXPECT_EQ(Cell(list, 2, 3), "500");
    ASSERT_EQ(Cell(list, 1, 0), "P.S.Seen");
    EXPECT_TRUE(Until([&] { return Cell(list, 1, 3) == "500"; })) << Cell(list, 1, 3).toStdString();
}

// The service build's stop with a client connected: the real box asks, and
// No keeps run mode with both timers.
TEST_F(RunModeWindow, TheServiceBuildsStopQuestionWithAClientAndItsNo) {
    form.reset();
    testing::FakeServing serving;
    serving.daClients = 2;
    TQtMessageBoxes qtBoxes(owner, app.Core.Texts);
    TMainFormServices services;
    services.Boxes = &qtBoxes;
    services.Dialogs = &dialogs;
    services.Tray = &tray;
    services.Serving = &serving;
    services.ConfirmStopWithClients = true;
    form = std::make_unique<TMainForm>(app, services);
    form->Controller().Ports.StopMarkerFolder = data.Path();
    form->StartMainForm();
    QApplication::processEvents();
    W().acStartExecute();
    ASSERT_TRUE(W().ServerRunning);
    W().tmCheckRunTime.Tick();
    ASSERT_FALSE(W().NoDAClients);

    QString asked;
    TUiSteps steps;
    steps.OnModal<QMessageBox>([&](QMessageBox* box) {
        asked = box->text();
        testing::SaveScreenshot(*box, "ServiceStopQuestion.png");
        for (QAbstractButton* button : box->buttons())
            if (button->text() == "Нет") return button->click();
    });
    W().acStopExecute();
    EXPECT_TRUE(steps.Done());
    EXPECT_EQ(asked.toStdString(), "У сервера есть клиенты.Все сеансы будут прекращены.Вы уверены в остановке сервера?");
    EXPECT_TRUE(W().ServerRunning);
    EXPECT_TRUE(W().TMSetData.Enabled());
    EXPECT_TRUE(W().tmCheckRunTime.Enabled());
    EXPECT_FALSE(W().StopTimer.Enabled());
    serving.daClients = 1;
    W().tmCheckRunTime.Tick();
    Stop();
    EXPECT_FALSE(W().ServerRunning);
    form.reset();
}

// Yes to the close question while the stop waits for a looping script:
// the window closes once the stop has ended, and nothing is freed before.
TEST_F(RunModeWindow, YesToTheCloseQuestionWhileTheStopWaitsClosesTheWindowAfterTheStop) {
    form.reset();
    ASSERT_TRUE(testing::WriteProject(Cfg("loop.qxp"), CountingProject(peer.Port(), false, kLoopingScript)));
    WritePointer("loop.qxp");
    TQtMessageBoxes qtBoxes(owner, app.Core.Texts);
    MakeForm(qtBoxes);
    form->Controller().Ports.StopBudgetMs = 10000;
    form->show();
    QApplication::processEvents();
    QAction* start = form->ActionOf(W().Actions.acStart);
    ASSERT_TRUE(start && start->isEnabled());
    start->trigger();
    ASSERT_TRUE(W().ServerRunning);
    // Time for the device's first read to begin its loop.
    const uint64_t looping = win::GetTickCount64() + 500;
    Until([&] { return win::GetTickCount64() > looping; });

    QLabel* const clients = form->statusBar()->findChildren<QLabel*>().at(2);
    const auto waiting = [&] { return clients->text().startsWith(QStringLiteral("Осталось")); };
    QString asked;
    bool waitingWhenAsked = false;
    TUiSteps steps;
    steps.OnModal<QMessageBox>([&](QMessageBox* box) {
        asked = box->text();
        waitingWhenAsked = waiting();
        for (QAbstractButton* button : box->buttons())
            if (button->text() == "Да") return button->click();
    });
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (!waiting()) return;
        closer.stop();
        form->close();
    });
    closer.start(20);
    form->ActionOf(W().Actions.acStop)->trigger();
    ASSERT_TRUE(Until([&] { return form->Closed(); })) << clients->text().toStdString();
    EXPECT_TRUE(steps.Done());
    EXPECT_EQ(asked.toStdString(), "Вы в режиме RunTime.Вы уверены в выходе из  сервера?");
    EXPECT_TRUE(waitingWhenAsked);
    EXPECT_EQ(W().RunState().Phase(), TRunPhase::Closing);
    const std::string log = ReadWholeFile(data.Path() + "/SERVERLOGS/Server.log");
    const size_t ending = log.find("Завершение работы ");
    ASSERT_NE(ending, std::string::npos) << log;
    EXPECT_EQ(log.find("Завершение работы ", ending + 1), std::string::npos) << log;
    form.reset();
}

}  // namespace
}  // namespace qrv::app
