#include "core/ComPortAccess.h"

#include "win/Time.h"

#include <chrono>
#include <thread>

namespace qrv {

namespace {

constexpr int IdleSleepMs = 50;

int SpeedCode(int baud) {
    switch (baud) {
        case 1200: return 7;
        case 1800: return 8;
        case 2400: return 9;
        case 4800: return 10;
        case 7200: return 11;
        case 19200: return 13;
        case 38400: return 14;
        case 57600: return 15;
        case 115200: return 16;
        default: return 12;
    }
}

int DataBitsCode(int dataBits) {
    switch (dataBits) {
        case 5: return 0;
        case 6: return 1;
        case 7: return 2;
        default: return 3;
    }
}

int ParityCode(int parity) {
    switch (parity) {
        case 1: return 0x08;
        case 2: return 0x18;
        case 3: return 0x28;
        case 4: return 0x38;
        default: return 0;
    }
}

}  // namespace

TComLineCodes ComLineCodes(int baud, int parity, int dataBits, int stopBits) {
    return {SpeedCode(baud), DataBitsCode(dataBits) | ParityCode(parity) | (stopBits == 2 ? 0x04 : 0)};
}

int TComPortAccess::OpenComPort(int port, int baud, int parity, int dataBits, int stopBits) {
    if (!TComPortTable::ValidPort(port)) return 0;
    TComPortGuard guard(table_, port, terminated_);
    if (!guard.Held()) return 0;
    const bool wasOpen = table_.IsOpen(port);
    if (!wasOpen && table_.Library.Open(port) < 0) {
        table_.SetOpen(port, false);
        return 0;
    }
    const TComLineCodes codes = ComLineCodes(baud, parity, dataBits, stopBits);
    // A line the port cannot take (7200 bit/s) fails the open: a port this
    // call opened is closed again rather than left at another speed, one
    // open already keeps the line it had.
    if (table_.Library.SetLine(port, codes.SpeedCode, codes.Mode) < 0) {
        if (!wasOpen) table_.Library.Close(port);
        return 0;
    }
    table_.SetOpen(port, true);
    return 1;
}

int TComPortAccess::CloseComPort(int port) {
    if (!TComPortTable::ValidPort(port)) return 1;
    TComPortGuard guard(table_, port, terminated_);
    if (!guard.Held()) return 0;
    if (!table_.IsOpen(port)) return 1;
    const int result = table_.Library.Close(port);
    table_.SetOpen(port, false);
    return result < 0 && result != pcomm::NotOpen ? 0 : 1;
}

int TComPortAccess::SendAndReceiveToPort(int port, const uint8_t* request, int requestLength,
                                         uint8_t* answer, int answerSize, int answerTimeoutMs,
                                         int charTimeoutMs) {
    if (!TComPortTable::ValidPort(port)) return -1;
    TComPortGuard guard(table_, port, terminated_);
    if (!guard.Held()) return -1;
    if (answerTimeoutMs <= 0) answerTimeoutMs = 100;
    if (charTimeoutMs <= 0) charTimeoutMs = 10;
    if (!table_.IsOpen(port)) return -1;
    if (requestLength > 0 && table_.Library.Write(port, request, requestLength) < 0) return -1;
    if (answerSize <= 0 || !answer) return 0;
    return ReadAnswer(port, answer, answerSize, answerTimeoutMs, charTimeoutMs);
}

int TComPortAccess::ReadAnswer(int port, uint8_t* answer, int answerSize, int answerTimeoutMs,
                               int charTimeoutMs) {
    int count = 0;
    const uint64_t start = win::GetTickCount64();
    uint64_t lastByte = start;
    for (;;) {
        const int byte = table_.Library.ReadByte(port);
        if (byte >= 0) {
            answer[count++] = uint8_t(byte);
            lastByte = win::GetTickCount64();
            // An answer that fills the whole buffer counts as failed.
            if (count >= answerSize) return -1;
            continue;
        }
        const uint64_t now = win::GetTickCount64();
        std::this_thread::sleep_for(std::chrono::milliseconds(IdleSleepMs));
        if (terminated_ && terminated_()) return -1;
        if (count > 0 && now - lastByte > uint64_t(charTimeoutMs)) return count;
        if (count == 0 && now - start > uint64_t(answerTimeoutMs)) return -1;
    }
}

int TComPortAccess::SetDTR(int port, int state) { return table_.Library.SetDtr(port, state); }
int TComPortAccess::SetRTS(int port, int state) { return table_.Library.SetRts(port, state); }

}  // namespace qrv
