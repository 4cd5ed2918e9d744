// End to end against a real peer: a script device of the protocol "SCRIPT"
// on a TCPIP node reads holding registers of a libmodbus Modbus TCP server
// through SendAndReceiveDataByMask; the values arrive in its tags with
// quality 192, a stopped server sends them to quality 0 and a restarted one
// brings them back.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ModbusPollScript.h"
#include "ModbusTcpServer.h"
#include "ScriptNodeRun.h"
#include "WaitFor.h"
#include "drivers/TCP61850.h"

namespace qrv::drivers::testing {
namespace {

class TcpModbusEndToEndTest : public ::testing::Test {
protected:
    void MakeNode(uint16_t port) {
        ASSERT_TRUE(run.Installed());
        TCommNode& node = run.AddNode("N", "TCPIP");
        node.IPPort = port;
        device = &run.AddScriptDevice(node, "Dev", ModbusPollScript(), {"R0", "R1", "R2"});
        device->ReadingInterval = 50;
        device->AnswerTimeOut = 300;
    }
    void Start() {
        run.Start([this](TCommNode& node) { return std::make_unique<TCP61850>(run.context, 0, &node); });
    }
    bool TagsAre(int32_t quality, const std::vector<int32_t>& values = {}) {
        for (size_t i = 0; i < device->Tags.size(); ++i) {
            if (TScriptNodeRun::Quality(*device->Tags[i]) != quality) return false;
            if (!values.empty() && TScriptNodeRun::Value(*device->Tags[i]) != values[i]) return false;
        }
        return true;
    }

    TScriptNodeRun run;
    TDevice* device = nullptr;
};

TEST_F(TcpModbusEndToEndTest, HoldingRegistersArriveLeaveAndComeBackWithTheServer) {
    TModbusTcpServer server;
    server.SetRegister(0, 17);
    server.SetRegister(1, 0xBEEF);
    server.SetRegister(2, 300);
    MakeNode(server.Port());
    Start();
    ASSERT_TRUE(WaitFor([&] { return TagsAre(kQualityGood, {17, 0xBEEF, 300}); }, 5000));

    server.Stop();
    ASSERT_TRUE(WaitFor([&] { return TagsAre(0); }, 5000));

    server.SetRegister(0, 18);
    server.Start();
    EXPECT_TRUE(WaitFor([&] { return TagsAre(kQualityGood, {18, 0xBEEF, 300}); }, 5000));
}

}  // namespace
}  // namespace qrv::drivers::testing
