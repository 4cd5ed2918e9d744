// Run mode in the real window offscreen, over the program's serving sides
// and node drivers: a PROGRAM node whose "SCRIPT" device counts a tag up;
// the run-time list shows the count change, the views show the messages,
// and after a stop a second start works.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTableView>

#include "ShellTestSupport.h"
#include "app/MainForm.h"
#include "app/ServerSides.h"
#include "config/ScriptTextCodec.h"
#include "core/ProjectFixture.h"
#include "core/WindowFakes.h"
#include "drivers/ScriptPackageInstall.h"
#include "win/Time.h"

namespace qrv::app {
namespace {

constexpr const char* kCountingScript =
    "n = 0\r\n"
    "function OnInit() end\r\n"
    "function OnBeforeReading() end\r\n"
    "function OnAfterReading() n = n + 1; server.WriteTag('P.S.Counter', n) end\r\n"
    "function OnClose() end\r\n";

testing::TElement CountingProject() {
    const testing::TElement counter{
        {"Category=Teg", "NameInTree=Counter", "Level=3", "Enabled=true", "Type=int32", "Access=ReadWrite"}, {}};
    const testing::TElement device{{"Category=Device", "NameInTree=S", "Level=2", "Enabled=true", "TypeDevice=PLUGIN",
                                    "SubTypeDevice=SCRIPT", "ReadingInterval=20", "TReadingInterval=ms",
                                    "EnableScript=true",
                                    "SourceCodeScript=" + config::EncodeScriptText(kCountingScript)},
                                   {counter}};
    const testing::TElement node{{"Category=Bus", "NameInTree=P", "Level=1", "TypeNode=PROGRAM", "Enabled=true"},
                                 {device}};
    return {{"Category=Main", "NameInTree=Server", "Level=0", "CreateLogFile=true", "MaxSizeRecords=1000",
             "LogInfo=true", "LogError=true", "LogTrace=false", "LogWrite=false", "LogScript=false"},
            {node}};
}

class RunModeWindow : public testing::WindowTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(drivers::InstallScriptPackage(QRV_SCRIPT_PACKAGE_DIR, data.Path()));
        app.Catalogue.LoadPluginCatalogue(data.Path());
        app.Core.Settings.SystemScanningKwant = 10;
        ASSERT_TRUE(testing::WriteProject(Cfg("count.qxp"), CountingProject()));
        WritePointer("count.qxp");
        sides = std::make_unique<TServerSides>(app);
        TMainFormServices services;
        services.Boxes = &boxes;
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
    // Lets the window's timers run until the condition holds or 5 s pass.
    bool Until(const std::function<bool()>& condition) {
        const uint64_t end = win::GetTickCount64() + 5000;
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
    std::unique_ptr<TServerSides> sides;
    std::unique_ptr<TMainForm> form;
};

TEST_F(RunModeWindow, TheRunTimeListShowsTheCountChangingAndASecondStartWorks) {
    for (int start = 0; start < 2; ++start) {
        W().acStartExecute();
        ASSERT_TRUE(W().ServerRunning) << start;
        EXPECT_TRUE(form->PageControl1->isTabVisible(1));
        QTableView* list = form->lvRunTime;
        ASSERT_EQ(list->model()->rowCount(), 1);
        EXPECT_EQ(Cell(list, 0, 0), "P.S.Counter");
        QString first;
        ASSERT_TRUE(Until([&] {
            first = Cell(list, 0, 3);
            bool number = false;
            return first.toInt(&number) > 0 && number;
        })) << Cell(list, 0, 3).toStdString();
        ASSERT_TRUE(Until([&] { return Cell(list, 0, 3).toInt() > first.toInt(); }));
        EXPECT_EQ(Cell(list, 0, 4), "GOOD");
        QTableView* messages = form->MessageLists[kMessagesView];
        ASSERT_TRUE(Until([&] { return messages->model()->rowCount() > 0; }));
        if (start == 0) testing::SaveScreenshot(*form, "MainForm-runtime.png");
        Stop();
        EXPECT_FALSE(W().ServerRunning);
        EXPECT_TRUE(W().Actions.acStart.Enabled());
        EXPECT_EQ(list->model()->rowCount(), 0);
        EXPECT_FALSE(form->PageControl1->isTabVisible(1));
    }
    EXPECT_TRUE(boxes.messages.empty()) << boxes.messages.front();
}

}  // namespace
}  // namespace qrv::app
