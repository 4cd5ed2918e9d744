// TCPIP and UDP nodes in slave mode on loopback: a test master's requests
// answered through the polling test plug-in (which answers a request
// reversed), requests outside run mode traced only, the 65th connection
// closed at once while all 64 are served, and the node thread's own
// exchanges with connected peers through the peer table.
#include <poll.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include "CommandBufferNoise.h"
#include "LoopbackPeers.h"
#include "TcpNodeFixture.h"

namespace qrv::drivers::testing {
namespace {

// What the node's own reads do; by default they send nothing and take
// nothing from the peer table.
struct PollPlan {
    std::string request;
    int answerSize = 0;
    int receivePolls = 0;
    bool numbered = false;
    bool answerSlaves = true;
};

// A device that connects to the server node and answers each "PING..." at
// once with "PONG" and what followed "PING".
class TConnectedDevice {
public:
    explicit TConnectedDevice(uint16_t port) : fd_(ConnectTo(port)), thread_([this] { Run(); }) {}
    ~TConnectedDevice() {
        stop_ = true;
        thread_.join();
        if (fd_ >= 0) ::close(fd_);
    }
    int Fd() const { return fd_; }

private:
    void Run() {
        while (!stop_ && fd_ >= 0) {
            pollfd entry{fd_, POLLIN, 0};
            if (::poll(&entry, 1, 20) <= 0) continue;
            char buffer[256];
            const ssize_t got = ::recv(fd_, buffer, sizeof buffer, 0);
            if (got <= 0) return;
            const std::string request(buffer, size_t(got));
            if (request.rfind("PING", 0) == 0) SendText(fd_, "PONG" + request.substr(4));
        }
    }

    const int fd_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// A peer that sends one byte every 12 ms, never pausing for the node's
// character interval of 20 ms, until it is cut off or told to stop.
class TTricklingPeer {
public:
    explicit TTricklingPeer(uint16_t port) : fd_(ConnectTo(port)), thread_([this] { Run(); }) {}
    ~TTricklingPeer() {
        stop_ = true;
        thread_.join();
        if (fd_ >= 0) ::close(fd_);
    }
    bool CutOff() const { return cutOff_; }

private:
    void Run() {
        while (!stop_ && fd_ >= 0) {
            if (::send(fd_, "x", 1, MSG_NOSIGNAL) != 1) {
                cutOff_ = true;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(12));
        }
    }

    const int fd_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> cutOff_{false};
    std::thread thread_;
};

class TcpSlaveModeTest : public TcpNodeFixture {
protected:
    void StartSlave(const std::string& type, const PollPlan& plan = {}) {
        {
            PollPluginState& state = Poll();
            std::lock_guard<std::mutex> hold(state.mutex);
            state.request = plan.request;
            state.answerSize = plan.answerSize;
            state.receivePolls = plan.receivePolls;
            state.numbered = plan.numbered;
            state.answerSlaves = plan.answerSlaves;
        }
        port = ClosedPort();
        MakeNode(type, port, true).CharacterInterval = 20;
        AddDevice();
        Start();
        const std::string started = "inf: серверное соединение " + Peer(port);
        ASSERT_TRUE(WaitFor([&] { return HasLine(started); }, 3000));
        ASSERT_TRUE(WaitFor([&] { return HasLine("inf: Соединение установлено"); }, 3000));
    }
    bool HasLine(const std::string& line) { return !messages.TimesOf(line).empty(); }
    TCP61850& Thread() { return static_cast<TCP61850&>(*threads.front()); }
    // What comes back within the time, "" when nothing or the peer closed.
    static std::string Receive(int fd, int ms = 1000) {
        pollfd entry{fd, POLLIN, 0};
        if (::poll(&entry, 1, ms) <= 0) return "";
        char buffer[4096];
        const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
        return got > 0 ? std::string(buffer, size_t(got)) : "";
    }
    // An end of stream or a reset (the server's sockets linger 0 s).
    static bool ClosedByPeer(int fd, int ms = 1000) {
        pollfd entry{fd, POLLIN, 0};
        if (::poll(&entry, 1, ms) <= 0) return false;
        char byte;
        return ::recv(fd, &byte, 1, 0) <= 0;
    }
    bool TableHas(int socket) {
        win::CriticalSectionLock lock(node->PeerLock);
        return node->PeerNames.count(uint32_t(socket)) != 0;
    }

    int PeerCount() {
        win::CriticalSectionLock lock(node->PeerLock);
        return int(node->PeerNames.size());
    }

    uint16_t port = 0;
};

TEST_F(TcpSlaveModeTest, MasterRequestIsAnsweredByTheDevicePlugin) {
    StartSlave("TCPIP");
    const int master = ConnectTo(port);
    ASSERT_GE(master, 0);
    SendText(master, "abc");
    EXPECT_EQ(Receive(master), "cba");
    SendText(master, "xyz1");
    EXPECT_EQ(Receive(master), "1zyx");
    const std::string peer = "(127.0.0.1:" + std::to_string(port) + ") ";
    const std::vector<std::string> lines = trace.Lines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "N | " + peer + "Rx: [0003] 61 62 63 ");
    EXPECT_EQ(lines[1], "N.Dev | " + peer + "Tx: [0003] 63 62 61 ");
    ::close(master);
}

// Also under the thread sanitizer.
class TcpSlaveModeStressTest : public TcpSlaveModeTest {};

// Requests served while the node thread's plug-in calls use the command
// buffer: each answer is the plug-in's answer to that request alone.
TEST_F(TcpSlaveModeStressTest, EveryRequestGetsItsOwnAnswerWhileTheNodeThreadUsesTheBuffer) {
    StartSlave("TCPIP");
    const int master = ConnectTo(port);
    ASSERT_GE(master, 0);
    Poll().slavePauseMs = 2;
    {
        TCommandBufferNoise noise(*node);
        for (int i = 0; i < 10; ++i) {
            const std::string request = "req" + std::to_string(i);
            SendText(master, request);
            EXPECT_EQ(Receive(master), std::string(request.rbegin(), request.rend())) << i;
        }
    }
    Poll().slavePauseMs = 0;
    EXPECT_EQ(Receive(master, 200), "");
    ::close(master);
}

TEST_F(TcpSlaveModeTest, OutsideRunModeRequestIsTracedButNotAnswered) {
    StartSlave("TCPIP");
    context.Shell.RunModeActive = false;
    const int master = ConnectTo(port);
    SendText(master, "abc");
    EXPECT_EQ(Receive(master, 400), "");
    EXPECT_TRUE(WaitFor([&] { return !trace.Lines().empty(); }, 1000));
    EXPECT_EQ(trace.Lines().size(), 1u);
    context.Shell.RunModeActive = true;
    SendText(master, "de");
    EXPECT_EQ(Receive(master), "ed");
    ::close(master);
}

TEST_F(TcpSlaveModeTest, SixtyFifthConnectionIsClosedAtOnceAndAll64AreServed) {
    StartSlave("TCPIP");
    std::vector<int> masters;
    // One at a time: the handler accepts one connection per pass.
    for (int i = 0; i < TCP61850::kMaxConnections; ++i) {
        masters.push_back(ConnectTo(port));
        ASSERT_TRUE(WaitFor([&] { return TableHas(masters.back()) || PeerCount() > i; }, 2000));
    }
    EXPECT_EQ(PeerCount(), TCP61850::kMaxConnections);
    const int extra = ConnectTo(port);
    EXPECT_TRUE(ClosedByPeer(extra, 2000));
    const int another = ConnectTo(port);
    EXPECT_TRUE(ClosedByPeer(another, 2000));
    ::close(another);
    // One line for the host, the second refusal counted.
    const std::vector<std::string> lines = messages.Lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) {
                                return line.rfind("warn: Соединение с 127.0.0.1:", 0) == 0 &&
                                       line.find(" закрыто: открыто 64 соединений") != std::string::npos;
                            }),
              1);
    SendText(masters.back(), "last");
    EXPECT_EQ(Receive(masters.back()), "tsal");
    SendText(masters.front(), "first");
    EXPECT_EQ(Receive(masters.front()), "tsrif");
    ::close(extra);
    for (int fd : masters) ::close(fd);
    EXPECT_TRUE(WaitFor([&] {
        win::CriticalSectionLock lock(node->PeerLock);
        return node->PeerNames.empty();
    }, 3000));
}

TEST_F(TcpSlaveModeTest, NodeThreadTakesWhatAConnectedPeerSent) {
    StartSlave("TCPIP");
    const int device = ConnectTo(port);
    SendText(device, "0123456789AB");
    ASSERT_TRUE(WaitFor([&] {
        win::CriticalSectionLock lock(node->PeerLock);
        return !node->PeerNames.empty() && node->PeerNames.begin()->second.size() == 12;
    }, 2000));
    ASSERT_EQ(Receive(device), "BA9876543210");
    uint8_t answer[8] = {};
    int peer = 0;
    EXPECT_EQ(Thread().SendAndReceive(nullptr, 0, answer, 8, "", &peer), 8);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(answer), 8), "01234567");
    EXPECT_TRUE(TableHas(peer));
    EXPECT_EQ(Thread().SendAndReceive(nullptr, 0, answer, 8, "", &peer), -1);

    const uint8_t request[] = {'h', 'i'};
    EXPECT_EQ(Thread().SendAndReceive(request, 2, nullptr, 0, "", &peer), -1);
    EXPECT_EQ(Receive(device), "hi");
    int stranger = peer + 1000;
    EXPECT_EQ(Thread().SendAndReceive(request, 2, answer, 8, "", &stranger), -1);

    ::close(device);
    EXPECT_TRUE(WaitFor([&] { return !TableHas(peer); }, 2000));
    EXPECT_EQ(Thread().SendAndReceive(nullptr, 0, answer, 8, "", &peer), -1);
}

// A device connected to the server node answers at once: each read of the
// node thread (a request, then receive-only polls of 25 ms) gets the answer
// to its own request, while it still polls.
TEST_F(TcpSlaveModeTest, EveryReadOfAConnectedDeviceGetsItsOwnAnswerWithinItsPoll) {
    StartSlave("TCPIP", {"PING", 16, 40, true, false});
    TConnectedDevice device(port);
    ASSERT_GE(device.Fd(), 0);
    ASSERT_TRUE(WaitFor([&] { return TableHas(device.Fd()) || PeerCount() == 1; }, 2000));
    // The read under way when the device came may have asked before it.
    const size_t first = Results().size() + 1;
    ASSERT_TRUE(WaitFor([&] { return Results().size() >= first + 4; }, 20000));
    std::lock_guard<std::mutex> hold(Poll().mutex);
    for (size_t i = first; i < first + 4; ++i) {
        const std::string& sent = Poll().sent[i];
        EXPECT_EQ(Poll().answers[i], "PONG" + sent.substr(4)) << sent;
        EXPECT_EQ(Poll().results[i], int(sent.size())) << sent;
    }
}

// A master's request while the node thread's read is in a long pass of
// receive-only polls (10 s): its answer comes within the handler's own
// time, not after the pass, on either kind of node.
TEST_F(TcpSlaveModeTest, AMastersAnswerDoesNotWaitForTheNodeThreadsPass) {
    for (const std::string type : {"TCPIP", "UDP"}) {
        SCOPED_TRACE(type);
        StartSlave(type, {"", 16, 400, false, true});
        const bool udp = type == "UDP";
        TLoopbackSocket datagrams(SOCK_DGRAM);
        const int master = udp ? datagrams.Fd() : ConnectTo(port);
        ASSERT_GE(master, 0);
        ASSERT_TRUE(WaitFor([&] { return Poll().reading.load(); }, 3000));
        const sockaddr_in address = LoopbackAddress(port);
        ::sendto(master, "abc", 3, MSG_NOSIGNAL, udp ? reinterpret_cast<const sockaddr*>(&address) : nullptr,
                 udp ? sizeof address : 0);
        EXPECT_EQ(Receive(master, 2000), "cba");
        if (!udp) ::close(master);
        Stop();
        threads.clear();
    }
}

// The limit of a request is the node's connection time-out, 1 s here.
TEST_F(TcpSlaveModeTest, ATricklingPeerIsReadBesideAMasterAndCutOffAtItsLimit) {
    StartSlave("TCPIP");
    TTricklingPeer trickling(port);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const int master = ConnectTo(port);
    const auto asked = Clock::now();
    SendText(master, "abc");
    EXPECT_EQ(Receive(master, 1000), "cba");
    EXPECT_LT(Clock::now() - asked, std::chrono::milliseconds(300));
    ASSERT_TRUE(WaitFor([&] { return trickling.CutOff(); }, 3000));
    const std::vector<std::string> lines = messages.Lines();
    const auto cut = std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
        return line.rfind("warn: Запрос от 127.0.0.1:", 0) == 0 &&
               line.find(" не завершился за 1000 мс, соединение закрыто") != std::string::npos;
    });
    EXPECT_EQ(cut, 1);
    // The master is still served after the cut-off.
    SendText(master, "de");
    EXPECT_EQ(Receive(master), "ed");
    ::close(master);
}

TEST_F(TcpSlaveModeTest, AStopEndsTheNodeThreadWhileAPeerTrickles) {
    StartSlave("TCPIP");
    TTricklingPeer trickling(port);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const auto stopping = Clock::now();
    EXPECT_EQ(StopNodeThreads(context, threads, 5000), 0);
    EXPECT_LT(Clock::now() - stopping, std::chrono::milliseconds(1000));
    EXPECT_TRUE(threads.empty());
}

TEST_F(TcpSlaveModeTest, SwitchingTheNodeOffAndOnMakesANewServer) {
    StartSlave("TCPIP");
    const int before = ConnectTo(port);
    ASSERT_GE(before, 0);
    node->SetOnOff(false);
    EXPECT_TRUE(ClosedByPeer(before, 2000));
    ::close(before);
    EXPECT_TRUE(WaitFor([&] {
        const int probe = ConnectTo(port);
        if (probe >= 0) ::close(probe);
        return probe < 0;
    }, 2000));
    node->SetOnOff(true);
    const std::string started = "inf: серверное соединение " + Peer(port);
    ASSERT_TRUE(WaitFor([&] { return messages.TimesOf(started).size() == 2; }, 3000));
    int master = -1;
    ASSERT_TRUE(WaitFor([&] { return (master = ConnectTo(port)) >= 0; }, 2000));
    SendText(master, "on");
    EXPECT_EQ(Receive(master), "no");
    ::close(master);
}

TEST_F(TcpSlaveModeTest, APortTakenIsAnErrorWithThePortAndTheReason) {
    TLoopbackSocket taken(SOCK_STREAM);
    port = taken.Port();
    MakeNode("TCPIP", port, true);
    AddDevice();
    Start();
    const std::string failed =
        "err: Разрешается одно использование адреса сокета (127.0.0.1:" + std::to_string(port) + ")";
    EXPECT_TRUE(WaitFor([&] { return HasLine(failed); }, 3000)) << ::testing::PrintToString(messages.Lines());
}

TEST_F(TcpSlaveModeTest, UdpMasterGetsItsAnswerFromTheDevicePlugin) {
    StartSlave("UDP");
    TLoopbackSocket master(SOCK_DGRAM);
    const sockaddr_in address = LoopbackAddress(port);
    ::sendto(master.Fd(), "udp!", 4, 0, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    EXPECT_EQ(Receive(master.Fd(), 2000), "!pdu");
    const std::string peer = "(127.0.0.1:" + std::to_string(master.Port()) + ") ";
    ASSERT_GE(trace.Lines().size(), 2u);
    EXPECT_EQ(trace.Lines()[0], "N | " + peer + "Rx: [0004] 75 64 70 21 ");
    EXPECT_EQ(trace.Lines()[1], "N.Dev | " + peer + "Tx: [0004] 21 70 64 75 ");
}

TEST_F(TcpSlaveModeTest, UdpDatagramOf4096BytesIsHandledWholeAndTracedInPart) {
    StartSlave("UDP");
    TLoopbackSocket master(SOCK_DGRAM);
    const sockaddr_in address = LoopbackAddress(port);
    const std::string request(4096, '\xAB');
    ::sendto(master.Fd(), request.data(), request.size(), 0,
             reinterpret_cast<const sockaddr*>(&address), sizeof address);
    EXPECT_EQ(Receive(master.Fd(), 2000).size(), 4096u);
    ASSERT_GE(trace.Lines().size(), 1u);
    const std::string line = trace.Lines()[0];
    EXPECT_NE(line.find("Rx: [4096] "), std::string::npos);
    EXPECT_EQ(std::count(line.begin(), line.end(), 'B'), 341);
}

}  // namespace
}  // namespace qrv::drivers::testing
