// A serial slave node's listener under an unbroken stream from a master on
// a socat pseudo-terminal pair: 100, 200 and 400 KB written without a pause,
// then, after a pause, a one-byte request. The time runs from the first
// byte written until that request is on the trace, so it holds the whole
// stream's reception (its first 32,768 bytes as one request, the rest
// dropped up to the pause). Linear cost shows as a steady time per KB.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "BenchRun.h"
#include "SerialTestSupport.h"
#include "SocatPair.h"
#include "core/ComPortTable.h"
#include "core/CoreContext.h"
#include "drivers/MBCOM.h"
#include "drivers/SerialPorts.h"
#include "pcomm/PortLibrary.h"

namespace qrv::drivers::testing {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kPort = 9;
constexpr int kCharacterIntervalMs = 20;
const std::string kRequestMark = "Buffer for slave|(COM9) Rx: [";

// Lengths of the requests the listener put on the trace, in order.
std::vector<int> RequestLengths(const Lines& lines) {
    std::vector<int> lengths;
    for (const std::string& line : lines)
        if (line.rfind(kRequestMark, 0) == 0) lengths.push_back(std::stoi(line.substr(kRequestMark.size())));
    return lengths;
}

void WriteAll(int fd, const std::vector<uint8_t>& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) return;
        done += size_t(n);
    }
}

// A slave node on COM9 without devices: nothing is answered, every request
// is traced.
class TSlaveLine {
public:
    TSlaveLine() {
        if (!pair.Ready()) return;
        pair.MapPort(kPort);
        table.StartRun();
        context.Router = &router;
        node.NameInTree = "N1";
        node.TypeNode = "COM";
        node.COMPort = kPort;
        node.CharacterInterval = kCharacterIntervalMs;
        node.ConnectOfSlave = true;
        com = std::make_unique<MBCOM>(context, 0, &node, ports, &trace);
        com->OpenNode();
    }
    ~TSlaveLine() {
        if (com) {
            com->Terminate();
            com->CloseNode();
        }
        com.reset();
        table.StopRun();
        unsetenv(("QRV_COM" + std::to_string(kPort)).c_str());
    }
    bool Ready() const { return com && com->IsPortOpen(); }

    // Seconds from the stream's first byte until the one-byte request after
    // it was received; the lengths of the requests the stream made.
    double Stream(size_t bytes, std::vector<int>& requests) {
        const size_t before = RequestLengths(trace.Get()).size();
        const auto start = Clock::now();
        WriteAll(pair.Peer(), std::vector<uint8_t>(bytes, 0x41));
        // Sent again while the rest of the stream is still being dropped.
        for (;;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(3 * kCharacterIntervalMs));
            WriteAll(pair.Peer(), {0x42});
            const auto sent = Clock::now();
            while (Clock::now() - sent < std::chrono::milliseconds(200)) {
                const std::vector<int> lengths = RequestLengths(trace.Get());
                if (lengths.size() > before && lengths.back() == 1) {
                    requests.assign(lengths.begin() + long(before), lengths.end() - 1);
                    return std::chrono::duration<double>(Clock::now() - start).count();
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
    }

private:
    SocatPair pair;
    TLibraryPortOps ops{pcomm::Library()};
    TComPortTable table{pcomm::Library()};
    TSerialPorts ports{table, ops};
    TSerialRouter router;
    TSerialTrace trace;
    TCoreContext context;
    TCommNode node{context};
    std::unique_ptr<MBCOM> com;
};

void BM_UnbrokenStreamIntoASerialSlave(benchmark::State& state) {
    const size_t bytes = size_t(state.range(0)) * 1024;
    TSlaveLine line;
    if (!line.Ready()) {
        state.SkipWithError("no pseudo-terminal pair or port");
        return;
    }
    std::vector<int> requests;
    double total = 0;
    for (auto _ : state) {
        const double seconds = line.Stream(bytes, requests);
        state.SetIterationTime(seconds);
        total += seconds;
    }
    for (int length : requests)
        if (length > 32768) state.SkipWithError("a request grew beyond the buffer's 32768 bytes");
    state.counters["requests"] = double(requests.size());
    state.counters["first_request_bytes"] = requests.empty() ? 0 : double(requests.front());
    state.counters["ms_per_100KB"] = total / double(state.iterations()) * 1000 * 100 / double(state.range(0));
}
BENCHMARK(BM_UnbrokenStreamIntoASerialSlave)
    ->Apply([](benchmark::internal::Benchmark* b) { qrvbench::Sizes(b, {100, 200, 400}); })
    ->Iterations(qrvbench::Iterations(3))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qrv::drivers::testing
