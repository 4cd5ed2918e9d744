#pragma once
// A port of 127.0.0.1 for a peer a test or benchmark starts. Needs no test
// framework.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "support/OwnTempFolder.h"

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

// Claims the port for a while among the tests and benchmarks of this user,
// whatever build they run from: each port handed out is a file named by it
// in a folder of the user's own, so two that run at once never get the
// same one, even before the first listens on it. A claim older than ten
// minutes has been given up.
inline bool ClaimPort(int port) {
    const std::string folder =
        (std::filesystem::temp_directory_path() / ("qrv-test-ports-" + std::to_string(::getuid()))).string();
    if (!MakeOwnFolder(folder)) return true;
    const std::string claim = folder + "/" + std::to_string(port);
    struct stat st {};
    if (::lstat(claim.c_str(), &st) == 0 && std::time(nullptr) - st.st_mtime > 600) ::unlink(claim.c_str());
    const int fd = ::open(claim.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

// A loopback port that was free a moment ago. It is taken at random below
// the kernel's range for the local ends of outgoing connections: there no
// connection that a test or a program beside it makes can take the port
// before the peer listens on it, and no two tests are given the same one.
inline int FreeLoopbackPort() {
    int ephemeral = 32768, last = 60999;
    std::ifstream("/proc/sys/net/ipv4/ip_local_port_range") >> ephemeral >> last;
    constexpr int kLowest = 10000;
    if (ephemeral - kLowest >= 1000) {
        std::mt19937 random{std::random_device{}()};
        std::uniform_int_distribution<int> ports(kLowest, ephemeral - 1);
        for (int attempt = 0; attempt < 100; ++attempt)
            if (const int port = ports(random); PortFree(port) && ClaimPort(port)) return port;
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
