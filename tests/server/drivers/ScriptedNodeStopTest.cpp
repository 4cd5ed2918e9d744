// The stop of a node thread whose script device loops transactions against
// a peer that never answers: every wait of the transactions ends on
// termination, so StopNodeThreads sees the thread end inside its budget
// (none abandoned) although the script goes on calling the transaction
// functions after the stop. On a TCPIP node and on a COM node over a
// pseudo-terminal.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "AnsweringServer.h"
#include "PtySerialPorts.h"
#include "ScriptNodeRun.h"
#include "WaitFor.h"
#include "drivers/MBCOM.h"
#include "drivers/TCP61850.h"

namespace qrv::drivers::testing {
namespace {

constexpr int kPort = 7;
// Far below what the loop's transactions would take after the stop if
// they waited their answer time-outs.
constexpr uint32_t kStopBudgetMs = 1500;

// A thousand transactions per read, the result never looked at.
constexpr const char* kLoopScript = R"(
function OnInit() end
function OnAfterReading() end
function OnBeforeReading()
  for k = 1, 1000 do
    server.SendAndReceiveDataByMask(0, 4, nil, {1, 3, 0, 0}, nil, 16)
    server.SendAndReceiveData('\1\3\0\0', 4, 16)
  end
end
)";

class ScriptedNodeStopTest : public ::testing::Test {
protected:
    TDevice& AddLoopingDevice(TCommNode& node) {
        TDevice& device = run.AddScriptDevice(node, "Dev", kLoopScript, {});
        device.ReadingInterval = 10;
        device.AnswerTimeOut = 300;
        device.RepeatCount = 3;
        return device;
    }
    void StopInsideTheBudget() {
        const int abandoned = StopNodeThreads(run.context, run.threads, kStopBudgetMs);
        EXPECT_EQ(abandoned, 0);
        ExitIfAbandoned(abandoned, kStopBudgetMs);
    }

    TScriptNodeRun run;
};

TEST_F(ScriptedNodeStopTest, TcpNodeEndsInsideTheBudget) {
    ASSERT_TRUE(run.Installed());
    TAnsweringServer silent("", 0);
    TCommNode& node = run.AddNode("N", "TCPIP");
    node.IPPort = silent.Port();
    AddLoopingDevice(node);
    run.Start([this](TCommNode& n) { return std::make_unique<TCP61850>(run.context, 0, &n); });
    ASSERT_TRUE(WaitFor([&] { return silent.Requests() >= 2; }, 5000));
    StopInsideTheBudget();
}

TEST_F(ScriptedNodeStopTest, ComNodeEndsInsideTheBudget) {
    ASSERT_TRUE(run.Installed());
    TPtySerialPorts serial(kPort);
    ASSERT_TRUE(serial.Ready()) << "socat made no pseudo-terminal pair";
    TCommNode& node = run.AddNode("N", "COM");
    node.COMPort = kPort;
    AddLoopingDevice(node);
    std::atomic<size_t> received{0};
    std::atomic<bool> stop{false};
    std::thread peer([&] {
        while (!stop) received += serial.pair.PeerRead(64, 50).size();
    });
    run.Start([&](TCommNode& n) { return std::make_unique<MBCOM>(run.context, 0, &n, serial.ports, nullptr); });
    EXPECT_TRUE(WaitFor([&] { return received >= 8; }, 5000));
    StopInsideTheBudget();
    stop = true;
    peer.join();
    serial.StopRun();
}

}  // namespace
}  // namespace qrv::drivers::testing
