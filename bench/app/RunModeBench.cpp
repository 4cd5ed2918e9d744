// Run mode of the main window offscreen on 100,000 tags (10 PROGRAM nodes
// of 10 devices of 1,000 tags), with node threads that end at once: Start
// to "RunTime" (the run-time build behind the progress window included),
// Stop to "Конфигурирование", and one transfer tick with the server
// element selected, whose cost must not grow with the rows (goals: under
// 8 s, under 2 s and under 5 ms).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLabel>
#include <QStatusBar>
#include <memory>

#include "BenchRun.h"
#include "app/MainForm.h"
#include "app/ProgramDialogs.h"
#include "app/QtTrayIcon.h"
#include "config/ProjectFile.h"
#include "core/CommNode.h"
#include "core/Commands.h"
#include "support/MainWindowSetup.h"

namespace {

using namespace qrv;
using config::TPropertyList;
using config::TreeNode;

// Threads that wait for the stop and end at once.
class TIdleThread : public TCommands {
public:
    using TCommands::TCommands;

protected:
    // Stays alive until termination is asked for, looking again after each sleep of 50, so the run
    // has a thread per node that does no exchange of its own.
    void Execute() override {
        while (!Terminated()) SleepUnlessTerminated(50);
    }
};

// Handed to the window through its services, so that the node threads of run mode are idle ones
// and their work does not blur the measured times.
class TIdleThreads : public INodeThreadFactory {
public:
    std::unique_ptr<TCommands> CreateNodeThread(TCoreContext& core, int index, TCommNode& node) override {
        return std::make_unique<TIdleThread>(core, index, &node);
    }
};

// Takes every question as answered with "yes", without a modal box that would stop the benchmark
// halfway through a start or stop.
class SilentBoxes : public app::IMessageBoxes {
public:
    void ShowServerMessage(const std::string&) override {}
    void ShowMessageBox(const std::string&) override {}
    bool AskYesNo(const std::string&) override { return true; }
};

// 10 PROGRAM nodes of devicesPerNode devices of 1,000 tags.
void MakeProject(config::ObjectTree& tree, int devicesPerNode) {
    TreeNode* main = tree.AddChild(nullptr);
    main->Properties() = TPropertyList({"Category=Main", "NameInTree=Server", "Level=0"});
    // The count of nodes and of tags per device is fixed, and only devicesPerNode scales the
    // project: 1 gives 10 * 1 * 1,000 = 10,000 tags, 10 gives 100,000.
    for (int n = 0; n < 10; ++n) {
        TreeNode* node = tree.AddChild(main);
        node->Properties() = TPropertyList(
            {"Category=Bus", "NameInTree=N" + std::to_string(n), "Level=1", "TypeNode=PROGRAM", "Enabled=true"});
        for (int d = 0; d < devicesPerNode; ++d) {
            TreeNode* device = tree.AddChild(node);
            device->Properties() = TPropertyList({"Category=Device", "NameInTree=D" + std::to_string(d), "Level=2",
                                                  "Enabled=true", "WaitingTimeout=0", "ReadingInterval=1000",
                                                  "BReadingInterval=0"});
            for (int t = 0; t < 1000; ++t)
                tree.AddChild(device)->Properties() =
                    TPropertyList({"Category=Teg", "NameInTree=T" + std::to_string(t), "Level=3", "Enabled=true",
                                   "Type=float", "Access=ReadWrite", "Comment=generated", "IsHDA=false"});
        }
    }
}

// A data folder holding that project as the start configuration.
class Folders : public TBenchDataFolder {
public:
    explicit Folders(int devicesPerNode) {
        // WriteStartProject passes the callback nothing but the tree, so the device count travels
        // in the capture.
        WriteStartProject([devicesPerNode](config::ObjectTree& tree) { MakeProject(tree, devicesPerNode); });
    }
};

// The window on the project, in design mode.
struct TWindow {
    // Leaves a shown window with its first events handled, so a benchmark can call Start straight
    // away. The data folder is set on the context before the form is built on it.
    explicit TWindow(const Folders& folders) {
        BenchApplication();
        context = std::make_unique<app::TAppContext>();
        UseDataFolder(*context, folders.path);
        app::TMainFormServices services;
        services.Boxes = &boxes;
        services.Dialogs = &dialogs;
        services.Tray = &tray;
        services.NodeThreads = &threads;
        form = std::make_unique<app::TMainForm>(*context, services);
        // Points the stop marker at the benchmark's own folder, before the first start or stop can
        // make use of it.
        form->Controller().Ports.StopMarkerFolder = folders.path;
        form->show();
        QApplication::processEvents();
    }
    // Reads the text of a status bar panel by its position among the bar's direct child labels. A
    // panel that is not there gives an empty string, which equals neither mode text, so the
    // callers report an error instead of reading past the list.
    std::string Status(int panel) const {
        const auto labels = form->statusBar()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
        return panel < labels.size() ? labels[panel]->text().toStdString() : std::string();
    }
    // Carries a stop through within the call: the action begins it, and the timer's tick is run by
    // hand because no event loop turns here to fire it.
    void Stop() {
        form->Controller().acStopExecute();
        form->Controller().StopTimer.Tick();
    }

    // Members are destroyed in reverse order: the form first, then its context, then the services
    // whose addresses the form was given. Keep the form last and the services ahead of it.
    SilentBoxes boxes;
    app::TProgramDialogs dialogs;
    app::TQtTrayIcon tray;
    TIdleThreads threads;
    std::unique_ptr<app::TAppContext> context;
    std::unique_ptr<app::TMainForm> form;
};

void BM_StartToRunTime100kTags(benchmark::State& state) {
    Folders folders(10);
    TWindow window(folders);
    for (auto _ : state) {
        // The only timed step. The status is read right after it with no event pass between, so
        // the start has to be complete when the call returns.
        window.form->Controller().acStartExecute();
        state.PauseTiming();
        if (window.Status(1) != "RunTime") state.SkipWithError("not in run mode");
        state.counters["rows"] = double(window.form->lvRunTime->model()->rowCount());
        // Brings the shared window back to design mode, off the clock, so that the next pass
        // begins with a real start.
        window.Stop();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartToRunTime100kTags)->Unit(benchmark::kMillisecond)->Iterations(qrvbench::Iterations(3));

void BM_StopToConfiguring100kTags(benchmark::State& state) {
    Folders folders(10);
    TWindow window(folders);
    for (auto _ : state) {
        state.PauseTiming();
        // The mirror of the start benchmark: here the start is off the clock and the stop is on
        // it, again with one window for all passes.
        window.form->Controller().acStartExecute();
        state.ResumeTiming();
        window.Stop();
        state.PauseTiming();
        // The label text arrives as UTF-8 from toStdString, so this literal has to be UTF-8 as
        // well for the comparison to hold.
        if (window.Status(1) != "Конфигурирование") state.SkipWithError("not back in design mode");
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StopToConfiguring100kTags)->Unit(benchmark::kMillisecond)->Iterations(qrvbench::Iterations(3));

// With 1,000, 10,000 and 100,000 rows shown for the server element.
void BM_TransferTickServerSelected(benchmark::State& state) {
    // The benchmark's argument is devices per node, not rows: 10 builds 100,000 tags.
    Folders folders(int(state.range(0)));
    TWindow window(folders);
    window.form->Controller().acStartExecute();
    // Clears the events the start has left behind, so the first timed tick does not pay for them.
    QApplication::processEvents();
    for (auto _ : state) {
        // The tick is called directly instead of waiting for its timer, and the event pass after
        // it brings the updates it queues into the measured time.
        window.form->Controller().TMSetData.Tick();
        QApplication::processEvents();
    }
    state.counters["rows"] = double(window.form->lvRunTime->model()->rowCount());
    // Leaves run mode before the window is destroyed at the end of the function.
    window.Stop();
}
BENCHMARK(BM_TransferTickServerSelected)
    ->Apply([](benchmark::internal::Benchmark* b) { qrvbench::Sizes(b, {1, 10}); })
    ->Unit(benchmark::kMicrosecond);

}  // namespace
