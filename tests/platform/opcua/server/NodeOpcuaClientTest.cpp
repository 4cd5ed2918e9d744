// node-opcua as a client of our server.
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "../peer/PeerProcess.h"
#include "TestServer.h"

using namespace opcua;

namespace {

// An upper limit for one wait on the client process, not a fixed delay.
constexpr int kPeerTimeoutMs = 60000;

// The client runs as a process of its own. It takes the server's URL and a JSON description of
// what to do, and prints a JSON line per step, which the tests search for fragments.
class NodeOpcuaClient : public ::testing::Test {
protected:
    void SetUp() override {
        std::string missing = PeerProcess::MissingNode();
        // A fatal failure in SetUp keeps the test body from running, so a machine without the
        // client reports what is missing.
        ASSERT_TRUE(missing.empty()) << missing;
    }

    // Runs the client with the JSON desc and returns its exit status.
    int RunClient(TestServer& server, const std::string& desc, PeerProcess& peer) {
        // ASSERT macros return without a value and cannot be used in a function that returns int.
        EXPECT_TRUE(peer.Start("ua-client.js", {server.Url(), desc}));
        int rc = peer.Finish(kPeerTimeoutMs);
        // Puts the client's own report into the test output, where it explains a failed run.
        for (const auto& l : peer.Lines()) std::cout << "  peer: " << l << '\n';
        return rc;
    }
};

TEST_F(NodeOpcuaClient, BrowsesFromRootDownToATagAndReadsValueAndStatus) {
    TestServer server;
    // The time counts 100 ns steps from 1601. Less the 116444736000000000 steps up to 1970 this
    // leaves 1700000000 seconds, which is the 2023-11-14T22:13:20Z expected below.
    server.SetValue("T1", Variant::Scalar(VariantType::Double, 42.5), 0x40900000, 133444736000000000LL);
    PeerProcess peer;
    int rc = RunClient(server,
                       R"({"browsePath":["Objects","Data","Node1","Dev1","T1"],"read":"ns=1;s=Node1.Dev1.T1"})", peer);
    ASSERT_EQ(rc, 0);
    // LineWith needs all fragments in the same line; an empty string means that no line has them.
    EXPECT_NE(peer.LineWith({"\"step\":\"browse\"", "\"name\":\"T1\"", "\"nodeId\":\"ns=1;s=Node1.Dev1.T1\"",
                             "\"nodeClass\":\"Variable\""}), "");
    // Folders have numeric ids, while a tag's id is its full dotted name.
    EXPECT_NE(peer.LineWith({"\"name\":\"Data\"", "\"nodeId\":\"ns=1;i=1\""}), "");
    std::string read = peer.LineWith({"\"step\":\"read\""});
    EXPECT_NE(read.find("\"value\":\"42.5\""), std::string::npos) << read;
    EXPECT_NE(read.find("\"dataType\":\"Double\""), std::string::npos) << read;
    EXPECT_NE(read.find("\"status\":1083179008"), std::string::npos) << read;  // 0x40900000
    EXPECT_NE(read.find("\"sourceTimestamp\":\"2023-11-14T22:13:20.000Z\""), std::string::npos) << read;
}

// Parallel peers sharing one certificate store raced on its files: each peer
// keeps its store in a folder of its own, removed with the peer.
TEST_F(NodeOpcuaClient, KeepsItsCertificateStoreInItsOwnFolder) {
    TestServer server;
    std::string state;
    {
        // The inner scope ends the peer's life before the last check, because its folder goes with
        // it. The path is copied out first.
        PeerProcess peer;
        ASSERT_EQ(RunClient(server, R"({"read":"ns=1;s=Node1.Dev1.T1"})", peer), 0);
        state = peer.StateFolder();
        EXPECT_TRUE(std::filesystem::is_directory(state + "/node-opcua-default-nodejs/PKI/own/certs"));
        PeerProcess other;
        // This peer is never started: the folders differ from construction on.
        EXPECT_NE(other.StateFolder(), state);
    }
    EXPECT_FALSE(std::filesystem::exists(state));
}

TEST_F(NodeOpcuaClient, WriteReachesTheCallbackWithNameAndText) {
    TestServer server;
    PeerProcess peer;
    ASSERT_EQ(RunClient(server, R"({"write":{"nodeId":"ns=1;s=Node1.Dev1.T1","dataType":"Double","value":2.5}})", peer), 0);
    EXPECT_NE(peer.LineWith({"\"step\":\"write\"", "\"status\":0"}), "");
    auto writes = server.Writes();
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].name, "Node1.Dev1.T1");
    // The callback gets the number as text, and the name without its namespace.
    EXPECT_EQ(writes[0].value, "2.5");
}

// callbackResult is what the server's write callback will return, and callbacks how often it must
// have been called. Where that count is 0 the write is refused earlier and the result is not used.
struct WriteCase {
    const char* desc;
    uint32_t status;
    int callbackResult;
    size_t callbacks;
};

class NodeOpcuaWriteErrors : public NodeOpcuaClient, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(NodeOpcuaWriteErrors, GiveTheirStatus) {
    TestServer server;
    server.SetWriteResult(GetParam().callbackResult);
    PeerProcess peer;
    // A refused write is a result that the client reports, not a failure of the client, so it
    // still exits with 0.
    ASSERT_EQ(RunClient(server, GetParam().desc, peer), 0);
    // The client prints statuses in decimal: 0x80740000 is looked for as 2155085824.
    std::string expected = "\"status\":" + std::to_string(GetParam().status);
    EXPECT_NE(peer.LineWith({"\"step\":\"write\"", expected.c_str()}), "");
    EXPECT_EQ(server.Writes().size(), GetParam().callbacks);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NodeOpcuaWriteErrors,
    ::testing::Values(
        // A Variant of another type than the node's.
        WriteCase{R"({"write":{"nodeId":"ns=1;s=Node1.Dev1.T1","dataType":"Int32","value":3}})", 0x80740000, 1, 0},
        // No write bit in the access level: no callback.
        WriteCase{R"({"write":{"nodeId":"ns=1;s=Node1.Dev1.RO","dataType":"Int32","value":3}})", 0x803B0000, 1, 0},
        // The callback refused the write.
        WriteCase{R"({"write":{"nodeId":"ns=1;s=Node1.Dev1.S","dataType":"String","value":"x"}})", 0x80AF0000, 0, 1},
        WriteCase{R"({"write":{"nodeId":"ns=1;s=Nope","dataType":"String","value":"x"}})", 0x80340000, 1, 0}));

// Only the node's result is bad. The service call itself succeeds, so the client ends normally.
TEST_F(NodeOpcuaClient, ReadOfAnUnknownNodeGivesBadNodeIdUnknownInAGoodAnswer) {
    TestServer server;
    PeerProcess peer;
    ASSERT_EQ(RunClient(server, R"({"read":"ns=1;s=No.Such.Tag"})", peer), 0);
    EXPECT_NE(peer.LineWith({"\"step\":\"read\"", "\"status\":2150891520"}), "");  // 0x80340000
}

TEST_F(NodeOpcuaClient, SubscriptionReceivesDataChanges) {
    TestServer server;
    // Set before the client starts, so that the subscription's first value is 1.
    server.SetValue("T1", Variant::Scalar(VariantType::Double, 1.0));
    PeerProcess peer;
    // Started without RunClient, which would wait for the client's end: the tag has to change
    // while the client runs.
    ASSERT_TRUE(peer.Start("ua-client.js", {server.Url(), R"({"subscribe":{"nodeId":"ns=1;s=Node1.Dev1.T1","count":3}})"}));
    std::string line;
    bool subscribed = false;
    while (!subscribed && peer.ReadLine(line, kPeerTimeoutMs)) subscribed = line.find("subscribed") != std::string::npos;
    ASSERT_TRUE(subscribed);
    server.SetValue("T1", Variant::Scalar(VariantType::Double, 2.0));
    // Gives the value 2 time to be published before 3 follows, so the result does not hang on the
    // length of the item's queue.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    server.SetValue("T1", Variant::Scalar(VariantType::Double, 3.0), 0x808D0000);
    ASSERT_EQ(peer.Finish(kPeerTimeoutMs), 0);
    std::string values = peer.LineWith({"\"step\":\"subscribe\""});
    // Value and status are matched as one fragment, so a right status next to another value does
    // not count.
    EXPECT_NE(values.find(R"({"value":"1","status":0)"), std::string::npos) << values;
    EXPECT_NE(values.find(R"({"value":"2","status":0)"), std::string::npos) << values;
    EXPECT_NE(values.find(R"({"value":"3","status":2156724224)"), std::string::npos) << values;
}

}  // namespace

namespace {

// The server's password is the same in each case; only the configured user name varies. The name
// becomes part of the test's name and so has no blanks.
struct LoginCase {
    const char* name;
    const char* configuredUser;
    const char* desc;
    const char* expected;  // in the session line
};

class NodeOpcuaLogin : public NodeOpcuaClient, public ::testing::WithParamInterface<LoginCase> {};

TEST_P(NodeOpcuaLogin, FollowsTheAuthenticationSettings) {
    TestServer server(true, GetParam().configuredUser, "s3cret");
    PeerProcess peer;
    // The exit status is left out on purpose: most cases end in a refused login, and the session
    // line tells the outcome.
    RunClient(server, GetParam().desc, peer);
    EXPECT_NE(peer.LineWith({"\"step\":\"session\"", GetParam().expected}), "");
}

// Without credentials the client itself gives up, because the server offers no anonymous policy.
// With no configured user even the matching empty name and the right password are refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, NodeOpcuaLogin,
    ::testing::Values(LoginCase{"RightPassword", "operator", R"({"user":"operator","password":"s3cret"})", "\"ok\":true"},
                      LoginCase{"WrongPassword", "operator", R"({"user":"operator","password":"nope"})", "BadUserAccessDenied"},
                      LoginCase{"WrongUser", "operator", R"({"user":"other","password":"s3cret"})", "BadUserAccessDenied"},
                      LoginCase{"OnlyUserNameOffered", "operator", R"({})", "ANONYMOUS user token policy"},
                      LoginCase{"NoConfiguredUser", "", R"({"user":"","password":"s3cret"})", "BadIdentityTokenRejected"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NodeOpcuaClient, AnonymousWorksWithAuthenticationOff) {
    // Built without arguments, the test server has authentication off.
    TestServer server;
    PeerProcess peer;
    ASSERT_EQ(RunClient(server, R"({})", peer), 0);
    EXPECT_NE(peer.LineWith({"\"step\":\"session\"", "\"ok\":true"}), "");
}

}  // namespace
