// The serial node's request/answer exchange (SendAndReceive): the device's
// pause, the request with its optional echo check, the answer ended by its
// length, its end mask, silence after the character interval or the answer
// time-out, and the repeat and failure counting against the current device.
#include <cstdlib>
#include <cstring>

#include "core/BaseDevice.h"
#include "core/CommNode.h"
#include "core/CoreContext.h"
#include "core/MessageRouter.h"
#include "core/NodeTimeText.h"
#include "drivers/DeviceAnswerState.h"
#include "drivers/ExchangeDump.h"
#include "drivers/MBCOM.h"
#include "win/TextCodec.h"
#include "win/Time.h"

namespace qrv::drivers {

namespace {

constexpr int kEchoAttempts = 3;
constexpr int kNoDeviceAnswerTimeoutMs = 1000;

// The strict comparison wants at least one byte before the mask: with a 2-byte mask, two received
// bytes do not end the answer, three can. An empty mask never matches.
bool EndsWith(const MyMBBuf& buffer, const std::string& mask) {
    const size_t count = size_t(buffer.length);
    return !mask.empty() && count > mask.size() &&
           std::memcmp(buffer.data + count - mask.size(), mask.data(), mask.size()) == 0;
}

}  // namespace

// One exchange: port check, dialling on a modem node, then send and receive until no repeat is
// asked for. Outside slave mode it returns the number of bytes delivered, requestLength when no
// answer is wanted, or -1. A positive answerLength is the count that ends the answer; a negative
// one reads until the line falls silent and keeps at most its absolute value, so -256 delivers up
// to 256 bytes.
int MBCOM::SendAndReceive(const uint8_t* request, int requestLength, uint8_t* answer,
                          int answerLength, const std::string& endMask, int*) {
    if (!info_ || !TComPortTable::ValidPort(PortNumber)) return -1;
    if (!IsPortOpen()) OpenPort();
    if (!IsPortOpen() || IsTerminated()) return -1;
    if (SlaveMode) return SlaveSendAndReceive();
    TBaseDevice* device = info_->CurrentDevice;
    requestLength = std::abs(requestLength);
    if (requestLength > 0 && !request) return -1;
    if (requestLength > 0 || Node->GSMModem) Drain();
    if (const int prepared = PrepareTransaction(); prepared != 0) return prepared;
    // The mask is compared with raw bytes from the port, so it is converted to Windows-1251 first;
    // with a negative answerLength it stays empty and plays no part.
    const std::string mask = answerLength > 0 ? win::Utf8ToWindows1251(endMask) : std::string();
    for (;;) {
        if (IsTerminated()) return -1;
        if (requestLength > 0) {
            if (SendRequest(device, request, requestLength) < 0) return -1;
            if (answerLength == 0) return requestLength;
        }
        // Only a missed answer that may be retried sets this; the loop then sends the whole
        // request again, pause and echo check included.
        bool repeat = false;
        const int result = ReceiveAnswer(device, requestLength > 0, answer, answerLength, mask, repeat);
        if (!repeat) return result;
    }
}

int MBCOM::PrepareTransaction() {
    if (!Node->GSMModem) return 0;
    SelectModemNumber(info_->CurrentDevice);
    if (ModemDial() != 0) return -1;
    if (CarrierPresent(PortNumber)) return 0;
    NodeError(Text("Разрыв соединения (CD=0)"));
    return -1;
}

int MBCOM::SendRequest(TBaseDevice* device, const uint8_t* request, int length) {
    if (device && device->WaitingTimeout > 0) {
        // The device's pause counts from the last delivered answer, and only the rest is waited:
        // with WaitingTimeout 50 and 20 ms gone, 30 ms remain.
        const uint32_t elapsed = GetElapsedMs(LastAnswerTick, win::GetTickCount());
        if (uint32_t(device->WaitingTimeout) > elapsed &&
            !Pause(uint32_t(device->WaitingTimeout) - elapsed))
            return -1;
    }
    MyMBBuf& transmit = info_->Transmit;
    transmit.Clear();
    transmit.Append(request, length);
    TraceExchange(device, ExchangeDump(Prefix(" Tx: "), transmit.data, length));
    // Left-over bytes, in the buffer or in the port, would otherwise be read as the start of the
    // echo or the answer.
    info_->Receive.Clear();
    Drain();
    if (Node->SupportEchoMode) {
        if (SendWithEcho(device, length) < 0) return -1;
    } else if (ports_.Ops.Write(PortNumber, transmit.data, length) < 0) {
        DeviceMessage(device, Level::Error, Text("Ошибка порта") + " " + PortText());
        return -1;
    }
    LastTransmissionTime = std::time(nullptr);
    return length;
}

// Writes the request and reads it back, up to three times, until the echo equals it in length and
// bytes. The echo is taken off the port here, so that ReceiveAnswer starts with the device's own
// bytes. A failed write ends it at once.
int MBCOM::SendWithEcho(TBaseDevice* device, int length) {
    MyMBBuf& receive = info_->Receive;
    for (int attempt = 0; attempt < kEchoAttempts; ++attempt) {
        Drain();
        receive.Clear();
        if (ports_.Ops.Write(PortNumber, info_->Transmit.data, length) < 0) {
            DeviceMessage(device, Level::Error, Text("Ошибка порта") + " " + PortText());
            return -1;
        }
        const int count = CollectEcho(length);
        TraceExchange(device, ExchangeDump(Prefix("ERx: "), receive.data, count, kShortDumpBytes));
        if (count == length && std::memcmp(receive.data, info_->Transmit.data, size_t(length)) == 0) {
            receive.Clear();
            return 0;
        }
        const char* kind = count != length ? "Echo control error 1 Port " : "Echo control error 2 Port ";
        DeviceMessage(device, Level::Error, kind + PortText());
        if (IsTerminated()) break;
    }
    receive.Clear();
    return -1;
}

// Stops at `length` bytes, so an answer that follows straight after the echo stays in the port.
// Silence longer than the character interval also ends it, the wait for the first byte included.
int MBCOM::CollectEcho(int length) {
    MyMBBuf& receive = info_->Receive;
    uint32_t last = win::GetTickCount();
    while (receive.length < length && !IsTerminated()) {
        const int byte = ports_.Ops.ReadByte(PortNumber);
        if (byte >= 0) {
            const uint8_t value = uint8_t(byte);
            receive.Append(&value, 1);
            last = win::GetTickCount();
            continue;
        }
        if (win::GetTickCount() - last > uint32_t(characterInterval_)) break;
        Pause(1);
    }
    return receive.length;
}

int MBCOM::ReceiveAnswer(TBaseDevice* device, bool hasRequest, uint8_t* answer, int answerLength,
                         const std::string& mask, bool& repeat) {
    if (device) device->FailureFlag = false;
    if (answerLength == 0) return 0;
    MyMBBuf& receive = info_->Receive;
    receive.Clear();
    const uint32_t timeout = uint32_t(device ? device->AnswerTimeOut : kNoDeviceAnswerTimeoutMs);
    const uint32_t start = win::GetTickCount();
    if (Node->GSMModem) {
        Drain();
        SelectModemNumber(device);
        if (ModemDial() != 0) return -1;
    }
    YieldSlice();
    Pause(10);
    uint32_t lastByte = start;
    bool maskEnded = false;
    for (;;) {
        if (IsTerminated()) return -1;
        const int byte = ports_.Ops.ReadByte(PortNumber);
        if (byte >= 0) {
            const uint8_t value = uint8_t(byte);
            lastByte = win::GetTickCount();
            receive.Append(&value, 1);
            if (answerLength <= 0) continue;
            // The mask is tested first, so an answer that meets the mask and the full length on
            // the same byte still gets its mask cut off.
            if ((maskEnded = EndsWith(receive, mask)) || receive.length >= answerLength) break;
            continue;
        }
        YieldSlice();
        if (!Pause(1)) {
            DeviceMessage(device, Level::Info, "Thread is terminating");
            return -1;
        }
        if (Node->GSMModem && !CarrierPresent(PortNumber)) {
            DeviceMessage(device, Level::Error, Text("Разрыв соединения (CD=0)"));
            return -1;
        }
        const uint32_t now = win::GetTickCount();
        // After the first byte the answer time-out no longer applies; the gap since the last byte
        // decides.
        if (receive.length > 0) {
            if (now - lastByte > uint32_t(characterInterval_)) break;
            continue;
        }
        if (now - start > timeout) return AnswerTimedOut(device, hasRequest, repeat);
    }
    return DeliverAnswer(device, answer, answerLength, maskEnded, mask.size());
}

int MBCOM::AnswerTimedOut(TBaseDevice* device, bool hasRequest, bool& repeat) {
    if (NoteMissedAnswer(device) == TMissedAnswer::Retry) {
        // Without a request there is nothing to send again, so the caller gets the -1.
        repeat = hasRequest;
        return -1;
    }
    if (device && device->ReinitNode) CloseConnection();
    return -1;
}

int MBCOM::DeliverAnswer(TBaseDevice* device, uint8_t* answer, int answerLength, bool maskEnded,
                         size_t maskLength) {
    NoteAnswer(device);
    const MyMBBuf& receive = info_->Receive;
    TraceExchange(device, ExchangeDump(Prefix(" Rx: "), receive.data, receive.length));
    // The mask is not delivered: 10 bytes ending in a 2-byte mask give 8. The limit below keeps
    // the copy within the length the caller asked for.
    int count = receive.length - (maskEnded ? int(maskLength) : 0);
    count = std::min(count, std::abs(answerLength));
    if (answer && count > 0) std::memcpy(answer, receive.data, size_t(count));
    LastAnswerTick = win::GetTickCount();
    return count;
}

// Discards bytes until none is waiting; with stopAtZero a zero byte ends it too, and that byte is
// consumed as well.
void MBCOM::Drain(bool stopAtZero) {
    for (;;) {
        const int byte = ports_.Ops.ReadByte(PortNumber);
        if (byte < 0 || (stopAtZero && byte == 0)) return;
    }
}

}  // namespace qrv::drivers
