// The slave handler of a TCPIP server node: accepts up to 64 connections,
// reads one request at a time from each, keeps it in the node's peer table
// for the node thread's transactions and offers it to the devices'
// plug-ins, sending back the answer of the first that handles it.
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <string>

#include "core/BaseDevice.h"
#include "core/CommNode.h"
#include "core/CoreContext.h"
#include "drivers/MyMBBuf.h"
#include "drivers/TCP61850.h"
#include "win/TextCodec.h"

namespace qrv::drivers {
namespace {

constexpr uint32_t kStopWaitMs = 50;
constexpr int kSelectMs = 10;
constexpr int kRequestArea = 4096;

class TTcpSlaveHandler {
public:
    explicit TTcpSlaveHandler(TSockInfoServer& record)
        : record_(record), thread_(*record.Owner), node_(*thread_.Node) {
        slots_.fill(-1);
    }
    ~TTcpSlaveHandler() { CloseAll(); }

    void Run() {
        while (!Stopping()) {
            const int ready = PollOnce();
            if (ready < 0) {
                Restart();
                continue;
            }
            if (ready > 0) Serve();
        }
    }

private:
    bool Stopping() {
        if (thread_.IsTerminated()) return true;
        if (record_.StopEvent->Wait(kStopWaitMs) == win::WaitResult::Signaled) return true;
        return thread_.IsTerminated();
    }

    // The listening socket and every connection: 65 entries at most, so
    // that each of the 64 connections is watched.
    int PollOnce() {
        const int listening = record_.ListeningSocket;
        if (listening < 0) return -1;
        polled_.clear();
        polled_.push_back({listening, POLLIN, 0});
        for (int socket : slots_)
            if (socket >= 0) polled_.push_back({socket, POLLIN, 0});
        return ::poll(polled_.data(), polled_.size(), kSelectMs);
    }

    void Serve() {
        if (polled_[0].revents & POLLIN) {
            if (!Accept()) {
                Restart();
                return;
            }
        }
        for (size_t i = 1; i < polled_.size(); ++i)
            if (polled_[i].revents) ReadFrom(polled_[i].fd);
    }

    bool Accept() {
        const int socket = ::accept4(record_.ListeningSocket, nullptr, nullptr,
                                     SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (socket < 0) return errno == EAGAIN || errno == EWOULDBLOCK || errno == ECONNABORTED;
        for (int& slot : slots_) {
            if (slot >= 0) continue;
            slot = socket;
            win::CriticalSectionLock lock(node_.PeerLock);
            node_.PeerNames[uint32_t(socket)].clear();
            return true;
        }
        ::close(socket);
        return true;
    }

    void ReadFrom(int socket) {
        const int count = MBSOCKET::ReadClientRequest(socket, area_.data(), kRequestArea,
                                                      uint32_t(thread_.CharacterInterval()));
        if (count <= 0) {
            Close(socket);
            return;
        }
        request_.Clear();
        answer_.Clear();
        request_.Append(area_.data(), count);
        {
            win::CriticalSectionLock lock(node_.PeerLock);
            node_.PeerNames[uint32_t(socket)].assign(reinterpret_cast<char*>(area_.data()),
                                                     size_t(count));
        }
        const std::string peer = thread_.LocalPeerText(socket);
        thread_.TraceSlave(peer, "Rx", area_.data(), count, node_.NameInTree);
        if (thread_.Running && thread_.Context.Shell.RunModeActive) Answer(socket, peer);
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

    // The peer entry goes before the socket: a descriptor number closed
    // here can come back at once for another connection.
    void Close(int socket) {
        {
            win::CriticalSectionLock lock(node_.PeerLock);
            node_.PeerNames.erase(uint32_t(socket));
        }
        ::close(socket);
        for (int& slot : slots_)
            if (slot == socket) slot = -1;
    }

    void CloseAll() {
        for (int socket : slots_)
            if (socket >= 0) Close(socket);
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
    std::array<int, TCP61850::kMaxConnections> slots_{};
    std::vector<pollfd> polled_;
    std::array<uint8_t, kRequestArea> area_{};
    MyMBBuf request_;
    MyMBBuf answer_;
};

}  // namespace

void TcpSlaveThread(TSockInfoServer& record) {
    TTcpSlaveHandler handler(record);
    handler.Run();
}

}  // namespace qrv::drivers
