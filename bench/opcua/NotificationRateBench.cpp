// Notifications delivered to one node-opcua client subscribed to 10,000
// monitored items, at offered change rates stepped up, for our server and
// for a node-opcua server fed the same changes in the same run. Each run
// reports the delivered rate, the values lost, the server's peak resident
// memory and the CPU share of server and client, to tell which side
// saturated; the summary at the end gives each server's highest rate
// without loss. Our side is the program QRV_BENCH_SERVER_PATH, whose
// variables are ns=1;s= QRV_BENCH_OURS_NAMES and a number.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "BenchRun.h"
#include "support/FreeLoopbackPort.h"
#include "../../tests/platform/opcua/peer/PeerProcess.h"

#ifndef QRV_BENCH_OURS_NAMES
#define QRV_BENCH_OURS_NAMES "B."
#endif

namespace {

// The short form subscribes to a tenth of the items, for one second: most
// of a run is the client's subscription.
const int kItems = qrvbench::Short() ? 1000 : 10000;
const int kSeconds = qrvbench::Short() ? 1 : 4;
constexpr int kStartTimeoutMs = 120000;

enum class Server { Ours, NodeOpcua };

struct Outcome {
    double delivered = 0;
    double rssMb = 0;
    bool keptUp = false;  // every change delivered, at 95 % of the offered rate or more
};
std::map<std::pair<Server, long>, Outcome> gOutcomes;

long Number(const std::string& line, const std::string& key) {
    size_t at = line.find("\"" + key + "\":");
    return at == std::string::npos ? -1 : std::atol(line.c_str() + at + key.size() + 3);
}

double CpuSeconds(pid_t pid) {
    std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    std::istringstream in(stat.substr(stat.rfind(')') + 2));
    std::string field;
    unsigned long long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && in >> field; ++i) {
        if (i == 14) utime = std::stoull(field);
        if (i == 15) stime = std::stoull(field);
    }
    return double(utime + stime) / double(::sysconf(_SC_CLK_TCK));
}

double PeakRssMb(pid_t pid) {
    std::ifstream f("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(f, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
    return 0;
}

bool WaitFor(PeerProcess& p, const char* key, std::string& line, int timeoutMs) {
    while (p.ReadLine(line, timeoutMs))
        if (line.find(key) != std::string::npos) return true;
    return false;
}

void Run(benchmark::State& state, Server kind) {
    const long rate = state.range(0);
    for (auto _ : state) {
        // A port found free may be taken by another program before the
        // server listens: then another one.
        int port = 0;
        std::unique_ptr<PeerProcess> server;
        std::string line;
        for (int attempt = 0; attempt < 3 && line.find("ready") == std::string::npos; ++attempt) {
            port = qrvtest::FreeLoopbackPort();
            const std::vector<std::string> args = {std::to_string(port), std::to_string(kItems),
                                                   std::to_string(rate), std::to_string(kSeconds)};
            server = std::make_unique<PeerProcess>();
            const bool started = kind == Server::Ours ? server->StartProgram(QRV_BENCH_SERVER_PATH, args)
                                                      : server->Start("ua-bench-server.js", args);
            if (!started || !WaitFor(*server, "ready", line, kStartTimeoutMs)) line.clear();
        }
        if (line.find("ready") == std::string::npos) {
            state.SkipWithError("server did not start");
            return;
        }
        PeerProcess client;
        long perItem = rate * kSeconds / kItems;
        client.Start("ua-bench-client.js", {"opc.tcp://127.0.0.1:" + std::to_string(port), std::to_string(kItems),
                                            std::to_string(perItem), std::to_string(kSeconds * 1000 + 15000),
                                            std::string("ns=1;s=") + (kind == Server::Ours ? QRV_BENCH_OURS_NAMES : "B.")});
        if (!WaitFor(client, "subscribed", line, kStartTimeoutMs)) {
            state.SkipWithError(("client did not subscribe: " + line).c_str());
            return;
        }
        double serverCpu0 = CpuSeconds(server->Pid()), clientCpu0 = CpuSeconds(client.Pid());
        auto t0 = std::chrono::steady_clock::now();
        server->WriteLine("go");
        WaitFor(*server, "fed", line, kStartTimeoutMs);
        long fed = Number(line, "fed");
        if (!WaitFor(client, "received", line, kStartTimeoutMs)) {
            state.SkipWithError("client gave no count");
            return;
        }
        double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        double serverCpu = (CpuSeconds(server->Pid()) - serverCpu0) / wall;
        double clientCpu = (CpuSeconds(client.Pid()) - clientCpu0) / wall;
        long received = Number(line, "received"), lost = Number(line, "lost"), ms = Number(line, "ms");
        double delivered = ms > 0 ? double(received) * 1000.0 / double(ms) : 0;
        state.SetIterationTime(wall);
        state.counters["offered_per_s"] = double(rate);
        state.counters["fed"] = double(fed);
        state.counters["received"] = double(received);
        state.counters["lost"] = double(lost);
        state.counters["delivered_per_s"] = delivered;
        state.counters["server_peak_rss_MB"] = PeakRssMb(server->Pid());
        state.counters["server_cpu_cores"] = serverCpu;
        state.counters["client_cpu_cores"] = clientCpu;
        std::string saturated = clientCpu > 0.9 ? "client" : serverCpu > 0.9 ? "server" : "none";
        state.SetLabel(std::string(kind == Server::Ours ? "ours" : "node-opcua") + ", saturated: " + saturated);
        gOutcomes[{kind, rate}] = {delivered, PeakRssMb(server->Pid()),
                                   lost == 0 && received == fed && delivered >= 0.95 * double(rate)};
    }
}

void Ours(benchmark::State& state) { Run(state, Server::Ours); }
void NodeOpcua(benchmark::State& state) { Run(state, Server::NodeOpcua); }

void Rates(benchmark::internal::Benchmark* b) {
    qrvbench::Sizes(b, {10000, 20000, 40000, 80000, 160000, 320000, 640000});
    b->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
}

BENCHMARK(Ours)->Apply(Rates);
BENCHMARK(NodeOpcua)->Apply(Rates);

void Summary() {
    for (Server kind : {Server::Ours, Server::NodeOpcua}) {
        long best = 0;
        Outcome at;
        for (const auto& [key, o] : gOutcomes)
            if (key.first == kind && o.keptUp && key.second > best) best = key.second, at = o;
        std::printf("%s: highest rate delivered in time without loss: %ld changes/s (%.0f/s measured, "
                    "server peak RSS %.1f MB)\n",
                    kind == Server::Ours ? "ours" : "node-opcua", best, at.delivered, at.rssMb);
    }
}

}  // namespace

int main(int argc, char** argv) {
    ::signal(SIGPIPE, SIG_IGN);
    std::string missing = PeerProcess::MissingNode();
    if (!missing.empty()) {
        std::fprintf(stderr, "%s\n", missing.c_str());
        return 1;
    }
    const int result = qrvbench::RunBenchmarks(argc, argv);
    Summary();
    return result;
}
