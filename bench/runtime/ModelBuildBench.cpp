// Build time of the run-time model and the memory the build adds, for a
// generated project of 100,000 tags (10 nodes of 10 devices of 1,000 tags;
// no scripts, no plug-in properties). The project is in memory before the
// timed build; the memory is the heap in use after the build less before
// it, per tag.
//
// The design-time build of the same project bare, and through the main
// window's StartModelBuild with the window up offscreen (goal: within 10 %
// of the bare build; no tick of a 100 ms GUI timer late by more than 100 ms
// meanwhile). The window's time is the time until the build reports stage
// 0, with the collection of the tree's records (collect_ms); the progress
// window's fixed one-second pause before it closes is counted apart
// (total_ms), and bare_same_tree_ms is the bare build over the tree the
// window loaded.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "BenchRun.h"
#include "app/MainForm.h"
#include "app/ProgramDialogs.h"
#include "app/QtTrayIcon.h"
#include "config/ObjectTree.h"
#include "config/ProjectFile.h"
#include "config/TreeAccess.h"
#include "core/CoreContext.h"
#include "runtime/DesignTimeModelBuilder.h"
#include "runtime/RunTimeModelBuilder.h"
#include "runtime/RuntimeContext.h"
#include "support/MainWindowSetup.h"

namespace {

using qrv::config::ObjectTree;
using qrv::config::TPropertyList;
using qrv::config::TreeNode;

constexpr int kNodes = 10;
constexpr int kDevices = 10;
constexpr int kTagsPerDevice = 1000;

void Fill(TreeNode* node, std::vector<std::string> lines) {
    node->Properties() = TPropertyList(std::move(lines));
}

void MakeProject(ObjectTree& tree) {
    TreeNode* main = tree.AddChild(nullptr);
    Fill(main, {"Category=Main", "NameInTree=Server", "CreateLogFile=false"});
    for (int n = 0; n < kNodes; ++n) {
        TreeNode* node = tree.AddChild(main);
        Fill(node, {"Category=Bus", "NameInTree=N" + std::to_string(n), "TypeNode=TCPIP",
                    "Enabled=true", "IPAddress=127.0.0.1", "IPPort=502"});
        for (int d = 0; d < kDevices; ++d) {
            TreeNode* device = tree.AddChild(node);
            Fill(device, {"Category=Device", "NameInTree=D" + std::to_string(d), "Enabled=true",
                          "TypeDevice=MODBUS", "ReadingInterval=1", "TReadingInterval=s"});
            for (int t = 0; t < kTagsPerDevice; ++t)
                Fill(tree.AddChild(device),
                     {"Category=Teg", "NameInTree=T" + std::to_string(t), "Level=3",
                      "Enabled=true", "Type=float", "Access=ReadWrite", "Comment=generated",
                      "TegCalculation=false", "KoffA=1", "KoffB=0", "IsHDA=false"});
        }
    }
}

size_t HeapInUse() { return mallinfo2().uordblks; }

void BM_BuildRunTimeModel(benchmark::State& state) {
    ObjectTree tree;
    MakeProject(tree);
    const auto items = qrv::config::CollectRunTimeItems(tree);
    const size_t tags = size_t(kNodes) * kDevices * kTagsPerDevice;
    double bytesPerTag = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto core = std::make_unique<qrv::TCoreContext>();
        auto runtime = std::make_unique<qrv::TRuntimeContext>(*core);
        core->Registries.CreateTagRegistry(uint32_t(tags));
        const size_t before = HeapInUse();
        state.ResumeTiming();

        const std::string error = qrv::TRunTimeModelBuilder(*runtime).BuildRunTimeModel(items);

        state.PauseTiming();
        if (!error.empty()) state.SkipWithError(error.c_str());
        bytesPerTag = double(HeapInUse() - before) / double(tags);
        runtime.reset();
        core.reset();
        state.ResumeTiming();
    }
    state.counters["bytes_per_tag"] = bytesPerTag;
    state.counters["tags"] = double(tags);
}
BENCHMARK(BM_BuildRunTimeModel)->Unit(benchmark::kMillisecond)->Iterations(qrvbench::Iterations(3));

void BM_BuildDesignTimeModel(benchmark::State& state) {
    ObjectTree tree;
    MakeProject(tree);
    const auto items = qrv::config::CollectRunTimeItems(tree);
    qrv::TCoreContext core;
    qrv::TRuntimeContext runtime(core);
    for (auto _ : state) {
        runtime.TagsLoaded = 0;
        runtime.ProgressCounting = true;
        runtime.ModelBuildState = 1;
        const std::string error = qrv::TDesignTimeModelBuilder(runtime).BuildDesignTimeModel(items);
        if (!error.empty()) state.SkipWithError(error.c_str());
    }
    state.counters["tags"] = double(runtime.TagsLoaded);
}
BENCHMARK(BM_BuildDesignTimeModel)->Unit(benchmark::kMillisecond)->Iterations(qrvbench::Iterations(10));

class SilentBoxes : public qrv::app::IMessageBoxes {
public:
    void ShowServerMessage(const std::string& text) override { shown = text; }
    void ShowMessageBox(const std::string& text) override { shown = text; }
    bool AskYesNo(const std::string&) override { return false; }
    std::string shown;
};

void BM_StartModelBuildWithWindow(benchmark::State& state) {
    BenchApplication();
    TBenchDataFolder data;
    if (!data.WriteStartProject(MakeProject)) return state.SkipWithError("project not written");
    qrv::app::TAppContext context;
    UseDataFolder(context, data.path);
    SilentBoxes boxes;
    qrv::app::TProgramDialogs dialogs;
    qrv::app::TQtTrayIcon tray;
    qrv::app::TMainFormServices services;
    services.Boxes = &boxes;
    services.Dialogs = &dialogs;
    services.Tray = &tray;
    qrv::app::TMainForm form(context, services);
    form.show();
    QApplication::processEvents();
    qrv::app::TMainWindowController& window = form.Controller();
    if (window.Config.MainTree.TotalCount() < kNodes * kDevices * kTagsPerDevice)
        return state.SkipWithError(("start configuration not loaded: " + boxes.shown).c_str());

    // The bare build over the very tree the window loaded, for comparison:
    // the loaded elements carry more keys than the generated ones.
    double bareMs = 0;
    constexpr int kBareRuns = 5;
    for (int run = 0; run < kBareRuns; ++run) {
        const auto items = qrv::config::CollectRunTimeItems(window.Config.MainTree);
        const auto begin = std::chrono::steady_clock::now();
        context.Runtime.ProgressCounting = true;
        context.Runtime.ModelBuildState = 1;
        qrv::TDesignTimeModelBuilder(context.Runtime).BuildDesignTimeModel(items);
        bareMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
    }
    state.counters["bare_same_tree_ms"] = bareMs / kBareRuns;

    // A GUI timer that notes how late its ticks come.
    QElapsedTimer clock;
    qint64 lastTick = 0, latest = 0;
    QTimer ticker;
    ticker.setInterval(100);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        if (lastTick) latest = std::max(latest, now - lastTick - 100);
        lastTick = now;
    });
    double totalMs = 0, collectMs = 0;
    for (auto _ : state) {
        std::atomic<bool> ended{false};
        std::atomic<int64_t> buildNs{0}, stageOneNs{0};
        const auto start = std::chrono::steady_clock::now();
        const auto since = [&start] {
            return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start)
                .count();
        };
        // Watches the stage the build thread sets last.
        std::thread watch([&] {
            while (context.Runtime.ModelBuildState != 1 && !ended) std::this_thread::sleep_for(std::chrono::microseconds(50));
            stageOneNs = since();
            while (context.Runtime.ModelBuildState != 0 && !ended) std::this_thread::sleep_for(std::chrono::microseconds(50));
            buildNs = since();
        });
        clock.start();
        lastTick = 0;
        ticker.start();
        const std::string error = window.StartModelBuild(qrv::app::TModelBuildKind::DesignTime);
        ticker.stop();
        ended = true;
        watch.join();
        totalMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        if (!error.empty()) state.SkipWithError(error.c_str());
        state.SetIterationTime(double(buildNs) / 1e9);
        collectMs += double(stageOneNs) / 1e6;
    }
    // The collection of the tree's records before the build thread starts.
    state.counters["collect_ms"] = collectMs / double(state.iterations());
    state.counters["total_ms"] = totalMs;
    state.counters["latest_tick_late_ms"] = double(latest);
    state.counters["tags"] = double(context.Runtime.TagsLoaded);
}
BENCHMARK(BM_StartModelBuildWithWindow)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(qrvbench::Iterations(5));

}  // namespace
