#pragma once
// Thin BSD socket helpers for the stack: every descriptor is close-on-exec,
// every wait is bounded so that the caller can check for shutdown.
#include <cstdint>
#include <span>
#include <string>

namespace opcua::net {

// Owns one socket descriptor.
class Socket {
public:
    Socket() = default;
    explicit Socket(int fd) : fd_(fd) {}
    ~Socket() { Close(); }
    Socket(Socket&& o) noexcept : fd_(o.fd_) { o.fd_ = -1; }
    Socket& operator=(Socket&& o) noexcept {
        if (this != &o) {
            Close();
            fd_ = o.fd_;
            o.fd_ = -1;
        }
        return *this;
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;

    bool Valid() const { return fd_ >= 0; }
    int Fd() const { return fd_; }
    void Close();
    // Stops both directions so that a thread blocked on the socket returns.
    void Shutdown();

private:
    int fd_ = -1;
};

enum class IoResult { Ok, Timeout, Closed, Failed };

// Listening TCP socket on all addresses (or the given host) and port; port 0
// picks a free one. Throws std::runtime_error with the reason on failure.
Socket Listen(const std::string& host, uint16_t port, int backlog = 64);
uint16_t LocalPort(const Socket& s);
// Waits up to timeoutMs for a connection.
IoResult Accept(const Socket& listener, int timeoutMs, Socket& accepted);
// Resolves host and connects within timeoutMs.
IoResult Connect(const std::string& host, uint16_t port, int timeoutMs, Socket& out);
// Reads exactly data.size() bytes; Timeout when nothing at all arrived
// within timeoutMs, Closed when the peer closed.
IoResult ReadExact(const Socket& s, std::span<uint8_t> data, int timeoutMs);
// Writes all bytes; Failed on error or when the peer does not take them
// within timeoutMs.
IoResult WriteAll(const Socket& s, std::span<const uint8_t> data, int timeoutMs);

}  // namespace opcua::net
