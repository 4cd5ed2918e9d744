/*
 * Collects one request from a socket into a fixed area and judges by time when it is finished.
 * Take stamps the first and last arrival, and State and MsToDecision work from those stamps, so
 * callers pass the same clock to all three.
 */
#include "drivers/ClientRequestRead.h"

#include <sys/socket.h>

#include <algorithm>
#include <cerrno>

namespace qrv::drivers {

TClientRequestRead::TClientRequestRead(uint32_t charIntervalMs, uint32_t limitMs, size_t capacity)
    : interval_(charIntervalMs), limit_(limitMs), area_(capacity) {}

void TClientRequestRead::Take(int socket, TClock::time_point now) {
    // Reading into no room would return 0 and look like a closed peer.
    if (count_ == area_.size()) return;
    const ssize_t got = ::recv(socket, area_.data() + count_, area_.size() - count_, MSG_DONTWAIT);
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return;
    if (got <= 0) {
        closed_ = true;
        return;
    }
    if (count_ == 0) first_ = now;
    count_ += size_t(got);
    last_ = now;
}

TClientRequestRead::TState TClientRequestRead::State(TClock::time_point now) const {
    if (count_ == 0) return closed_ ? TState::Closed : TState::Empty;
    if (count_ == area_.size() || closed_ || now - last_ >= interval_) return TState::Complete;
    return now - first_ >= limit_ ? TState::Overdue : TState::Reading;
}

int TClientRequestRead::MsToDecision(TClock::time_point now) const {
    if (count_ == 0) return -1;
    const auto next = std::min(last_ + interval_, first_ + limit_);
    // Rounded up, so a wait of this length does not end before the deadline; a passed deadline
    // gives 0.
    return int(std::max<int64_t>(
        std::chrono::ceil<std::chrono::milliseconds>(next - now).count(), 0));
}

}  // namespace qrv::drivers
