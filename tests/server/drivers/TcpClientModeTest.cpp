// The TCP/UDP node thread as a client on loopback: messages and tag quality
// for a closed port with the retry after the connect time-out, polling with
// a reconnect after the peer closes and after the peer comes back, repeats
// of unanswered requests, end markers and trace lines, UDP exchanges and
// the port options.
#include <algorithm>
#include <cstring>
#include <string>
#include <thread>

#include "AnsweringServer.h"
#include "LoopbackPeers.h"
#include "TcpNodeFixture.h"
#include "core/CommNode.h"

namespace qrv::drivers::testing {
namespace {

using std::chrono::milliseconds;

class TcpClientModeTest : public TcpNodeFixture {
protected:
    int CountOf(const std::string& line) { return int(messages.TimesOf(line).size()); }
    bool AllResultsPositiveSince(size_t from, size_t count) {
        const std::vector<int> results = Results();
        if (results.size() < from + count) return false;
        return std::all_of(results.end() - long(count), results.end(), [](int r) { return r > 0; });
    }
};

// A device that is gone: the refusal is reported when it comes, with its
// reason, and the attempts go on once per connect time-out (1 s) without
// a line each; the stop logs how many there were.
TEST_F(TcpClientModeTest, AGoneDeviceGivesOneLineOfEachKindWithItsReasonAndItsCountsAtTheEnd) {
    const uint16_t port = ClosedPort();
    MakeNode("TCPIP", port);
    TDevice& device = AddDevice();
    Start();
    const std::string attempt = "inf: Попытка соединения " + Peer(port);
    const std::string failed =
        "err: ошибка установления соединения " + Peer(port) + "(Запрос на подключение отвергнут)";
    ASSERT_TRUE(WaitFor([&] { return CountOf(failed) == 1; }, 2000)) << ::testing::PrintToString(messages.Lines());
    EXPECT_LT(messages.TimesOf(failed).front() - messages.TimesOf(attempt).front(), milliseconds(300));
    std::this_thread::sleep_for(milliseconds(3300));
    EXPECT_EQ(messages.Lines(), (std::vector<std::string>{attempt, failed}));
    Stop();
    const std::vector<std::string> lines = messages.Lines();
    ASSERT_EQ(lines.size(), 4u) << ::testing::PrintToString(lines);
    for (const std::string kind : {"inf: Попытка соединения", "err: ошибка установления соединения"}) {
        const auto count = std::find_if(lines.begin() + 2, lines.end(), [&](const std::string& line) {
            return line.rfind(kind + " from 127.0.0.1: ", 0) == 0;
        });
        ASSERT_NE(count, lines.end()) << kind;
        const int more = std::atoi(count->c_str() + kind.size() + std::strlen(" from 127.0.0.1: "));
        EXPECT_GE(more, 2) << *count;
        EXPECT_LE(more, 4) << *count;
    }
    EXPECT_EQ(Quality(device), kQualityNeverRead);
    EXPECT_TRUE(Results().empty());
}

// A listener whose queue is full drops the connect: it fails at the
// connect time-out, and the line says so.
TEST_F(TcpClientModeTest, AConnectThatGetsNoAnswerIsReportedAtTheTimeOutWithItsReason) {
    TLoopbackSocket listener(SOCK_STREAM, false);
    ASSERT_EQ(::listen(listener.Fd(), 0), 0);
    std::vector<int> queued;
    for (int i = 0; i < 3; ++i) {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        const sockaddr_in address = LoopbackAddress(listener.Port());
        ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
        queued.push_back(fd);
    }
    std::this_thread::sleep_for(milliseconds(100));
    MakeNode("TCPIP", listener.Port());
    AddDevice();
    Start();
    const std::string attempt = "inf: Попытка соединения " + Peer(listener.Port());
    const std::string failed = "err: ошибка установления соединения " + Peer(listener.Port()) +
                               "(Соединение не установлено (нет отклика))";
    ASSERT_TRUE(WaitFor([&] { return CountOf(failed) == 1; }, 3000)) << ::testing::PrintToString(messages.Lines());
    EXPECT_GE(messages.TimesOf(failed).front() - messages.TimesOf(attempt).front(), milliseconds(950));
    Stop();
    for (int fd : queued) ::close(fd);
}

TEST_F(TcpClientModeTest, PollsReconnectsAfterThePeerClosesAndWhenThePeerComesBack) {
    TAnsweringServer server("PONG");
    MakeNode("TCPIP", server.Port());
    TDevice& device = AddDevice();
    Start();
    ASSERT_TRUE(WaitFor([&] { return AllResultsPositiveSince(0, 2); }, 3000));
    EXPECT_EQ(Results().front(), 4);
    EXPECT_EQ(Quality(device), kQualityGood);
    EXPECT_EQ(CountOf("inf: Соединение установлено " + Peer(server.Port())), 1);

    server.DropConnections();
    const size_t before = Results().size();
    ASSERT_TRUE(WaitFor([&] { return server.Accepted() >= 2 && AllResultsPositiveSince(before, 2); },
                        3000));
    // The reconnect within the minute is counted, not told again.
    EXPECT_EQ(CountOf("inf: Попытка соединения " + Peer(server.Port())), 1);
    EXPECT_EQ(CountOf("inf: Соединение установлено " + Peer(server.Port())), 1);

    server.Stop();
    ASSERT_TRUE(WaitFor([&] { return Quality(device) == 0; }, 4000));
    EXPECT_EQ(CountOf("err: ошибка установления соединения " + Peer(server.Port()) +
                      "(Запрос на подключение отвергнут)"), 1);

    server.Start();
    ASSERT_TRUE(WaitFor([&] { return Quality(device) == kQualityGood; }, 4000));
}

TEST_F(TcpClientModeTest, UnansweredRequestsAreRepeatedUpToTheRepeatCount) {
    const struct {
        int answerEvery;
        bool reinitNode;
        int result;
        int connections;
    } cases[] = {{3, false, 4, 1}, {0, true, 0, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answerEvery);
        {
            std::lock_guard<std::mutex> hold(Poll().mutex);
            Poll().results.clear();
        }
        TAnsweringServer server("PONG", c.answerEvery);
        MakeNode("TCPIP", server.Port());
        TDevice& device = AddDevice();
        device.RepeatCount = 3;
        device.ReinitNode = c.reinitNode;
        device.ReadingInterval = 100000;
        Start();
        ASSERT_TRUE(WaitFor([&] { return !Results().empty(); }, 3000));
        EXPECT_EQ(Results().front(), c.result);
        EXPECT_EQ(server.Requests(), 3);
        EXPECT_EQ(device.FailedTransactions, 0);
        EXPECT_EQ(device.FailureFlag.load(), c.result == 0);
        EXPECT_EQ(device.ReconnectDelay, c.result == 0 ? device.RepeatConnection : 0);
        if (c.reinitNode) {
            EXPECT_TRUE(WaitFor([&] { return server.Closed() >= 1; }, 1000));
        }
        Stop();
        threads.clear();
    }
}

TEST_F(TcpClientModeTest, UnansweredReceiveOnlyExchangeCountsOneFailureWithoutRepeat) {
    TAnsweringServer server("PONG");
    {
        std::lock_guard<std::mutex> hold(Poll().mutex);
        Poll().request.clear();
    }
    MakeNode("TCPIP", server.Port());
    TDevice& device = AddDevice();
    device.ReadingInterval = 100000;
    Start();
    ASSERT_TRUE(WaitFor([&] { return !Results().empty(); }, 3000));
    Stop();
    EXPECT_EQ(Results(), std::vector<int>{0});
    EXPECT_EQ(device.FailedTransactions, 1);
    EXPECT_FALSE(device.FailureFlag);
    const std::vector<std::string> lines = trace.Lines();
    const auto rx = std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
        return line.find("Rx: [0000] ") != std::string::npos;
    });
    EXPECT_EQ(rx, 1);
}

TEST_F(TcpClientModeTest, RequestWaitsTheWaitingTimeoutAfterTheLastAnswer) {
    TAnsweringServer server("PONG");
    MakeNode("TCPIP", server.Port());
    TDevice& device = AddDevice();
    device.ReadingInterval = 10;
    device.WaitingTimeout = 300;
    Start();
    ASSERT_TRUE(WaitFor([&] { return server.RequestTimes().size() >= 3; }, 3000));
    Stop();
    const auto times = server.RequestTimes();
    for (size_t i = 1; i < times.size(); ++i) EXPECT_GE(times[i] - times[i - 1], milliseconds(295));
}

class TcpClientExchangeTest : public TcpClientModeTest {
protected:
    TCP61850& Connected(uint16_t port, const std::string& type = "TCPIP") {
        TCP61850& made = Made(port, type);
        if (type == "TCPIP") {
            EXPECT_TRUE(WaitFor([&] { return thread->ClientSocket.PollTcpState() == 3; }, 1000));
        }
        return made;
    }
    TCP61850& Made(uint16_t port, const std::string& type) {
        MakeNode(type, port);
        thread = std::make_unique<TCP61850>(context, 3, node.get(), &trace);
        return *thread;
    }
    void TearDown() override {
        if (thread) thread->CloseNode();
        thread.reset();
    }
    std::unique_ptr<TCP61850> thread;
};

TEST_F(TcpClientExchangeTest, EndMarkerIsCutFromTheResultButShownInTheTrace) {
    TAnsweringServer server("12345678\r\n");
    TCP61850& client = Connected(server.Port());
    uint8_t answer[64] = {};
    const uint8_t request[] = {0x01, 0x02};
    EXPECT_EQ(client.SendAndReceive(request, -2, answer, 64, "\r\n", nullptr), 8);
    const std::vector<std::string> lines = trace.Lines();
    ASSERT_EQ(lines.size(), 2u);
    const std::string peer = "(127.0.0.1:" + std::to_string(server.Port()) + ") ";
    EXPECT_EQ(lines[0], "N:: | " + peer + "Tx: [0002] 01 02 ");
    EXPECT_EQ(lines[1], "N:: | " + peer + "Rx: [0010] 31 32 33 34 35 36 37 38 0D 0A ");
}

// Bytes that came while no request waited (a late answer) are thrown away
// before the next request, so they are never taken for its answer.
TEST_F(TcpClientExchangeTest, LateAnswerOverTcpIsDiscardedBeforeTheNextRequest) {
    TLoopbackSocket server(SOCK_STREAM);
    TCP61850& client = Connected(server.Port());
    const int peer = server.Accept();
    SendText(peer, "LATE");
    std::this_thread::sleep_for(milliseconds(20));
    std::thread answers([peer] {
        char request[16];
        if (::recv(peer, request, sizeof request, 0) > 0) SendText(peer, "FRESH!");
    });
    uint8_t answer[16] = {};
    const uint8_t request[] = {'?'};
    EXPECT_EQ(client.SendAndReceive(request, 1, answer, sizeof answer, "", nullptr), 6);
    answers.join();
    EXPECT_EQ(std::string(reinterpret_cast<char*>(answer), 6), "FRESH!");
    ::close(peer);
}

TEST_F(TcpClientExchangeTest, LateDatagramIsDiscardedBeforeTheNextRequest) {
    TLoopbackSocket peer(SOCK_DGRAM);
    TCP61850& client = Connected(peer.Port(), "UDP");
    // Each request is answered by one datagram; the first also by a late one.
    std::thread answers([&] {
        for (const char* reply : {"OK", "FRESH!"}) {
            char got[16];
            sockaddr_in from{};
            socklen_t length = sizeof from;
            if (::recvfrom(peer.Fd(), got, sizeof got, 0, reinterpret_cast<sockaddr*>(&from), &length) <= 0)
                return;
            ::sendto(peer.Fd(), reply, std::strlen(reply), 0, reinterpret_cast<sockaddr*>(&from), length);
            if (std::string(reply) == "OK")
                ::sendto(peer.Fd(), "LATE", 4, 0, reinterpret_cast<sockaddr*>(&from), length);
        }
    });
    uint8_t answer[16] = {};
    const uint8_t request[] = {'?'};
    EXPECT_EQ(client.SendAndReceive(request, 1, answer, sizeof answer, "", nullptr), 2);
    std::this_thread::sleep_for(milliseconds(20));
    EXPECT_EQ(client.SendAndReceive(request, 1, answer, sizeof answer, "", nullptr), 6);
    answers.join();
    EXPECT_EQ(std::string(reinterpret_cast<char*>(answer), 6), "FRESH!");
}

// The pause before a request is what is left of the device's
// WaitingTimeout since the last answer: nothing once it has passed.
TEST_F(TcpClientExchangeTest, RequestWaitsOnlyWhatIsLeftOfTheWaitingTimeout) {
    TAnsweringServer server("PONG");
    TCP61850& client = Connected(server.Port());
    auto made = std::make_unique<TDevice>(devices, node.get(), nullptr);
    TDevice& device = *made;
    node->Devices.push_back(std::move(made));
    device.WaitingTimeout = 150;
    ASSERT_EQ(client.HandleDevice(device), 1);
    uint8_t answer[8] = {};
    const uint8_t request[] = {'?'};
    auto timed = [&] {
        const auto start = Clock::now();
        EXPECT_EQ(client.SendAndReceive(request, 1, answer, 4, "", nullptr), 4);
        return Clock::now() - start;
    };
    timed();
    EXPECT_GE(timed(), milliseconds(130));
    std::this_thread::sleep_for(milliseconds(200));
    EXPECT_LT(timed(), milliseconds(100));
}

TEST_F(TcpClientExchangeTest, LongRequestTraceShowsTheWholeCountAndPartOfTheBytes) {
    TAnsweringServer server("x");
    TCP61850& client = Connected(server.Port());
    const std::vector<uint8_t> request(1000, 0xAB);
    EXPECT_EQ(client.SendAndReceive(request.data(), 1000, nullptr, 0, "", nullptr), 1000);
    const std::string line = trace.Lines().at(0);
    EXPECT_NE(line.find("Tx: [1000] "), std::string::npos);
    EXPECT_EQ(std::count(line.begin(), line.end(), 'B'), 682);
}

TEST_F(TcpClientExchangeTest, LongAnswerTraceShowsTheWholeCountAndPartOfTheBytes) {
    TAnsweringServer server(std::string(1400, '\xCD'));
    TCP61850& client = Connected(server.Port());
    std::vector<uint8_t> answer(1400);
    const uint8_t request[] = {'?'};
    EXPECT_EQ(client.SendAndReceive(request, 1, answer.data(), 1400, "", nullptr), 1400);
    const std::string line = trace.Lines().at(1);
    EXPECT_NE(line.find("Rx: [1400] "), std::string::npos);
    EXPECT_EQ(std::count(line.begin(), line.end(), 'D'), 1364);
}

TEST_F(TcpClientExchangeTest, NoExchangeWhileNotConnected) {
    TCP61850& client = Made(ClosedPort(), "TCPIP");
    uint8_t answer[8];
    const uint8_t request[] = {1};
    EXPECT_EQ(client.SendAndReceive(request, 1, answer, 8, "", nullptr), 0);
    EXPECT_TRUE(trace.Lines().empty());
}

TEST_F(TcpClientExchangeTest, UdpExchangeGetsTheAnswerOfThePeer) {
    TLoopbackSocket peer(SOCK_DGRAM);
    TCP61850& client = Connected(peer.Port(), "UDP");
    std::thread echo([&] {
        uint8_t got[64];
        sockaddr_in from{};
        socklen_t length = sizeof from;
        const ssize_t n = ::recvfrom(peer.Fd(), got, sizeof got, 0,
                                     reinterpret_cast<sockaddr*>(&from), &length);
        if (n > 0) ::sendto(peer.Fd(), got, size_t(n), 0, reinterpret_cast<sockaddr*>(&from), length);
    });
    uint8_t answer[64] = {};
    const uint8_t request[] = {7, 8, 9};
    EXPECT_EQ(client.SendAndReceive(request, 3, answer, 64, "", nullptr), 3);
    echo.join();
    EXPECT_EQ(answer[2], 9);
}

TEST_F(TcpClientExchangeTest, CharacterIntervalIsAtLeast10Ms) {
    for (const auto& [configured, used] : {std::pair{9, 10}, std::pair{10, 10}, std::pair{11, 11}}) {
        MakeNode("UDP", ClosedPort());
        node->CharacterInterval = configured;
        TCP61850 client(context, 0, node.get());
        EXPECT_EQ(client.CharacterInterval(), used) << configured;
        client.CloseNode();
    }
}

TEST_F(TcpClientExchangeTest, PortOptionsRoundTripWithThreeDigitAddressParts) {
    TCP61850& client = Made(ClosedPort(), "UDP");
    client.SetNetPortOptions(int(0xC0A80005), 502, 7, 3);
    int socket = 0, address = 0, port = 0, timeOuts = 0;
    client.GetNetPortOptions(socket, address, port, timeOuts);
    EXPECT_EQ(uint32_t(address), 0xC0A80005u);
    EXPECT_EQ(port, 502);
    EXPECT_EQ(timeOuts, (7 << 16) | 3);
    EXPECT_EQ(client.AddressText(), "192.168.000.005");
    EXPECT_EQ(node->TimeOutConnection, 7);
}

}  // namespace
}  // namespace qrv::drivers::testing
