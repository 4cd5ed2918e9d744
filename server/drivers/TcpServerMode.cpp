// The server side of TCP61850: the listening socket, the start and stop of
// the slave handler thread, the node thread's transactions with connected
// peers through the peer table, and the slave processing the handlers call.
#include <arpa/inet.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <utility>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/BaseDevice.h"
#include "core/CommNode.h"
#include "core/CoreContext.h"
#include "core/MessageRouter.h"
#include "drivers/DevicePluginCalls.h"
#include "drivers/ExchangeDump.h"
#include "drivers/MyMBBuf.h"
#include "drivers/SocketBasics.h"
#include "drivers/TCP61850.h"
#include "drivers/TransferTrace.h"
#include "drivers/WinsockErrors.h"
#include "win/DottedAddress.h"
#include "win/TextCodec.h"

namespace qrv::drivers {
namespace {

// Brings up the listening socket in two stages and serves the handler thread afterwards.
// CreateServerSocket makes the socket and keeps the address; StartServer binds it, moves it into
// serverInfo_ and starts the handler. The handler then calls back for plug-in answers, sending,
// tracing and a new socket after errors, while ServerTransaction gives the node thread access to
// the same peers through the table under PeerLock. A running handler can put a new socket into the
// record at any time, so StopHandler has to come before CloseServerSocket.
constexpr int kBacklog = 10;
constexpr uint32_t kServerPauseMs = 100;
constexpr uint32_t kReceiveTimeOutMs = 2125;

std::string AddressPortText(const sockaddr_in& address) {
    char text[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &address.sin_addr, text, sizeof text);
    return std::string(text) + ":" + std::to_string(ntohs(address.sin_port));
}

// A connection's far end: its host, and "host:port" for the line ("?" for
// both when it cannot be read).
std::pair<std::string, std::string> RemotePeer(int socket) {
    sockaddr_in remote{};
    socklen_t length = sizeof remote;
    if (::getpeername(socket, reinterpret_cast<sockaddr*>(&remote), &length) != 0) return {"?", "?"};
    const std::string both = AddressPortText(remote);
    // The host is cut off at the last colon, so that reports about one host fall into one run even
    // though each new connection comes from another port.
    return {both.substr(0, both.rfind(':')), both};
}

bool SetIntOption(int socket, int level, int name, int value) {
    return ::setsockopt(socket, level, name, &value, sizeof value) == 0;
}

// The options of a new server socket; the failing call's log text, empty
// when all went well.
std::string ConfigureServerSocket(int socket, bool udp) {
    if (udp) {
        if (!SetIntOption(socket, SOL_SOCKET, SO_REUSEADDR, 1))
            return "(failed to set REUSEADDR socket option)" + WinsockErrorText();
        if (!SetIntOption(socket, SOL_SOCKET, SO_BROADCAST, 1))
            return "(failed to set BROADCAST socket option)" + WinsockErrorText();
        return {};
    }
    // The milliseconds are split into whole seconds and microseconds: 2125 becomes 2 s and 125000
    // µs.
    timeval limit{time_t(kReceiveTimeOutMs / 1000), suseconds_t(kReceiveTimeOutMs % 1000) * 1000};
    if (::setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit) != 0)
        return WinsockErrorText();
    socklen_t length = sizeof limit;
    if (::getsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &limit, &length) != 0)
        return WinsockErrorText();
    // Turns off the collecting of small segments, so a short answer is not held back until earlier
    // data is acknowledged.
    if (!SetIntOption(socket, IPPROTO_TCP, TCP_NODELAY, 1)) return WinsockErrorText();
    // Lingering switched on with a time of zero makes close() reset the connection at once,
    // dropping unsent data, instead of going through the normal shutdown.
    linger off{1, 0};
    if (::setsockopt(socket, SOL_SOCKET, SO_LINGER, &off, sizeof off) != 0)
        return "(SO_LINGER)" + WinsockErrorText();
    return {};
}

}  // namespace

int TCP61850::ServerSocket() const {
    // Read once into a local, since the handler may replace the socket between the test and the
    // return. Before StartServer has moved it, the socket is still in serverSocket_.
    const int listening = serverInfo_.ListeningSocket;
    return listening >= 0 ? listening : serverSocket_;
}

void TCP61850::LogServerFailure(const std::string& text) {
    LogNodeMessage(Level::Error, text, Node->NameInTree, Node);
    YieldSlice();
    Pause(kServerPauseMs);
}

// Returns a configured but still unbound socket that the caller owns, or -1 with nothing left
// open. With logFailures false it neither logs nor pauses, which is how the handler thread uses
// it.
int TCP61850::MakeServerSocket(bool logFailures) {
    const int socket = ::socket(AF_INET, (udp_ ? SOCK_DGRAM : SOCK_STREAM) | SOCK_CLOEXEC, 0);
    if (socket < 0) {
        if (logFailures) LogServerFailure(WinsockErrorText());
        return -1;
    }
    const std::string failure = ConfigureServerSocket(socket, udp_);
    if (failure.empty()) return socket;
    if (logFailures) LogServerFailure(failure);
    ::close(socket);
    return -1;
}

bool TCP61850::CreateServerSocket() {
    serverSocket_ = -1;
    if (addressText_.empty() || portText_.empty()) {
        LogServerFailure("No data about connections params");
        return false;
    }
    // Not 0.0.0.0, every interface, for a text that is no address.
    const auto address = win::ParseDottedAddress(addressText_);
    if (!address) return false;
    serverSocket_ = MakeServerSocket(true);
    if (serverSocket_ < 0) return false;
    bindAddress_ = sockaddr_in{};
    bindAddress_.sin_family = AF_INET;
    bindAddress_.sin_port = htons(uint16_t(std::atoi(portText_.c_str())));
    bindAddress_.sin_addr.s_addr = *address;
    return true;
}

bool TCP61850::BindServerSocket(int socket, bool logFailures) {
    // Non-blocking, so that an accept returns at once if the connection announced by poll is
    // already gone, instead of holding up the handler's other connections.
    SetNonBlocking(socket, true);
    SetIntOption(socket, SOL_SOCKET, SO_REUSEADDR, 1);
    // A datagram socket is ready once bound; only TCP goes on to listen.
    const bool bound =
        ::bind(socket, reinterpret_cast<const sockaddr*>(&bindAddress_), sizeof bindAddress_) == 0 &&
        (udp_ || ::listen(socket, kBacklog) == 0);
    if (bound) return true;
    if (logFailures) LogServerFailure(WinsockErrorText() + " (" + AddressPortText(bindAddress_) + ")");
    return false;
}

bool TCP61850::StartServer() {
    // A handler still running is stopped, so that only one serves the node.
    StopHandler();
    // Its creation failed and said why.
    if (serverSocket_ < 0) return false;
    char text[160];
    std::snprintf(text, sizeof text, "серверное соединение %s %s ", addressText_.c_str(),
                  portText_.c_str());
    LogNodeMessage(Level::Info, text, Node->NameInTree, Node);
    YieldSlice();
    Pause(kServerPauseMs);
    if (!BindServerSocket(serverSocket_, true)) {
        if (serverSocket_ >= 0) ::close(serverSocket_);
        serverSocket_ = -1;
        return false;
    }
    // Ownership passes to the record here. serverSocket_ is cleared next so that CloseServerSocket
    // cannot close the same descriptor twice.
    serverInfo_.ListeningSocket = serverSocket_;
    serverSocket_ = -1;
    serverInfo_.BoundAddress = bindAddress_;
    // Must exist before the thread starts, because the TCP handler waits on it in each pass
    // without testing for null.
    serverInfo_.StopEvent = std::make_shared<win::TEvent>(true, false);
    LogNodeMessage(Level::Info, Context.Texts.TranslateTextUtf8("Соединение установлено"),
                   Node->NameInTree, Node);
    YieldSlice();
    Pause(kServerPauseMs);
    // std::thread copies its arguments, so the record is passed by reference wrapper. It has to
    // outlive the thread, which the join in StopHandler provides for.
    serverInfo_.Handler = std::thread(udp_ ? UdpSlaveThread : TcpSlaveThread, std::ref(serverInfo_));
    return true;
}

// Runs on the handler thread and binds to the address kept by CreateServerSocket. The TCP handler
// closes the old listener first, which frees the port. On failure the record holds -1, the
// handler's next poll reports a failure, and it tries again after its 50 ms wait on the stop
// event.
bool TCP61850::RecreateServerSocket() {
    const int socket = MakeServerSocket(false);
    if (socket >= 0 && BindServerSocket(socket, false)) {
        serverInfo_.ListeningSocket = socket;
        return true;
    }
    if (socket >= 0) ::close(socket);
    serverInfo_.ListeningSocket = -1;
    return false;
}

// The order matters: the handler uses the event until it returns, so the event is freed only after
// the join, and the fault runs are ended once no handler can add to them. With no handler running,
// the first two steps are skipped.
void TCP61850::StopHandler() {
    if (serverInfo_.StopEvent) serverInfo_.StopEvent->Set();
    if (serverInfo_.Handler.joinable()) serverInfo_.Handler.join();
    serverInfo_.StopEvent.reset();
    serverFaults_.EndAll();
}

void TCP61850::CloseServerSocket() {
    // The exchange takes the descriptor out of the record in one step, so a second call finds -1
    // and closes nothing.
    const int listening = serverInfo_.ListeningSocket.exchange(-1);
    if (listening >= 0) ::close(listening);
    if (serverSocket_ >= 0) ::close(serverSocket_);
    serverSocket_ = -1;
}

TBaseDevice* TCP61850::ProcessSlaveRequest(const MyMBBuf& request, MyMBBuf& answer) {
    // Held across the whole search, so the node's command buffer stays with this one request until
    // a device has handled it or all have been offered it.
    win::CriticalSectionLock hold(Node->CommandBufferLock);
    for (const auto& entry : Node->Devices) {
        auto& device = static_cast<TBaseDevice&>(*entry);
        if (!device.Enabled) continue;
        const bool handled =
            TDevicePluginCalls::ProcessPluginSlaveRequest(device.PluginRecord, request, answer);
        // Termination outranks a handled request: the caller gets null, and the TCP handler then
        // sends no answer.
        if (IsTerminated()) return nullptr;
        if (handled) return &device;
    }
    return nullptr;
}

void TCP61850::SendAllToSocket(int socket, const MyMBBuf& answer) {
    int sent = 0;
    int errors = 0;
    while (sent < answer.length) {
        // send() may take only part of the data: if 200 of 300 bytes go out, the next round sends
        // the 100 from offset 200. MSG_NOSIGNAL turns a closed peer into an error return instead
        // of a SIGPIPE, which by default ends the process.
        const ssize_t done = ::send(socket, answer.data + sent, size_t(answer.length - sent),
                                    MSG_NOSIGNAL);
        if (done == 0) {
            LogNodeMessage(Level::Error, "Error Send", Node->NameInTree, Node);
            return;
        }
        if (done < 0) {
            LogNodeMessage(Level::Error, "Error Send = " + WinsockErrorText(), Node->NameInTree,
                           Node);
            // Errors are counted over the whole answer, not in a row: the first is retried, the
            // second gives up even if bytes went out in between.
            if (++errors > 1) return;
            continue;
        }
        sent += int(done);
    }
}

void TCP61850::TraceSlave(const std::string& peer, const char* direction, const uint8_t* bytes,
                          int count, const std::string& source) {
    if (!trace_) return;
    const std::string prefix = "(" + peer + ") " + direction + ": ";
    trace_->LogSlaveTraceMessage(0, Node, ExchangeDump(prefix, bytes, count, kShortDumpBytes),
                                 source);
}

std::string TCP61850::LocalPeerText(int socket) const {
    sockaddr_in local{};
    socklen_t length = sizeof local;
    if (::getsockname(socket, reinterpret_cast<sockaddr*>(&local), &length) != 0)
        return addressText_ + ":" + portText_;
    return AddressPortText(local);
}

uint32_t TCP61850::RequestLimitMs() const {
    // A ConnectTimeOut of 5 gives 5000 ms, and 0 gives 1000 ms.
    return std::max(ClientSocket.ConnectTimeOut, 1u) * 1000;
}

void TCP61850::ReportOverdueRequest(int socket) {
    // The peer is read from the socket itself, so the report has to come before the close;
    // otherwise the line would only show "?".
    const auto [host, peer] = RemotePeer(socket);
    char text[200];
    std::snprintf(text, sizeof text, "Запрос от %s не завершился за %u мс, соединение закрыто",
                  peer.c_str(), unsigned(RequestLimitMs()));
    serverFaults_.Report("overdue request", host, text);
}

void TCP61850::ReportRefusedConnection(int socket) {
    const auto [host, peer] = RemotePeer(socket);
    char text[200];
    std::snprintf(text, sizeof text, "Соединение с %s закрыто: открыто %d соединений", peer.c_str(),
                  kMaxConnections);
    serverFaults_.Report("connection refused", host, text);
}

int TCP61850::ServerTransaction(const uint8_t* request, int requestLength, uint8_t* answer,
                                int answerCapacity, int* connection) {
    // Zero, or no connection pointer, stands for every peer when sending and for the first one
    // with data when receiving.
    const int peer = connection ? *connection : 0;
    int sentTo = -1;
    if (requestLength > 0 && request) {
        win::CriticalSectionLock lock(Node->PeerLock);
        for (const auto& [socket, bytes] : Node->PeerNames) {
            if (peer != 0 && socket != uint32_t(peer)) continue;
            ::send(int(socket), request, size_t(requestLength), MSG_NOSIGNAL | MSG_DONTWAIT);
            sentTo = int(socket);
        }
    }
    // Traced after the lock is released. A request sent to several peers gives one line, with the
    // local end of the last one.
    if (sentTo >= 0) TraceSlave(LocalPeerText(sentTo), "Tx", request, requestLength, Node->NameInTree);
    if (answerCapacity <= 0 || !answer) return -1;
    // The lock is taken anew, so the handler may have added, filled or removed peers since the
    // send.
    win::CriticalSectionLock lock(Node->PeerLock);
    for (auto& [socket, bytes] : Node->PeerNames) {
        if (peer != 0 && socket != uint32_t(peer)) continue;
        // A named peer with nothing stored ends the search at once; without a name the next peer
        // is tried.
        if (bytes.empty()) {
            if (peer != 0) return -1;
            continue;
        }
        const int count = std::min(int(bytes.size()), answerCapacity);
        std::memcpy(answer, bytes.data(), size_t(count));
        // Emptied, not erased, because the key marks a connected peer that later sends still need.
        // Whatever did not fit is dropped: of 300 bytes with room for 256, the last 44 are lost.
        bytes.clear();
        // Tells the caller whose data this is, so that the same value can direct the reply to that
        // peer.
        if (connection) *connection = int(socket);
        return count;
    }
    return -1;
}

}  // namespace qrv::drivers
