// The slave handler of a TCPIP server node: accepts up to 64 connections,
// reads their requests side by side, keeps each in the node's peer table
// for the node thread's transactions and offers it to the devices'
// plug-ins, sending back the answer of the first that handles it.
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <memory>
#include <string>

#include "core/BaseDevice.h"
#include "core/CommNode.h"
#include "core/CoreContext.h"
#include "drivers/ClientRequestRead.h"
#include "drivers/MyMBBuf.h"
#include "drivers/TCP61850.h"
#include "win/StopWait.h"
#include "win/TextCodec.h"

namespace qrv::drivers {
namespace {

constexpr uint32_t kStopWaitMs = 50;
constexpr int kSelectMs = 10;
constexpr size_t kRequestArea = 4096;

using TClock = TClientRequestRead::TClock;
using TReadState = TClientRequestRead::TState;

struct TConnection {
    int Socket = -1;
    std::unique_ptr<TClientRequestRead> Read;
};

class TTcpSlaveHandler {
public:
    explicit TTcpSlaveHandler(TSockInfoServer& record)
        : record_(record), thread_(*record.Owner), node_(*thread_.Node) {}
    ~TTcpSlaveHandler() { CloseAll(); }

    void Run() {
        // Every wait of the handler ends when the node thread terminates.
        const win::TStopScope stop(thread_.TerminationFd());
        while (!Stopping()) {
            const win::TWaitEnd polled = PollOnce();
            if (polled == win::TWaitEnd::Stopped) return;
            if (polled == win::TWaitEnd::Failed) {
                Restart();
                continue;
            }
            if (polled == win::TWaitEnd::Ready && !Serve()) {
                Restart();
                continue;
            }
            Decide(TClock::now());
        }
    }

private:
    // A request under way has its pauses measured, so the pass does not
    // wait for the stop event then.
    bool Stopping() {
        if (thread_.IsTerminated()) return true;
        const uint32_t wait = Reading() ? 0 : kStopWaitMs;
        if (record_.StopEvent->Wait(wait) == win::WaitResult::Signaled) return true;
        return thread_.IsTerminated();
    }

    bool Reading() const {
        return std::any_of(slots_.begin(), slots_.end(),
                           [](const TConnection& c) { return c.Socket >= 0 && c.Read->Count() > 0; });
    }

    // The poll lasts no longer than the nearest decision of a request
    // under way.
    int PollMs() const {
        int ms = kSelectMs;
        const TClock::time_point now = TClock::now();
        for (const TConnection& c : slots_) {
            if (c.Socket < 0) continue;
            const int decision = c.Read->MsToDecision(now);
            if (decision >= 0) ms = std::min(ms, decision);
        }
        return ms;
    }

    // The listening socket and every connection: 65 entries at most, so
    // that each of the 64 connections is watched.
    win::TWaitEnd PollOnce() {
        const int listening = record_.ListeningSocket;
        if (listening < 0) return win::TWaitEnd::Failed;
        polled_.clear();
        polled_.push_back({listening, POLLIN, 0});
        for (const TConnection& c : slots_)
            if (c.Socket >= 0) polled_.push_back({c.Socket, POLLIN, 0});
        return win::WaitForAny(polled_, PollMs());
    }

    // False when the listener failed.
    bool Serve() {
        if ((polled_[0].revents & POLLIN) && !Accept()) return false;
        const TClock::time_point now = TClock::now();
        for (size_t i = 1; i < polled_.size(); ++i) {
            if (!polled_[i].revents) continue;
            if (TConnection* c = Find(polled_[i].fd)) c->Read->Take(c->Socket, now);
        }
        return true;
    }

    void Decide(TClock::time_point now) {
        for (TConnection& c : slots_) {
            if (c.Socket < 0) continue;
            switch (c.Read->State(now)) {
                case TReadState::Complete:
                    Handle(c);
                    c.Read->Clear();
                    if (c.Read->State(now) == TReadState::Closed) Close(c);
                    break;
                case TReadState::Overdue: CutOff(c); break;
                case TReadState::Closed: Close(c); break;
                default: break;
            }
        }
    }

    TConnection* Find(int socket) {
        for (TConnection& c : slots_)
            if (c.Socket == socket) return &c;
        return nullptr;
    }

    bool Accept() {
        const int socket = ::accept4(record_.ListeningSocket, nullptr, nullptr,
                                     SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (socket < 0) return errno == EAGAIN || errno == EWOULDBLOCK || errno == ECONNABORTED;
        TConnection* free = Find(-1);
        if (!free) {
            thread_.ReportRefusedConnection(socket);
            ::close(socket);
            return true;
        }
        free->Socket = socket;
        free->Read = std::make_unique<TClientRequestRead>(uint32_t(thread_.CharacterInterval()),
                                                          thread_.RequestLimitMs(), kRequestArea);
        win::CriticalSectionLock lock(node_.PeerLock);
        node_.PeerNames[uint32_t(socket)].clear();
        return true;
    }

    void Handle(const TConnection& c) {
        const int count = c.Read->Count();
        request_.Clear();
        answer_.Clear();
        request_.Append(c.Read->Data(), count);
        {
            win::CriticalSectionLock lock(node_.PeerLock);
            node_.PeerNames[uint32_t(c.Socket)].assign(reinterpret_cast<const char*>(c.Read->Data()),
                                                       size_t(count));
        }
        const std::string peer = thread_.LocalPeerText(c.Socket);
        thread_.TraceSlave(peer, "Rx", c.Read->Data(), count, node_.NameInTree);
        if (thread_.Running && thread_.Context.Shell.RunModeActive) Answer(c.Socket, peer);
        request_.Clear();
        answer_.Clear();
    }

    void Answer(int socket, const std::string& peer) {
        TBaseDevice* device = thread_.ProcessSlaveRequest(request_, answer_);
        if (!device || answer_.length < 1) return;
        thread_.TraceSlave(peer, "Tx", answer_.data, answer_.length,
                           node_.NameInTree + "." + win::Utf16ToUtf8(device->Name));
        thread_.SendAllToSocket(socket, answer_);
    }

    void CutOff(TConnection& c) {
        thread_.ReportOverdueRequest(c.Socket);
        Close(c);
    }

    // The peer entry goes before the socket: a descriptor number closed
    // here can come back at once for another connection.
    void Close(TConnection& c) {
        {
            win::CriticalSectionLock lock(node_.PeerLock);
            node_.PeerNames.erase(uint32_t(c.Socket));
        }
        ::close(c.Socket);
        c.Socket = -1;
        c.Read.reset();
    }

    void CloseAll() {
        for (TConnection& c : slots_)
            if (c.Socket >= 0) Close(c);
    }

    void Restart() {
        CloseAll();
        const int listening = record_.ListeningSocket.exchange(-1);
        if (listening >= 0) ::close(listening);
        thread_.RecreateServerSocket();
    }

    TSockInfoServer& record_;
    TCP61850& thread_;
    TCommNode& node_;
    std::array<TConnection, TCP61850::kMaxConnections> slots_{};
    std::vector<pollfd> polled_;
    MyMBBuf request_;
    MyMBBuf answer_;
};

}  // namespace

void TcpSlaveThread(TSockInfoServer& record) {
    TTcpSlaveHandler handler(record);
    handler.Run();
}

}  // namespace qrv::drivers
