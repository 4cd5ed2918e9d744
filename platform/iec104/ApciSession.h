#pragma once
// Link-layer state of one connection: sequence numbers, the k and w windows,
// STARTDT/STOPDT/TESTFR and the t1, t2 and t3 timers. No I/O and no clock of
// its own: the caller feeds decoded frames and the time in milliseconds and
// writes out what the session produces.
#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "iec104/ApciCodec.h"
#include "iec104/Iec104Types.h"

namespace iec104 {

enum class SessionEventKind { Asdu, Activated, Deactivated };

struct SessionEvent {
    SessionEventKind kind;
    std::vector<uint8_t> asdu;
};

struct SessionOutput {
    std::vector<uint8_t> toSend;
    std::vector<SessionEvent> events;
    // Set when the connection must close; says why.
    std::string closeReason;
};

class ApciSession {
public:
    ApciSession(const sCS104_APCIParameters& parameters, int64_t nowMs);

    void onFrame(const ApciFrame& frame, int64_t nowMs, SessionOutput& out);
    void onTime(int64_t nowMs, SessionOutput& out);

    // Data transfer started, k window not full, no STOPDT pending.
    bool canSend() const;
    void sendAsdu(std::span<const uint8_t> asdu, int64_t nowMs, SessionOutput& out);

    // Earliest time at which onTime has something to do.
    int64_t nextDeadline() const;

    bool active() const { return active_; }
    int unacknowledgedSent() const { return static_cast<int>(sentAt_.size()); }

private:
    void onIFrame(const ApciFrame& frame, int64_t nowMs, SessionOutput& out);
    void onUFrame(UFunction function, SessionOutput& out);
    bool acknowledge(uint16_t receiveSeq, SessionOutput& out);
    void sendAcknowledgement(SessionOutput& out);
    void finishStopIfDone(SessionOutput& out);

    const int k_;
    const int w_;
    const int64_t t1_;
    const int64_t t2_;
    const int64_t t3_;

    uint16_t sendSeq_ = 0;        // V(S)
    uint16_t receiveSeq_ = 0;     // V(R)
    uint16_t ackedSeq_ = 0;       // oldest of our I-frames not yet acknowledged
    std::deque<int64_t> sentAt_;  // send times of unacknowledged I-frames
    int receivedUnacked_ = 0;
    int64_t firstReceivedUnackedAt_ = 0;
    int64_t lastReceivedAt_;
    std::optional<int64_t> testFrSentAt_;
    bool active_ = false;
    bool stopPending_ = false;
};

}  // namespace iec104
