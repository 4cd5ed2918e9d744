// The slave handler of a UDP server node: receives datagrams on the
// listening socket and answers each, to its sender, with the answer of the
// first device plug-in that handles it. Bursts of up to 100 datagrams are
// served without waiting for the stop event.
#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <string>

#include "core/BaseDevice.h"
#include "core/CommNode.h"
#include "core/CoreContext.h"
#include "drivers/MyMBBuf.h"
#include "drivers/SocketBasics.h"
#include "drivers/TCP61850.h"
#include "win/StopWait.h"
#include "win/TextCodec.h"

namespace qrv::drivers {
namespace {

constexpr uint32_t kFirstStopWaitMs = 1000;
constexpr uint32_t kStopWaitMs = 10;
constexpr int kSelectMs = 10;
constexpr int kDatagramArea = 4096;
constexpr int kBurst = 100;

std::string SenderText(const sockaddr_in& sender) {
    char text[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &sender.sin_addr, text, sizeof text);
    return std::string(text) + ":" + std::to_string(ntohs(sender.sin_port));
}

class TUdpSlaveHandler {
public:
    explicit TUdpSlaveHandler(TSockInfoServer& record)
        : record_(record), thread_(*record.Owner), node_(*thread_.Node) {}

    void Run() {
        // Every wait on the socket ends when the node thread terminates.
        const win::TStopScope stop(thread_.TerminationFd());
        uint32_t wait = kFirstStopWaitMs;
        while (!thread_.IsTerminated()) {
            if (record_.StopEvent->Wait(wait) == win::WaitResult::Signaled) return;
            wait = kStopWaitMs;
            if (!ServeBurst()) return;
        }
    }

private:
    // False when the thread is to end.
    bool ServeBurst() {
        for (int count = 0; count < kBurst; ++count) {
            if (thread_.IsTerminated()) return false;
            const int listening = record_.ListeningSocket;
            const win::TWaitEnd ready =
                listening < 0 ? win::TWaitEnd::Failed : win::WaitForDescriptor(listening, POLLIN, kSelectMs);
            if (ready == win::TWaitEnd::Stopped) return false;
            if (ready == win::TWaitEnd::Failed) {
                thread_.RecreateServerSocket();
                return true;
            }
            if (ready == win::TWaitEnd::TimedOut) return true;
            if (!ServeOne(listening)) return !thread_.IsTerminated();
        }
        return true;
    }

    // False after a receive error (the socket is then made again) or when
    // terminating.
    bool ServeOne(int listening) {
        sockaddr_in sender{};
        socklen_t length = sizeof sender;
        const ssize_t got = ::recvfrom(listening, area_.data(), area_.size(), 0,
                                       reinterpret_cast<sockaddr*>(&sender), &length);
        if (got <= 0) {
            record_.ListeningSocket = -1;
            ::close(listening);
            thread_.RecreateServerSocket();
            return false;
        }
        request_.Clear();
        answer_.Clear();
        request_.Append(area_.data(), int(got));
        if (thread_.IsTerminated()) return false;
        const std::string peer = SenderText(sender);
        thread_.TraceSlave(peer, "Rx", area_.data(), int(got), node_.NameInTree);
        if (node_.Enabled && thread_.Running && thread_.Context.Shell.RunModeActive)
            Answer(listening, sender, peer);
        request_.Clear();
        answer_.Clear();
        return !thread_.IsTerminated();
    }

    void Answer(int listening, const sockaddr_in& sender, const std::string& peer) {
        TBaseDevice* device = thread_.ProcessSlaveRequest(request_, answer_);
        if (thread_.IsTerminated() || !device || answer_.length < 1) return;
        thread_.TraceSlave(peer, "Tx", answer_.data, answer_.length,
                           node_.NameInTree + "." + win::Utf16ToUtf8(device->Name));
        ::sendto(listening, answer_.data, size_t(answer_.length), MSG_NOSIGNAL,
                 reinterpret_cast<const sockaddr*>(&sender), sizeof sender);
    }

    TSockInfoServer& record_;
    TCP61850& thread_;
    TCommNode& node_;
    std::array<uint8_t, kDatagramArea> area_{};
    MyMBBuf request_;
    MyMBBuf answer_;
};

}  // namespace

void UdpSlaveThread(TSockInfoServer& record) {
    TUdpSlaveHandler handler(record);
    handler.Run();
}

}  // namespace qrv::drivers
