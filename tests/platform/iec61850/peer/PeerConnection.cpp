/*
 * Runs one client connection on a single thread: frames are read, their data joined into a TSDU,
 * the session layer taken off, and the MMS PDU handed to the services for an answer. Answers are
 * queued with a due time instead of being written at once, so a delayed one does not stop later
 * requests from being read. The read loop doubles as the timer: it wakes at the latest when the
 * next answer is due and flushes the queue.
 */
#include "PeerConnection.h"

#include <poll.h>

#include <algorithm>

#include "PeerFrames.h"

namespace iec61850::peer {
namespace {

using Clock = std::chrono::steady_clock;
using opcua::net::IoResult;

constexpr int kIdleMs = 100;

}  // namespace

PeerConnection::PeerConnection(opcua::net::Socket socket, const PeerModel& model, PeerOptions& options,
                               std::FILE* trace)
    : socket_(std::move(socket)), model_(model), options_(options), trace_(trace),
      services_(model, options.pageSize, options.repeatPage) {}

void PeerConnection::Trace(char direction, std::span<const uint8_t> frame) {
    if (!trace_) return;
    std::fprintf(trace_, "%c\n000000", direction);
    for (const uint8_t b : frame) std::fprintf(trace_, " %02x", b);
    std::fprintf(trace_, "\n");
    std::fflush(trace_);
}

// With nothing queued this gives 100 ms; an answer due in 30 ms gives 30, one due in 5 s gives
// 100, and an overdue one gives 0.
int PeerConnection::WaitMs() const {
    if (pending_.empty()) return kIdleMs;
    const auto next = std::min_element(pending_.begin(), pending_.end(),
                                       [](const Pending& a, const Pending& b) { return a.due < b.due; });
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(next->due - Clock::now()).count();
    return int(std::clamp<long long>(left, 0, kIdleMs));
}

void PeerConnection::Flush() {
    const auto now = Clock::now();
    // The stable sort keeps answers with equal due times in the order they were sent, while an
    // undelayed answer can overtake a delayed one queued before it.
    std::stable_sort(pending_.begin(), pending_.end(), [](const Pending& a, const Pending& b) { return a.due < b.due; });
    while (!pending_.empty() && pending_.front().due <= now) {
        const Bytes frames = std::move(pending_.front().frames);
        pending_.erase(pending_.begin());
        // One entry can hold several frames back to back. The length in octets 2 and 3 includes
        // the four header octets, so adding it leads to the next frame, and each is traced
        // separately.
        for (size_t at = 0; at + 4 <= frames.size();) {
            const size_t length = size_t(frames[at + 2]) << 8 | frames[at + 3];
            Trace('O', std::span(frames).subspan(at, length));
            at += length;
        }
        opcua::net::WriteAll(socket_, frames, 1000);
    }
}

void PeerConnection::Send(const Bytes& tsdu, int delayMs) {
    pending_.push_back({Clock::now() + std::chrono::milliseconds(delayMs), DataFrames(tsdu, unitSize_)});
    Flush();
}

bool PeerConnection::ReadFrame(Bytes& payload) {
    uint8_t header[4];
    for (;;) {
        const IoResult r = opcua::net::ReadExact(socket_, header, WaitMs());
        // Flushed before the result is looked at, because a timeout here usually means that a
        // queued answer has come due.
        Flush();
        if (r == IoResult::Timeout) continue;
        if (r != IoResult::Ok || header[0] != 3) return false;
        break;
    }
    const size_t length = size_t(header[2]) << 8 | header[3];
    // Four header octets and at least three of payload.
    if (length < 7) return false;
    Bytes frame(header, header + 4);
    payload.resize(length - 4);
    if (opcua::net::ReadExact(socket_, payload, 5000) != IoResult::Ok) return false;
    frame.insert(frame.end(), payload.begin(), payload.end());
    Trace('I', frame);
    return true;
}

bool PeerConnection::OnData(const Bytes& pdu) {
    const auto answer = services_.Answer(pdu);
    if (!answer) return false;
    // With dropAfter at 2, two confirmed requests are answered and the third ends the connection
    // unanswered. The count starts at 0 for each connection.
    if (answer->confirmed && options_.dropAfter >= 0 && answered_ >= options_.dropAfter) return false;
    int delay = 0;
    auto found = options_.delays.find(answer->readItem);
    if (found != options_.delays.end() && found->second.count > 0) {
        // The options are held by reference, so a delay used up here stays used up for whoever
        // shares them, including later connections.
        --found->second.count;
        delay = found->second.ms;
    }
    const bool garbage = answer->confirmed && options_.garbageAfter >= 0 && answered_ >= options_.garbageAfter;
    if (answer->confirmed) ++answered_;
    Send(garbage ? DataTsdu(Bytes{0xA1, 0x03, 0x02, 0x01}) : DataTsdu(answer->pdu), delay);
    return true;
}

bool PeerConnection::OnTsdu(const Bytes& tsdu) {
    const auto unit = ReadSession(tsdu);
    if (!unit) return false;
    switch (unit->kind) {
        case SessionKind::Connect:
            if (options_.refuse) {
                Send(RefuseTsdu());
                return true;
            }
            Send(AcceptTsdu(PeerServices::InitiateResponse()));
            return true;
        case SessionKind::Data: return OnData(unit->pdu);
        case SessionKind::Finish: Send(DisconnectTsdu()); return true;
        default: return false;
    }
}

void PeerConnection::Serve() {
    Bytes payload;
    while (ReadFrame(payload)) {
        const auto unit = ReadTransport(payload);
        // Returning here discards queued answers, whereas a failed read or a false from OnTsdu
        // goes on to the loop that sends them.
        if (!unit || unit->kind == TransportKind::Disconnect || unit->kind == TransportKind::Other) return;
        if (unit->kind == TransportKind::ConnectRequest) {
            // Parameters follow the seven fixed octets. The size is given as a power of two, so 10
            // means 1024 octets, capped at 8192; without the parameter 128 stays.
            for (size_t at = 7; at + 2 < payload.size(); at += 2u + payload[at + 1])
                if (payload[at] == 0xC0) unitSize_ = size_t(1) << std::min<uint8_t>(payload[at + 2], 13);
            const Bytes cc = ConnectConfirm(payload);
            Trace('O', cc);
            opcua::net::WriteAll(socket_, cc, 1000);
            continue;
        }
        tsdu_.insert(tsdu_.end(), unit->data.begin(), unit->data.end());
        if (!unit->last) continue;
        const Bytes tsdu = std::move(tsdu_);
        // A moved-from container has no specified content, so it is emptied before the next TSDU
        // is collected.
        tsdu_.clear();
        if (!OnTsdu(tsdu)) break;
    }
    // Answers still due go out before the end, so late ones stay late.
    while (!pending_.empty()) {
        ::poll(nullptr, 0, WaitMs());
        Flush();
    }
}

}  // namespace iec61850::peer
