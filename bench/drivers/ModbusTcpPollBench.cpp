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

#include "DriversTestSupport.h"
#include "ModbusTcpServer.h"
#include "WaitFor.h"
#include "core/CommNode.h"
#include "core/CoreContext.h"
#include "core/Device.h"
#include "core/NodeThreads.h"
#include "core/Teg.h"
#include "drivers/MBSOCKET.h"
#include "drivers/PluginHost.h"
#include "drivers/ScriptPackageInstall.h"
#include "drivers/TCP61850.h"
#include "scripting/ObjectScriptEngine.h"
#include "scripting/ScriptContext.h"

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

// What every client transaction of the node thread waits at least on an
// idle connection: the connection check before the exchange and again
// before the send, and the discard of stale input.
double FixedWaitSeconds() {
    static const double seconds = [] {
        MBSOCKET socket;
        socket.SetAddress("127.0.0.1", Server().Port());
        socket.OpenTcp();
        while (socket.PollTcpState() == MBSOCKET::Connecting) {
        }
        uint8_t scratch[2048];
        constexpr int kRounds = 50;
        const auto start = Clock::now();
        for (int i = 0; i < kRounds; ++i) {
            socket.PollTcpState();
            socket.ReceiveAvailable(scratch, sizeof scratch, 1);
            socket.PollTcpState();
        }
        const double perRound = SecondsSince(start) / kRounds;
        socket.CloseTcp();
        return perRound;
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

const std::string kPollScript = R"(
local tid = 0
function OnInit() end
function OnAfterReading() end
function OnBeforeReading()
  local last = 0
  for k = 1, )" + std::to_string(kRequestsPerPass) + R"( do
    tid = (tid + 1) % 65536
    local request = {math.floor(tid / 256), tid % 256, 0, 0, 0, 6, 1, 3, 0, 0, 0, )" +
                                 std::to_string(kRegisters) + R"(}
    last = server.SendAndReceiveDataByMask(0, #request, nil, request, nil, )" +
                                 std::to_string(9 + 2 * kRegisters) + R"()
  end
  server.WriteTag('N.Dev.Last', last)
end
)";

// The run-time model of one TCPIP node with the polling script device.
struct TServerPoll {
    TServerPoll() {
        InstallScriptPackage(QRV_SCRIPT_PACKAGE_DIR, folder.Data());
        catalogue.LoadPluginCatalogue(folder.Data());
        context.Settings.SystemScanningKwant = 10;
        context.Shell.RunModeActive = true;
        context.Shell.DataFolder = folder.Data();
        context.PluginHost = &host;
        devices.ScriptEvents = &runners;
        context.Registries.CreateTagRegistry(16);
        node.NameInTree = "N";
        node.TypeNode = "TCPIP";
        node.IPAddress = "127.0.0.1";
        node.IPPort = Server().Port();
        const std::string path = host.GetPluginDllPath("SCRIPT");
        auto made = std::make_unique<TDevice>(devices, &node, nullptr, path,
                                              host.GetPluginProtocolLock("SCRIPT"));
        TDevice& device = *made;
        device.Name = std::u16string(u"Dev");
        device.FullName = std::u16string(u"N.Dev");
        device.ProtocolName = "SCRIPT";
        device.ReadingInterval = 10;
        device.WaitingTimeout = 0;
        device.EnableScript = true;
        device.ScriptText = kPollScript;
        node.Devices.push_back(std::move(made));
        device.Tags.push_back(std::make_unique<TTeg>(&node, &device));
        TTeg& tag = *device.Tags.back();
        tag.Name = std::u16string(u"Last");
        tag.FullName = std::u16string(u"N.Dev.Last");
        tag.Type = OPCQX_TYPE_INT32;
        tag.CreateRequestRecord();
        context.Registries.AddTagToRegistry("N.Dev.Last", &tag);
        device.SetupPlugin(path, host.GetPluginProtocolLock("SCRIPT"));
        threads.push_back(std::make_unique<TCP61850>(context, 0, &node));
        StartNodeThreads(context, threads);
    }
    ~TServerPoll() {
        StopNodeThreads(context, threads, 5000);
        devices.ScriptEvents = nullptr;
        context.Registries.FreeTagRegistry();
    }

    TPackageFolder folder;
    RecordingWindow window;
    TPluginCatalogue catalogue{TPluginHostServices{&window, nullptr}};
    TPluginHost host{catalogue};
    TCoreContext context;
    TScriptContext scripts{context};
    TLuaObjectScriptEvents runners{scripts};
    TDeviceContext devices{context};
    TCommNode node{context};
    TNodeThreadList threads;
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
BENCHMARK(BM_ServerScriptPoll)->UseManualTime()->Iterations(6)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qrv::drivers::testing

BENCHMARK_MAIN();
