#include "drivers/MBSOCKET.h"

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

#include "core/Commands.h"
#include "core/NodeTimeText.h"
#include "drivers/SocketBasics.h"

namespace qrv::drivers {
namespace {

constexpr uint32_t kConnectSliceMs = 50;
constexpr uint32_t kReadSliceMs = 10;
constexpr uint32_t kUdpSliceMs = 100;
constexpr int kPeekSize = 1023;
constexpr int kDiscardSize = 1024;

int PollFor(int socket, short events, int timeoutMs) {
    pollfd entry{socket, events, 0};
    return ::poll(&entry, 1, timeoutMs);
}

void SleepMs(uint32_t ms) {
    timespec pause{time_t(ms / 1000), long(ms % 1000) * 1000000L};
    while (::nanosleep(&pause, &pause) != 0 && errno == EINTR) {
    }
}

// Reads for at least `ms` and on at once while bytes come, up to the size;
// the count so far, `failed` set on an error or a closed peer.
int ReadForAtLeast(int socket, uint8_t* buffer, int size, uint32_t ms, bool& failed) {
    const uint32_t start = MsOfDay();
    int count = 0;
    failed = false;
    while (count < size) {
        const int ready = PollFor(socket, POLLIN, int(kReadSliceMs));
        failed = ready < 0;
        if (failed) break;
        if (ready > 0) {
            const ssize_t got = ::recv(socket, buffer + count, size_t(size - count), 0);
            failed = got <= 0;
            if (failed) break;
            count += int(got);
            continue;
        }
        SleepMs(1);
        if (GetElapsedMs(start, MsOfDay()) >= ms) break;
    }
    return count;
}

void SetReceiveTimeOut(int socket, uint32_t ms) {
    timeval limit{time_t(ms / 1000), suseconds_t(ms % 1000) * 1000};
    ::setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
}

}  // namespace

bool EndsWithMarker(const uint8_t* received, int count, const std::string& marker) {
    const int m = int(marker.size());
    return m > 0 && count > m && std::memcmp(received + count - m, marker.data(), size_t(m)) == 0;
}

MBSOCKET::~MBSOCKET() {
    if (Socket.Opened) ::close(Socket.Socket);
}

void MBSOCKET::SetAddress(const std::string& address, uint16_t port) {
    RemoteAddress = sockaddr_in{};
    RemoteAddress.sin_family = AF_INET;
    RemoteAddress.sin_port = htons(port);
    RemoteAddress.sin_addr.s_addr = ParseDottedAddress(address);
}

bool MBSOCKET::IsOwnerTerminated() const { return owner_ && owner_->IsTerminated(); }

int MBSOCKET::OpenTcp() {
    const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
    Socket.State = Closed;
    Socket.StartTime = MsOfDay();
    if (socket < 0) return Closed;
    Socket.Socket = socket;
    SetNonBlocking(socket, true);
    Socket.Opened = true;
    const int connected =
        ::connect(socket, reinterpret_cast<const sockaddr*>(&RemoteAddress), sizeof RemoteAddress);
    // A refusal known at once waits out the connect time-out like a late one.
    Socket.ConnectFailed = connected != 0 && errno != EINPROGRESS;
    AttemptStarted = true;
    Socket.State = Connecting;
    return Connecting;
}

int MBSOCKET::OpenUdp() {
    const int socket = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_UDP);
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
        SleepMs(kConnectSliceMs);
    } else {
        const int ready = PollFor(Socket.Socket, POLLOUT, int(kConnectSliceMs));
        if (ready < 0) return ReconnectTcp();
        if (ready > 0) {
            int error = 0;
            socklen_t length = sizeof error;
            if (::getsockopt(Socket.Socket, SOL_SOCKET, SO_ERROR, &error, &length) == 0 &&
                error == 0) {
                Socket.State = Connected;
                return Connected;
            }
            // SO_ERROR is cleared by reading it: remember the refusal.
            Socket.ConnectFailed = true;
        }
    }
    if (GetElapsedMs(Socket.StartTime, MsOfDay()) > ConnectTimeOut * 1000) return GiveUpConnect();
    return Connecting;
}

int MBSOCKET::GiveUpConnect() {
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
    return SendAll(Socket.Socket, data, length, 1);
}

int MBSOCKET::SendUdp(const uint8_t* data, int length) {
    const ssize_t sent = ::sendto(Socket.Socket, data, size_t(length), MSG_NOSIGNAL,
                                  reinterpret_cast<const sockaddr*>(&RemoteAddress),
                                  sizeof RemoteAddress);
    return sent > 0 ? int(sent) : -1;
}

int MBSOCKET::ReceiveAvailable(uint8_t* buffer, int size, uint32_t ms) {
    bool failed = false;
    const int count = ReadForAtLeast(Socket.Socket, buffer, size, ms, failed);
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
    pollfd entry{Socket.Socket, POLLIN, 0};
    const timespec limit{time_t(seconds + microseconds / 1000000),
                         long(microseconds % 1000000) * 1000L};
    const int ready = ::ppoll(&entry, 1, &limit, nullptr);
    if (ready < 0) return -1;
    if (ready == 0) return 0;
    uint8_t peek[kPeekSize];
    const ssize_t waiting = ::recv(Socket.Socket, peek, sizeof peek, MSG_PEEK | MSG_DONTWAIT);
    return waiting > 0 ? int(waiting) : -1;
}

int MBSOCKET::ReceiveTcpAnswer(uint8_t* buffer, int size, uint32_t answerTimeOut,
                               uint32_t charInterval, const std::string& endMarker,
                               bool& markerFound) {
    markerFound = false;
    if (PeekReadable(0, answerTimeOut * 1000) <= 0) return 0;
    int count = 0;
    while (count < size) {
        if (ReceiveAvailable(buffer + count, 1, count == 0 ? answerTimeOut : charInterval) <= 0)
            break;
        ++count;
        if (EndsWithMarker(buffer, count, endMarker)) {
            markerFound = true;
            break;
        }
    }
    return count;
}

int MBSOCKET::ReceiveUdp(uint8_t* buffer, int size, uint32_t timeOut) {
    // A time-out of 0 would wait without limit: one slice instead.
    const uint32_t slices = timeOut / kUdpSliceMs;
    const uint32_t wait = slices == 0 ? (timeOut == 0 ? kUdpSliceMs : timeOut) : kUdpSliceMs;
    const uint32_t attempts = slices == 0 ? 1 : slices + (timeOut % kUdpSliceMs ? 1 : 0);
    SetReceiveTimeOut(Socket.Socket, wait);
    int last = -1;
    for (uint32_t attempt = 0; attempt < attempts; ++attempt) {
        if (IsOwnerTerminated()) return 0;
        sockaddr_in sender{};
        socklen_t length = sizeof sender;
        const ssize_t got = ::recvfrom(Socket.Socket, buffer, size_t(size), 0,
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

int MBSOCKET::WaitSocket(int socket, uint32_t seconds, bool forWrite) {
    return PollFor(socket, forWrite ? POLLOUT : POLLIN, int(seconds * 1000));
}

int MBSOCKET::SendAll(int socket, const uint8_t* data, int length, uint32_t waitSeconds) {
    int sent = 0;
    int last = 0;
    while (sent < length) {
        if (waitSeconds > 0) {
            last = WaitSocket(socket, waitSeconds, true);
            if (last <= 0) break;
        }
        const ssize_t done = ::send(socket, data + sent, size_t(length - sent), MSG_NOSIGNAL);
        last = int(done);
        if (done <= 0) break;
        sent += int(done);
    }
    return last < 0 ? -1 : sent;
}

int MBSOCKET::ReceiveFromSocket(int socket, uint8_t* buffer, int size, uint32_t ms) {
    SleepMs(1);
    // Bytes read before the peer closed still count; the next read gives 0.
    bool failed = false;
    return ReadForAtLeast(socket, buffer, size, ms, failed);
}

int MBSOCKET::ReadClientRequest(int socket, uint8_t* buffer, int size, uint32_t charInterval) {
    int count = ReceiveFromSocket(socket, buffer, 1, 100);
    if (count <= 0) return 0;
    // The rest in blocks: each read ends at the first pause of the interval.
    while (count < size) {
        const int got = ReceiveFromSocket(socket, buffer + count, size - count, charInterval);
        if (got <= 0) break;
        count += got;
    }
    return count;
}

}  // namespace qrv::drivers
