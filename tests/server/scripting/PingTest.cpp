/*
 * Tests others.Ping, first with a fake socket and resolver and then over the loopback address. The
 * fake records each request and builds the replies from it, since identifier, sequence number and
 * data must match what was sent. The script gets false and 0 for an answered ping, and true and
 * nil for a failed one. The replaced services are global, so the fixture puts the saved ones back
 * after each test.
 */
#include <arpa/inet.h>

#include <deque>

#include "ScriptTestState.h"
#include "scripting/IcmpPing.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Answers from a queue; records what was sent.
class FakeSocket : public qrv::IPingSocket {
public:
    // Kept outside the socket because the pinger owns and destroys the socket it opens, while the
    // tests read the requests afterwards.
    struct Shared {
        std::vector<Bytes> sent;
        // Made from the request just sent.
        std::function<std::deque<std::pair<Bytes, in_addr>>(const Bytes&)> replies;
        std::deque<std::pair<Bytes, in_addr>> queue;
        bool raw = false;
    };
    explicit FakeSocket(Shared& shared) : shared_(shared) {}

    bool Send(const uint8_t* bytes, size_t length, const sockaddr_in&) override {
        shared_.sent.emplace_back(bytes, bytes + length);
        // The replies to this request replace whatever was still queued from an earlier one.
        if (shared_.replies) shared_.queue = shared_.replies(shared_.sent.back());
        return true;
    }
    // Answers at once whatever the timeout: 1 when a reply is queued, 0 for a timeout. Silence
    // therefore costs the tests no waiting here.
    int Wait(int) override { return shared_.queue.empty() ? 0 : 1; }
    // Call only after Wait has returned 1, as the queue must not be empty. A reply longer than the
    // buffer is cut, as a datagram would be.
    int Receive(uint8_t* bytes, size_t capacity, sockaddr_in& from) override {
        auto [reply, address] = shared_.queue.front();
        shared_.queue.pop_front();
        from.sin_family = AF_INET;
        from.sin_addr = address;
        const size_t n = std::min(capacity, reply.size());
        std::copy(reply.begin(), reply.begin() + long(n), bytes);
        return int(n);
    }
    bool IncludesIpHeader() const override { return shared_.raw; }
    std::optional<uint16_t> KernelIdentifier() const override { return std::nullopt; }

private:
    Shared& shared_;
};

in_addr Address(const char* text) {
    in_addr address{};
    inet_pton(AF_INET, text, &address);
    return address;
}

// Changes only the ICMP type, from 8 for an echo request to 0 for an echo reply; the checksum is
// not recomputed.
Bytes ReplyTo(Bytes request) {
    request[0] = 0;
    return request;
}

class Ping : public ScriptStateTest {
protected:
    void SetUp() override {
        ScriptStateTest::SetUp();
        saved_ = qrv::ScriptPingServices();
        // The first function captures the fixture, so these services must not stay installed after
        // the test. The resolver knows one address, and other names count as unresolved.
        qrv::ScriptPingServices() = {[this] { return std::make_unique<FakeSocket>(shared_); },
                                     [](const std::string& host) -> std::optional<in_addr> {
                                         if (host == "10.1.2.3") return Address("10.1.2.3");
                                         return std::nullopt;
                                     }};
    }
    void TearDown() override {
        qrv::ScriptPingServices() = saved_;
        ScriptStateTest::TearDown();
    }

    FakeSocket::Shared shared_;
    qrv::TPingServices saved_;
};

TEST_F(Ping, OurReplyCounts) {
    shared_.replies = [](const Bytes& request) {
        return std::deque<std::pair<Bytes, in_addr>>{{ReplyTo(request), Address("10.1.2.3")}};
    };
    EXPECT_EQ(Run("return others.Ping('10.1.2.3', 500)"), "false|0");
    ASSERT_EQ(shared_.sent.size(), 1u);
    // 8 bytes of ICMP header and 37 bytes of data.
    EXPECT_EQ(shared_.sent[0].size(), 45u);
}

TEST_F(Ping, ForeignRepliesAreIgnored) {
    // Each reply fails in one way: another sender, a changed low byte of the sequence number, a
    // changed data byte, a type that is still 8, and a message shorter than the ICMP header. Once
    // all are discarded the queue is empty and the ping times out.
    shared_.replies = [](const Bytes& request) {
        Bytes otherSequence = ReplyTo(request);
        otherSequence[7] ^= 1;
        Bytes otherData = ReplyTo(request);
        otherData[20] ^= 1;
        Bytes stillRequest = request;
        return std::deque<std::pair<Bytes, in_addr>>{{ReplyTo(request), Address("10.9.9.9")},
                                                     {otherSequence, Address("10.1.2.3")},
                                                     {otherData, Address("10.1.2.3")},
                                                     {stillRequest, Address("10.1.2.3")},
                                                     {Bytes{0, 0, 0}, Address("10.1.2.3")}};
    };
    EXPECT_EQ(Run("return others.Ping('10.1.2.3', 100)"), "true|nil");
}

TEST_F(Ping, RawSocketRepliesCarryTheirIpHeader) {
    shared_.raw = true;
    shared_.replies = [](const Bytes& request) {
        Bytes datagram(20, 0);
        // IPv4 with a header of 5 words of 4 bytes, so the ICMP message starts at byte 20.
        datagram[0] = 0x45;
        const Bytes reply = ReplyTo(request);
        datagram.insert(datagram.end(), reply.begin(), reply.end());
        return std::deque<std::pair<Bytes, in_addr>>{{datagram, Address("10.1.2.3")}};
    };
    EXPECT_EQ(Run("return others.Ping('10.1.2.3')"), "false|0");
}

TEST_F(Ping, SilenceAndUnresolvedNames) {
    EXPECT_EQ(Run("return others.Ping('10.1.2.3', 50)"), "true|nil");
    EXPECT_EQ(Run("return others.Ping('no.such.host', 50)"), "true|nil");
    // A number is refused even though Lua could convert it to a string, and this raises an error
    // instead of returning true and nil.
    EXPECT_EQ(Run("return others.Ping(5)"), "error: Ping : первый аргумент должен быть строкой");
}

TEST_F(Ping, NoSocketGivesTheFailure) {
    qrv::ScriptPingServices().OpenSocket = [] { return std::unique_ptr<qrv::IPingSocket>(); };
    EXPECT_EQ(Run("return others.Ping('10.1.2.3', 50)"), "true|nil");
}

TEST_F(Ping, RequestsAreIntactAndCountUp) {
    Run("others.Ping('10.1.2.3', 0) others.Ping('10.1.2.3', 0)");
    ASSERT_EQ(shared_.sent.size(), 2u);
    for (const Bytes& request : shared_.sent) {
        EXPECT_EQ(request[0], 8);
        // The checksum taken over a message that already contains its own checksum is 0 when the
        // message is intact.
        EXPECT_EQ(qrv::InternetChecksum(request.data(), request.size()), 0);
        EXPECT_EQ(request[13], 0x20);
        EXPECT_EQ(request[44], 0x3F);
    }
    // Reads a 16-bit value in network byte order: the bytes 1 and 2 give 258. The identifier is at
    // byte 4 and the sequence number at byte 6; only their growth is compared, so the starting
    // values do not matter.
    const auto word = [](const Bytes& b, int at) { return b[size_t(at)] << 8 | b[size_t(at) + 1]; };
    EXPECT_EQ(word(shared_.sent[1], 4), word(shared_.sent[0], 4) + 1);
    EXPECT_EQ(word(shared_.sent[1], 6), word(shared_.sent[0], 6) + 1);
}

using PingLoopback = ScriptStateTest;

TEST_F(PingLoopback, AnswersThroughTheSystemSocket) {
    // Opening a socket needs rights the test machine may not grant, so a null result skips the
    // test.
    if (!qrv::SystemPingServices().OpenSocket())
        GTEST_SKIP() << "neither an ICMP datagram socket (net.ipv4.ping_group_range) nor a raw socket is allowed";
    EXPECT_EQ(Run("return others.Ping('127.0.0.1', 1000)"), "false|0");
    qrv::TICMPRAWPing ping(qrv::SystemPingServices());
    EXPECT_EQ(ping.Echo("127.0.0.1", 1000), qrv::TICMPRAWPing::TResult::Ok);
    EXPECT_GT(ping.RoundTripMs, 0.0);
}

}  // namespace
