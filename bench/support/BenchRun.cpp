#include "BenchRun.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <vector>

#include "ChildProcesses.h"

namespace qrvbench {
namespace {

// The usual display, noting whether a run reported an error.
class TFailureWatch : public benchmark::BenchmarkReporter {
public:
    explicit TFailureWatch(benchmark::BenchmarkReporter* shown) : shown_(shown) {}

    bool ReportContext(const Context& context) override { return shown_->ReportContext(context); }
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) failed_ = failed_ || run.error_occurred;
        shown_->ReportRuns(runs);
    }
    void Finalize() override { shown_->Finalize(); }
    bool Failed() const { return failed_; }

private:
    std::unique_ptr<benchmark::BenchmarkReporter> shown_;
    bool failed_ = false;
};

// Waits up to `ms` for the started processes to end by themselves; true
// when none is left.
bool ChildrenEnded(int ms) {
    pid_t pids[1];
    for (int waited = 0; LivingChildren(pids, 1) > 0; waited += 20) {
        if (waited >= ms) return false;
        ::usleep(20000);
    }
    return true;
}

// At the exit, after the benchmarks' own static objects have ended what
// they hold: a process still running was left behind, which fails the run.
void EndLeftChildren() {
    if (ChildrenEnded(3000)) return;
    std::fprintf(stderr, "%zu processes the benchmarks started were still running at the end; ended now\n",
                 EndChildren(2000));
    std::fflush(stderr);
    ::_exit(1);
}

// Runs them; false when an exception escaped, which unwinds the benchmark
// (its brokers and servers stop as it goes) before it is reported here.
bool RunGuarded(TFailureWatch& watch) {
    try {
        if (benchmark::RunSpecifiedBenchmarks(&watch) > 0) return true;
        std::fprintf(stderr, "no benchmark matched\n");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "a benchmark failed: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "a benchmark failed with an exception\n");
    }
    return false;
}

}  // namespace

bool Short() {
    static const bool value = [] {
        const char* text = std::getenv("QRV_BENCH_SHORT");
        return text && *text && std::strcmp(text, "0") != 0;
    }();
    return value;
}

int64_t Iterations(int64_t full) { return Short() ? 1 : full; }

void Sizes(benchmark::internal::Benchmark* benchmark, std::initializer_list<int64_t> sizes) {
    for (const int64_t size : sizes) {
        benchmark->Arg(size);
        if (Short()) break;
    }
}

int RunBenchmarks(int argc, char** argv) {
    EndChildrenOnFatalSignals();
    std::atexit(EndLeftChildren);
    // In the short form a benchmark without a fixed count runs for a moment;
    // a time given on the command line still wins.
    std::vector<char*> arguments(argv, argv + argc);
    char shortTime[] = "--benchmark_min_time=0.01";
    if (Short()) arguments.insert(arguments.begin() + 1, shortTime);
    int count = int(arguments.size());
    arguments.push_back(nullptr);
    benchmark::Initialize(&count, arguments.data());
    if (benchmark::ReportUnrecognizedArguments(count, arguments.data())) return 1;
    TFailureWatch watch(benchmark::CreateDefaultDisplayReporter());
    const bool ran = RunGuarded(watch);
    benchmark::Shutdown();
    return ran && !watch.Failed() ? 0 : 1;
}

}  // namespace qrvbench
