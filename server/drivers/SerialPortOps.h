#pragma once
// ISerialPortOps: the nine operations of the serial port library as the
// serial node driver calls them, so that a test can put a recording port
// behind the driver. TLibraryPortOps passes them to the process's library.
// Results follow the library: 0 or more is success, negative an error.
#include <cstdint>

#include "pcomm/PortLibrary.h"

namespace qrv::drivers {

class ISerialPortOps {
public:
    virtual ~ISerialPortOps() = default;
    virtual int Open(int port) = 0;
    virtual int Close(int port) = 0;
    virtual int SetLine(int port, int speedCode, int mode) = 0;
    // The byte 0..255, or negative when none is waiting.
    virtual int ReadByte(int port) = 0;
    virtual int WriteByte(int port, uint8_t byte) = 0;
    virtual int Write(int port, const uint8_t* data, int length) = 0;
    // CTS 1, DSR 2, RI 4, CD 8; negative on failure.
    virtual int LineStatus(int port) = 0;
    virtual int SetDtr(int port, int state) = 0;
    virtual int SetRts(int port, int state) = 0;
};

class TLibraryPortOps : public ISerialPortOps {
public:
    explicit TLibraryPortOps(pcomm::TPortLibrary& library) : library_(library) {}
    int Open(int port) override { return library_.Open(port); }
    int Close(int port) override { return library_.Close(port); }
    int SetLine(int port, int speedCode, int mode) override {
        return library_.SetLine(port, speedCode, mode);
    }
    int ReadByte(int port) override { return library_.ReadByte(port); }
    int WriteByte(int port, uint8_t byte) override { return library_.WriteByte(port, byte); }
    int Write(int port, const uint8_t* data, int length) override {
        return library_.Write(port, data, length);
    }
    int LineStatus(int port) override { return library_.LineStatus(port); }
    int SetDtr(int port, int state) override { return library_.SetDtr(port, state); }
    int SetRts(int port, int state) override { return library_.SetRts(port, state); }

private:
    pcomm::TPortLibrary& library_;
};

}  // namespace qrv::drivers
