// Release jitter of the scan scheduler: 200 node threads at a 10 ms
// quantum. Each thread notes, at the start of every exchange, how long
// after the scheduler's release it woke; the run reports percentiles of
// that delay over all threads and passes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "core/CommNode.h"
#include "core/CoreContext.h"
#include "core/NodeThreads.h"
#include "core/SchedulerThread.h"

using namespace qrv;

namespace {

constexpr int kThreads = 200;
constexpr int kQuantumMs = 10;
constexpr int kRunMs = 2000;
constexpr int kWarmUpPasses = 3;

int64_t NowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// A node thread that does nothing but note its wake-up delay.
class TProbeDriver : public TCommands {
public:
    TProbeDriver(TCoreContext& context, TCommNode* node) : TCommands(context, 0, node) {
        delays.reserve(size_t(kRunMs / kQuantumMs) * 2);
    }
    ~TProbeDriver() override {
        Terminate();
        WaitForEnd();
    }

    void PrepareCycle() override {
        const auto& scheduler = Context.Scheduler;
        if (Terminated() || !scheduler || scheduler->Passes() <= kWarmUpPasses) return;
        const int64_t delay = NowNs() - scheduler->LastReleaseTime();
        if (delay >= 0) delays.push_back(delay);
    }

    std::vector<int64_t> delays;
};

void BM_SchedulerReleaseJitter(benchmark::State& state) {
    std::vector<int64_t> all;
    for (auto _ : state) {
        TCoreContext context;
        context.Settings.SystemScanningKwant = kQuantumMs;
        context.Shell.RunModeActive = true;
        std::vector<std::unique_ptr<TCommNode>> nodes;
        TNodeThreadList threads;
        std::vector<TProbeDriver*> probes;
        for (int i = 0; i < kThreads; ++i) {
            nodes.push_back(std::make_unique<TCommNode>(context));
            nodes.back()->NameInTree = "N" + std::to_string(i);
            auto probe = std::make_unique<TProbeDriver>(context, nodes.back().get());
            probes.push_back(probe.get());
            threads.push_back(std::move(probe));
        }
        StartNodeThreads(context, threads);
        win::Sleep(kRunMs);
        // Stop first: the delays are read once every thread has ended.
        for (auto* probe : probes) probe->Terminate();
        state.PauseTiming();
        std::vector<std::vector<int64_t>> collected;
        for (auto* probe : probes) {
            probe->WaitForEnd();
            collected.push_back(probe->delays);
        }
        StopNodeThreads(context, threads);
        for (const auto& delays : collected) all.insert(all.end(), delays.begin(), delays.end());
        state.ResumeTiming();
    }
    if (all.empty()) {
        state.SkipWithError("no release observed");
        return;
    }
    std::sort(all.begin(), all.end());
    const auto percentile = [&](double p) { return double(all[size_t(p * double(all.size() - 1))]) / 1000.0; };
    state.counters["p50_us"] = percentile(0.50);
    state.counters["p99_us"] = percentile(0.99);
    state.counters["max_us"] = double(all.back()) / 1000.0;
    state.counters["samples"] = double(all.size());
}

}  // namespace

BENCHMARK(BM_SchedulerReleaseJitter)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
