// The main window from its construction to its first show, offscreen:
// without a start configuration, and with a start configuration of 100,000
// tags (10 nodes of 10 devices of 1,000 tags), beside the load of that
// project file alone, which takes most of the second (goals: under 0.5 s
// and under 3 s).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <memory>

#include "BenchRun.h"
#include "app/MainForm.h"
#include "app/ProgramDialogs.h"
#include "app/QtTrayIcon.h"
#include "config/ProjectFile.h"
#include "server/config/FakeHooks.h"
#include "support/MainWindowSetup.h"

namespace {

using namespace qrv;
using config::TPropertyList;
using config::TreeNode;

constexpr int kNodes = 10;
constexpr int kDevices = 10;
constexpr int kTagsPerDevice = 1000;

// Adds the elements from the top down, as each AddChild needs its parent. Names are unique only
// among siblings: T0 to T999 come back under every device, and D0 to D9 under every node. The tree
// ends up with 1 + 10 + 100 + 100,000 = 100,111 elements.
void MakeProject(config::ObjectTree& tree) {
    TreeNode* main = tree.AddChild(nullptr);
    main->Properties() = TPropertyList({"Category=Main", "NameInTree=Server", "Level=0"});
    for (int n = 0; n < kNodes; ++n) {
        TreeNode* node = tree.AddChild(main);
        node->Properties() = TPropertyList({"Category=Bus", "NameInTree=N" + std::to_string(n), "Level=1",
                                            "TypeNode=TCPIP", "IPAddress=127.0.0.1", "IPPort=502"});
        for (int d = 0; d < kDevices; ++d) {
            TreeNode* device = tree.AddChild(node);
            device->Properties() =
                TPropertyList({"Category=Device", "NameInTree=D" + std::to_string(d), "Level=2", "TypeDevice=PLUGIN",
                               "SubTypeDevice=MODBUS", "WaitingTimeout=0", "ReadingInterval=1", "BReadingInterval=0"});
            for (int t = 0; t < kTagsPerDevice; ++t)
                tree.AddChild(device)->Properties() =
                    TPropertyList({"Category=Teg", "NameInTree=T" + std::to_string(t), "Level=3", "Enabled=true",
                                   "Type=float", "Access=ReadWrite", "Comment=generated", "IsHDA=false"});
        }
    }
}

// Answers at once with nobody at the screen. A real modal box would hold the offscreen run until
// someone closed it, and a question here gets "no".
class SilentBoxes : public app::IMessageBoxes {
public:
    void ShowServerMessage(const std::string&) override {}
    void ShowMessageBox(const std::string&) override {}
    bool AskYesNo(const std::string&) override { return false; }
};

// Times the constructor, show() and the event pass together. The boxes, dialogs and tray are
// handed over by address, so they are made once, outside the loop, and outlive each form.
void ConstructAndShow(benchmark::State& state, const TBenchDataFolder& folders) {
    BenchApplication();
    SilentBoxes boxes;
    app::TProgramDialogs dialogs;
    app::TQtTrayIcon tray;
    for (auto _ : state) {
        state.PauseTiming();
        auto context = std::make_unique<app::TAppContext>();
        // Comes before the form is built, so that the constructor already works on a context with
        // its data folder set.
        UseDataFolder(*context, folders.path);
        app::TMainFormServices services;
        services.Boxes = &boxes;
        services.Dialogs = &dialogs;
        services.Tray = &tray;
        state.ResumeTiming();

        auto form = std::make_unique<app::TMainForm>(*context, services);
        form->show();
        // Runs the events that show() has queued, so their cost falls inside the timed span and
        // the check below sees their effect.
        QApplication::processEvents();

        state.PauseTiming();
        // A FirstShow that is still set means the first-show handling has not run, and the time
        // would then stand for a window that never came up.
        if (form->Controller().FirstShow) state.SkipWithError("the window was not shown");
        state.counters["elements"] = double(form->Controller().Config.MainTree.TotalCount());
        // The form was built on a reference to the context, so it has to go first. Both are torn
        // down with the clock stopped.
        form.reset();
        context.reset();
        state.ResumeTiming();
    }
}

// The temporary folder lives until the end of the full expression, so it is there for the whole
// run. No start project is written into it.
void BM_ConstructAndShowNew(benchmark::State& state) { ConstructAndShow(state, TBenchDataFolder()); }
BENCHMARK(BM_ConstructAndShowNew)->Unit(benchmark::kMillisecond)->Iterations(qrvbench::Iterations(5));

void BM_ConstructAndShow100kTags(benchmark::State& state) {
    TBenchDataFolder folders;
    // Written once, ahead of the timed loop, so the iterations read the same file and its
    // generation costs them nothing.
    folders.WriteStartProject(MakeProject);
    ConstructAndShow(state, folders);
}
BENCHMARK(BM_ConstructAndShow100kTags)->Unit(benchmark::kMillisecond)->Iterations(qrvbench::Iterations(3));

void BM_LoadConfigFile100kTags(benchmark::State& state) {
    TBenchDataFolder folders;
    folders.WriteStartProject(MakeProject);
    config::testing::FakeTranslator translator;
    config::testing::RecordingWindow window;
    for (auto _ : state) {
        state.PauseTiming();
        // A fresh context for each pass, so a load never meets the tree of the one before. Making
        // and destroying it stays off the clock.
        auto context = std::make_unique<config::ConfigContext>(translator, window);
        state.ResumeTiming();
        if (!config::LoadConfigFile(*context, folders.Project())) state.SkipWithError("not loaded");
        state.PauseTiming();
        context.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadConfigFile100kTags)->Unit(benchmark::kMillisecond)->Iterations(qrvbench::Iterations(3));

}  // namespace
