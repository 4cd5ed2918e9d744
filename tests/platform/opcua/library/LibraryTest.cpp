// libQXOPCUA.so loaded by path, started with the files and lists the data
// server prepares, and used by node-opcua.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <mutex>
#include <vector>

#include "../peer/PeerProcess.h"
#include "LoadedLibrary.h"
#include "ServerFiles.h"
#include "library/LibraryLog.h"
#include "support/TempFolder.h"

namespace {

constexpr int kPeerTimeoutMs = 60000;

// The library calls RecordWrite back when a client writes, possibly on another thread than the
// test's, so both the callback and the tests take this mutex to touch gWrites.
std::mutex gWritesMutex;
std::vector<std::pair<std::string, std::string>> gWrites;

int RecordWrite(const char* name, const char* value) {
    std::lock_guard lock(gWritesMutex);
    gWrites.emplace_back(name, value);
    return 1;
}

// Five values 10..14 one second apart from 2023-11-14 22:13:20 UTC, read
// forward as the data server's raw reader does: the end is excluded and the
// continuation text is "<high>l,<low>l" of the time to go on from.
constexpr uint64_t kHistoryStart = 133444736000000000ULL;
// A FILETIME counts steps of 100 nanoseconds, so a second is ten million.
constexpr uint64_t kSecond = 10000000ULL;
std::atomic<int> gHistoryCalls{0};

// The letter l after each number needs no removal, since strtoul stops at the first character that
// is not a digit. For example, "31070023l,3349032192l" gives 133444736020000000, two seconds after
// kHistoryStart.
uint64_t ContinuationTime(const char* text) {
    std::string t = text;
    size_t comma = t.rfind(',');
    uint64_t high = std::strtoul(t.substr(0, comma).c_str(), nullptr, 10);
    uint64_t low = std::strtoul(t.substr(comma + 1).c_str(), nullptr, 10);
    return (high << 32) | low;
}

// Stands in for the data server's history reader. Each value adds five entries to the list: the
// value, the high and low half of its time, a quality and a fixed "11". The list is static because
// the caller reads it through *result after the return; it stays valid until the next call clears
// it.
int ReadHistory(const char* name, win::FILETIME* start, win::FILETIME* end, uint8_t, uint32_t maximum,
                char* continuation, USStringList** result) {
    ++gHistoryCalls;
    static USStringList list;
    list.Clear();
    *result = nullptr;
    // Returning 0 with a null result says that the tag has no history. The test for a tag without
    // history relies on this with Node1.Dev1.Name.
    if (std::string(name) != "Node1.Dev1.T1") return 0;
    uint64_t from = start ? win::FileTimeToUInt64(*start) : kHistoryStart;
    uint64_t to = end ? win::FileTimeToUInt64(*end) : kHistoryStart + 5 * kSecond;
    // A continuation text takes the place of the start time; an empty one marks the first page.
    if (continuation[0]) from = ContinuationTime(continuation);
    uint32_t n = 0;
    uint64_t t = kHistoryStart;
    for (int i = 0; i < 5; ++i, t += kSecond) {
        if (t < from || t >= to) continue;
        // Leaving the loop here, before t moves on, keeps t at the first value that did not fit,
        // which is where the next page has to begin. A maximum of 0 means no limit.
        if (maximum && n == maximum) break;
        list.Add(std::to_string(10 + i).c_str(), 0);
        list.Add(std::to_string(uint32_t(t >> 32)).c_str(), 0);
        list.Add(std::to_string(uint32_t(t)).c_str(), 0);
        // The last value gets a different quality, so the paging test can see that it reaches the
        // client as status 1083179008 while 192 becomes 0.
        list.Add(i == 4 ? "68" : "192", 0);
        list.Add("11", 0);
        ++n;
    }
    // Written on the last page too, where t has run on to kHistoryStart plus five seconds; a call
    // from there would find no values.
    std::snprintf(continuation, QXUA_CONTINUATION_SIZE, "%ul,%ul", uint32_t(t >> 32), uint32_t(t));
    *result = &list;
    return 1;
}

// Gives each test a folder of its own with the server's files, a free port, the loaded library and
// the node lists. Tests call Start() themselves, since some change the files first or need
// authentication. The lists are members because serverstart receives pointers to them and writes
// the handles there.
class QxOpcUaLibrary : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = (std::filesystem::temp_directory_path() / ("qrv-qxopcua-" + std::to_string(::getpid()))).string() + "/";
        std::filesystem::create_directories(folder_);
        // The port must be known before the files are written, as they are made for it.
        port_ = FreePort();
        WriteServerFiles(folder_, port_);
        ASSERT_TRUE(lib_.Complete()) << ::dlerror();
        std::lock_guard lock(gWritesMutex);
        // gWrites is global and would otherwise still hold the writes of an earlier test.
        gWrites.clear();
    }
    void TearDown() override {
        // Runs after tests that have already stopped the server or failed to start it as well, so
        // serverstop has to accept being called with nothing running. The pointer is null if the
        // library could not be loaded completely.
        if (lib_.serverstop) lib_.serverstop();
        std::filesystem::remove_all(folder_);
    }
    int Start(bool authentication = false) { return StartIn(folder_, authentication); }
    int StartIn(const std::string& folder, bool authentication = false) {
        return lib_.serverstart(folder.c_str(), "ConfigOPCUA.xml", 0, RecordWrite, ReadHistory, &lists_.folderList,
                                &lists_.variableList, authentication ? 1 : 0, authentication ? "op" : nullptr,
                                authentication ? "pw" : nullptr);
    }
    // The update list holds the node and then its value, and the 64-bit file time travels as low
    // and high halves, low first. The result is passed on as it is: the handle of the node
    // written, 0 for a node outside the variable list, or -1 on failure.
    int WriteOne(const char* node, const char* value, int handle, uint32_t status, uint64_t fileTime) {
        USStringList update;
        update.Add(node, 0);
        update.Add(value, 0);
        USStringList* p = &update;
        return lib_.writeonetag(&p, handle, status, uint32_t(fileTime), uint32_t(fileTime >> 32));
    }
    // Runs the node-opcua client to its end and returns its exit code, 0 when all steps worked.
    // Its output is echoed so that a failed run can be understood from the test log. A missing
    // Node.js counts as a failure, not as a skipped test.
    int RunClient(const std::string& desc, PeerProcess& peer) {
        std::string missing = PeerProcess::MissingNode();
        EXPECT_TRUE(missing.empty()) << missing;
        EXPECT_TRUE(peer.Start("ua-client.js", {"opc.tcp://127.0.0.1:" + std::to_string(port_), desc}));
        int rc = peer.Finish(kPeerTimeoutMs);
        for (const auto& l : peer.Lines()) std::cout << "  peer: " << l << '\n';
        return rc;
    }
    // A variable takes ten entries in the list and its handle lands in the first: variable 2 is at
    // index 20.
    int Handle(int variable) const { return int(lists_.variables->Items[variable * 10]->Value); }

    std::string folder_;
    int port_ = 0;
    LoadedLibrary lib_;
    NodeListsFixture lists_;
};

// Handles count from 1 in list order. Entry 9, the last of the first variable's ten, must still be
// 0, which shows that the library writes the handle and not its neighbours.
TEST_F(QxOpcUaLibrary, StartWritesHandlesIntoTheVariableList) {
    ASSERT_EQ(Start(), 0);
    EXPECT_EQ(lib_.getrawsocket(), port_);
    EXPECT_EQ(Handle(0), 1);
    EXPECT_EQ(Handle(1), 2);
    EXPECT_EQ(Handle(2), 3);
    EXPECT_EQ(lists_.variables->Items[9]->Value, 0) << "the value record entry is left alone";
    EXPECT_TRUE(std::filesystem::exists(folder_ + "server_cert.der"));
}

// The node id decides and the handle is just a hint. With -1, with the unknown 77 or with the
// handle of another node, the call finds the node by its id and returns the right handle, such as
// 2 for Flag. An id that is unknown or cannot be parsed gives -1.
TEST_F(QxOpcUaLibrary, WriteOneTagResolvesHandles) {
    ASSERT_EQ(Start(), 0);
    EXPECT_EQ(WriteOne("ns=1;s=Node1.Dev1.T1", "1.5", 1, 0, 0), 1);
    EXPECT_EQ(WriteOne("ns=1;s=Node1.Dev1.Name", "x", -1, 0, 0), 3);
    EXPECT_EQ(WriteOne("ns=1;s=Node1.Dev1.Name", "x", 77, 0, 0), 3);
    EXPECT_EQ(WriteOne("ns=1;s=Node1.Dev1.Flag", "true", 1, 0, 0), 2) << "a handle of another node";
    EXPECT_EQ(WriteOne("ns=1;s=No.Such", "1", -1, 0, 0), -1);
    EXPECT_EQ(WriteOne("garbage", "1", -1, 0, 0), -1);
}

// Covers both directions in one session: a value set through writeonetag is read by the client
// with its status and source time intact, and a client's write arrives at the callback. The
// callback gets the bare name, without "ns=1;s=", and the text as UTF-8.
TEST_F(QxOpcUaLibrary, NodeOpcuaBrowsesReadsAndWritesThroughTheLibrary) {
    ASSERT_EQ(Start(), 0);
    const uint64_t fileTime = 133444736000000000ULL;  // 2023-11-14 22:13:20 UTC
    ASSERT_EQ(WriteOne("ns=1;s=Node1.Dev1.T1", "21.25", Handle(0), 0x808D0000, fileTime), 1);
    ASSERT_EQ(WriteOne("i=2259", "4", -1, 0, fileTime), 0);
    PeerProcess peer;
    ASSERT_EQ(RunClient(R"({"browsePath":["Objects","Data","Node1","Dev1","T1"],"read":"ns=1;s=Node1.Dev1.T1",)"
                        R"("write":{"nodeId":"ns=1;s=Node1.Dev1.Name","dataType":"String","value":"Ёж"}})",
                        peer),
              0);
    std::string read = peer.LineWith({"\"step\":\"read\""});
    EXPECT_NE(read.find("\"value\":\"21.25\""), std::string::npos) << read;
    EXPECT_NE(read.find("\"status\":2156724224"), std::string::npos) << read;  // 0x808D0000
    EXPECT_NE(read.find("2023-11-14T22:13:20.000Z"), std::string::npos) << read;
    std::lock_guard lock(gWritesMutex);
    ASSERT_EQ(gWrites.size(), 1u);
    EXPECT_EQ(gWrites[0].first, "Node1.Dev1.Name");
    EXPECT_EQ(gWrites[0].second, "Ёж");
}

TEST_F(QxOpcUaLibrary, SubscriberSeesWriteOneTagChanges) {
    ASSERT_EQ(Start(), 0);
    ASSERT_EQ(WriteOne("ns=1;s=Node1.Dev1.T1", "1", Handle(0), 0, 0), 1);
    std::string missing = PeerProcess::MissingNode();
    ASSERT_TRUE(missing.empty()) << missing;
    PeerProcess peer;
    ASSERT_TRUE(peer.Start("ua-client.js", {"opc.tcp://127.0.0.1:" + std::to_string(port_),
                                            R"({"subscribe":{"nodeId":"ns=1;s=Node1.Dev1.T1","count":2}})"}));
    std::string line;
    // The second write must wait until the client reports its subscription. Written earlier, 2.75
    // could already be the first value delivered, and the client would wait in vain for the second
    // of its two. A timeout ends the loop as well.
    while (peer.ReadLine(line, kPeerTimeoutMs) && line.find("subscribed") == std::string::npos) {
    }
    ASSERT_EQ(WriteOne("ns=1;s=Node1.Dev1.T1", "2.75", Handle(0), 0x00960000, 133444736000000000ULL), 1);
    ASSERT_EQ(peer.Finish(kPeerTimeoutMs), 0);
    std::string values = peer.LineWith({"\"step\":\"subscribe\""});
    EXPECT_NE(values.find(R"({"value":"2.75","status":9830400,"sourceTimestamp":"2023-11-14T22:13:20.000Z"})"),
              std::string::npos)
        << values;  // GoodLocalOverride passed on unchanged
}

// The server is started with user "op" and password "pw". The wrong password must fail while the
// session is set up, before any read is tried.
TEST_F(QxOpcUaLibrary, UserNameAndPasswordWithAuthentication) {
    ASSERT_EQ(Start(true), 0);
    PeerProcess right, wrong;
    EXPECT_EQ(RunClient(R"({"user":"op","password":"pw","read":"ns=1;s=Node1.Dev1.T1"})", right), 0);
    EXPECT_NE(right.LineWith({"\"step\":\"read\""}), "");
    EXPECT_EQ(RunClient(R"({"user":"op","password":"nope"})", wrong), 1);
    EXPECT_NE(wrong.LineWith({"\"step\":\"session\"", "BadUserAccessDenied"}), "");
}

// Node 2259 is the standard server state and not one of the listed variables, so the write returns
// 0 for success without a handle.
TEST_F(QxOpcUaLibrary, ServerStateFollowsWritesToItsNode) {
    ASSERT_EQ(Start(), 0);
    ASSERT_EQ(WriteOne("i=2259", "4", -1, 0, 0), 0);
    PeerProcess peer;
    ASSERT_EQ(RunClient(R"({"read":"i=2259"})", peer), 0);
    EXPECT_NE(peer.LineWith({"\"step\":\"read\"", "\"value\":\"4\""}), "");
}

// The client still exits with 0, because the write service itself succeeds and the refusal is the
// status of the single node. The callback must not have been reached.
TEST_F(QxOpcUaLibrary, WritesWithoutTheWriteBitAreRefused) {
    ASSERT_EQ(Start(), 0);
    PeerProcess peer;
    ASSERT_EQ(RunClient(R"({"write":{"nodeId":"ns=1;s=Node1.Dev1.Flag","dataType":"Boolean","value":true}})", peer), 0);
    EXPECT_NE(peer.LineWith({"\"step\":\"write\"", "\"status\":2151350272"}), "");  // BadNotWritable
    std::lock_guard lock(gWritesMutex);
    EXPECT_TRUE(gWrites.empty());
}

// Five values at two per call come as 10 and 11, then 12 and 13, then 14 alone, which makes three
// calls both in the client's count and in the callback's. The requested end lies well past the
// last value, so the data ends the read and not the time range.
TEST_F(QxOpcUaLibrary, RawHistoryComesInPagesWithContinuationPoints) {
    ASSERT_EQ(Start(), 0);
    gHistoryCalls = 0;
    PeerProcess peer;
    ASSERT_EQ(RunClient(R"({"history":{"nodeId":"ns=1;s=Node1.Dev1.T1","start":"2023-11-14T22:13:20Z",)"
                        R"("end":"2023-11-14T22:14:20Z","perCall":2}})",
                        peer),
              0);
    std::string h = peer.LineWith({"\"step\":\"history\""});
    EXPECT_NE(h.find("\"calls\":3"), std::string::npos) << h;
    EXPECT_EQ(gHistoryCalls.load(), 3);
    for (const char* v : {"10", "11", "12", "13"}) {
        std::string expected = std::string(R"({"value":")") + v + R"(","status":0)";
        EXPECT_NE(h.find(expected), std::string::npos) << v << " in " << h;
    }
    EXPECT_NE(h.find(R"({"value":"14","status":1083179008,"sourceTimestamp":"2023-11-14T22:13:24.000Z"})"),
              std::string::npos)
        << h;
}

TEST_F(QxOpcUaLibrary, HistoryOfATagWithoutHistoryIsRefused) {
    ASSERT_EQ(Start(), 0);
    PeerProcess peer;
    EXPECT_EQ(RunClient(R"({"history":{"nodeId":"ns=1;s=Node1.Dev1.Name","start":"2023-11-14T22:13:20Z",)"
                        R"("end":"2023-11-14T22:14:20Z","perCall":2}})",
                        peer),
              1);
    EXPECT_NE(peer.LineWith({"\"step\":\"history\"", "BadHistoryOperationUnsupported"}), "");
}

// The client is told to present a continuation point that the server did not issue, which must be
// refused and not taken for a fresh read.
TEST_F(QxOpcUaLibrary, UnknownHistoryContinuationPointIsInvalid) {
    ASSERT_EQ(Start(), 0);
    PeerProcess peer;
    EXPECT_EQ(RunClient(R"({"history":{"nodeId":"ns=1;s=Node1.Dev1.T1","start":"2023-11-14T22:13:20Z",)"
                        R"("end":"2023-11-14T22:14:20Z","perCall":2,"bogusContinuation":true}})",
                        peer),
              1);
    EXPECT_NE(peer.LineWith({"\"step\":\"history\"", "BadContinuationPointInvalid"}), "");
}

// After the stop the socket is reported as -1 and updates fail with -1 instead of touching a
// server that is gone. The second start uses the same port, so it works only if the first stop
// really released it.
TEST_F(QxOpcUaLibrary, StopJoinsAndFreesThePortAndUpdatesThenFail) {
    ASSERT_EQ(Start(), 0);
    lib_.serverstop();
    EXPECT_EQ(lib_.getrawsocket(), -1);
    EXPECT_EQ(WriteOne("ns=1;s=Node1.Dev1.T1", "1", 1, 0, 0), -1);
    ASSERT_EQ(Start(), 0) << "the port is free again";
}

// The server has to be stopped before the loop, as each round starts on the same port. The history
// callback is null here, which serverstart must accept.
TEST_F(QxOpcUaLibrary, LoadStartStopUnloadAndLoadAgain) {
    ASSERT_EQ(Start(), 0);
    lib_.serverstop();
    for (int round = 0; round < 2; ++round) {
        LoadedLibrary again;
        ASSERT_TRUE(again.Complete());
        ASSERT_EQ(again.serverstart(folder_.c_str(), "ConfigOPCUA.xml", 0, RecordWrite, nullptr, &lists_.folderList,
                                    &lists_.variableList, 0, nullptr, nullptr),
                  0);
        EXPECT_EQ(again.getrawsocket(), port_);
        again.serverstop();
    }
}

// The log an earlier run left is counted from its end: a file that the
// start's lines would take past the cap is set aside first, one they still
// fit in goes on.
TEST_F(QxOpcUaLibrary, TheLogAnEarlierRunLeftKeepsItsCap) {
    constexpr int64_t kCap = opcua::LibraryLog::kCapBytes;
    constexpr const char* kEarlierLine = "a line of an earlier run\n";
    // With 16 bytes left even one line of the start goes past the cap, so the file must be set
    // aside; at half the cap the lines fit and are appended.
    const struct {
        int64_t held;
        bool setAside;
    } cases[] = {{kCap - 16, true}, {kCap / 2, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE("held " + std::to_string(c.held));
        // A folder for each case keeps the ".1" file of the first from being found by the second.
        const std::string folder = folder_ + "held-" + std::to_string(c.held) + "/";
        std::filesystem::create_directories(folder);
        WriteServerFiles(folder, port_);
        const std::string log = folder + "qxopcua.log";
        std::string earlier;
        while (int64_t(earlier.size()) < c.held) earlier += kEarlierLine;
        // Cut to one byte short and then closed with a newline, the text has exactly the wanted
        // size and still ends on a whole line.
        earlier.resize(size_t(c.held - 1));
        earlier += "\n";
        WriteWholeFile(log, earlier);
        ASSERT_EQ(StartIn(folder), 0);
        lib_.serverstop();
        const std::string now = ReadWholeFile(log);
        EXPECT_TRUE(now.find(" listening on port ") != std::string::npos);
        EXPECT_LE(int64_t(now.size()), kCap);
        // Compared, not printed: the texts are a megabyte long.
        if (c.setAside) {
            // The old log has to move to ".1" complete, and none of its lines may remain in the
            // new one.
            EXPECT_TRUE(ReadWholeFile(log + ".1") == earlier);
            EXPECT_EQ(now.find(kEarlierLine), std::string::npos);
        } else {
            EXPECT_FALSE(std::filesystem::exists(log + ".1"));
            EXPECT_TRUE(now.starts_with(earlier));
        }
    }
}

// The log must be opened before the configuration is read, otherwise a start that fails for want
// of the configuration would leave no trace.
TEST_F(QxOpcUaLibrary, MissingConfigurationFailsWithALogLine) {
    std::filesystem::remove(folder_ + "ConfigOPCUA.xml");
    EXPECT_EQ(Start(), -1);
    EXPECT_TRUE(std::filesystem::exists(folder_ + "qxopcua.log"));
}

}  // namespace
