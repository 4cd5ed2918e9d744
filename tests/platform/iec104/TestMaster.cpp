/*
 * Plays the master's end of a connection over a blocking socket, in the caller's thread. Incoming
 * bytes go from fill into rx_, where takeFrame cuts off one frame at a time for receive and
 * waitClosed; outgoing frames all pass through write, which also logs them. The two directions
 * share receiveSeq_: takeFrame advances it and sendI and sendS send it as the acknowledgement.
 * Nothing is read or acknowledged while no receiving call runs, so a test has to keep receiving
 * for the slave to make progress.
 */
#include "TestMaster.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace iec104::test {

// Multi-octet fields go low octet first: common address 1 becomes 01 00 and object address 4711
// becomes 67 12 00. The fixed 0x01 is the object count, so element must hold exactly one object's
// data.
Bytes asduBytes(uint8_t type, uint8_t cot, int ca, int ioa, const Bytes& element, uint8_t oa) {
    Bytes b{type,
            0x01,
            cot,
            oa,
            static_cast<uint8_t>(ca & 0xff),
            static_cast<uint8_t>(ca >> 8),
            static_cast<uint8_t>(ioa & 0xff),
            static_cast<uint8_t>((ioa >> 8) & 0xff),
            static_cast<uint8_t>((ioa >> 16) & 0xff)};
    for (uint8_t byte : element) b.push_back(byte);
    return b;
}

// Binding to port 0, left by the zeroed address, makes the kernel choose a port, which getsockname
// then reads back. The socket is closed before returning so that the listener under test can bind
// to it.
int freeTcpPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof addr;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &length) != 0) {
        ::close(fd);
        throw std::runtime_error("no free port");
    }
    ::close(fd);
    return ntohs(addr.sin_port);
}

// A failed connect does not throw; it leaves fd_ at -1, so callers check connected().
TestMaster::TestMaster(int port) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd_);
        fd_ = -1;
        return;
    }
    // Without TCP_NODELAY the kernel may hold back small frames to merge them, which would disturb
    // tests that depend on timing.
    const int on = 1;
    ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    sockaddr_in local{};
    socklen_t length = sizeof local;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&local), &length);
    // The port that the slave sees as this master's remote port.
    localPort_ = ntohs(local.sin_port);
}

TestMaster::~TestMaster() {
    if (fd_ >= 0) ::close(fd_);
}

// The entry is logged before sending, so the log also holds frames whose sending failed.
void TestMaster::write(const Bytes& bytes) {
    log_.push_back(
        {true, std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count(),
         bytes});
    size_t sent = 0;
    while (sent < bytes.size()) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error return; otherwise
        // SIGPIPE would end the whole test process. The loop is there because send may take only
        // part of the bytes.
        const ssize_t n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return;
        sent += static_cast<size_t>(n);
    }
}

// Leaves the sequence counters alone, so an I-frame sent this way does not advance sendSeq_.
void TestMaster::sendRaw(const Bytes& bytes) { write(bytes); }

void TestMaster::sendU(UFunction function) {
    Bytes b;
    encodeUFrame(function, b);
    write(b);
}

void TestMaster::sendS() {
    Bytes b;
    encodeSFrame(receiveSeq_, b);
    unacked_ = 0;
    write(b);
}

// Every I-frame also carries receiveSeq_ and so acknowledges all frames taken so far; that is why
// unacked_ restarts here as in sendS. The number is advanced after encoding, so the first frame is
// number 0, and it wraps at kSeqModulo.
void TestMaster::sendI(const Bytes& asdu) {
    Bytes b;
    encodeIFrame(sendSeq_, receiveSeq_, asdu, b);
    sendSeq_ = static_cast<uint16_t>((sendSeq_ + 1) % kSeqModulo);
    unacked_ = 0;
    write(b);
}

// Does one wait and one read, which may bring part of a frame or several. False means either
// time-out or close; closed_ tells which. On a master that never connected, poll ignores the
// negative descriptor and the call just times out.
bool TestMaster::fill(milliseconds timeout) {
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(timeout.count())) <= 0) return false;
    uint8_t buffer[65536];
    const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
    if (n <= 0) {
        closed_ = true;
        return false;
    }
    rx_.insert(rx_.end(), buffer, buffer + n);
    return true;
}

// Returns nullopt while rx_ holds less than one frame and keeps those bytes for the next fill.
// Malformed input throws, which fails the running test.
std::optional<Received> TestMaster::takeFrame() {
    const FrameDecodeResult r = decodeFrame(rx_);
    if (r.status == FrameDecodeStatus::Malformed)
        throw std::runtime_error("slave sent: " + r.error);
    if (r.status == FrameDecodeStatus::NeedMore) return std::nullopt;
    Received frame{r.frame.format,
                   r.frame.function,
                   r.frame.sendSeq,
                   r.frame.receiveSeq,
                   Bytes(r.frame.asdu.begin(), r.frame.asdu.end()),
                   {}};
    log_.push_back(
        {false, std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count(),
         Bytes(rx_.begin(), rx_.begin() + static_cast<std::ptrdiff_t>(r.consumed))});
    rx_.erase(rx_.begin(), rx_.begin() + static_cast<std::ptrdiff_t>(r.consumed));
    if (frame.format == FrameFormat::I) {
        const AsduDecodeResult asdu = decodeAsdu(frame.asduBytes);
        if (asdu.status == AsduDecodeStatus::Malformed)
            throw std::runtime_error("slave sent a bad ASDU: " + asdu.error);
        frame.asdu = asdu.asdu;
        // Counts the I-frames taken rather than copying the number inside the frame, so the
        // acknowledgement states what was really received.
        receiveSeq_ = static_cast<uint16_t>((receiveSeq_ + 1) % kSeqModulo);
        // With ackEvery_ at 8 the eighth frame since the last acknowledgement triggers sendS,
        // which resets unacked_; 0 switches this off.
        if (ackEvery_ > 0 && ++unacked_ >= ackEvery_) sendS();
    }
    return frame;
}

std::optional<Received> TestMaster::receive(milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (true) {
        // Buffered frames are handed out before closed_ is looked at, so what the slave sent just
        // before closing is not lost.
        if (auto frame = takeFrame()) return frame;
        if (closed_) return std::nullopt;
        const auto left =
            std::chrono::duration_cast<milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || !fill(left)) return std::nullopt;
    }
}

// Frames that arrive meanwhile are dropped for the caller, but takeFrame still logs, counts and
// acknowledges them.
bool TestMaster::waitClosed(milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!closed_) {
        const auto left =
            std::chrono::duration_cast<milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        fill(left);
        while (takeFrame()) {
        }
    }
    return true;
}

// The silence limit restarts with each frame. A time-out or a close returns what has been gathered
// so far, so a short list does not by itself show whether a termination came.
std::vector<sInformationObject> stationInterrogation(TestMaster& master, int ca, milliseconds quiet) {
    master.sendI(asduBytes(C_IC_NA_1, CS101_COT_ACTIVATION, ca, 0, Bytes{IEC60870_QOI_STATION}));
    std::vector<sInformationObject> objects;
    while (const auto frame = master.receive(quiet)) {
        if (frame->format != FrameFormat::I) continue;
        sCS101_ASDU asdu = frame->asdu;
        if (asdu.typeId == C_IC_NA_1 && asdu.cot == CS101_COT_ACTIVATION_TERMINATION) break;
        if (asdu.cot != CS101_COT_INTERROGATED_BY_STATION) continue;
        for (int i = 0; i < CS101_ASDU_getNumberOfElements(&asdu); ++i) {
            InformationObject io = CS101_ASDU_getElement(&asdu, i);
            if (!io) continue;
            // Copies the object out, because the decoded one is destroyed right after.
            objects.push_back(*io);
            InformationObject_destroy(io);
        }
    }
    return objects;
}

}  // namespace iec104::test
