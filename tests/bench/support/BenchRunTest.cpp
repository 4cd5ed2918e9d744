// The benchmark programs' shared run, through a program of failing
// benchmarks: how each failure ends the program, and that the child each
// started is gone afterwards.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "support/TempFolder.h"
#include "win/Process.h"

namespace {

// The defaults are also the result when the program cannot be started: -1 matches none of the
// expected codes.
struct TOutcome {
    int code = -1;
    bool childGone = false;
    std::string output;
};

// Runs the fixture program with one benchmark in a temporary folder, collects its exit code and
// its output from both streams, then follows the child's pid from the file the benchmark wrote.
TOutcome RunBenchmark(const std::string& filter) {
    const std::string benchmark = QRV_BENCH_RUN_FIXTURE;
    TTempFolder folder;
    const std::string pidFile = folder / "child.pid";
    const std::string outFile = folder / "out.txt";
    win::Environment environment = win::CurrentEnvironment();
    environment["QRV_CHILD_PID"] = pidFile;
    win::TUniqueFd out(::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
    win::TProcess process;
    TOutcome outcome;
    // Anchored at both ends, because a benchmark with a fixed iteration count is listed as
    // "Throws/iterations:1"; "^Throws(/|$)" matches that but no longer name beginning with
    // "Throws".
    const std::string filterArgument = "--benchmark_filter=^" + filter + "(/|$)";
    if (process.Start({benchmark, {benchmark, filterArgument}, folder.Path(), environment, out.Get(), out.Get()}) != 0)
        return outcome;
    // A program still running after 30 seconds is terminated and reported as -1.
    const auto exit = process.Wait(30000);
    if (!exit) process.Terminate();
    outcome.code = exit ? exit->code : -1;
    outcome.output = ReadWholeFile(outFile);
    // A missing or empty pid file gives 0; the loop and the kill below are then skipped and
    // childGone stays false. The check for a positive number matters, since kill with 0 would
    // signal the test's own process group.
    const int child = std::atoi(ReadWholeFile(pidFile).c_str());
    // Gone, or ended and waiting to be collected by the init process; a
    // SIGKILL sent just before the exit may take a moment to land.
    for (int waited = 0; child > 0 && !outcome.childGone && waited <= 2000; waited += 20) {
        // The state letter follows the command name in parentheses, as in "123 (sleep) Z 1", where
        // Z is a zombie. An empty text means the process no longer exists.
        const std::string stat = ReadWholeFile("/proc/" + std::to_string(child) + "/stat");
        outcome.childGone = stat.empty() || stat.find(") Z") != std::string::npos;
        if (!outcome.childGone) ::usleep(20000);
    }
    // Keeps a failed case from leaving its child behind for the rest of its 60 seconds.
    if (!outcome.childGone && child > 0) ::kill(child, SIGKILL);
    return outcome;
}

TEST(BenchRun, EveryFailureFailsTheProgramAndEndsWhatItStarted) {
    const struct {
        const char* benchmark;
        int code;
        const char* says;
    } cases[] = {
        {"Throws", 1, "a benchmark failed: thrown on purpose"},
        {"Crashes", 128 + SIGSEGV, ""},
        {"LeavesItsChild", 1, "1 processes the benchmarks started were still running at the end; ended now"},
        {"LeavesAChildThatIgnoresSigterm", 1,
         "1 processes the benchmarks started were still running at the end; ended now"},
        {"ReportsAnError", 1, "failed on purpose"},
        {"EndsItsChild", 0, ""},
        {"NoSuchBenchmark", 1, "no benchmark matched"},
    };
    // An empty expected text is found in any output, so those cases check the exit code and the
    // child only. The crash is expected as 128 + 11 = 139, the shell's way of reporting a signal.
    for (const auto& c : cases) {
        const TOutcome outcome = RunBenchmark(c.benchmark);
        EXPECT_EQ(outcome.code, c.code) << c.benchmark << "\n" << outcome.output;
        EXPECT_NE(outcome.output.find(c.says), std::string::npos) << c.benchmark << "\n" << outcome.output;
        // No benchmark runs in this case, so there is no child to look for.
        if (std::string(c.benchmark) != "NoSuchBenchmark") {
            EXPECT_TRUE(outcome.childGone) << c.benchmark;
        }
    }
}

}  // namespace
