// The slave's life as the shell drives it: masters and their count, a second
// start, a port in use, the stop, the slave's log lines, a flush of more
// points than the usual send queue holds, and a master that stops reading.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <set>
#include <thread>

#include "IEC104Fixture.h"

namespace qrv::serving::testing {
namespace {

using iec104::test::asduBytes;

// A listener on every address of the port, as another program would hold it.
class TPortHolder {
public:
    explicit TPortHolder(int port) : fd_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(uint16_t(port));
        address.sin_addr.s_addr = htonl(INADDR_ANY);
        held_ = ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && ::listen(fd_, 1) == 0;
    }
    ~TPortHolder() { Release(); }
    bool Held() const { return held_; }
    void Release() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_;
    bool held_ = false;
};

class IEC104SlaveTest : public IEC104Test {
protected:
    void BuildWithLevel() {
        Point(IECDevice(), "Level", "double", 21, {"IEC104_SendType=M_ME_NC_1"});
        BuildRun();
        Core.Shell.RunModeActive = true;
    }
};

TEST_F(IEC104SlaveTest, TwoMastersAreCountedBothReceiveTheSpontaneousDataAndShareTheLinesOfTheirHost) {
    BuildWithLevel();
    Runtime.Router.CreateMessageLists();
    ASSERT_TRUE(IEC104.StartIEC104Server());
    EXPECT_FALSE(IEC104.StartIEC104Server());
    auto first = Master(1);
    auto second = Master(2);
    Push("Level", "4.5");
    IEC104.FlushIEC104Queue();
    EXPECT_EQ(Shown(ReadObjects(*first, 1)), "13@21=4.5");
    EXPECT_EQ(Shown(ReadObjects(*second, 1)), "13@21=4.5");

    const std::string firstPeer = "127.0.0.1:" + std::to_string(first->localPort());
    const std::string secondPeer = "127.0.0.1:" + std::to_string(second->localPort());
    second.reset();
    EXPECT_TRUE(WaitForConnections(1));
    IEC104.StopIEC104Server();
    EXPECT_EQ(IEC104.GetIEC104ConnectionCount(), 0);
    EXPECT_TRUE(first->waitClosed(3s));
    // The masters of one host are one line of each kind, the first's, and
    // the count of the others when the server stops.
    std::string log;
    for (const auto& line : Runtime.Router.IncomingLines(MessageListKind::Main)) log += line.Text + "\n";
    for (const std::string& line :
         {"connection " + firstPeer + " opened", "connection " + secondPeer + " closed: closed by the master",
          std::string("connection opened from 127.0.0.1: 1 more in a row"),
          std::string("connection closed from 127.0.0.1: 1 more in a row")})
        EXPECT_NE(log.find(" Server:" + line), std::string::npos) << line << "\n" << log;
    EXPECT_EQ(log.find(secondPeer + " opened"), std::string::npos) << log;
    EXPECT_EQ(log.find(firstPeer + " closed"), std::string::npos) << log;
    Runtime.Router.FreeMessageLists();
}

TEST_F(IEC104SlaveTest, APortInUseLeavesTheSlaveOffUntilALaterStart) {
    BuildWithLevel();
    TPortHolder holder(Port);
    ASSERT_TRUE(holder.Held());
    EXPECT_TRUE(IEC104.StartIEC104Server());
    Push("Level", "1");
    IEC104.FlushIEC104Queue();
    holder.Release();
    EXPECT_FALSE(TestMaster(Port).connected());

    EXPECT_TRUE(IEC104.StartIEC104Server());
    auto master = Master();
    Push("Level", "2");
    EXPECT_EQ(Shown(SentBefore(*master)), "13@21=2");
}

// getaddrinfo would take 68045 as 2509 and 65536 as any free port.
TEST_F(IEC104SlaveTest, APortOutsideOneTo65535IsRefusedWithAnError) {
    for (const char* port : {"68045", "65536", "0", "-1"}) {
        SCOPED_TRACE(port);
        // A new build frees the nodes of the last one: their threads go first.
        Threads.clear();
        Tree.Clear();
        Point(IECDevice({std::string("IEC104_PORT=") + port}), "Level", "double", 21);
        BuildRun();
        Runtime.Router.CreateMessageLists();
        EXPECT_TRUE(IEC104.StartIEC104Server());
        EXPECT_EQ(IEC104.GetIEC104ConnectionCount(), 0);
        const auto lines = Runtime.Router.IncomingLines(MessageListKind::Main);
        ASSERT_EQ(lines.size(), 1u);
        const std::string refusal = std::string("Server:IEC 104 port \"") + port + "\" is not a number from 1 to 65535";
        EXPECT_NE(lines[0].Text.find(refusal), std::string::npos)
            << lines[0].Text;
        Runtime.Router.FreeMessageLists();
    }
    // Nothing was started: a start with a good port goes ahead.
    Runtime.Services.IEC104.Port = Port;
    EXPECT_TRUE(IEC104.StartIEC104Server());
    EXPECT_FALSE(IEC104.StartIEC104Server());
    auto master = Master();
}

TEST_F(IEC104SlaveTest, AStoppedSlaveCanStartAgain) {
    BuildWithLevel();
    ASSERT_TRUE(IEC104.StartIEC104Server());
    auto before = Master();
    IEC104.StopIEC104Server();
    EXPECT_TRUE(before->waitClosed(3s));
    ASSERT_TRUE(IEC104.StartIEC104Server());
    auto after = Master();
    Push("Level", "3");
    EXPECT_EQ(Shown(SentBefore(*after)), "13@21=3");
}

TEST_F(IEC104SlaveTest, AsARunModeServiceTheSlaveRunsOnlyWithIEC104Enabled) {
    BuildWithLevel();
    Runtime.Services.IEC104Enabled = false;
    IEC104.StartWithRunMode();
    EXPECT_FALSE(TestMaster(Port).connected());
    Runtime.Services.IEC104Enabled = true;
    IEC104.StartWithRunMode();
    auto master = Master();
    IEC104.StopBeforeNodeThreads();
    Push("Level", "1");
    IEC104.FlushIEC104Queue();
    EXPECT_TRUE(ReadObjects(*master, 1, 300ms).empty());
    IEC104.StopAfterNodeThreads();
    EXPECT_TRUE(master->waitClosed(3s));
    EXPECT_EQ(IEC104.GetIEC104ConnectionCount(), 0);
}

TEST_F(IEC104SlaveTest, AFlushOfFiveThousandChangedPointsReachesTheMasterComplete) {
    BuildWithLevel();
    constexpr int kPoints = 5000;
    std::string holder;
    const size_t first = size_t(*IEC104.AddIEC104Point({"N.D.Level", 100000, false, true, false}, holder));
    for (int i = 1; i < kPoints; ++i) IEC104.AddIEC104Point({"N.D.Level", 100000 + i, false, true, false}, holder);
    ASSERT_TRUE(IEC104.StartIEC104Server());
    auto master = Master();
    for (int pass = 1; pass <= 2; ++pass) {
        for (int i = 0; i < kPoints; ++i)
            IEC104.PushIEC104Value(uint16_t(first + size_t(i)), std::to_string(pass), 192,
                                   win::GetSystemTimeAsFileTime(), "M_ME_TF_1");
        IEC104.FlushIEC104Queue();
        const auto objects = ReadObjects(*master, kPoints, 10s);
        ASSERT_EQ(objects.size(), size_t(kPoints)) << "pass " << pass;
        std::set<int> addresses;
        for (const TReceivedObject& object : objects) {
            EXPECT_EQ(object.Type, M_ME_TF_1);
            EXPECT_EQ(object.Value, float(pass));
            addresses.insert(object.Address);
        }
        EXPECT_EQ(addresses.size(), size_t(kPoints));
    }
}

// The interrogation answer of 6,000 points goes out outside the queue lock:
// while it waits for room toward a master that reads nothing, passes go
// on, the other master and OPC UA get their values, and the silent master
// loses its own connection by t1.
TEST_F(IEC104SlaveTest, AMasterThatStopsReadingHoldsUpNoPassAndNoOtherSide) {
    constexpr int kPoints = 6000;
    config::TreeNode* device = IECDevice();
    for (int i = 0; i < kPoints; ++i)
        Point(device, "P" + std::to_string(i), "double", 100 + i, {"IEC104_SendType=M_ME_NC_1"});
    StartServing();
    TRecordingOutputs ua;
    Serving.SetOPCUASide(nullptr, &ua);
    for (int i = 0; i < kPoints; ++i) Push("P" + std::to_string(i), "1");
    auto reader = Master(1);
    EXPECT_EQ(ReadObjects(*reader, 0).size(), 0u);
    auto silent = Master(2);
    silent->acknowledgeEvery(0);
    silent->sendI(asduBytes(C_IC_NA_1, CS101_COT_ACTIVATION, 1, 0, {20}));
    // Long enough for the answer to fill the silent master's window and queue.
    std::this_thread::sleep_for(300ms);

    for (int pass = 2; pass <= 4; ++pass) {
        SCOPED_TRACE(pass);
        _ZaprosFT& record = Record("P7");
        record.ValueDouble = pass;
        record.Quality = 192;
        const auto start = std::chrono::steady_clock::now();
        Distribute({"P7"});
        EXPECT_LT(std::chrono::steady_clock::now() - start, 50ms);
        const auto objects = ReadObjects(*reader, 1);
        ASSERT_EQ(objects.size(), 1u);
        EXPECT_EQ(objects[0].Address, 107);
        EXPECT_EQ(objects[0].Value, float(pass));
        const auto calls = ua.Take();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].rfind("UA N.D.P7=" + std::to_string(pass) + " q192 h", 0), 0u) << calls[0];
    }
    EXPECT_TRUE(silent->waitClosed(4s));
    EXPECT_TRUE(WaitForConnections(1));
}

}  // namespace
}  // namespace qrv::serving::testing
