#pragma once
// A port of 127.0.0.1 for a peer a test or benchmark starts. Needs no test
// framework.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <random>

namespace qrvtest {

// True when nothing holds the port on any address (no listener, no
// connection, nothing waiting to close).
inline bool PortFree(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(uint16_t(port));
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return bound;
}

// A loopback port that was free a moment ago. It is taken at random below
// the kernel's range for the local ends of outgoing connections: there no
// connection that a test or a program beside it makes can take the port
// before the peer listens on it, and two tests rarely pick the same one.
inline int FreeLoopbackPort() {
    int ephemeral = 32768, last = 60999;
    std::ifstream("/proc/sys/net/ipv4/ip_local_port_range") >> ephemeral >> last;
    constexpr int kLowest = 10000;
    if (ephemeral - kLowest >= 1000) {
        std::mt19937 random{std::random_device{}()};
        std::uniform_int_distribution<int> ports(kLowest, ephemeral - 1);
        for (int attempt = 0; attempt < 100; ++attempt)
            if (const int port = ports(random); PortFree(port)) return port;
    }
    // No room below the range: one the kernel gives.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

}  // namespace qrvtest
