// Spontaneous M_ME_NC_1 points per second that one master receives over
// loopback. The producer keeps fewer ASDUs in flight than the connection's
// queue holds, so nothing should be lost; losses (gaps in the addresses the
// master sees) and the slave's logged drops are counted all the same.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "iec104/ApciCodec.h"
#include "iec104/AsduCodec.h"
#include "iec104/CS104_Slave.h"

namespace {

using namespace std::chrono_literals;

constexpr int kQueueSize = 100;
constexpr int kInFlightLimit = kQueueSize - 10;
constexpr int kPointsPerRun = 300000;

int freePort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof addr;
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &length);
    ::close(fd);
    return ntohs(addr.sin_port);
}

// Counts the slave's logged drops ("..., N oldest ASDUs dropped").
std::atomic<uint64_t> loggedDrops{0};

void countDrops(void*, const char* message) {
    const std::string line(message);
    const auto at = line.find(" oldest ASDUs dropped");
    if (at == std::string::npos) return;
    const auto start = line.rfind(' ', at - 1);
    loggedDrops += std::strtoull(line.c_str() + start + 1, nullptr, 10);
}

// A master that starts data transfer, acknowledges every w-th I-frame and
// counts the points it receives and the gaps in their addresses.
class CountingMaster {
public:
    explicit CountingMaster(int port) {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(static_cast<uint16_t>(port));
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
        const int on = 1;
        ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        std::vector<uint8_t> start;
        iec104::encodeUFrame(iec104::UFunction::StartDtAct, start);
        ::send(fd_, start.data(), start.size(), MSG_NOSIGNAL);
        reader_ = std::thread([this] { read(); });
    }

    ~CountingMaster() {
        ::shutdown(fd_, SHUT_RDWR);
        reader_.join();
        ::close(fd_);
    }

    bool connected() const { return connected_; }
    bool started() const { return started_; }
    uint64_t points() const { return points_; }
    uint64_t asdus() const { return asdus_; }
    uint64_t lost() const { return lost_; }

private:
    void read() {
        std::vector<uint8_t> rx;
        uint8_t buffer[65536];
        while (true) {
            const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
            if (n <= 0) return;
            rx.insert(rx.end(), buffer, buffer + n);
            size_t offset = 0;
            while (true) {
                const auto r = iec104::decodeFrame(std::span(rx).subspan(offset));
                if (r.status != iec104::FrameDecodeStatus::Frame) break;
                offset += r.consumed;
                if (r.frame.format == iec104::FrameFormat::U) started_ = true;
                if (r.frame.format == iec104::FrameFormat::I) onAsdu(r.frame.asdu);
            }
            rx.erase(rx.begin(), rx.begin() + static_cast<std::ptrdiff_t>(offset));
        }
    }

    void onAsdu(std::span<const uint8_t> bytes) {
        iec104::AsduDecodeResult decoded = iec104::decodeAsdu(bytes);
        for (int i = 0; i < decoded.asdu.numberOfElements; ++i) {
            InformationObject io = CS101_ASDU_getElement(&decoded.asdu, i);
            const int ioa = InformationObject_getObjectAddress(io);
            InformationObject_destroy(io);
            if (ioa != nextIoa_)
                lost_ += static_cast<uint64_t>((ioa - nextIoa_ + (1 << 24)) % (1 << 24));
            nextIoa_ = (ioa + 1) % (1 << 24);
        }
        points_ += static_cast<uint64_t>(decoded.asdu.numberOfElements);
        ++asdus_;
        receiveSeq_ = static_cast<uint16_t>((receiveSeq_ + 1) % iec104::kSeqModulo);
        if (++unacked_ >= 8) {
            std::vector<uint8_t> ack;
            iec104::encodeSFrame(receiveSeq_, ack);
            ::send(fd_, ack.data(), ack.size(), MSG_NOSIGNAL);
            unacked_ = 0;
        }
    }

    int fd_ = -1;
    bool connected_ = false;
    std::thread reader_;
    std::atomic<bool> started_{false};
    std::atomic<uint64_t> points_{0};
    std::atomic<uint64_t> asdus_{0};
    std::atomic<uint64_t> lost_{0};
    int nextIoa_ = 1;
    uint16_t receiveSeq_ = 0;
    int unacked_ = 0;
};

void BM_SpontaneousMeasuredValuesToOneMaster(benchmark::State& state) {
    const int port = freePort();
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
            while (sentAsdus - master.asdus() >= static_cast<uint64_t>(kInFlightLimit))
                std::this_thread::yield();
            CS101_ASDU_initializeStatic(&asdu, CS104_Slave_getAppLayerParameters(slave), false,
                                        CS101_COT_SPONTANEOUS, 0, 1, false, false);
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
        const auto deadline = std::chrono::steady_clock::now() + 5s;
        while (master.points() + master.lost() < sentPoints &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.SetItemsProcessed(static_cast<int64_t>(master.points()));
    state.counters["points_sent"] = static_cast<double>(sentPoints);
    state.counters["points_received"] = static_cast<double>(master.points());
    state.counters["points_lost"] = static_cast<double>(sentPoints - master.points());
    state.counters["asdus_dropped_by_slave"] = static_cast<double>(loggedDrops.load());
    CS104_Slave_destroy(slave);
}

BENCHMARK(BM_SpontaneousMeasuredValuesToOneMaster)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
