#pragma once
// What every benchmark program shares. The test command runs each program
// once in its short form (QRV_BENCH_SHORT=1 in the environment): its
// smallest case, one iteration, so a benchmark that crashes or no longer
// matches the code fails the run within seconds. A run fails (exit code 1)
// when a benchmark reports an error, an exception escapes it, nothing
// matched the filter or a process it started is still running at the exit;
// the processes the benchmarks started are ended in every one of these
// cases, and also when the program dies of a fatal signal.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <initializer_list>

namespace qrvbench {

// True in the short form.
bool Short();

// The iterations of a benchmark: `full`, one in the short form.
int64_t Iterations(int64_t full);

// Registers `sizes` (ascending) as the benchmark's arguments: all of them,
// the smallest alone in the short form.
void Sizes(benchmark::internal::Benchmark* benchmark, std::initializer_list<int64_t> sizes);

// Runs the benchmarks the command line selects; the program's exit code.
int RunBenchmarks(int argc, char** argv);

}  // namespace qrvbench
