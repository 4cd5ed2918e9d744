// qrvsvc /RUN on 100,000 tags (10 PROGRAM nodes of 10 devices of 1,000
// tags) under a notify socket of the benchmark: from the start to
// "READY=1", from the start to run mode (the Server.log line "Start
// Configuration " that follows the run-time build), and from SIGTERM to the
// exit (goals: under 1 s, under 10 s, well inside TimeoutStopSec=60).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "BenchRun.h"
#include "support/ServiceRun.h"

namespace {

using Clock = std::chrono::steady_clock;
using qrv::config::TPropertyList;
using qrv::config::TreeNode;

// Generates a large project and takes the service through repeated start, run and stop cycles,
// timing three stretches of each. Readiness comes from the result of Start, run mode from polling
// the server's log, and the end from the result of Stop. The sums are averaged at the end, so a
// cycle that fails returns early and reports none of the three counters.
void BigProject(qrv::config::ObjectTree& tree) {
    TreeNode* main = tree.AddChild(nullptr);
    main->Properties() = TPropertyList({"Category=Main", "NameInTree=Server", "Level=0", "CreateLogFile=true",
                                        "MaxSizeRecords=1000", "LogInfo=true", "LogError=true"});
    for (int n = 0; n < 10; ++n) {
        TreeNode* node = tree.AddChild(main);
        node->Properties() = TPropertyList({"Category=Bus", "NameInTree=N" + std::to_string(n), "Level=1",
                                            "TypeNode=PROGRAM", "Enabled=true", "IPPort=502", "COMPort=1",
                                            "ModemWaitConnect=60"});
        for (int d = 0; d < 10; ++d) {
            TreeNode* device = tree.AddChild(node);
            device->Properties() = TPropertyList({"Category=Device", "NameInTree=D" + std::to_string(d),
                                                  "Level=2", "Enabled=true", "WaitingTimeout=0",
                                                  "ReadingInterval=1000", "BReadingInterval=0",
                                                  "ReadingIntervalTakt=1"});
            // Tag names repeat in every device; only the path through node and device tells them
            // apart, as in N0, D1, T5 and N0, D2, T5.
            for (int t = 0; t < 1000; ++t)
                tree.AddChild(device)->Properties() =
                    TPropertyList({"Category=Teg", "NameInTree=T" + std::to_string(t), "Level=3", "Enabled=true",
                                   "Type=float", "Access=ReadWrite", "Comment=generated"});
        }
    }
}

void ServiceLife(benchmark::State& state) {
    // Static, so one object is constructed on the first call and serves every cycle.
    static qrvbench::TServiceRun run(BigProject);
    double ready = 0, running = 0, stopped = 0;
    for (auto _ : state) {
        // A log left from the cycle before would already hold the awaited line and end the wait
        // below at once. A missing file is no error here.
        std::filesystem::remove(run.data + "/SERVERLOGS/Server.log");
        const auto begun = Clock::now();
        if (!run.Start(std::chrono::seconds(30))) {
            state.SkipWithError("qrvsvc did not start or sent no READY=1");
            return;
        }
        ready += std::chrono::duration<double>(Clock::now() - begun).count();
        while (run.ServerLog().find("Start Configuration ") == std::string::npos) {
            // The limit counts from the start of the process, so the time spent in Start is part
            // of the 120 seconds.
            if (Clock::now() - begun > std::chrono::seconds(120)) {
                run.Stop(0);
                state.SkipWithError("run mode not reached");
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // Also measured from the start, so it includes the time to readiness: ready after 0.5 s
        // and run mode 4 s later adds 4.5.
        running += std::chrono::duration<double>(Clock::now() - begun).count();
        // Let run mode settle before the stop.
        std::this_thread::sleep_for(std::chrono::seconds(2));
        // Taken after the pause, which keeps those two seconds out of the stop time.
        const auto asked = Clock::now();
        const bool ended = run.Stop();
        stopped += std::chrono::duration<double>(Clock::now() - asked).count();
        if (!ended) {
            state.SkipWithError("the stop did not end with exit code 0");
            return;
        }
    }
    const double n = double(state.iterations());
    state.counters["to_READY_s"] = ready / n;
    state.counters["to_run_mode_s"] = running / n;
    state.counters["SIGTERM_to_exit_s"] = stopped / n;
}
// The benchmark's own wall time per iteration includes the settling pause; the three counters
// leave it out.
BENCHMARK(ServiceLife)->Iterations(qrvbench::Iterations(3))->Unit(benchmark::kSecond);

}  // namespace
