// libqrvuaclient.so, loaded by path, against a node-opcua server and
// against our own server.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include "../library/ServerFiles.h"
#include "../peer/PeerProcess.h"
#include "../server/TestServer.h"
#include "ClientApi.h"

namespace {

constexpr int kPeerTimeoutMs = 60000;

// Each test gets a node server of its own on a free port, with 25 numbered variables below its
// Plant node.
class ClientAgainstNodeOpcua : public ::testing::Test {
protected:
    void SetUp() override {
        std::string missing = PeerProcess::MissingNode();
        // A machine without node fails these tests; it does not skip them.
        ASSERT_TRUE(missing.empty()) << missing;
        ASSERT_TRUE(api_.Complete()) << ::dlerror();
        ASSERT_EQ(api_.init(), 0);
        port_ = FreePort();
        ASSERT_TRUE(peer_.Start("ua-server.js", {std::to_string(port_), "25"}));
        std::string line;
        // Skips other output until a line speaks of "ready". The loop also ends at the deadline,
        // when the peer closes its output, or at a ready that is not true; the assertion after it
        // then fails and shows the last line.
        while (peer_.ReadLine(line, kPeerTimeoutMs) && line.find("\"ready\"") == std::string::npos) {
        }
        ASSERT_NE(line.find("\"ready\":true"), std::string::npos) << line;
    }
    std::string Url() const { return "opc.tcp://127.0.0.1:" + std::to_string(port_); }

    ClientApi api_;
    PeerProcess peer_;
    int port_ = 0;
};

TEST_F(ClientAgainstNodeOpcua, ListsEndpointsInThrees) {
    TPStringList* list = nullptr;
    int n = api_.getEndpoints(Url().c_str(), Url().c_str(), &list);
    ASSERT_GE(n, 1);
    ASSERT_NE(list, nullptr);
    // Every endpoint takes three items in a row: its URL, its security policy and its mode. The
    // item of the URL also carries the allowed identities in its value.
    ASSERT_EQ(list->count, 3 * n);
    EXPECT_EQ(std::string(list->Text(0)).rfind("opc.tcp://", 0), 0u) << list->Text(0);
    // Only the lowest bit is looked at, since the server may allow other identities that set
    // further bits.
    EXPECT_EQ(list->items[0]->value & 1, 1) << "anonymous allowed";
    EXPECT_STREQ(list->Text(1), "None");
    EXPECT_STREQ(list->Text(2), "None");
}

TEST_F(ClientAgainstNodeOpcua, SessionBrowsesWithBrowseNextAndReadsAttributes) {
    // Starts at a value other than 0, so the check for 0 below shows that the call wrote it.
    int32_t status = 1;
    std::string server = Url() + " - [None,None,Binary]";
    // The last argument limits the references in one answer. With 5, the 27 references come as
    // five full pages and one of 2, so the browse has to continue with BrowseNext.
    uint32_t session = api_.createSession(server.c_str(), &status, 10, 10, 0, nullptr, nullptr, 10000, 5);
    ASSERT_NE(session, 0u) << std::hex << status;
    EXPECT_EQ(status, 0);

    TPStringList *refs = nullptr, *attrs = nullptr, *descs = nullptr;
    ASSERT_EQ(api_.browse(session, &status, "ns=1;s=Plant", &refs, &attrs, &descs), 0) << std::hex << status;
    auto r = Texts(refs), a = Texts(attrs), d = Texts(descs);
    ASSERT_EQ(r.size(), 27u) << "25 + Arr + Flag, over six pages of 5";
    ASSERT_EQ(a.size(), r.size());
    ASSERT_EQ(d.size(), r.size());
    // Looks for the name as a whole field between separators. A bare "V1" would also be found in
    // "V10" and inside node ids. A name not found gives r.size(), which the ASSERT_LT checks catch
    // before it is used as an index.
    auto at = [&](const std::string& name) {
        for (size_t i = 0; i < r.size(); ++i)
            if (r[i].find("&###&" + name + "&###&") != std::string::npos) return i;
        return r.size();
    };
    size_t v7 = at("V7"), arr = at("Arr"), flag = at("Flag");
    ASSERT_LT(v7, r.size());
    ASSERT_LT(arr, r.size());
    ASSERT_LT(flag, r.size());
    // The three lists run in parallel: the same index gives the reference, its attributes and its
    // description.
    EXPECT_EQ(r[v7], "Variable&###&ns=1;s=Plant.V7&###&V7&###&V7");
    EXPECT_EQ(a[v7], "double&###&ReadWrite&###&HistoryNo");
    EXPECT_EQ(a[arr], "int32[3]&###&ReadWrite&###&HistoryNo");
    EXPECT_EQ(a[flag], "bool&###&ReadOnly&###&HistoryNo");
    EXPECT_EQ(d[flag], "a flag");

    ASSERT_EQ(api_.browse(session, &status, "i=84", &refs, &attrs, &descs), 0);
    r = Texts(refs);
    a = Texts(attrs);
    ASSERT_GE(r.size(), 3u);
    EXPECT_NE(std::find(r.begin(), r.end(), "Object&###&i=85&###&Objects&###&Objects"), r.end());
    // An object has no value, so its type reads "none" and the access and history fields stay
    // empty, with their separators kept.
    EXPECT_EQ(a[0], "none&###&&###&");
    EXPECT_EQ(api_.closeSession(session), 0);
    // A closed session's number must not work any more, even for a node that was just browsed.
    EXPECT_NE(api_.browse(session, &status, "i=84", &refs, &attrs, &descs), 0) << "closed";
}

TEST_F(ClientAgainstNodeOpcua, UnknownNodeFailsTheBrowse) {
    int32_t status = 0;
    std::string server = Url() + " - [None,None,Binary]";
    uint32_t session = api_.createSession(server.c_str(), &status, 10, 10, 0, nullptr, nullptr, 10000, 0);
    ASSERT_NE(session, 0u);
    TPStringList *refs = nullptr, *attrs = nullptr, *descs = nullptr;
    EXPECT_EQ(api_.browse(session, &status, "ns=1;s=Nothing", &refs, &attrs, &descs), 800);
    // The reason comes through the status, here BadNodeIdUnknown. The cast is needed because the
    // variable is signed and bad codes have the top bit set.
    EXPECT_EQ(uint32_t(status), 0x80340000u);
    api_.closeSession(session);
}

TEST_F(ClientAgainstNodeOpcua, TwoSessionsAtOnceEachGetAFreshNonce) {
    // A loaded machine's deadline: the case is about the nonce, not speed.
    int32_t status = 0;
    std::string server = Url() + " - [None,None,Binary]";
    uint32_t first = api_.createSession(server.c_str(), &status, 10, 10, 0, nullptr, nullptr, kPeerTimeoutMs, 0);
    ASSERT_NE(first, 0u) << std::hex << status << " " << ::testing::PrintToString(Messages(api_));
    // Opened while the first session still lives; closing that one first would lose the case.
    uint32_t second = api_.createSession(server.c_str(), &status, 10, 10, 0, nullptr, nullptr, kPeerTimeoutMs, 0);
    EXPECT_NE(second, 0u) << std::hex << status << " " << ::testing::PrintToString(Messages(api_));
    api_.closeSession(second);
    api_.closeSession(first);
}

// No server in the fixture: each test makes the one it needs, with or without a user name, or none
// at all.
class ClientAgainstOurServer : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(api_.Complete()) << ::dlerror();
    }
    ClientApi api_;
};

TEST_F(ClientAgainstOurServer, DiscoveryListsTheServersEndpoints) {
    TestServer server;
    TPStringList* list = nullptr;
    std::string host = "127.0.0.1:" + std::to_string(server.Server().Port());
    // The scheme and the host go in as two strings, and the result is the number of endpoints:
    // one, so the list holds 1 * 3 items.
    ASSERT_EQ(api_.initClient2("opc.tcp://", host.c_str(), &list), 1);
    ASSERT_EQ(list->count, 3);
    // Compared as a whole, unlike with the node server: this server allows anonymous sessions and
    // nothing else.
    EXPECT_EQ(list->items[0]->value, 1);
    EXPECT_STREQ(list->Text(1), "None");
}

TEST_F(ClientAgainstOurServer, ConnectionTestsGiveTheirCodes) {
    TestServer server(true, "op", "pw");
    std::string endpoint = server.Url() + " - [None,None,Binary]";
    // The number after the endpoint selects the identity: 1 is a user name with its password, 0 is
    // anonymous, for which both strings are null.
    EXPECT_EQ(api_.initClient3(endpoint.c_str(), 1, "op", "pw"), 0);
    // A status of the server comes back as the result itself, here BadUserAccessDenied.
    EXPECT_EQ(uint32_t(api_.initClient3(endpoint.c_str(), 1, "op", "bad")), 0x801F0000u);
    EXPECT_NE(api_.initClient3(endpoint.c_str(), 0, nullptr, nullptr), 0) << "no anonymous policy";
    std::string nowhere = "opc.tcp://127.0.0.1:" + std::to_string(FreePort()) + " - [None,None,Binary]";
    // Nothing listens on a port just found free. A server that cannot be reached gives -1, not a
    // status code.
    EXPECT_EQ(api_.initClient3(nowhere.c_str(), 0, nullptr, nullptr), -1);
    int32_t status = 0;
    // Identity 2 is neither anonymous nor a user name: no session is opened, and the status is -1.
    EXPECT_EQ(api_.createSession(endpoint.c_str(), &status, 10, 10, 2, nullptr, nullptr, 5000, 0), 0u);
    EXPECT_EQ(status, -1);
}

TEST_F(ClientAgainstOurServer, FailedSearchLeavesAMessageAsItemZero) {
    TPStringList* list = nullptr;
    std::string nowhere = "opc.tcp://127.0.0.1:" + std::to_string(FreePort());
    EXPECT_EQ(api_.getEndpoints(nowhere.c_str(), nowhere.c_str(), &list), -1);
    ASSERT_NE(list, nullptr);
    // On failure the list does not stay empty: its single item is the text for the operator, so a
    // caller must look at the result before reading items in threes.
    ASSERT_EQ(list->count, 1);
    EXPECT_EQ(std::string(list->Text(0)), "Сервер " + nowhere + " недоступен (0x800D0000)");
}

}  // namespace
