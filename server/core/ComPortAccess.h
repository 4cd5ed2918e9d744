#pragma once
// The serial port operations that scripts call on the thread of their
// node (OpenComPort, CloseComPort, SendAndReceiveToPort, SetDTR, SetRTS,
// IsComPortOpen), on the shared port table. They report by their results
// only and log nothing.
#include <cstdint>

#include "core/ComPortTable.h"

namespace qrv {

// The library's speed code and mode word for the node settings' line
// parameters (baud in bit/s; parity code 0..4; data bits; stop-bit code).
struct TComLineCodes {
    int SpeedCode = 12;
    int Mode = 3;
};
TComLineCodes ComLineCodes(int baud, int parity, int dataBits, int stopBits);

class TComPortAccess {
public:
    // `terminated` is the calling thread's termination test; the exchange
    // polls it while it waits.
    TComPortAccess(TComPortTable& table, TComPortTable::TerminatedTest terminated)
        : table_(table), terminated_(std::move(terminated)) {}

    // 1 when the port is open with these settings, else 0.
    int OpenComPort(int port, int baud, int parity, int dataBits, int stopBits);
    // 1 when the port is closed afterwards, 0 when closing failed.
    int CloseComPort(int port);
    // Writes the request (when its length is positive) and collects the
    // answer: the number of answer bytes, 0 for a send-only call (size 0 or
    // less), -1 on failure, silence, a full buffer or termination. Time-outs
    // of 0 or less become 100 ms (answer) and 10 ms (character).
    int SendAndReceiveToPort(int port, const uint8_t* request, int requestLength, uint8_t* answer,
                             int answerSize, int answerTimeoutMs, int charTimeoutMs);
    // The library's result; no lock taken.
    int SetDTR(int port, int state);
    int SetRTS(int port, int state);
    bool IsComPortOpen(int port) const { return table_.IsOpen(port); }

private:
    int ReadAnswer(int port, uint8_t* answer, int answerSize, int answerTimeoutMs, int charTimeoutMs);

    TComPortTable& table_;
    TComPortTable::TerminatedTest terminated_;
};

}  // namespace qrv
