#pragma once
// The few BSD socket operations the slave needs; every descriptor is
// close-on-exec and non-blocking.
#include <string>

namespace iec104 {

class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() { reset(); }
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.release()) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept;
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    int release();
    void reset(int fd = -1);

private:
    int fd_ = -1;
};

// Listens on the numeric address and port; invalid with error set on failure.
FileDescriptor openListener(const std::string& address, int port, std::string& error);

struct AcceptedSocket {
    FileDescriptor fd;
    std::string peerAddress;  // numeric host
    int peerPort = 0;
};

// Accepts one pending connection; an invalid fd when none is pending.
AcceptedSocket acceptConnection(int listenFd);

// An eventfd that wakes a poll loop.
class WakeSignal {
public:
    WakeSignal();
    void signal() const;
    void drain() const;
    int fd() const { return fd_.get(); }

private:
    FileDescriptor fd_;
};

}  // namespace iec104
