#include "drivers/MBSOCKET.h"

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "core/Commands.h"
#include "core/NodeTimeText.h"
#include "drivers/SocketBasics.h"
#include "win/DottedAddress.h"
#include "win/StopWait.h"

namespace qrv::drivers {
namespace {

constexpr uint32_t kConnectSliceMs = 50;
constexpr uint32_t kReadSliceMs = 10;
constexpr uint32_t kUdpSliceMs = 100;
constexpr int kPeekSize = 1023;
constexpr int kDiscardSize = 1024;

using win::PauseUnlessStopped;
using win::TWaitEnd;
using win::WaitForDescriptor;

// The slice rule of the reads: 10 ms waits for the socket, each empty one
// followed by a 1 ms pause, until `ms` have passed since `start`.
TWaitEnd WaitReadableSince(int socket, uint32_t start, uint32_t ms, int stopFd) {
    for (;;) {
        const TWaitEnd polled = WaitForDescriptor(socket, POLLIN, int(kReadSliceMs), stopFd);
        if (polled != TWaitEnd::TimedOut) return polled;
        if (PauseUnlessStopped(1, stopFd)) return TWaitEnd::Stopped;
        if (GetElapsedMs(start, MsOfDay()) >= ms) return TWaitEnd::TimedOut;
    }
}

// Reads for at least `ms` and on at once while bytes come, up to the size;
// the count so far, `failed` set on an error or a closed peer.
int ReadForAtLeast(int socket, uint8_t* buffer, int size, uint32_t ms, bool& failed, int stopFd) {
    const uint32_t start = MsOfDay();
    int count = 0;
    failed = false;
    while (count < size) {
        const TWaitEnd polled = WaitReadableSince(socket, start, ms, stopFd);
        failed = polled == TWaitEnd::Failed;
        if (polled != TWaitEnd::Ready) break;
        const ssize_t got = ::recv(socket, buffer + count, size_t(size - count), 0);
        failed = got <= 0;
        if (failed) break;
        count += int(got);
    }
    return count;
}

// Takes the bytes waiting, up to the room left and, with a marker, up to
// and including the first place where the received bytes end with it.
// The count taken (0 when none waits), -1 on an error or a closed peer.
int TakeWaiting(int socket, uint8_t* buffer, int count, int size, const std::string& marker,
                bool& markerFound) {
    const int flags = marker.empty() ? MSG_DONTWAIT : MSG_DONTWAIT | MSG_PEEK;
    const ssize_t waiting = ::recv(socket, buffer + count, size_t(size - count), flags);
    if (waiting < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return 0;
    if (waiting <= 0) return -1;
    if (marker.empty()) return int(waiting);
    int take = int(waiting);
    for (int i = 1; i <= int(waiting); ++i) {
        if (!EndsWithMarker(buffer, count + i, marker)) continue;
        markerFound = true;
        take = i;
        break;
    }
    // Consumes exactly the peeked bytes up to the marker; the rest stays.
    return ::recv(socket, buffer + count, size_t(take), MSG_DONTWAIT) == take ? take : -1;
}

}  // namespace

bool EndsWithMarker(const uint8_t* received, int count, const std::string& marker) {
    const int m = int(marker.size());
    return m > 0 && count > m && std::memcmp(received + count - m, marker.data(), size_t(m)) == 0;
}

MBSOCKET::~MBSOCKET() {
    if (Socket.Opened) ::close(Socket.Socket);
}

bool MBSOCKET::SetAddress(const std::string& address, uint16_t port) {
    RemoteAddress = sockaddr_in{};
    RemoteAddress.sin_family = AF_INET;
    RemoteAddress.sin_port = htons(port);
    const auto parsed = win::ParseDottedAddress(address);
    addressValid_ = parsed.has_value();
    RemoteAddress.sin_addr.s_addr = parsed.value_or(0);
    return addressValid_;
}

void MBSOCKET::SetOwner(const TCommands* owner) {
    owner_ = owner;
    stopFd_ = owner ? owner->TerminationFd() : -1;
}

bool MBSOCKET::IsOwnerTerminated() const { return owner_ && owner_->IsTerminated(); }

int MBSOCKET::OpenTcp() {
    // Not 0.0.0.0 for a text that is no address: that is this machine.
    if (!addressValid_) {
        Socket.State = Closed;
        return Closed;
    }
    const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
    Socket.State = Closed;
    Socket.StartTime = MsOfDay();
    if (socket < 0) {
        NoteConnectFailure(errno);
        return Closed;
    }
    Socket.Socket = socket;
    SetNonBlocking(socket, true);
    Socket.Opened = true;
    const int connected =
        ::connect(socket, reinterpret_cast<const sockaddr*>(&RemoteAddress), sizeof RemoteAddress);
    // A refusal known at once is reported at once, but waits out the
    // connect time-out like a late one, so attempts come no faster.
    Socket.ConnectFailed = connected != 0 && errno != EINPROGRESS;
    if (Socket.ConnectFailed) NoteConnectFailure(errno);
    AttemptStarted = true;
    Socket.State = Connecting;
    return Connecting;
}

int MBSOCKET::OpenUdp() {
    const int socket = addressValid_ ? ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_UDP) : -1;
    if (socket < 0) {
        Socket.State = Closed;
        return Closed;
    }
    Socket.Socket = socket;
    Socket.State = Connected;
    Socket.StartTime = MsOfDay();
    Socket.Opened = true;
    AttemptStarted = true;
    return Connected;
}

void MBSOCKET::CloseTcp() {
    if (!Socket.Opened) return;
    ::shutdown(Socket.Socket, SHUT_RDWR);
    uint8_t discard[kDiscardSize];
    while (::recv(Socket.Socket, discard, sizeof discard, MSG_DONTWAIT) > 0) {
    }
    linger off{1, 0};
    ::setsockopt(Socket.Socket, SOL_SOCKET, SO_LINGER, &off, sizeof off);
    ::close(Socket.Socket);
    Socket.Socket = -1;
    Socket.State = Closed;
    Socket.Opened = false;
}

void MBSOCKET::CloseUdp() {
    if (!Socket.Opened) return;
    ::close(Socket.Socket);
    Socket.Socket = -1;
    Socket.State = Closed;
    Socket.Opened = false;
}

int MBSOCKET::ReconnectTcp() {
    if (Socket.Opened) CloseTcp();
    return OpenTcp();
}

int MBSOCKET::ReopenUdp() {
    if (Socket.Opened) CloseUdp();
    return OpenUdp();
}

int MBSOCKET::PollTcpState() {
    switch (Socket.State) {
        case Connecting: return PollConnecting();
        case Connected: return PollConnected();
        case Closed: return OpenTcp();
        default: return -1;
    }
}

int MBSOCKET::PollConnecting() {
    WasConnecting = true;
    if (Socket.ConnectFailed) {
        PauseUnlessStopped(kConnectSliceMs, stopFd_);
    } else {
        const TWaitEnd polled = WaitForDescriptor(Socket.Socket, POLLOUT, int(kConnectSliceMs), stopFd_);
        if (polled == TWaitEnd::Failed) return ReconnectTcp();
        if (polled == TWaitEnd::Ready) {
            int error = 0;
            socklen_t length = sizeof error;
            if (::getsockopt(Socket.Socket, SOL_SOCKET, SO_ERROR, &error, &length) == 0 &&
                error == 0) {
                Socket.State = Connected;
                return Connected;
            }
            // SO_ERROR is cleared by reading it: remember the refusal.
            Socket.ConnectFailed = true;
            NoteConnectFailure(error != 0 ? error : errno);
        }
    }
    if (GetElapsedMs(Socket.StartTime, MsOfDay()) > ConnectTimeOut * 1000) return GiveUpConnect();
    return Connecting;
}

void MBSOCKET::NoteConnectFailure(int error) {
    connectError_ = error;
    failureNoted_ = true;
}

int MBSOCKET::TakeConnectFailure() {
    if (!failureNoted_) return 0;
    failureNoted_ = false;
    return connectError_;
}

int MBSOCKET::GiveUpConnect() {
    if (!Socket.ConnectFailed) NoteConnectFailure(ETIMEDOUT);
    SetNonBlocking(Socket.Socket, false);
    CloseTcp();
    return Closed;
}

int MBSOCKET::PollConnected() {
    if (PeekReadable(0, 1000) >= 0) return Connected;
    SetNonBlocking(Socket.Socket, false);
    CloseTcp();
    return OpenTcp();
}

int MBSOCKET::PollUdpState() { return Socket.State == Closed ? ReopenUdp() : Connected; }

int MBSOCKET::SendTcp(const uint8_t* data, int length) {
    return SendAll(Socket.Socket, data, length, 1, stopFd_);
}

int MBSOCKET::SendUdp(const uint8_t* data, int length) {
    const ssize_t sent = ::sendto(Socket.Socket, data, size_t(length), MSG_NOSIGNAL,
                                  reinterpret_cast<const sockaddr*>(&RemoteAddress),
                                  sizeof RemoteAddress);
    return sent > 0 ? int(sent) : -1;
}

int MBSOCKET::ReceiveAvailable(uint8_t* buffer, int size, uint32_t ms) {
    bool failed = false;
    const int count = ReadForAtLeast(Socket.Socket, buffer, size, ms, failed, stopFd_);
    if (!failed) return count;
    ReconnectTcp();
    return 0;
}

int MBSOCKET::DrainUdp() {
    SetNonBlocking(Socket.Socket, true);
    uint8_t discard[kDiscardSize];
    while (::recv(Socket.Socket, discard, sizeof discard, 0) > 0) {
    }
    SetNonBlocking(Socket.Socket, false);
    return 0;
}

int MBSOCKET::PeekReadable(uint32_t seconds, uint32_t microseconds) {
    const int ms = int(seconds * 1000 + (microseconds + 999) / 1000);
    const TWaitEnd polled = WaitForDescriptor(Socket.Socket, POLLIN, ms, stopFd_);
    if (polled == TWaitEnd::Failed) return -1;
    if (polled != TWaitEnd::Ready) return 0;
    uint8_t peek[kPeekSize];
    const ssize_t waiting = ::recv(Socket.Socket, peek, sizeof peek, MSG_PEEK | MSG_DONTWAIT);
    return waiting > 0 ? int(waiting) : -1;
}

int MBSOCKET::ReceiveTcpAnswer(uint8_t* buffer, int size, uint32_t answerTimeOut,
                               uint32_t charInterval, const std::string& endMarker,
                               bool& markerFound) {
    markerFound = false;
    if (PeekReadable(0, answerTimeOut * 1000) <= 0) return 0;
    // What waits is taken in blocks; a byte that is not there yet is waited
    // for with the answer time-out (the first) or the character interval.
    int count = 0;
    while (count < size && !markerFound) {
        const int taken = TakeWaiting(Socket.Socket, buffer, count, size, endMarker, markerFound);
        if (taken < 0) {
            ReconnectTcp();
            break;
        }
        count += taken;
        if (taken > 0) continue;
        const TWaitEnd polled = WaitReadableSince(Socket.Socket, MsOfDay(),
                                               count == 0 ? answerTimeOut : charInterval, stopFd_);
        if (polled == TWaitEnd::Failed) ReconnectTcp();
        if (polled != TWaitEnd::Ready) break;
    }
    return count;
}

int MBSOCKET::ReceiveUdp(uint8_t* buffer, int size, uint32_t timeOut) {
    // A time-out of 0 would wait without limit: one slice instead.
    const uint32_t slices = timeOut / kUdpSliceMs;
    const uint32_t wait = slices == 0 ? (timeOut == 0 ? kUdpSliceMs : timeOut) : kUdpSliceMs;
    const uint32_t attempts = slices == 0 ? 1 : slices + (timeOut % kUdpSliceMs ? 1 : 0);
    int last = -1;
    for (uint32_t attempt = 0; attempt < attempts; ++attempt) {
        if (IsOwnerTerminated()) return 0;
        const TWaitEnd polled = WaitForDescriptor(Socket.Socket, POLLIN, int(wait), stopFd_);
        if (polled == TWaitEnd::Stopped) return 0;
        last = -1;
        if (polled != TWaitEnd::Ready) continue;
        sockaddr_in sender{};
        socklen_t length = sizeof sender;
        const ssize_t got = ::recvfrom(Socket.Socket, buffer, size_t(size), MSG_DONTWAIT,
                                       reinterpret_cast<sockaddr*>(&sender), &length);
        if (got > 0 && sender.sin_addr.s_addr == RemoteAddress.sin_addr.s_addr) return int(got);
        last = got > 0 ? -1 : int(got);
    }
    return last;
}

int MBSOCKET::ReceiveUdpAnswer(uint8_t* buffer, int size, uint32_t answerTimeOut, uint32_t,
                               const std::string& endMarker, bool& markerFound) {
    markerFound = false;
    const int count = ReceiveUdp(buffer, size, answerTimeOut);
    if (count > 0) markerFound = EndsWithMarker(buffer, count, endMarker);
    return count;
}

int MBSOCKET::WaitSocket(int socket, uint32_t seconds, bool forWrite, int stopFd) {
    switch (WaitForDescriptor(socket, forWrite ? POLLOUT : POLLIN, int(seconds * 1000), stopFd)) {
        case TWaitEnd::Ready: return 1;
        case TWaitEnd::Failed: return -1;
        default: return 0;
    }
}

int MBSOCKET::SendAll(int socket, const uint8_t* data, int length, uint32_t waitSeconds,
                      int stopFd) {
    int sent = 0;
    int last = 0;
    while (sent < length) {
        if (waitSeconds > 0) {
            last = WaitSocket(socket, waitSeconds, true, stopFd);
            if (last <= 0) break;
        }
        const ssize_t done = ::send(socket, data + sent, size_t(length - sent), MSG_NOSIGNAL);
        last = int(done);
        if (done <= 0) break;
        sent += int(done);
    }
    return last < 0 ? -1 : sent;
}

}  // namespace qrv::drivers
