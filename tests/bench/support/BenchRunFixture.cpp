// A benchmark program whose benchmarks each start a child ("sleep 60",
// its pid written to the file QRV_CHILD_PID names) and then fail in their
// own way, for BenchRunTest.
#include <benchmark/benchmark.h>
#include <signal.h>

#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include "win/Process.h"

namespace {

void StartChild(win::TProcess& child) {
    child.Start({"/bin/sleep", {"sleep", "60"}, "", std::nullopt});
    std::ofstream(std::getenv("QRV_CHILD_PID")) << child.Pid();
}

void Throws(benchmark::State& state) {
    win::TProcess child;
    StartChild(child);
    for (auto _ : state) throw std::runtime_error("thrown on purpose");
}

void Crashes(benchmark::State& state) {
    win::TProcess child;
    StartChild(child);
    for (auto _ : state) ::raise(SIGSEGV);
}

// TProcess lets a running child go when it is destroyed.
void LeavesItsChild(benchmark::State& state) {
    win::TProcess child;
    StartChild(child);
    for (auto _ : state) {
    }
}

void ReportsAnError(benchmark::State& state) {
    win::TProcess child;
    StartChild(child);
    for (auto _ : state) state.SkipWithError("failed on purpose");
    child.Terminate();
    child.Wait(5000);
}

void EndsItsChild(benchmark::State& state) {
    win::TProcess child;
    StartChild(child);
    for (auto _ : state) {
    }
    child.Terminate();
    child.Wait(5000);
}

BENCHMARK(Throws)->Iterations(1);
BENCHMARK(Crashes)->Iterations(1);
BENCHMARK(LeavesItsChild)->Iterations(1);
BENCHMARK(ReportsAnError)->Iterations(1);
BENCHMARK(EndsItsChild)->Iterations(1);

}  // namespace
