// The client side of TCP61850: making sure the connection is up before a
// device is read or written, and the request/answer transaction with its
// pause, discard of stale input, repeats and trace lines.
#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "core/BaseDevice.h"
#include "core/CommNode.h"
#include "core/CoreContext.h"
#include "core/MessageRouter.h"
#include "core/NodeTimeText.h"
#include "drivers/DeviceAnswerState.h"
#include "drivers/ExchangeDump.h"
#include "drivers/SocketBasics.h"
#include "drivers/TCP61850.h"
#include "drivers/TransferTrace.h"
#include "drivers/WinsockErrors.h"
#include "win/TextCodec.h"

namespace qrv::drivers {
namespace {

// Drives the node's outgoing side, where the state returned by polling ClientSocket decides each
// step. EnsureConnection waits until a connection attempt has ended, while ClientTransaction polls
// once, sends, receives and repeats the round as long as NoteMissedAnswer asks for it. Both paths
// choose between TCP and UDP by udp_. currentDevice_ supplies the time-outs and may be null, in
// which case defaults apply. AttemptStarted and WasConnecting on the socket say which connection
// lines are still due, so each is cleared once its line is written.
constexpr int kRequestHexLimit = 682;
constexpr int kAnswerHexLimit = 1364;
constexpr int kDiscardScratch = 2048;
constexpr uint32_t kDiscardMs = 10;
constexpr uint32_t kEnsureStepMs = 10;
constexpr uint32_t kSendStepMs = 50;
constexpr int32_t kDefaultAnswerTimeOut = 1000;

}  // namespace

namespace {

constexpr const char* kAttempt = "Попытка соединения";
constexpr const char* kFailed = "ошибка установления соединения";
constexpr const char* kBroken = "разрыв соединения";
constexpr const char* kConnected = "Соединение установлено";

}  // namespace

void TCP61850::LogConnection(const char* level, const char* catalogueText, int error) {
    std::string text =
        Context.Texts.TranslateTextUtf8(catalogueText) + " " + addressText_ + " " + portText_ + " ";
    if (error != 0) text += "(" + WinsockErrorText(error) + ")";
    // The level is compared by its characters, not by pointer, and picks the reporter: errors go
    // to connectionFaults_, everything else to connectionNotes_.
    TPeerFaultReporter& reporter =
        std::string_view(level) == Level::Error ? connectionFaults_ : connectionNotes_;
    // The run is keyed by the untranslated text and the address, so LogConnected can end it with
    // the same constants whatever language the line was logged in.
    reporter.Report(catalogueText, addressText_, text);
}

// The failures before it are over: their counts are logged. Attempts and
// connections run on, so that a device that keeps dropping the connection
// gives one line of each in its minute.
void TCP61850::LogConnected() {
    connectionFaults_.End(kFailed, addressText_);
    connectionFaults_.End(kBroken, addressText_);
    LogConnection(Level::Info, kConnected);
}

int TCP61850::PollTcpReporting() {
    const int state = ClientSocket.PollTcpState();
    // The failure is fetched after the poll, whatever state that gave. Zero means there is nothing
    // to log, and the state goes back to the caller unchanged.
    if (const int error = ClientSocket.TakeConnectFailure()) LogConnection(Level::Error, kFailed, error);
    return state;
}

void TCP61850::Pause(uint32_t ms) { SleepUnlessTerminated(ms); }

int TCP61850::PollClient() { return udp_ ? ClientSocket.PollUdpState() : PollTcpReporting(); }

int TCP61850::EnsureConnection() { return udp_ ? EnsureUdpSocket() : EnsureTcpConnection(); }

int TCP61850::EnsureTcpConnection() {
    // A server-mode node makes no outgoing connection, so there is nothing to wait for and the
    // caller gets a positive result at once.
    if (slaveMode_) return 1;
    // Said once when the node started.
    if (IsTerminated() || !ClientSocket.HasAddress()) return -1;
    if (ClientSocket.AttemptStarted) {
        LogConnection(Level::Info, kAttempt);
        ClientSocket.AttemptStarted = false;
    }
    int state = PollTcpReporting();
    // This wait has no time limit of its own. It ends when the poll reports another state or the
    // thread is told to terminate, which is checked after each 10 ms step.
    while (state == MBSOCKET::Connecting) {
        Pause(kEnsureStepMs);
        YieldSlice();
        if (IsTerminated()) return -1;
        state = PollTcpReporting();
    }
    if (state == MBSOCKET::Connected && ClientSocket.WasConnecting) {
        LogConnected();
        ClientSocket.WasConnecting = false;
    }
    // Callers get -1 for a closed connection; other states pass through as they are.
    return state == MBSOCKET::Closed ? -1 : state;
}

int TCP61850::EnsureUdpSocket() {
    if (slaveMode_) return 1;
    if (IsTerminated() || !ClientSocket.HasAddress()) return -1;
    const std::string peer = addressText_ + " " + portText_ + " ";
    if (ClientSocket.AttemptStarted) {
        LogNodeMessage(Level::Info, "udp open socket " + peer, Node->NameInTree, Node);
        ClientSocket.AttemptStarted = false;
        // Set here so that the "Ok" line below follows the first poll that finds the socket
        // connected, and is not repeated on later calls.
        ClientSocket.WasConnecting = true;
    }
    const int state = ClientSocket.PollUdpState();
    if (state == MBSOCKET::Connected && ClientSocket.WasConnecting) {
        LogNodeMessage(Level::Info, "udp open socket Ok " + peer, Node->NameInTree, Node);
        ClientSocket.WasConnecting = false;
    }
    if (state != MBSOCKET::Closed) return state;
    LogConnection(Level::Error, kFailed);
    return -1;
}

int TCP61850::ClientTransaction(const uint8_t* request, int requestLength, uint8_t* answer,
                                int answerCapacity, const std::string& endMarker) {
    // Only the size of a length counts, so -12 is handled as 12 from here on.
    requestLength = std::abs(requestLength);
    answerCapacity = std::abs(answerCapacity);
    for (;;) {
        if (PollClient() != MBSOCKET::Connected) return 0;
        int result = 0;
        // A positive length with a null request still discards old input, but neither pauses nor
        // sends. A length of 0 skips all three and goes straight to receiving.
        if (requestLength > 0) {
            if (request) PauseBeforeRequest();
            DiscardStaleInput();
            if (request) result = SendRequest(request, requestLength);
        }
        // When no answer is wanted the send result is final, and neither the device's answer state
        // nor lastAnswerTick_ is touched.
        if (answerCapacity <= 0) return result;
        result = answer ? ReceiveAnswer(answer, answerCapacity, endMarker) : 0;
        if (result > 0) {
            // The moment the answer was complete is the start of the pause that PauseBeforeRequest
            // keeps before the next request.
            lastAnswerTick_ = MsOfDay();
            NoteAnswer(currentDevice_);
            return result;
        }
        if (NoteMissedAnswer(currentDevice_) == TMissedAnswer::Retry) {
            // A repeat needs a request to send again, so a pure read returns after one miss even
            // when a retry was asked for.
            if (requestLength > 0 && !IsTerminated()) continue;
            return result;
        }
        // Reached only when no further retry is due; the connection is dropped only for a device
        // that has ReinitNode set.
        if (currentDevice_ && currentDevice_->ReinitNode) CloseConnection();
        return result;
    }
}

void TCP61850::PauseBeforeRequest() {
    const int32_t waiting = currentDevice_ ? currentDevice_->WaitingTimeout : 0;
    if (waiting <= 0) return;
    const uint32_t since = GetElapsedMs(lastAnswerTick_, MsOfDay());
    // Only the rest of the waiting time is slept: with WaitingTimeout at 50 and 20 ms gone since
    // the last answer, the pause is 30 ms.
    if (since < uint32_t(waiting)) Pause(uint32_t(waiting) - since);
}

void TCP61850::DiscardStaleInput() {
    if (udp_) {
        ClientSocket.DrainUdp();
        return;
    }
    uint8_t scratch[kDiscardScratch];
    const uint32_t start = MsOfDay();
    // Late bytes of an earlier answer would otherwise be read as the answer to the new request.
    // The 10 ms limit keeps a peer that sends without pause from holding the loop.
    while (ClientSocket.ReceiveAvailable(scratch, sizeof scratch, 1) > 0 &&
           GetElapsedMs(start, MsOfDay()) < kDiscardMs) {
    }
}

int TCP61850::SendRequest(const uint8_t* request, int length) {
    int result = 0;
    try {
        for (;;) {
            if (IsTerminated()) return -1;
            result = PollClient();
            // The failure itself was reported by the poll.
            if (result == MBSOCKET::Closed) {
                // Makes the attempt line due again for the next time this method has to wait for a
                // connection.
                attemptReported_ = true;
                return result;
            }
            if (result == MBSOCKET::Connecting) {
                // True means that the line is still to be written, not that it has been. It is
                // cleared after logging, so a wait of many 50 ms steps gives one line.
                if (attemptReported_) {
                    LogConnection(Level::Info, kAttempt);
                    attemptReported_ = false;
                }
                YieldSlice();
                Pause(kSendStepMs);
                continue;
            }
            if (result != MBSOCKET::Connected) return result;
            result = udp_ ? ClientSocket.SendUdp(request, length)
                          : ClientSocket.SendTcp(request, length);
            if (result >= 0) {
                TraceTransfer("Tx", request, length, kRequestHexLimit);
                return result;
            }
            LogConnection(Level::Error, kBroken);
            LogConnection(Level::Info, kAttempt);
            // After the reopen the loop polls again, and once connected it sends the whole request
            // from its first byte.
            udp_ ? ClientSocket.ReopenUdp() : ClientSocket.ReconnectTcp();
            YieldSlice();
            Pause(kSendStepMs);
        }
    } catch (...) {
        return result;
    }
}

int TCP61850::ReceiveAnswer(uint8_t* answer, int size, const std::string& endMarker) {
    const int32_t timeOut = currentDevice_ ? currentDevice_->AnswerTimeOut : kDefaultAnswerTimeOut;
    bool found = false;
    const int count =
        udp_ ? ClientSocket.ReceiveUdpAnswer(answer, size, uint32_t(timeOut),
                                             uint32_t(charInterval_), endMarker, found)
             : ClientSocket.ReceiveTcpAnswer(answer, size, uint32_t(timeOut),
                                             uint32_t(charInterval_), endMarker, found);
    // A negative count becomes 0, which ClientTransaction treats as a missed answer.
    const int received = std::max(count, 0);
    TraceTransfer("Rx", answer, received, kAnswerHexLimit);
    // The end marker is traced but not counted for the caller: 20 bytes ending in a 2-byte marker
    // give 18.
    return found ? received - int(endMarker.size()) : received;
}

void TCP61850::TraceTransfer(const char* direction, const uint8_t* bytes, int count,
                             int hexLimit) {
    if (!trace_) return;
    // Without a current device the source is the node's name followed by "::" and nothing more.
    const std::string source =
        Node->NameInTree + "::" + (currentDevice_ ? win::Utf16ToUtf8(currentDevice_->Name) : "");
    trace_->LogTraceMessage(Index,
                            ExchangeDump("(" + addressText_ + ":" + portText_ + ") " + direction + ": ",
                                         bytes, count, hexLimit),
                            source, currentDevice_);
}

}  // namespace qrv::drivers
