// Node threads by node kind, and the drivers' transfer traces reaching the
// trace list.
#include "runtime/NodeDrivers.h"

#include <gtest/gtest.h>

#include "RuntimeFixture.h"
#include "core/Device.h"
#include "core/ComPortTable.h"
#include "core/CommNode.h"
#include "drivers/MBCOM.h"
#include "drivers/PROGRAMDEVICE.h"
#include "drivers/TCP61850.h"
#include "runtime/RuntimeContext.h"

namespace qrv {
namespace {

// Runtime comes before factory because the factory is constructed from Runtime.Router. The single
// node is shared by the tests' steps, so a thread made by Make refers to a node whose kind the
// next call overwrites.
class NodeDriversTest : public testing::RuntimeTest {
protected:
    std::unique_ptr<TCommands> Make(const std::string& kind) {
        node.TypeNode = kind;
        return factory.CreateNodeThread(Core, 0, node);
    }

    TRuntimeContext Runtime{Core};
    TNodeDriverFactory factory{Runtime.Router, ProcessComPorts()};
    TCommNode node{Core};
};

TEST_F(NodeDriversTest, EachKindGetsItsDriver) {
    EXPECT_NE(dynamic_cast<drivers::TCP61850*>(Make("TCPIP").get()), nullptr);
    EXPECT_NE(dynamic_cast<drivers::TCP61850*>(Make("UDP").get()), nullptr);
    EXPECT_NE(dynamic_cast<drivers::MBCOM*>(Make("COM").get()), nullptr);
    EXPECT_NE(dynamic_cast<drivers::PROGRAMDEVICE*>(Make("PROGRAM").get()), nullptr);
    // Kinds are matched exactly: the lower-case "tcpip" gets no driver although "TCPIP" does, and
    // an unserved kind yields null, not an exception.
    for (const char* other : {"", "tcpip", "COMSLAVE", "OPC"}) EXPECT_EQ(Make(other), nullptr) << other;
}

TEST_F(NodeDriversTest, TracesReachTheTraceListWithTheirElement) {
    Runtime.Router.CreateMessageLists();
    TRouterTransferTrace trace(Runtime.Router);
    // The two ints only lend distinct addresses. TreeNode is compared by pointer, which shows
    // whose element a line carries.
    int deviceElement = 0, nodeElement = 0;
    TDevice device(Devices, &node, nullptr);
    device.TreeNode = &deviceElement;
    node.TreeNode = &nodeElement;

    trace.LogTraceMessage(3, "(COM1) Tx: [0001] 01 ", "N::D", &device);
    trace.LogSlaveTraceMessage(0, &node, "(COM1) Rx: [0001] 02 ", "Buffer for slave");
    // Code 255 keeps a message out of the list, so three calls leave two lines.
    trace.LogTraceMessage(255, "not listed", "N::D", &device);

    const auto lines = Runtime.Router.IncomingLines(MessageListKind::Trace);
    ASSERT_EQ(lines.size(), 2u);
    // IncomingLines gives the newest line first: index 0 holds the slave trace, which was logged
    // second.
    EXPECT_NE(lines[0].Text.find("Buffer for slave:(COM1) Rx: [0001] 02 "), std::string::npos);
    EXPECT_EQ(lines[0].TreeNode, &nodeElement);
    EXPECT_NE(lines[1].Text.find("N::D:(COM1) Tx: [0001] 01 "), std::string::npos);
    EXPECT_EQ(lines[1].TreeNode, &deviceElement);
}

}  // namespace
}  // namespace qrv
