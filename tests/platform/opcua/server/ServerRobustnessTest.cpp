// Malformed and oversized input closes that one connection with an ERR and
// a log line; other sessions go on.
#include <gtest/gtest.h>

#include "../core/Bytes.h"
#include "TestServer.h"
#include "client/UaClient.h"
#include "core/TransportMessages.h"
#include "net/Socket.h"
#include "services/AttributeServices.h"

using namespace opcua;

namespace {

// The name becomes part of the test's name, bytes is all that the client sends, and expected is
// the error in the server's ERR message.
struct BadStream {
    const char* name;
    std::vector<uint8_t> bytes;
    StatusCode expected;
};

// A valid first message, for streams whose fault comes after the handshake.
std::vector<uint8_t> Hello() {
    HelloMessage h;
    h.endpointUrl = "opc.tcp://127.0.0.1";
    return EncodeHello(h);
}

// The first argument is taken by value, so the caller's bytes stay as they are.
std::vector<uint8_t> Then(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Sends the bytes and returns the error of the ERR message the server
// answers with (after an ACK when the stream starts with a Hello).
StatusCode ErrorFor(uint16_t port, const std::vector<uint8_t>& bytes) {
    net::Socket s;
    // The small results 1 to 4 tell where the exchange broke off: no connection, no header, no
    // complete frame, or a connection still open after the ERR. None of them equals an expected
    // status, so a failed comparison names the step.
    if (net::Connect("127.0.0.1", port, 2000, s) != net::IoResult::Ok) return 1;
    // The result is not checked, since the server may close before it has taken everything; what
    // it answers decides.
    net::WriteAll(s, bytes, 2000);
    for (;;) {
        std::vector<uint8_t> header(8);
        if (net::ReadExact(s, header, 5000) != net::IoResult::Ok) return 2;
        FrameHeader h = DecodeFrameHeader(header, 1u << 20);
        std::vector<uint8_t> frame = header;
        frame.resize(h.size);
        std::span<uint8_t> rest(frame.data() + 8, h.size - 8);
        if (net::ReadExact(s, rest, 5000) != net::IoResult::Ok) return 3;
        // Skips the ACK that comes before the error when the stream starts with a valid Hello.
        if (h.type != MessageType::Error) continue;
        StatusCode code = DecodeError(frame).error;
        uint8_t byte;
        std::span<uint8_t> one(&byte, 1);
        // The ERR alone is not enough: the next read must find the connection closed, not time out
        // or bring another byte.
        return net::ReadExact(s, one, 2000) == net::IoResult::Closed ? code : 4;
    }
}

// A service the server does not offer.
struct CancelRequest {
    static constexpr uint32_t kBinaryEncodingId = 479;
    RequestHeader requestHeader;
    uint32_t requestHandle = 0;
    template <typename V>
    void Visit(V& v) {
        // The order of the calls is the order of the fields in the encoded message, and must stay
        // so.
        v(requestHeader), v(requestHandle);
    }
};
struct CancelResponse {
    static constexpr uint32_t kBinaryEncodingId = 482;
    ResponseHeader responseHeader;
    uint32_t cancelCount = 0;
    template <typename V>
    void Visit(V& v) {
        v(responseHeader), v(cancelCount);
    }
};

class ServerRobustness : public ::testing::TestWithParam<BadStream> {};

// The good session is opened before the bad stream arrives on a second connection, so the read
// afterwards shows that it lived through the other one's end.
TEST_P(ServerRobustness, ClosesOnlyThatConnection) {
    TestServer server;
    UaClient other;
    ASSERT_EQ(other.Connect(server.Url()), status::Good);
    ASSERT_EQ(other.OpenSession(nullptr, nullptr), status::Good);

    EXPECT_EQ(ErrorFor(server.Server().Port(), GetParam().bytes), GetParam().expected);

    ReadRequest read;
    read.nodesToRead = {{NodeId(0, 2259), 13, "", {}}};
    ReadResponse resp;
    EXPECT_EQ(other.Call(read, resp), status::Good) << "the other session goes on";
    bool logged = false;
    // Looks through all lines, because the server may log other things as well.
    for (const auto& l : server.LogLines()) logged |= l.find("closed") != std::string::npos;
    EXPECT_TRUE(logged);
}

// The same message is sent once as the very first and once after a Hello, so it is refused in both
// states before a channel is open. Each case starts a server of its own.
INSTANTIATE_TEST_SUITE_P(
    Cases, ServerRobustness,
    ::testing::Values(
        BadStream{"UnknownType", Hex("58 59 5A 46 10 00 00 00 00 00 00 00 00 00 00 00"), status::BadTcpMessageTypeInvalid},
        BadStream{"HugeFrame", Hex("48 45 4C 46 00 00 00 7F"), status::BadTcpMessageTooLarge},
        BadStream{"MessageBeforeHello", Hex("4D 53 47 46 18 00 00 00 01 00 00 00 01 00 00 00 01 00 00 00 01 00 00 00"),
                  status::BadTcpMessageTypeInvalid},
        BadStream{"MessageBeforeOpen",
                  Then(Hello(), Hex("4D 53 47 46 18 00 00 00 01 00 00 00 01 00 00 00 01 00 00 00 01 00 00 00")),
                  status::BadTcpMessageTypeInvalid},
        BadStream{"TruncatedHello", Hex("48 45 4C 46 0C 00 00 00 00 00 00 00"), status::BadDecodingError},
        BadStream{"SecondHello", Then(Hello(), Hello()), status::BadTcpMessageTypeInvalid},
        BadStream{"OpenWithOtherPolicy",
                  Then(Hello(), Hex("4F 50 4E 46 24 00 00 00 00 00 00 00 04 00 00 00 41 42 43 44"
                                    "FF FF FF FF FF FF FF FF 01 00 00 00 01 00 00 00")),
                  status::BadSecurityPolicyRejected}),
    [](const auto& info) { return std::string(info.param.name); });

// An unknown but well-formed request is answered with a fault for that call alone. Unlike the
// streams above it costs neither connection nor session, as the read after it shows.
TEST(ServerServices, UnknownServiceGivesServiceFaultAndTheSessionGoesOn) {
    TestServer server;
    UaClient c;
    ASSERT_EQ(c.Connect(server.Url()), status::Good);
    ASSERT_EQ(c.OpenSession(nullptr, nullptr), status::Good);
    CancelRequest req;
    CancelResponse resp;
    EXPECT_EQ(c.Call(req, resp), status::BadServiceUnsupported);
    ReadRequest read;
    read.nodesToRead = {{NodeId(0, 2259), 13, "", {}}};
    ReadResponse r;
    EXPECT_EQ(c.Call(read, r), status::Good);
}

// Connect without OpenSession leaves a working channel with no session on it, so the refusal comes
// as a service result and not as a closed connection.
TEST(ServerServices, RequestsWithoutASessionAreRefused) {
    TestServer server;
    UaClient c;
    ASSERT_EQ(c.Connect(server.Url()), status::Good);
    ReadRequest read;
    read.nodesToRead = {{NodeId(0, 2259), 13, "", {}}};
    ReadResponse r;
    EXPECT_EQ(c.Call(read, r), status::BadSessionIdInvalid);
}

}  // namespace
