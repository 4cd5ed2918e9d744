// Spontaneous IEC 104 points per second from the distribution: 10,000
// analog tags, every one changed in every pass, go through the distribution
// pass, the push and the flush to one master that acknowledges every 8th
// I-frame (w). A pass starts once the master has the whole previous pass
// (or 5 s passed), so the time of an iteration is the way from the pass to
// the master. Points lost (passes missing in the values an address shows)
// and the ASDUs the slave logged as dropped are counted; "pass_ms" is the
// time of the distribution call alone.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "BenchRun.h"
#include "BenchMaster.h"
#include "ServedModel.h"
#include "serving/iec104/IEC104Server.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr int kTags = 10000;
constexpr int kW = 8;

// Per address the pass it showed last; a pass skipped is a point lost.
class TPassCountingMaster {
public:
    explicit TPassCountingMaster(int port)
        : last_(kTags + 1, 0), master_(port, kW, [this](sCS101_ASDU& asdu) { OnAsdu(asdu); }) {}

    bool Started() const { return master_.started(); }
    uint64_t Points() const { return points_; }
    uint64_t Lost() const { return lost_; }
    bool WaitFor(uint64_t points, std::chrono::milliseconds limit) const {
        const auto deadline = Clock::now() + limit;
        while (points_ < points && Clock::now() < deadline) std::this_thread::yield();
        return points_ >= points;
    }

private:
    void OnAsdu(sCS101_ASDU& asdu) {
        for (int i = 0; i < asdu.numberOfElements; ++i) {
            InformationObject io = CS101_ASDU_getElement(&asdu, i);
            const int address = InformationObject_getObjectAddress(io);
            const auto pass = int(MeasuredValueShort_getValue(io));
            InformationObject_destroy(io);
            if (address < 1 || address > kTags) continue;
            int& last = last_[size_t(address)];
            if (pass > last + 1) lost_ += uint64_t(pass - last - 1);
            last = pass;
        }
        points_ += uint64_t(asdu.numberOfElements);
    }

    std::vector<int> last_;
    std::atomic<uint64_t> points_{0};
    std::atomic<uint64_t> lost_{0};
    iec104::bench::BenchMaster master_;
};

uint64_t LoggedDrops(qrv::TMessageRouter& router) {
    uint64_t drops = 0;
    for (const auto& line : router.IncomingLines(qrv::MessageListKind::Main))
        drops += iec104::bench::droppedAsdus(line.Text);
    return drops;
}

// Arg 0: measured values without time tag (M_ME_NC_1); 1: with CP56 (M_ME_TF_1).
void BM_SpontaneousPointsFromTheDistribution(benchmark::State& state) {
    const char* sendType = state.range(0) == 0 ? "M_ME_NC_1" : "M_ME_TF_1";
    const int port = iec104::bench::freePort();
    qrv::bench::TServedModel model;
    qrv::serving::TIEC104Server iec104(model.Runtime);
    model.Serving.SetIEC104Side(&iec104, &iec104);
    const bool built = model.Build(kTags, "double", {"IEC104Enable=true", "IEC104_PORT=" + std::to_string(port)},
                                   [&](int t) {
                                       return std::vector<std::string>{"IEC104_Connect=true",
                                                                       "IEC104_Address=" + std::to_string(t + 1),
                                                                       "IEC104_Reason=true",
                                                                       std::string("IEC104_SendType=") + sendType};
                                   });
    if (!built) {
        state.SkipWithError("no model");
        return;
    }
    model.Runtime.Router.CreateMessageLists();
    model.Core.Shell.RunModeActive = true;
    iec104.StartIEC104Server();
    TPassCountingMaster master(port);
    for (int i = 0; i < 200 && !(master.Started() && iec104.GetIEC104ConnectionCount() == 1); ++i)
        std::this_thread::sleep_for(10ms);
    if (iec104.GetIEC104ConnectionCount() != 1) {
        state.SkipWithError("no master");
        return;
    }

    int pass = 0;
    double passSeconds = 0;
    for (auto _ : state) {
        ++pass;
        for (auto* record : model.Records) {
            record->ValueDouble = pass;
            record->Quality = 192;
        }
        const auto start = Clock::now();
        model.Serving.DistributeTagValues(nullptr, model.Records, false);
        passSeconds += std::chrono::duration<double>(Clock::now() - start).count();
        if (!master.WaitFor(uint64_t(pass) * kTags, 5s)) state.SkipWithError("a pass did not arrive whole");
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    state.SetItemsProcessed(int64_t(master.Points()));
    state.counters["pass_ms"] = pass > 0 ? passSeconds * 1000 / pass : 0;
    state.counters["points_sent"] = double(pass) * kTags;
    state.counters["points_received"] = double(master.Points());
    state.counters["points_lost"] = double(master.Lost());
    state.counters["asdus_dropped_by_slave"] = double(LoggedDrops(model.Runtime.Router));
    iec104.StopIEC104Server();
    model.Runtime.Router.FreeMessageLists();
}

BENCHMARK(BM_SpontaneousPointsFromTheDistribution)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(qrvbench::Iterations(30));

}  // namespace
