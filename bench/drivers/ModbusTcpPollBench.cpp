// The Modbus TCP poll of 100 holding registers per request against one
// libmodbus server: a bare libmodbus client loop, and the server's own poll
// (a SCRIPT device on a TCPIP node, WaitingTimeout 0, its OnBeforeReading
// looping SendAndReceiveDataByMask). The fixed waits of every transaction
// of the node thread (the two connection checks' peeks and the discard of
// stale input) are measured on an idle connection, so the server's overhead per
// request is its time per request minus those waits.
#include <benchmark/benchmark.h>
#include <modbus.h>

#include <chrono>
#include <memory>
#include <string>

#include "BenchRun.h"
#include "ModbusPoll.h"
#include "ModbusTcpServer.h"
#include "ScriptNodeRun.h"
#include "WaitFor.h"
#include "drivers/MBSOCKET.h"
#include "drivers/TCP61850.h"

namespace qrv::drivers::testing {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRegisters = 100;
constexpr int kRequestsPerPass = 200;

TModbusTcpServer& Server() {
    static TModbusTcpServer server(kRegisters);
    return server;
}

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The fixed waits of a transaction, averaged over 50 rounds.
double FixedWaitSeconds() {
    static const double seconds = [] {
        MBSOCKET socket;
        ConnectIdle(socket, Server().Port());
        constexpr int kRounds = 50;
        double total = 0;
        for (int i = 0; i < kRounds; ++i) total += FixedWaitRound(socket);
        socket.CloseTcp();
        return total / kRounds;
    }();
    return seconds;
}

void BM_FixedWaitsOfATransaction(benchmark::State& state) {
    for (auto _ : state) state.SetIterationTime(FixedWaitSeconds());
    state.counters["fixed_wait_ms"] = FixedWaitSeconds() * 1000;
}

void BM_LibmodbusClientLoop(benchmark::State& state) {
    modbus_t* client = modbus_new_tcp("127.0.0.1", Server().Port());
    if (modbus_connect(client) != 0) {
        state.SkipWithError("no connection");
        modbus_free(client);
        return;
    }
    uint16_t registers[kRegisters];
    for (auto _ : state) {
        if (modbus_read_registers(client, 0, kRegisters, registers) != kRegisters) {
            state.SkipWithError("read failed");
            break;
        }
    }
    state.counters["requests_per_s"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    modbus_close(client);
    modbus_free(client);
}

const std::string kPollScript = ModbusPollScript(kRegisters, kRequestsPerPass, "N.Dev.Last");

// The run-time model of one TCPIP node with the polling script device.
struct TServerPoll {
    TServerPoll() {
        TCommNode& node = run.AddNode("N", "TCPIP");
        node.IPPort = Server().Port();
        TDevice& device = run.AddScriptDevice(node, "Dev", kPollScript, {"Last"});
        device.ReadingInterval = 10;
        device.WaitingTimeout = 0;
        run.Start([this](TCommNode& n) { return std::make_unique<TCP61850>(run.context, 0, &n); });
    }

    TScriptNodeRun run;
};

void BM_ServerScriptPoll(benchmark::State& state) {
    TServerPoll poll;
    constexpr int kBatch = 50;
    if (!WaitFor([] { return Server().Requests() > 0; }, 5000)) {
        state.SkipWithError("the node thread does not poll");
        return;
    }
    double total = 0;
    for (auto _ : state) {
        const long target = Server().Requests() + kBatch;
        const auto start = Clock::now();
        if (!WaitFor([target] { return Server().Requests() >= target; }, 60000)) {
            state.SkipWithError("the poll stopped");
            break;
        }
        const double seconds = SecondsSince(start);
        total += seconds;
        state.SetIterationTime(seconds / kBatch);
    }
    const double perRequest = total / (double(state.iterations()) * kBatch);
    state.counters["requests_per_s"] = 1 / perRequest;
    state.counters["ms_per_request"] = perRequest * 1000;
    state.counters["fixed_wait_ms"] = FixedWaitSeconds() * 1000;
    state.counters["overhead_ms"] = (perRequest - FixedWaitSeconds()) * 1000;
}

BENCHMARK(BM_FixedWaitsOfATransaction)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibmodbusClientLoop)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ServerScriptPoll)->UseManualTime()->Iterations(qrvbench::Iterations(6))->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qrv::drivers::testing
