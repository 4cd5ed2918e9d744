// A benchmark program whose benchmarks each start a child ("sleep 60",
// its pid written to the file QRV_CHILD_PID names) and then fail in their
// own way, for BenchRunTest.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>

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

// The child ignores SIGTERM; its pid is written once it does, so the end
// of the run finds it ignoring.
void LeavesAChildThatIgnoresSigterm(benchmark::State& state) {
    win::TProcess child;
    child.Start({"/bin/sh", {"sh", "-c", "trap '' TERM; echo $$ >\"$QRV_CHILD_PID.part\"; "
                                         "mv \"$QRV_CHILD_PID.part\" \"$QRV_CHILD_PID\"; exec sleep 60"},
                 "", std::nullopt});
    for (int waited = 0; waited < 5000 && ::access(std::getenv("QRV_CHILD_PID"), F_OK) != 0; waited += 10)
        ::usleep(10000);
    for (auto _ : state) {
    }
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
BENCHMARK(LeavesAChildThatIgnoresSigterm)->Iterations(1);
BENCHMARK(EndsItsChild)->Iterations(1);

}  // namespace
