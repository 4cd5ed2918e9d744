#include "iec104/MasterConnection.h"

#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "iec104/AsduCodec.h"
#include "iec104/RequestDispatcher.h"

namespace iec104 {
namespace {

constexpr size_t kTxHighWater = 64 * 1024;
constexpr int64_t kMaxPollMs = 1000;

int64_t steadyMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

std::string peerName(const AcceptedSocket& socket) {
    return socket.peerAddress + ":" + std::to_string(socket.peerPort);
}

}  // namespace

MasterConnection::MasterConnection(AcceptedSocket socket, const SlaveSettings& settings,
                                   std::function<void()> onEnded)
    : settings_(settings),
      fd_(std::move(socket.fd)),
      name_(peerName(socket)),
      host_(socket.peerAddress),
      onEnded_(std::move(onEnded)),
      queues_(settings.lowQueueSize, settings.highQueueSize),
      session_(settings.apci, steadyMs()) {}

MasterConnection::~MasterConnection() {
    requestClose();
    join();
}

void MasterConnection::start() {
    io_ = std::thread([this] { runIo(); });
    handlers_ = std::thread([this] { runHandlers(); });
}

void MasterConnection::requestClose() {
    closeRequested_ = true;
    wake_.signal();
}

void MasterConnection::join() {
    if (io_.joinable()) io_.join();
    if (handlers_.joinable()) handlers_.join();
}

void MasterConnection::enqueueSpontaneous(const EncodedAsdu& asdu) {
    queues_.pushLow(asdu);
    wake_.signal();
}

bool MasterConnection::send(const sCS101_ASDU& asdu) {
    auto bytes = std::make_shared<std::vector<uint8_t>>();
    encodeAsdu(asdu, *bytes);
    if (!queues_.pushHigh(std::move(bytes), std::chrono::seconds(settings_.apci.t1))) {
        settings_.logger.fault("ASDU not sent", host_,
                               "connection " + name_ + ": ASDU of type " + std::to_string(asdu.typeId) +
                                   " not sent: connection closed or no room within t1");
        return false;
    }
    wake_.signal();
    return true;
}

void MasterConnection::runIo() {
    const std::string reason = ioLoop();
    settings_.logger.fault("connection closed", host_, "connection " + name_ + " closed: " + reason);
    logDrops();
    ::shutdown(fd_.get(), SHUT_RDWR);
    fd_.reset();
    queues_.close();
    {
        std::lock_guard lock(inboxMutex_);
        ioEnded_ = true;
    }
    inboxChanged_.notify_all();
}

std::string MasterConnection::ioLoop() {
    while (!closeRequested_) {
        const int64_t now = steadyMs();
        SessionOutput out;
        session_.onTime(now, out);
        if (auto reason = apply(out)) return *reason;
        fillFromQueues(now);
        logDrops();
        if (!flush()) return std::string("send failed: ") + std::strerror(errno);

        const int64_t wait = std::clamp<int64_t>(session_.nextDeadline() - now, 0, kMaxPollMs);
        pollfd fds[2] = {
            {fd_.get(), static_cast<short>(POLLIN | (tx_.size() > txSent_ ? POLLOUT : 0)), 0},
            {wake_.fd(), POLLIN, 0}};
        if (::poll(fds, 2, static_cast<int>(wait)) < 0 && errno != EINTR)
            return std::string("poll failed: ") + std::strerror(errno);
        if (fds[1].revents & POLLIN) wake_.drain();
        if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
            if (auto reason = receive(steadyMs())) return *reason;
        }
    }
    return "slave stopped";
}

std::optional<std::string> MasterConnection::receive(int64_t nowMs) {
    uint8_t buffer[16384];
    while (true) {
        const ssize_t got = ::recv(fd_.get(), buffer, sizeof buffer, 0);
        if (got == 0) return "closed by the master";
        if (got < 0) {
            if (errno == EAGAIN || errno == EWOULDBLOCK) break;
            if (errno == EINTR) continue;
            return std::string("receive failed: ") + std::strerror(errno);
        }
        rx_.insert(rx_.end(), buffer, buffer + got);
    }
    size_t offset = 0;
    while (true) {
        const FrameDecodeResult result = decodeFrame(std::span(rx_).subspan(offset));
        if (result.status == FrameDecodeStatus::NeedMore) break;
        if (result.status == FrameDecodeStatus::Malformed) return "malformed APDU: " + result.error;
        SessionOutput out;
        session_.onFrame(result.frame, nowMs, out);
        offset += result.consumed;
        if (auto reason = apply(out)) return reason;
    }
    rx_.erase(rx_.begin(), rx_.begin() + static_cast<std::ptrdiff_t>(offset));
    return std::nullopt;
}

std::optional<std::string> MasterConnection::apply(SessionOutput& out) {
    tx_.insert(tx_.end(), out.toSend.begin(), out.toSend.end());
    for (SessionEvent& event : out.events) {
        if (event.kind != SessionEventKind::Asdu) {
            deliver({event.kind, {}, true});
            continue;
        }
        AsduDecodeResult decoded = decodeAsdu(event.asdu);
        if (decoded.status == AsduDecodeStatus::Malformed)
            return "malformed ASDU: " + decoded.error;
        deliver({event.kind, decoded.asdu, decoded.status == AsduDecodeStatus::Ok});
    }
    if (!out.closeReason.empty()) return out.closeReason;
    return std::nullopt;
}

void MasterConnection::fillFromQueues(int64_t nowMs) {
    while (session_.canSend() && tx_.size() - txSent_ < kTxHighWater) {
        EncodedAsdu asdu = queues_.pop();
        if (!asdu) return;
        SessionOutput out;
        session_.sendAsdu(*asdu, nowMs, out);
        tx_.insert(tx_.end(), out.toSend.begin(), out.toSend.end());
    }
}

bool MasterConnection::flush() {
    while (txSent_ < tx_.size()) {
        const ssize_t sent =
            ::send(fd_.get(), tx_.data() + txSent_, tx_.size() - txSent_, MSG_NOSIGNAL);
        if (sent > 0) {
            txSent_ += static_cast<size_t>(sent);
            continue;
        }
        if (errno == EAGAIN || errno == EWOULDBLOCK) break;
        if (errno != EINTR) return false;
    }
    if (txSent_ == tx_.size() || txSent_ > kTxHighWater) {
        tx_.erase(tx_.begin(), tx_.begin() + static_cast<std::ptrdiff_t>(txSent_));
        txSent_ = 0;
    }
    return true;
}

void MasterConnection::logDrops() {
    if (const uint64_t dropped = queues_.takeDropped(); dropped > 0)
        settings_.logger.fault("spontaneous queue full", host_,
                               "connection " + name_ + ": spontaneous queue full, " + std::to_string(dropped) +
                                   " oldest ASDUs dropped");
}

void MasterConnection::deliver(Inbound inbound) {
    {
        std::lock_guard lock(inboxMutex_);
        inbox_.push_back(std::move(inbound));
    }
    inboxChanged_.notify_one();
}

void MasterConnection::runHandlers() {
    fireEvent(CS104_CON_EVENT_CONNECTION_OPENED);
    while (true) {
        std::unique_lock lock(inboxMutex_);
        inboxChanged_.wait(lock, [&] { return ioEnded_ || !inbox_.empty(); });
        if (inbox_.empty()) break;
        Inbound inbound = std::move(inbox_.front());
        inbox_.pop_front();
        const bool closed = ioEnded_;
        lock.unlock();
        // Once closed, requests can no longer be answered; state changes
        // still reach the event handler, in order.
        if (!closed || inbound.kind != SessionEventKind::Asdu) handle(inbound);
    }
    fireEvent(CS104_CON_EVENT_CONNECTION_CLOSED);
    handlersEnded_ = true;
    onEnded_();
}

void MasterConnection::handle(Inbound& inbound) {
    switch (inbound.kind) {
        case SessionEventKind::Activated: fireEvent(CS104_CON_EVENT_ACTIVATED); break;
        case SessionEventKind::Deactivated: fireEvent(CS104_CON_EVENT_DEACTIVATED); break;
        case SessionEventKind::Asdu:
            dispatchRequest(settings_, this, inbound.asdu, inbound.knownType);
            break;
    }
}

void MasterConnection::fireEvent(CS104_PeerConnectionEvent event) {
    const SlaveHandlers& h = settings_.handlers;
    if (h.connectionEvent != nullptr) h.connectionEvent(h.connectionEventParameter, this, event);
}

}  // namespace iec104

bool IMasterConnection_sendASDU(IMasterConnection self, CS101_ASDU asdu) {
    return self->send(*asdu);
}

bool IMasterConnection_sendACT_CON(IMasterConnection self, CS101_ASDU asdu, bool negative) {
    asdu->cot = CS101_COT_ACTIVATION_CON;
    asdu->isNegative = negative;
    return self->send(*asdu);
}

bool IMasterConnection_sendACT_TERM(IMasterConnection self, CS101_ASDU asdu) {
    asdu->cot = CS101_COT_ACTIVATION_TERMINATION;
    asdu->isNegative = false;
    return self->send(*asdu);
}
