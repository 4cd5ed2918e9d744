/*
 * Plays the controlling side of an IEC 60870-5-104 connection and picks loss counts out of log
 * lines. The constructor connects, sends the STARTDT request and starts a thread, which cuts the
 * byte stream into frames and passes the content of I-frames on for decoding, counting and
 * acknowledgement. The sequence number and the count of unacknowledged frames belong to that
 * thread alone, while the started flag and the ASDU count are atomic because other threads poll
 * them.
 */
#include "BenchMaster.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "iec104/ApciCodec.h"
#include "iec104/AsduCodec.h"

namespace iec104::bench {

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

// Finds the fixed words, then steps back to the space before the number. In "x, 12 oldest ASDUs
// dropped" the words start at 5 and the earlier space is at 2, so parsing starts at 3 and gives
// 12. A match at 0 has no number before it, and at - 1 would wrap.
uint64_t droppedAsdus(const std::string& logLine) {
    const auto at = logLine.find(" oldest ASDUs dropped");
    if (at == std::string::npos || at == 0) return 0;
    const auto start = logLine.rfind(' ', at - 1);
    return std::strtoull(logLine.c_str() + (start == std::string::npos ? 0 : start + 1), nullptr, 10);
}

BenchMaster::BenchMaster(int port, int w, AsduCallback onAsdu) : w_(w), onAsdu_(std::move(onAsdu)) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    const int on = 1;
    ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    std::vector<uint8_t> start;
    encodeUFrame(UFunction::StartDtAct, start);
    ::send(fd_, start.data(), start.size(), MSG_NOSIGNAL);
    reader_ = std::thread([this] { read(); });
}

// The shutdown wakes the reader from its blocking recv. The descriptor is closed only after the
// join, so the thread never reads from a number that has been reused.
BenchMaster::~BenchMaster() {
    ::shutdown(fd_, SHUT_RDWR);
    reader_.join();
    ::close(fd_);
}

void BenchMaster::read() {
    std::vector<uint8_t> rx;
    uint8_t buffer[65536];
    while (true) {
        const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
        if (n <= 0) return;
        rx.insert(rx.end(), buffer, buffer + n);
        // One recv may bring several frames or only part of one. Whole frames are consumed here,
        // and an incomplete tail stays at the front of rx for the next bytes.
        size_t offset = 0;
        while (true) {
            const auto r = decodeFrame(std::span(rx).subspan(offset));
            if (r.status != FrameDecodeStatus::Frame) break;
            offset += r.consumed;
            if (r.frame.format == FrameFormat::U) started_ = true;
            if (r.frame.format == FrameFormat::I) onIFrame(r.frame.asdu);
        }
        rx.erase(rx.begin(), rx.begin() + static_cast<std::ptrdiff_t>(offset));
    }
}

void BenchMaster::onIFrame(std::span<const uint8_t> bytes) {
    AsduDecodeResult decoded = decodeAsdu(bytes);
    onAsdu_(decoded.asdu);
    // Counted after the callback, so whoever sees the count knows the callback has finished for
    // that many ASDUs.
    ++asdus_;
    // The acknowledgement carries the number of the next frame expected: after the first eight
    // frames, 0 to 7, it is 8.
    receiveSeq_ = static_cast<uint16_t>((receiveSeq_ + 1) % kSeqModulo);
    if (++unacked_ >= w_) {
        std::vector<uint8_t> ack;
        encodeSFrame(receiveSeq_, ack);
        ::send(fd_, ack.data(), ack.size(), MSG_NOSIGNAL);
        unacked_ = 0;
    }
}

}  // namespace iec104::bench
