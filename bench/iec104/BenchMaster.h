#pragma once
// A master over loopback for the benchmarks: it starts data transfer,
// acknowledges every w-th I-frame, and hands every ASDU it receives to a
// callback on its reader thread.
#include <atomic>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <thread>

#include "iec104/Asdu.h"

namespace iec104::bench {

// A port the OS gives for a listener on 127.0.0.1, free when returned.
int freePort();

// The ASDUs a slave's log line says it dropped ("..., N oldest ASDUs
// dropped"); 0 for any other line.
uint64_t droppedAsdus(const std::string& logLine);

class BenchMaster {
public:
    using AsduCallback = std::function<void(sCS101_ASDU&)>;

    BenchMaster(int port, int w, AsduCallback onAsdu);
    ~BenchMaster();
    BenchMaster(const BenchMaster&) = delete;
    BenchMaster& operator=(const BenchMaster&) = delete;

    bool connected() const { return connected_; }
    // STARTDT confirmed.
    bool started() const { return started_; }
    uint64_t asdus() const { return asdus_; }

private:
    void read();
    void onIFrame(std::span<const uint8_t> bytes);

    const int w_;
    AsduCallback onAsdu_;
    int fd_ = -1;
    bool connected_ = false;
    std::atomic<bool> started_{false};
    std::atomic<uint64_t> asdus_{0};
    uint16_t receiveSeq_ = 0;
    int unacked_ = 0;
    std::thread reader_;
};

}  // namespace iec104::bench
