// The socket layer on loopback: connect states with the time-out of a
// refused connect, reconnect after the peer closes, answers ended by their
// marker, UDP answers in 100 ms slices, sends to a closed peer.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "LoopbackPeers.h"
#include "drivers/MBSOCKET.h"
#include "drivers/SocketBasics.h"
#include "drivers/WinsockErrors.h"

namespace qrv::drivers::testing {
namespace {

using Clock = std::chrono::steady_clock;

// Whole milliseconds, rounded down, on the steady clock, so a change of the system time during a
// test does not distort the measured spans.
long MsSince(Clock::time_point start) {
    return long(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

// The errno values of the platform are turned into Winsock numbers, such as 10061 for a refused
// connect, and into texts. A value without a text of its own, here ENOENT, gives a single space,
// not an empty string.
TEST(WinsockErrorsTest, ErrnoValuesGetTheirTexts) {
    EXPECT_EQ(WinsockErrorCode(ECONNREFUSED), 10061);
    EXPECT_EQ(WinsockErrorText(ECONNREFUSED), "Запрос на подключение отвергнут");
    EXPECT_EQ(WinsockErrorText(EADDRINUSE), "Разрешается одно использование адреса сокета");
    EXPECT_EQ(WinsockErrorText(EWOULDBLOCK), "Операция не может быть завершена немедленно");
    EXPECT_EQ(WinsockErrorText(ETIMEDOUT), "Соединение не установлено (нет отклика)");
    EXPECT_EQ(WinsockErrorText(ENOENT), " ");
}

class MBSOCKETTest : public ::testing::Test {
protected:
    // Both sockets are closed whichever one the test opened, so derived fixtures need no closing
    // of the client themselves.
    void TearDown() override {
        client.CloseTcp();
        client.CloseUdp();
    }
    // The connect time-out is in seconds; the default of 10 is far longer than the 1000 ms the
    // tests wait for a connection.
    void Aim(uint16_t port, uint32_t connectSeconds = 10) {
        client.SetAddress("127.0.0.1", port);
        client.SetTimeOut(connectSeconds);
    }
    // Polls without sleeping and returns the last state seen. When the limit passes this is not
    // the wanted state, so callers must compare the result.
    int PollUntil(int state, long limitMs) {
        const auto start = Clock::now();
        int now = client.PollTcpState();
        while (now != state && MsSince(start) < limitMs) now = client.PollTcpState();
        return now;
    }

    MBSOCKET client;
};

TEST_F(MBSOCKETTest, RefusedConnectStaysConnectingUntilTheTimeOutThenRetries) {
    Aim(ClosedPort(), 1);
    // Before OpenTcp there is no connection to report, and the poll gives -1.
    EXPECT_EQ(client.PollTcpState(), -1);
    const auto start = Clock::now();
    ASSERT_EQ(client.OpenTcp(), MBSOCKET::Connecting);
    EXPECT_TRUE(client.AttemptStarted);
    int state = client.PollTcpState();
    while (state == MBSOCKET::Connecting && MsSince(start) < 3000) state = client.PollTcpState();
    // Loopback refuses at once, yet Closed may appear only after the time-out of 1 second, which
    // the two bounds of 1000 and 1300 ms check.
    EXPECT_EQ(state, MBSOCKET::Closed);
    EXPECT_GE(MsSince(start), 1000);
    EXPECT_LT(MsSince(start), 1300);
    EXPECT_TRUE(client.WasConnecting);
    // Cleared by hand, so that finding it true after the next poll proves that this poll began a
    // new attempt.
    client.AttemptStarted = false;
    EXPECT_EQ(client.PollTcpState(), MBSOCKET::Connecting);
    EXPECT_TRUE(client.AttemptStarted);
}

TEST_F(MBSOCKETTest, ConnectsAndStartsANewConnectWhenThePeerCloses) {
    TLoopbackSocket server(SOCK_STREAM);
    Aim(server.Port());
    client.OpenTcp();
    EXPECT_EQ(PollUntil(MBSOCKET::Connected, 1000), MBSOCKET::Connected);
    const int accepted = server.Accept();
    EXPECT_EQ(client.PollTcpState(), MBSOCKET::Connected);
    ::close(accepted);
    // Gives the close time to reach the client before the poll looks for it.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // One poll both notices the close and starts the next connect, so the state goes straight to
    // Connecting without a call of OpenTcp.
    EXPECT_EQ(client.PollTcpState(), MBSOCKET::Connecting);
    EXPECT_EQ(PollUntil(MBSOCKET::Connected, 1000), MBSOCKET::Connected);
    const int second = server.Accept();
    // Waiting data makes a socket readable just as a close does; the poll must tell them apart and
    // stay Connected.
    SendText(second, "x");
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(client.PollTcpState(), MBSOCKET::Connected);
    ::close(second);
}

// Starts each test with an established connection: `client` is the side under test and `peer` the
// accepted end from which the test sends.
class MBSOCKETAnswerTest : public MBSOCKETTest {
protected:
    void SetUp() override {
        Aim(server.Port());
        client.OpenTcp();
        ASSERT_EQ(PollUntil(MBSOCKET::Connected, 1000), MBSOCKET::Connected);
        peer = server.Accept();
    }
    void TearDown() override {
        ::close(peer);
        MBSOCKETTest::TearDown();
    }
    // Waits up to 1000 ms for an answer. The interval of 300 ms is long enough to tell an end by
    // marker from an end by pause.
    int Receive(const std::string& marker, uint32_t charInterval = 300) {
        return client.ReceiveTcpAnswer(answer, sizeof answer, 1000, charInterval, marker, found);
    }

    TLoopbackSocket server{SOCK_STREAM};
    int peer = -1;
    uint8_t answer[64] = {};
    bool found = false;
};

TEST_F(MBSOCKETAnswerTest, AnswerEndsAtItsMarker) {
    SendText(peer, "OK\r\nmore");
    const auto start = Clock::now();
    EXPECT_EQ(Receive("\r\n"), 4);
    EXPECT_TRUE(found);
    // Less than the 300 ms interval, so the marker ended the read and not the silence after it.
    EXPECT_LT(MsSince(start), 200);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(answer), 4), "OK\r\n");
}

// The answer is taken in blocks; where it ends (marker, buffer full, a
// pause longer than the character interval) and what stays in the socket
// for the next read are those of a byte-by-byte read.
TEST_F(MBSOCKETAnswerTest, AnswerEndsWhereAByteByByteReadEndsAndTheRestStays) {
    // In "full buffer" a size of 4 takes "ABCD" from "ABCDEF" and leaves "EF". In the last case
    // the gap of 150 ms exceeds the interval of 20 ms, so the read ends with "AB" and "CD" is left
    // for the next one.
    const struct {
        const char* name;
        std::vector<std::string> pieces;
        int gapMs;
        uint32_t charInterval;
        int size;
        std::string marker;
        std::string answer;
        bool found;
        std::string rest;
    } cases[] = {
        {"marker", {"OK\r\nmore"}, 0, 300, 64, "\r\n", "OK\r\n", true, "more"},
        {"marker over two pieces", {"OK\r", "\nmore"}, 40, 300, 64, "\r\n", "OK\r\n", true, "more"},
        {"full buffer", {"ABCDEF"}, 0, 300, 4, "", "ABCD", false, "EF"},
        {"pause within the interval", {"AB", "CD"}, 60, 300, 64, "", "ABCD", false, ""},
        {"pause beyond the interval", {"AB", "CD"}, 150, 20, 64, "", "AB", false, "CD"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The pieces are sent from a second thread because the receive call blocks while the gaps
        // between them pass.
        std::thread peerSends([&] {
            for (size_t i = 0; i < c.pieces.size(); ++i) {
                if (i > 0) std::this_thread::sleep_for(std::chrono::milliseconds(c.gapMs));
                SendText(peer, c.pieces[i]);
            }
        });
        const int count = client.ReceiveTcpAnswer(answer, c.size, 1000, c.charInterval, c.marker, found);
        // All pieces must have been sent before the rest is read; in the last case "CD" leaves
        // only after the first read has ended.
        peerSends.join();
        // A negative count would turn into a huge length as size_t, so it is raised to 0.
        EXPECT_EQ(std::string(reinterpret_cast<char*>(answer), size_t(std::max(count, 0))), c.answer);
        EXPECT_EQ(found, c.found);
        // This read also empties the socket for the next case, as all cases share one connection.
        const int rest = client.ReceiveTcpAnswer(answer, sizeof answer, 100, 20, "", found);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(answer), size_t(std::max(rest, 0))), c.rest);
    }
}

TEST_F(MBSOCKETAnswerTest, MarkerAloneDoesNotEndTheAnswer) {
    SendText(peer, "\r\n");
    const auto start = Clock::now();
    // The marker counts only after other bytes: both bytes are returned, but only once the
    // interval has passed, and `found` stays false.
    EXPECT_EQ(Receive("\r\n"), 2);
    EXPECT_FALSE(found);
    // The interval is counted in whole milliseconds of the day clock.
    EXPECT_GE(MsSince(start), 299);
}

TEST_F(MBSOCKETAnswerTest, MarkerWithHighBytesMatches) {
    // Where char is signed, 0xFE in the marker is negative while the received byte is 254, so the
    // comparison must treat both alike.
    SendText(peer, "\x01\x02\xFE\xFF");
    EXPECT_EQ(Receive("\xFE\xFF"), 4);
    EXPECT_TRUE(found);
}

TEST_F(MBSOCKETAnswerTest, NoAnswerWithinTheTimeOutGivesZero) {
    const auto start = Clock::now();
    EXPECT_EQ(client.ReceiveTcpAnswer(answer, sizeof answer, 200, 10, "", found), 0);
    EXPECT_GE(MsSince(start), 190);
    EXPECT_LT(MsSince(start), 600);
}

TEST_F(MBSOCKETAnswerTest, SendToAClosedPeerFailsWithoutEndingTheProcess) {
    ::close(peer);
    // Keeps TearDown from closing the same number again, which could belong to another descriptor
    // by then.
    peer = -1;
    const uint8_t bytes[1024] = {};
    int result = 0;
    // The first sends can still succeed, because the kernel learns of the closed peer only from
    // its reply. The loop therefore repeats for up to 50 sends with 5 ms pauses.
    for (int i = 0; i < 50 && result >= 0; ++i) {
        result = client.SendTcp(bytes, sizeof bytes);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Reaching this line also shows that no SIGPIPE ended the process.
    EXPECT_EQ(result, -1);
}

// UDP has no handshake, so OpenUdp is expected to report Connected at once. `peer` answers only
// when a test sends from it.
class MBSOCKETUdpTest : public MBSOCKETTest {
protected:
    void SetUp() override {
        Aim(peer.Port());
        ASSERT_EQ(client.OpenUdp(), MBSOCKET::Connected);
    }
    // Expects that nothing arrives and returns how long the call waited.
    long TimedReceive(uint32_t timeOut) {
        uint8_t buffer[16];
        const auto start = Clock::now();
        EXPECT_LE(client.ReceiveUdp(buffer, sizeof buffer, timeOut), 0);
        return MsSince(start);
    }

    TLoopbackSocket peer{SOCK_DGRAM};
};

TEST_F(MBSOCKETUdpTest, AnswerTimeOutsAreWaitedInSlicesOf100Ms) {
    // A time-out of 250 takes three slices, about 300 ms, and 200 takes two. A time-out of 0 still
    // waits one slice, about 100 ms.
    const struct {
        uint32_t timeOut;
        long atLeast;
        long below;
    } cases[] = {{250, 295, 450}, {50, 48, 120}, {0, 98, 180}, {200, 195, 320}};
    for (const auto& c : cases) {
        const long took = TimedReceive(c.timeOut);
        EXPECT_GE(took, c.atLeast) << c.timeOut;
        EXPECT_LT(took, c.below) << c.timeOut;
    }
}

TEST_F(MBSOCKETUdpTest, AnswerOfTheRemoteAddressIsTakenOthersAreDropped) {
    const uint8_t request[] = {1, 2, 3};
    // The request goes first so that recvfrom tells the test the client's address and port, to
    // which the answers are sent.
    ASSERT_EQ(client.SendUdp(request, sizeof request), 3);
    uint8_t got[16];
    sockaddr_in from{};
    socklen_t length = sizeof from;
    ASSERT_EQ(::recvfrom(peer.Fd(), got, sizeof got, 0, reinterpret_cast<sockaddr*>(&from), &length), 3);
    ::sendto(peer.Fd(), "OK\r\n", 4, 0, reinterpret_cast<sockaddr*>(&from), length);
    bool found = false;
    EXPECT_EQ(client.ReceiveUdpAnswer(got, sizeof got, 500, 10, "\r\n", found), 4);
    EXPECT_TRUE(found);

    // Another sender on 127.0.0.2 is not the remote address.
    const int stranger = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in strangerAddress = LoopbackAddress(0);
    strangerAddress.sin_addr.s_addr = htonl(0x7F000002);
    ASSERT_EQ(::bind(stranger, reinterpret_cast<sockaddr*>(&strangerAddress), sizeof strangerAddress), 0);
    ::sendto(stranger, "zz", 2, 0, reinterpret_cast<sockaddr*>(&from), length);
    // The datagram did go to the client's port, but its sender differs from the address set in
    // Aim, so the wait ends without data.
    EXPECT_LE(client.ReceiveUdp(got, sizeof got, 150), 0);
    ::close(stranger);
}

TEST_F(MBSOCKETUdpTest, DrainDiscardsWaitingDatagrams) {
    const uint8_t request[] = {9};
    client.SendUdp(request, 1);
    uint8_t got[16];
    sockaddr_in from{};
    socklen_t length = sizeof from;
    ::recvfrom(peer.Fd(), got, sizeof got, 0, reinterpret_cast<sockaddr*>(&from), &length);
    // Three datagrams, so that a drain that stops after the first would leave some behind.
    for (int i = 0; i < 3; ++i) ::sendto(peer.Fd(), "old", 3, 0, reinterpret_cast<sockaddr*>(&from), length);
    // Lets the datagrams arrive first; a drain that runs too early would find nothing to discard.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(client.DrainUdp(), 0);
    EXPECT_LE(client.ReceiveUdp(got, sizeof got, 50), 0);
}

}  // namespace
}  // namespace qrv::drivers::testing
