#pragma once
// Loopback peers of the socket tests: a TCP listener and a UDP socket on
// free ports of 127.0.0.1, and a port that nothing listens on.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <string>

namespace qrv::drivers::testing {

inline sockaddr_in LoopbackAddress(uint16_t port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

inline uint16_t BoundPort(int socket) {
    sockaddr_in address{};
    socklen_t length = sizeof address;
    ::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length);
    return ntohs(address.sin_port);
}

// A socket bound to a free loopback port; closed with the object.
class TLoopbackSocket {
public:
    explicit TLoopbackSocket(int type, bool listen = true) : fd_(::socket(AF_INET, type, 0)) {
        const sockaddr_in address = LoopbackAddress(0);
        ::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address);
        if (type == SOCK_STREAM && listen) ::listen(fd_, 80);
        port_ = BoundPort(fd_);
    }
    ~TLoopbackSocket() { Close(); }
    TLoopbackSocket(const TLoopbackSocket&) = delete;
    TLoopbackSocket& operator=(const TLoopbackSocket&) = delete;

    int Fd() const { return fd_; }
    uint16_t Port() const { return port_; }
    void Close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }
    // Accepts one connection (blocking).
    int Accept() const { return ::accept(fd_, nullptr, nullptr); }

private:
    int fd_;
    uint16_t port_ = 0;
};

// A loopback port that was free a moment ago: nothing listens on it.
inline uint16_t ClosedPort() {
    TLoopbackSocket probe(SOCK_STREAM, false);
    return probe.Port();
}

inline int ConnectTo(uint16_t port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    const sockaddr_in address = LoopbackAddress(port);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

inline void SendText(int fd, const std::string& bytes) {
    ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
}

}  // namespace qrv::drivers::testing
