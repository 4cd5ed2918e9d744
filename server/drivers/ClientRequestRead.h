#pragma once
// One request of a server-mode connection, read beside the other
// connections: whatever waits on the socket is taken when it is readable,
// and the request is complete at the first pause of the character interval,
// when its area is full, or when the peer closed after sending it. A peer
// that keeps one request going past the whole-request limit is overdue and
// is to be cut off, so no peer holds the handler or a connection slot by
// never pausing.
//
// Thread use: the handler thread that owns the connection.
#include <chrono>
#include <cstdint>
#include <vector>

namespace qrv::drivers {

class TClientRequestRead {
public:
    using TClock = std::chrono::steady_clock;
    enum class TState { Empty, Reading, Complete, Overdue, Closed };

    TClientRequestRead(uint32_t charIntervalMs, uint32_t limitMs, size_t capacity);

    // Takes the bytes waiting on the non-blocking socket, up to the room
    // left; an end of stream or an error marks the peer closed.
    void Take(int socket, TClock::time_point now);
    TState State(TClock::time_point now) const;
    // Milliseconds until the state of a request under way can change; -1
    // when none is under way.
    int MsToDecision(TClock::time_point now) const;

    const uint8_t* Data() const { return area_.data(); }
    int Count() const { return int(count_); }
    // Ready for the next request of the same connection.
    void Clear() { count_ = 0; }

private:
    const std::chrono::milliseconds interval_;
    const std::chrono::milliseconds limit_;
    std::vector<uint8_t> area_;
    size_t count_ = 0;
    bool closed_ = false;
    TClock::time_point first_{};
    TClock::time_point last_{};
};

}  // namespace qrv::drivers
