// Spontaneous M_ME_NC_1 points per second that one master receives over
// loopback. The producer keeps fewer ASDUs in flight than the connection's
// queue holds, so nothing should be lost; losses (gaps in the addresses the
// master sees) and the slave's logged drops are counted all the same.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "BenchMaster.h"
#include "iec104/CS104_Slave.h"

namespace {

using namespace std::chrono_literals;

constexpr int kQueueSize = 100;
// 90 of the 100 places, which leaves ten spare.
constexpr int kInFlightLimit = kQueueSize - 10;
constexpr int kPointsPerRun = 300000;

// Counts the slave's logged drops ("..., N oldest ASDUs dropped").
std::atomic<uint64_t> loggedDrops{0};

// Called for each line the slave logs; a line that reports no drop adds 0. The total is atomic
// because the slave may log from a thread of its own.
void countDrops(void*, const char* message) { loggedDrops += iec104::bench::droppedAsdus(message); }

// Counts the points one master receives and the gaps in their addresses.
class CountingMaster {
public:
    explicit CountingMaster(int port) : master_(port, 8, [this](sCS101_ASDU& asdu) { onAsdu(asdu); }) {}

    bool started() const { return master_.started(); }
    uint64_t points() const { return points_; }
    uint64_t asdus() const { return master_.asdus(); }
    uint64_t lost() const { return lost_; }

private:
    // Runs on the master's reader thread, hence the atomic totals; nextIoa_ is touched by this
    // thread only. An element taken from the ASDU belongs to the caller and has to be destroyed.
    void onAsdu(sCS101_ASDU& asdu) {
        for (int i = 0; i < asdu.numberOfElements; ++i) {
            InformationObject io = CS101_ASDU_getElement(&asdu, i);
            const int ioa = InformationObject_getObjectAddress(io);
            InformationObject_destroy(io);
            // The difference is taken modulo 2^24, the size of the address space. Expecting 10 and
            // getting 13 counts 3 lost; expecting 16777215 and getting 1 counts 2, namely 16777215
            // and 0.
            if (ioa != nextIoa_)
                lost_ += static_cast<uint64_t>((ioa - nextIoa_ + (1 << 24)) % (1 << 24));
            nextIoa_ = (ioa + 1) % (1 << 24);
        }
        points_ += static_cast<uint64_t>(asdu.numberOfElements);
    }

    std::atomic<uint64_t> points_{0};
    std::atomic<uint64_t> lost_{0};
    // Has to match the first address the producer sends, or the first point would count as a gap.
    int nextIoa_ = 1;
    // Declared last, so that the totals exist before its reader thread starts and outlive that
    // thread on destruction.
    iec104::bench::BenchMaster master_;
};

void BM_SpontaneousMeasuredValuesToOneMaster(benchmark::State& state) {
    const int port = iec104::bench::freePort();
    CS104_Slave slave = CS104_Slave_create(kQueueSize, kQueueSize);
    CS104_Slave_setLocalAddress(slave, "127.0.0.1");
    CS104_Slave_setLocalPort(slave, port);
    CS104_Slave_setLogHandler(slave, &countDrops, nullptr);
    CS104_Slave_start(slave);
    if (!CS104_Slave_isRunning(slave)) {
        state.SkipWithError("slave did not start");
        CS104_Slave_destroy(slave);
        return;
    }
    CountingMaster master(port);
    // Waits up to two seconds (200 times 10 ms). Points sent before the transfer is confirmed
    // would not measure the connection's throughput.
    for (int i = 0; i < 200 && !master.started(); ++i) std::this_thread::sleep_for(10ms);
    if (!master.started()) {
        state.SkipWithError("STARTDT not confirmed");
        CS104_Slave_destroy(slave);
        return;
    }

    uint64_t sentPoints = 0;
    uint64_t sentAsdus = 0;
    int ioa = 1;
    sCS101_ASDU asdu;
    sInformationObject io;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (int run = 0; run < kPointsPerRun;) {
            // Sent minus received is what is still under way. At 90 the producer yields until the
            // master has handled another ASDU, which keeps the slave's queue from overflowing.
            while (sentAsdus - master.asdus() >= static_cast<uint64_t>(kInFlightLimit))
                std::this_thread::yield();
            CS101_ASDU_initializeStatic(&asdu, CS104_Slave_getAppLayerParameters(slave), false,
                                        CS101_COT_SPONTANEOUS, 0, 1, false, false);
            // Adding fails once the ASDU is full, which ends the loop. Address and counter advance
            // only for a point that went in, so the refused one is built again with the same
            // address for the next ASDU and leaves no gap. The run's limit is checked between
            // ASDUs only, so a run may send slightly more than 300,000 points.
            while (CS101_ASDU_addInformationObject(
                &asdu, MeasuredValueShort_create(&io, ioa, static_cast<float>(run),
                                                 IEC60870_QUALITY_GOOD))) {
                ioa = (ioa + 1) % (1 << 24);
                ++run;
            }
            CS104_Slave_enqueueASDU(slave, &asdu);
            sentPoints += static_cast<uint64_t>(asdu.numberOfElements);
            ++sentAsdus;
        }
        // Ends when each point sent is either received or known to be lost. A loss at the very end
        // shows no gap, as no later address follows it, so the deadline keeps the wait finite.
        const auto deadline = std::chrono::steady_clock::now() + 5s;
        while (master.points() + master.lost() < sentPoints &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
        // Covers the time from the first point built to the last one accounted for, including the
        // delivery that goes on after the last enqueue.
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.SetItemsProcessed(static_cast<int64_t>(master.points()));
    state.counters["points_sent"] = static_cast<double>(sentPoints);
    state.counters["points_received"] = static_cast<double>(master.points());
    // Taken from the totals rather than from the gaps, so that it includes points missing at the
    // very end.
    state.counters["points_lost"] = static_cast<double>(sentPoints - master.points());
    state.counters["asdus_dropped_by_slave"] = static_cast<double>(loggedDrops.load());
    CS104_Slave_destroy(slave);
}

BENCHMARK(BM_SpontaneousMeasuredValuesToOneMaster)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
