/*
 * Keeps a table of open descriptors by port number and carries out each operation on the
 * descriptor found there. The public operations share one pattern: check the number, take the
 * lock, look up the descriptor, act. The lock is not recursive, so an operation that delegates to
 * another, as WriteByte does to Write, must not hold it.
 */
#include "pcomm/PortLibrary.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include "pcomm/LineSettings.h"
#include "pcomm/PortPath.h"

namespace pcomm {

namespace {

constexpr int DefaultSpeedCode = 12;  // 9600
constexpr int Mode8N1 = 0x03;
constexpr int WriteWaitMs = 1000;

bool ValidPort(int port) { return port >= 1 && port <= TPortLibrary::MaxPort; }

// A bad speed code is found before tcsetattr, so the line keeps its former settings. TCSANOW
// applies new ones at once, without waiting for queued output.
int ConfigureLine(int fd, int speedCode, int mode) {
    termios settings{};
    if (tcgetattr(fd, &settings) != 0) return BadSetting;
    if (!ApplyLineSettings(settings, speedCode, mode)) return BadSpeed;
    if (tcsetattr(fd, TCSANOW, &settings) != 0) return BadSetting;
    return 0;
}

// False on a timeout, on a poll error and when only an error or hang-up is reported.
bool WaitWritable(int fd) {
    pollfd entry{fd, POLLOUT, 0};
    return poll(&entry, 1, WriteWaitMs) > 0 && (entry.revents & POLLOUT);
}

}  // namespace

// The number must have passed ValidPort, as it indexes the array unchecked. Slot 0 stays unused.
int TPortLibrary::FdLocked(int port) const { return ports_[size_t(port)].Get(); }

int TPortLibrary::Open(int port) {
    if (!ValidPort(port)) return BadPort;
    std::lock_guard lock(mutex_);
    if (FdLocked(port) >= 0) return 0;
    const std::string path = ComPortPath(port);
    // O_NONBLOCK keeps the open from waiting for a carrier, and O_NOCTTY keeps the line from
    // becoming the process's controlling terminal.
    win::TUniqueFd fd(::open(path.c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd.Valid()) return OpenFailed;
    struct stat info {};
    if (fstat(fd.Get(), &info) != 0 || !S_ISCHR(info.st_mode)) return NotDevice;
    if (const int result = ConfigureLine(fd.Get(), DefaultSpeedCode, Mode8N1); result < 0) return result;
    // The table takes the descriptor only once the line is configured, so a failed Open leaves the
    // port closed.
    ports_[size_t(port)] = std::move(fd);
    return 0;
}

int TPortLibrary::Close(int port) {
    if (!ValidPort(port)) return BadPort;
    std::lock_guard lock(mutex_);
    if (FdLocked(port) < 0) return NotOpen;
    ports_[size_t(port)].Reset();
    return 0;
}

int TPortLibrary::SetLine(int port, int speedCode, int mode) {
    if (!ValidPort(port)) return BadPort;
    std::lock_guard lock(mutex_);
    const int fd = FdLocked(port);
    if (fd < 0) return NotOpen;
    return ConfigureLine(fd, speedCode, mode);
}

int TPortLibrary::ReadByte(int port) {
    if (!ValidPort(port)) return BadPort;
    std::lock_guard lock(mutex_);
    const int fd = FdLocked(port);
    if (fd < 0) return NotOpen;
    uint8_t byte = 0;
    const ssize_t count = ::read(fd, &byte, 1);
    // The unsigned byte widens to 0..255, so 0xFF gives 255 and cannot be taken for an error code.
    if (count == 1) return byte;
    return NoByte;
}

int TPortLibrary::WriteByte(int port, uint8_t byte) {
    const int result = Write(port, &byte, 1);
    return result < 0 ? result : 0;
}

int TPortLibrary::Write(int port, const uint8_t* data, int length) {
    if (!ValidPort(port)) return BadPort;
    // A null pointer is accepted with length 0, which writes nothing and returns 0 on an open
    // port.
    if (length < 0 || (length > 0 && !data)) return IoFailed;
    std::lock_guard lock(mutex_);
    const int fd = FdLocked(port);
    if (fd < 0) return NotOpen;
    int written = 0;
    while (written < length) {
        // The driver may take only part of the block: if 4 of 10 bytes go, the next call starts at
        // data + 4 with 6 left.
        const ssize_t count = ::write(fd, data + written, size_t(length - written));
        if (count > 0) {
            written += int(count);
            continue;
        }
        if (count < 0 && errno == EINTR) continue;
        // EAGAIN means the output queue is full. The lock stays held during the wait, so
        // operations on other ports wait too.
        if (count < 0 && errno == EAGAIN && WaitWritable(fd)) continue;
        return IoFailed;
    }
    return written;
}

int TPortLibrary::LineStatus(int port) {
    if (!ValidPort(port)) return BadPort;
    std::lock_guard lock(mutex_);
    const int fd = FdLocked(port);
    if (fd < 0) return NotOpen;
    int lines = 0;
    if (ioctl(fd, TIOCMGET, &lines) != 0) return NoModemLines;
    int status = 0;
    if (lines & TIOCM_CTS) status |= 1;
    if (lines & TIOCM_DSR) status |= 2;
    if (lines & TIOCM_RI) status |= 4;
    // CTS and carrier together give 1 | 8 = 9; 0 means that none of the four lines is on.
    if (lines & TIOCM_CAR) status |= LineCD;
    return status;
}

int TPortLibrary::SetModemLine(int port, int line, int state) {
    if (!ValidPort(port)) return BadPort;
    std::lock_guard lock(mutex_);
    const int fd = FdLocked(port);
    if (fd < 0) return NotOpen;
    // Both requests touch only the bits in line, so changing DTR leaves RTS as it was.
    if (ioctl(fd, state ? TIOCMBIS : TIOCMBIC, &line) != 0) return NoModemLines;
    return 0;
}

int TPortLibrary::SetDtr(int port, int state) { return SetModemLine(port, TIOCM_DTR, state); }
int TPortLibrary::SetRts(int port, int state) { return SetModemLine(port, TIOCM_RTS, state); }

bool TPortLibrary::IsOpen(int port) {
    if (!ValidPort(port)) return false;
    std::lock_guard lock(mutex_);
    return FdLocked(port) >= 0;
}

TPortLibrary& Library() {
    static TPortLibrary library;
    return library;
}

}  // namespace pcomm
