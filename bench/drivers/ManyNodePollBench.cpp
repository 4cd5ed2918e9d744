// Poll throughput across nodes: N TCPIP nodes (N = 1, 16, 64, 256), each
// with one SCRIPT device reading 100 holding registers per request over its
// own connection to its own libmodbus server, side by side with N bare
// libmodbus client threads against the same servers. The servers run in a
// process of their own (modbus_bench_servers), which also counts the
// requests, so the process CPU measured here is the clients' alone.
//
// Per N and kind, over one measurement window: registers per second over
// all connections (regs_per_s), the time of one request on one connection
// (ms_per_req), process CPU per request (cpu_us_per_req) and resident
// memory (rss_mb). For the server also: the fixed waits of a transaction
// (the connection checks' 1 ms peeks and the discard of stale input of at
// least 10 ms), in time and CPU, as a probe connection that only waits
// measures them during the same window (fixed_wait_ms, fixed_wait_cpu_us),
// the time of a request beyond them (overhead_ms), and its CPU per request
// over libmodbus's at the same N, whole (cpu_ratio) and without the CPU of
// the fixed waits (cpu_ratio_beyond_waits).
#include <benchmark/benchmark.h>
#include <modbus.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "BenchRun.h"
#include "../../tests/platform/opcua/peer/PeerProcess.h"
#include "ModbusPoll.h"
#include "ScriptNodeRun.h"
#include "WaitFor.h"
#include "drivers/TCP61850.h"

namespace qrv::drivers::testing {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRegisters = 100;
constexpr int kRequestsPerRead = 200;
constexpr int kMaxNodes = 256;
constexpr double kWindowSeconds = 2.0;
constexpr int kWarmUpMs = 30000;

// The server processes: one per node and one more for the probe.
class TServers {
public:
    TServers() {
        if (!process_.StartProgram(QRV_MODBUS_SERVERS_PATH, {std::to_string(kMaxNodes + 1)})) return;
        std::string line;
        if (!process_.ReadLine(line, 30000)) return;
        std::istringstream ports(line);
        for (unsigned port = 0; ports >> port;) ports_.push_back(uint16_t(port));
    }
    bool Ready() const { return ports_.size() == size_t(kMaxNodes + 1); }
    uint16_t Port(int index) const { return ports_[size_t(index)]; }
    uint16_t ProbePort() const { return ports_.back(); }
    long Requests() {
        std::string line;
        if (!process_.WriteLine("count") || !process_.ReadLine(line, 5000)) return -1;
        return std::stol(line);
    }

private:
    PeerProcess process_;
    std::vector<uint16_t> ports_;
};

TServers& Servers() {
    static TServers servers;
    return servers;
}

double CpuSeconds(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

double ResidentMegabytes() {
    long pages = 0, resident = 0;
    FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm) return 0;
    if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(statm);
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

struct TWindow {
    double wall = 0;
    double cpu = 0;
    long requests = 0;
    double residentMb = 0;
    // Means of the probe's rounds, seconds.
    double fixedWait = 0;
    double fixedWaitCpu = 0;
};

// Waits until every connection has been served a few times, then measures
// one window while a probe connection repeats the fixed waits. The probe's
// own CPU is not counted.
bool MeasureWindow(int connections, TWindow& window) {
    const long before = Servers().Requests();
    if (!WaitFor([&] { return Servers().Requests() >= before + 3L * connections; }, kWarmUpMs))
        return false;
    std::atomic<bool> stop{false};
    std::atomic<bool> started{false};
    double probeTotal = 0, probeCpu = 0;
    long probeRounds = 0;
    std::thread probe([&] {
        MBSOCKET socket;
        ConnectIdle(socket, Servers().ProbePort());
        started = true;
        const double cpu = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
        while (!stop) {
            probeTotal += FixedWaitRound(socket);
            ++probeRounds;
        }
        probeCpu = CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - cpu;
        socket.CloseTcp();
    });
    WaitFor([&] { return started.load(); }, 10000);
    const long first = Servers().Requests();
    const double cpu = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
    const auto start = Clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(kWindowSeconds));
    window.requests = Servers().Requests() - first;
    window.wall = std::chrono::duration<double>(Clock::now() - start).count();
    stop = true;
    probe.join();
    window.cpu = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - cpu - probeCpu;
    window.residentMb = ResidentMegabytes();
    window.fixedWait = probeRounds > 0 ? probeTotal / double(probeRounds) : 0;
    window.fixedWaitCpu = probeRounds > 0 ? probeCpu / double(probeRounds) : 0;
    return window.requests > 0;
}

// CPU per request of the libmodbus clients, by N, for the server's ratio.
std::map<int, double>& LibmodbusCpuPerRequest() {
    static std::map<int, double> figures;
    return figures;
}

void ReportCommon(benchmark::State& state, int connections, const TWindow& window) {
    state.SetIterationTime(window.wall);
    state.counters["ms_per_req"] = double(connections) * window.wall / double(window.requests) * 1000;
    state.counters["regs_per_s"] = double(window.requests) * kRegisters / window.wall;
    state.counters["cpu_us_per_req"] = window.cpu / double(window.requests) * 1e6;
    state.counters["rss_mb"] = window.residentMb;
}

void BM_LibmodbusClients(benchmark::State& state) {
    const int nodes = int(state.range(0));
    if (!Servers().Ready()) return state.SkipWithError("the Modbus servers did not start");
    std::atomic<bool> stop{false};
    std::atomic<int> failures{0};
    std::vector<std::thread> clients;
    for (int i = 0; i < nodes; ++i)
        clients.emplace_back([&, port = Servers().Port(i)] {
            modbus_t* client = modbus_new_tcp("127.0.0.1", port);
            uint16_t registers[kRegisters];
            if (modbus_connect(client) != 0) ++failures;
            while (!stop && failures == 0)
                if (modbus_read_registers(client, 0, kRegisters, registers) != kRegisters) ++failures;
            modbus_close(client);
            modbus_free(client);
        });
    TWindow window;
    for (auto _ : state) {
        if (!MeasureWindow(nodes, window)) state.SkipWithError("the clients do not poll");
    }
    stop = true;
    for (auto& client : clients) client.join();
    if (failures > 0) return state.SkipWithError("a libmodbus read failed");
    ReportCommon(state, nodes, window);
    LibmodbusCpuPerRequest()[nodes] = window.cpu / double(window.requests);
}

void BM_ServerScriptPoll(benchmark::State& state) {
    const int nodes = int(state.range(0));
    if (!Servers().Ready()) return state.SkipWithError("the Modbus servers did not start");
    TScriptNodeRun run(uint32_t(nodes + 16));
    if (!run.Installed()) return state.SkipWithError("the SCRIPT package is missing");
    const std::string script = ModbusPollScript(kRegisters, kRequestsPerRead);
    for (int i = 0; i < nodes; ++i) {
        TCommNode& node = run.AddNode("N" + std::to_string(i), "TCPIP");
        node.IPPort = Servers().Port(i);
        TDevice& device = run.AddScriptDevice(node, "Dev", script, {});
        device.ReadingInterval = 10;
        device.WaitingTimeout = 0;
    }
    run.Start([&run](TCommNode& node) { return std::make_unique<TCP61850>(run.context, 0, &node); });
    TWindow window;
    for (auto _ : state) {
        if (!MeasureWindow(nodes, window)) state.SkipWithError("the node threads do not poll");
    }
    if (window.requests <= 0) return;
    ReportCommon(state, nodes, window);
    const double perRequest = double(nodes) * window.wall / double(window.requests);
    state.counters["fixed_wait_ms"] = window.fixedWait * 1000;
    state.counters["overhead_ms"] = (perRequest - window.fixedWait) * 1000;
    state.counters["fixed_wait_cpu_us"] = window.fixedWaitCpu * 1e6;
    const auto libmodbus = LibmodbusCpuPerRequest().find(nodes);
    if (libmodbus == LibmodbusCpuPerRequest().end()) return;
    const double cpuPerRequest = window.cpu / double(window.requests);
    state.counters["cpu_ratio"] = cpuPerRequest / libmodbus->second;
    state.counters["cpu_ratio_beyond_waits"] = (cpuPerRequest - window.fixedWaitCpu) / libmodbus->second;
}

}  // namespace
}  // namespace qrv::drivers::testing

int main(int argc, char** argv) {
    using namespace qrv::drivers::testing;
    for (const int nodes : {1, 16, 64, kMaxNodes}) {
        benchmark::RegisterBenchmark("BM_LibmodbusClients", BM_LibmodbusClients)
            ->Arg(nodes)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_ServerScriptPoll", BM_ServerScriptPoll)
            ->Arg(nodes)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
        if (qrvbench::Short()) break;
    }
    return qrvbench::RunBenchmarks(argc, argv);
}
