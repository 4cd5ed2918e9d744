/*
 * Wraps IPv4 listening, accepting, connecting and whole-buffer reads and writes on TCP sockets,
 * reporting outcomes as IoResult; only Listen throws. Accept, ReadExact and WriteAll wait in poll
 * through WaitFor before they touch the socket, which lets a caller regain control after timeoutMs
 * to check whether it should stop. ReadExact and WriteAll loop because TCP may deliver or take
 * fewer bytes than asked.
 */
#include "net/Socket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace opcua::net {
namespace {

constexpr int kMaxStallMs = 30000;

// A signal restarts the wait with the full timeout. Ok can also mean an error or hang-up on the
// socket, which the caller's next socket call then reports.
IoResult WaitFor(int fd, short events, int timeoutMs) {
    pollfd p{fd, events, 0};
    for (;;) {
        int n = ::poll(&p, 1, timeoutMs);
        if (n > 0) return IoResult::Ok;
        if (n == 0) return IoResult::Timeout;
        if (errno != EINTR) return IoResult::Failed;
    }
}

// Turns off Nagle's algorithm, so a small message is not held back until earlier data is
// acknowledged.
void NoDelay(int fd) {
    int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
}

}  // namespace

void Socket::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

// Wakes a thread waiting on this socket but keeps the descriptor open, so its number cannot be
// reused while that thread still holds it. Close releases it afterwards.
void Socket::Shutdown() {
    if (fd_ >= 0) ::shutdown(fd_, SHUT_RDWR);
}

Socket Listen(const std::string& host, uint16_t port, int backlog) {
    Socket s(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!s.Valid()) throw std::runtime_error(std::string("socket: ") + std::strerror(errno));
    int one = 1;
    ::setsockopt(s.Fd(), SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    addr.sin_addr.s_addr = htonl(INADDR_ANY);
    // An empty host keeps INADDR_ANY and listens on every interface; host names such as
    // "localhost" are refused, since inet_pton takes only dotted addresses.
    if (!host.empty() && ::inet_pton(AF_INET, host.c_str(), &addr.sin_addr) != 1)
        throw std::runtime_error("listen address is not an IPv4 address: " + host);
    if (::bind(s.Fd(), reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0)
        throw std::runtime_error("bind to port " + std::to_string(port) + ": " + std::strerror(errno));
    if (::listen(s.Fd(), backlog) != 0) throw std::runtime_error(std::string("listen: ") + std::strerror(errno));
    return s;
}

// Tells which port the system picked when Listen was given port 0; returns 0 on failure.
uint16_t LocalPort(const Socket& s) {
    sockaddr_in addr{};
    socklen_t len = sizeof addr;
    if (::getsockname(s.Fd(), reinterpret_cast<sockaddr*>(&addr), &len) != 0) return 0;
    return ntohs(addr.sin_port);
}

IoResult Accept(const Socket& listener, int timeoutMs, Socket& accepted) {
    IoResult r = WaitFor(listener.Fd(), POLLIN, timeoutMs);
    if (r != IoResult::Ok) return r;
    int fd = ::accept4(listener.Fd(), nullptr, nullptr, SOCK_CLOEXEC);
    // A client that gave up before being accepted is reported as Timeout, so it looks like a quiet
    // interval and not a broken listener.
    if (fd < 0) return errno == EAGAIN || errno == EINTR || errno == ECONNABORTED ? IoResult::Timeout : IoResult::Failed;
    NoDelay(fd);
    accepted = Socket(fd);
    return IoResult::Ok;
}

IoResult Connect(const std::string& host, uint16_t port, int timeoutMs, Socket& out) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* list = nullptr;
    if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &list) != 0) return IoResult::Failed;
    IoResult result = IoResult::Failed;
    for (addrinfo* a = list; a && result != IoResult::Ok; a = a->ai_next) {
        // Non-blocking so that poll can bound the connect; the flag is cleared once connected. The
        // timeout applies to each address, so a host with several can take a multiple of it.
        Socket s(::socket(a->ai_family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
        if (!s.Valid()) continue;
        int rc = ::connect(s.Fd(), a->ai_addr, a->ai_addrlen);
        if (rc != 0 && errno != EINPROGRESS) continue;
        if (rc != 0) {
            result = WaitFor(s.Fd(), POLLOUT, timeoutMs);
            int err = 0;
            socklen_t len = sizeof err;
            ::getsockopt(s.Fd(), SOL_SOCKET, SO_ERROR, &err, &len);
            if (result != IoResult::Ok || err != 0) {
                // A refused connect also makes the socket writable, so poll alone says Ok. Without
                // this reset the loop would end and report success with no socket in out.
                if (result == IoResult::Ok) result = IoResult::Failed;
                continue;
            }
        }
        ::fcntl(s.Fd(), F_SETFL, ::fcntl(s.Fd(), F_GETFL) & ~O_NONBLOCK);
        NoDelay(s.Fd());
        out = std::move(s);
        result = IoResult::Ok;
    }
    ::freeaddrinfo(list);
    return result;
}

IoResult ReadExact(const Socket& s, std::span<uint8_t> data, int timeoutMs) {
    size_t got = 0;
    int stalledMs = 0;
    while (got < data.size()) {
        IoResult w = WaitFor(s.Fd(), POLLIN, timeoutMs);
        // Timeout means that no byte was consumed, so the caller can simply call again. Once part
        // of the data is read, the wait goes on here, as returning would lose those bytes.
        if (w == IoResult::Timeout && got == 0) return IoResult::Timeout;
        if (w == IoResult::Timeout) {
            // A peer that stops inside a frame is dropped after a while.
            stalledMs += timeoutMs;
            // With a timeout of 1000 ms this takes 30 silent waits in a row; arriving data resets
            // the count.
            if (stalledMs >= kMaxStallMs) return IoResult::Failed;
            continue;
        }
        if (w != IoResult::Ok) return w;
        stalledMs = 0;
        ssize_t n = ::recv(s.Fd(), data.data() + got, data.size() - got, 0);
        if (n == 0) return IoResult::Closed;
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN) continue;
            return errno == ECONNRESET ? IoResult::Closed : IoResult::Failed;
        }
        got += size_t(n);
    }
    return IoResult::Ok;
}

IoResult WriteAll(const Socket& s, std::span<const uint8_t> data, int timeoutMs) {
    size_t sent = 0;
    while (sent < data.size()) {
        IoResult w = WaitFor(s.Fd(), POLLOUT, timeoutMs);
        // A timeout counts as failure because part of the data may already be sent and the caller
        // is not told how much.
        if (w != IoResult::Ok) return IoResult::Failed;
        // Without MSG_NOSIGNAL, writing to a connection the peer has closed would raise SIGPIPE,
        // which by default ends the whole process.
        ssize_t n = ::send(s.Fd(), data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN) continue;
            return IoResult::Failed;
        }
        sent += size_t(n);
    }
    return IoResult::Ok;
}

}  // namespace opcua::net
