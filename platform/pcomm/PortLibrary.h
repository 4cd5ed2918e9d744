#pragma once
// TPortLibrary: the nine serial port operations the server binds by
// ordinal, on termios. Ports are named by number 1..255 (PortPath.h maps a
// number to its device). Every operation returns a result instead of
// raising: 0 or more is success, a negative value one of the errors below.
//
// Thread use: any thread; the port table is guarded by one lock. Callers
// that must not interleave their exchanges on a port (scripts and the
// serial node driver) serialise on their own per-port locks.
#include <array>
#include <cstdint>
#include <mutex>

#include "win/UniqueFd.h"

namespace pcomm {

constexpr int BadPort = -1;      // outside 1..255
constexpr int NotOpen = -2;
constexpr int OpenFailed = -3;   // the device cannot be opened
constexpr int NotDevice = -4;    // the path is no character device
constexpr int BadSetting = -5;   // termios refused the settings
constexpr int IoFailed = -6;
constexpr int NoModemLines = -7; // the device has no modem lines (a pty)
constexpr int NoByte = -8;       // ReadByte: nothing is waiting
constexpr int BadSpeed = -9;     // a speed code without a line speed (11, 7200 bit/s)

// Bit of LineStatus: carrier detect present.
constexpr int LineCD = 8;

class TPortLibrary {
public:
    static constexpr int MaxPort = 255;

    TPortLibrary() = default;
    TPortLibrary(const TPortLibrary&) = delete;
    TPortLibrary& operator=(const TPortLibrary&) = delete;

    // 20: opens the port's device non-blocking as a raw 9600 8N1 line; a
    // port open already stays as it is and gives 0.
    int Open(int port);
    // 19
    int Close(int port);
    // 2: speed code and mode word (LineSettings.h).
    int SetLine(int port, int speedCode, int mode);
    // 3: the byte 0..255, or negative when none is waiting.
    int ReadByte(int port);
    // 5
    int WriteByte(int port, uint8_t byte);
    // 6: writes the whole block, waiting for room in the output queue (at
    // most a second per wait); the count written, or negative.
    int Write(int port, const uint8_t* data, int length);
    // 10: CTS 1, DSR 2, RI 4, CD 8.
    int LineStatus(int port);
    // 24, 25: 0 or 1.
    int SetDtr(int port, int state);
    int SetRts(int port, int state);

    bool IsOpen(int port);

private:
    // Under mutex_: the port's descriptor, or -1.
    int FdLocked(int port) const;
    int SetModemLine(int port, int line, int state);

    std::mutex mutex_;
    std::array<win::TUniqueFd, MaxPort + 1> ports_;
};

// The process's library, as one loaded library would be.
TPortLibrary& Library();

}  // namespace pcomm
