#pragma once
// A small IEC 104 master for the tests: connects over loopback, sends
// U-, S- and I-frames it builds itself, reads what the slave sends and keeps
// a hex log of its traffic in both directions for the dissector check.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "iec104/ApciCodec.h"
#include "iec104/AsduCodec.h"

namespace iec104::test {

using Bytes = std::vector<uint8_t>;
using std::chrono::milliseconds;

struct Received {
    FrameFormat format;
    UFunction function;
    uint16_t sendSeq;
    uint16_t receiveSeq;
    Bytes asduBytes;
    sCS101_ASDU asdu;  // I-frames: decoded
};

struct LogEntry {
    bool outbound;  // master to slave
    double seconds;
    Bytes bytes;
};

// Bytes of an ASDU with one object: header, address of 3 octets, element.
Bytes asduBytes(uint8_t type, uint8_t cot, int ca, int ioa, const Bytes& element, uint8_t oa = 0);

class TestMaster {
public:
    explicit TestMaster(int port);
    ~TestMaster();

    bool connected() const { return fd_ >= 0; }
    void sendU(UFunction function);
    void sendS();
    void sendI(const Bytes& asdu);
    void sendRaw(const Bytes& bytes);

    // Answers every w-th received I-frame with an S-frame when set.
    void acknowledgeEvery(int w) { ackEvery_ = w; }

    // Next frame, or nullopt on time-out or when the slave closed.
    std::optional<Received> receive(milliseconds timeout);
    // Frames until one matches, or nullopt; others are kept in skipped().
    template <typename Pred>
    std::optional<Received> receiveUntil(Pred pred, milliseconds timeout);
    // True when the slave closes the connection within the time-out.
    bool waitClosed(milliseconds timeout);
    bool closed() const { return closed_; }

    const std::vector<LogEntry>& log() const { return log_; }
    int localPort() const { return localPort_; }
    uint16_t receivedCount() const { return receiveSeq_; }

private:
    std::optional<Received> takeFrame();
    bool fill(milliseconds timeout);
    void write(const Bytes& bytes);

    int fd_ = -1;
    int localPort_ = 0;
    bool closed_ = false;
    Bytes rx_;
    uint16_t sendSeq_ = 0;
    uint16_t receiveSeq_ = 0;
    int ackEvery_ = 0;
    int unacked_ = 0;
    std::vector<LogEntry> log_;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

template <typename Pred>
std::optional<Received> TestMaster::receiveUntil(Pred pred, milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (true) {
        const auto left =
            std::chrono::duration_cast<milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return std::nullopt;
        auto frame = receive(left);
        if (!frame) return std::nullopt;
        if (pred(*frame)) return frame;
    }
}

// Port the OS gives for a listener on 127.0.0.1, free when returned.
int freeTcpPort();

// The information objects that a station interrogation of common address
// `ca` gets, up to its termination or a silence of `quiet`.
std::vector<sInformationObject> stationInterrogation(TestMaster& master, int ca = 1,
                                                     milliseconds quiet = milliseconds(5000));

}  // namespace iec104::test
