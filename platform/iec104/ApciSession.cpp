#include "iec104/ApciSession.h"

#include <algorithm>
#include <limits>

namespace iec104 {
namespace {

int distance(uint16_t from, uint16_t to) { return (to - from + kSeqModulo) % kSeqModulo; }

uint16_t next(uint16_t seq) { return static_cast<uint16_t>((seq + 1) % kSeqModulo); }

}  // namespace

ApciSession::ApciSession(const sCS104_APCIParameters& p, int64_t nowMs)
    : k_(p.k),
      w_(p.w),
      t1_(p.t1 * 1000LL),
      t2_(p.t2 * 1000LL),
      t3_(p.t3 * 1000LL),
      lastReceivedAt_(nowMs) {}

void ApciSession::onFrame(const ApciFrame& frame, int64_t nowMs, SessionOutput& out) {
    lastReceivedAt_ = nowMs;
    switch (frame.format) {
        case FrameFormat::I: onIFrame(frame, nowMs, out); break;
        case FrameFormat::S: acknowledge(frame.receiveSeq, out); break;
        case FrameFormat::U: onUFrame(frame.function, out); break;
    }
}

void ApciSession::onIFrame(const ApciFrame& frame, int64_t nowMs, SessionOutput& out) {
    if (!active_) {
        out.closeReason = "I-frame while data transfer is stopped";
        return;
    }
    if (frame.sendSeq != receiveSeq_) {
        out.closeReason = "sequence error: N(S) " + std::to_string(frame.sendSeq) + ", expected " +
                          std::to_string(receiveSeq_);
        return;
    }
    if (!acknowledge(frame.receiveSeq, out)) return;
    receiveSeq_ = next(receiveSeq_);
    if (receivedUnacked_ == 0) firstReceivedUnackedAt_ = nowMs;
    ++receivedUnacked_;
    out.events.push_back({SessionEventKind::Asdu, {frame.asdu.begin(), frame.asdu.end()}});
    if (receivedUnacked_ >= w_) sendAcknowledgement(out);
}

void ApciSession::onUFrame(UFunction function, SessionOutput& out) {
    switch (function) {
        case UFunction::StartDtAct:
            active_ = true;
            stopPending_ = false;
            encodeUFrame(UFunction::StartDtCon, out.toSend);
            out.events.push_back({SessionEventKind::Activated, {}});
            break;
        case UFunction::StopDtAct:
            if (active_) out.events.push_back({SessionEventKind::Deactivated, {}});
            active_ = false;
            stopPending_ = true;
            finishStopIfDone(out);
            break;
        case UFunction::TestFrAct: encodeUFrame(UFunction::TestFrCon, out.toSend); break;
        case UFunction::TestFrCon: testFrSentAt_.reset(); break;
        case UFunction::StartDtCon:
        case UFunction::StopDtCon: break;  // confirmations of requests a slave never makes
    }
}

bool ApciSession::acknowledge(uint16_t receiveSeq, SessionOutput& out) {
    const int acked = distance(ackedSeq_, receiveSeq);
    if (acked > distance(ackedSeq_, sendSeq_)) {
        out.closeReason =
            "sequence error: N(R) " + std::to_string(receiveSeq) + " acknowledges frames not sent";
        return false;
    }
    sentAt_.erase(sentAt_.begin(), sentAt_.begin() + acked);
    ackedSeq_ = receiveSeq;
    finishStopIfDone(out);
    return true;
}

void ApciSession::sendAcknowledgement(SessionOutput& out) {
    encodeSFrame(receiveSeq_, out.toSend);
    receivedUnacked_ = 0;
}

// STOPDT is confirmed once every I-frame sent has been acknowledged.
void ApciSession::finishStopIfDone(SessionOutput& out) {
    if (!stopPending_ || !sentAt_.empty()) return;
    if (receivedUnacked_ > 0) sendAcknowledgement(out);
    encodeUFrame(UFunction::StopDtCon, out.toSend);
    stopPending_ = false;
}

bool ApciSession::canSend() const {
    return active_ && !stopPending_ && static_cast<int>(sentAt_.size()) < k_;
}

void ApciSession::sendAsdu(std::span<const uint8_t> asdu, int64_t nowMs, SessionOutput& out) {
    encodeIFrame(sendSeq_, receiveSeq_, asdu, out.toSend);
    sendSeq_ = next(sendSeq_);
    sentAt_.push_back(nowMs);
    receivedUnacked_ = 0;
}

void ApciSession::onTime(int64_t nowMs, SessionOutput& out) {
    if (!sentAt_.empty() && nowMs - sentAt_.front() >= t1_) {
        out.closeReason =
            "t1 expired: " + std::to_string(sentAt_.size()) + " I-frames not acknowledged";
        return;
    }
    if (testFrSentAt_ && nowMs - *testFrSentAt_ >= t1_) {
        out.closeReason = "t1 expired: TESTFR not confirmed";
        return;
    }
    if (receivedUnacked_ > 0 && nowMs - firstReceivedUnackedAt_ >= t2_) sendAcknowledgement(out);
    if (!testFrSentAt_ && nowMs - lastReceivedAt_ >= t3_) {
        encodeUFrame(UFunction::TestFrAct, out.toSend);
        testFrSentAt_ = nowMs;
    }
}

int64_t ApciSession::nextDeadline() const {
    int64_t deadline = std::numeric_limits<int64_t>::max();
    if (!sentAt_.empty()) deadline = std::min(deadline, sentAt_.front() + t1_);
    if (testFrSentAt_)
        deadline = std::min(deadline, *testFrSentAt_ + t1_);
    else
        deadline = std::min(deadline, lastReceivedAt_ + t3_);
    if (receivedUnacked_ > 0) deadline = std::min(deadline, firstReceivedUnackedAt_ + t2_);
    return deadline;
}

}  // namespace iec104
