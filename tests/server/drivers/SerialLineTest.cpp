// What a pseudo-terminal cannot show, on a recording port behind the same
// port operations: the line codes of the node's settings, the port options
// of plug-ins, the modem lines and the "rs232" carrier. Also the way from
// node settings through the codes to termios, and the character interval.
#include <gtest/gtest.h>

#include <termios.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "SerialTestSupport.h"
#include "core/ComPortAccess.h"
#include "core/ComPortTable.h"
#include "drivers/MBCOM.h"
#include "pcomm/LineSettings.h"
#include "pcomm/PortLibrary.h"

namespace qrv::drivers::testing {
namespace {

// The node, the port operations and the recorded text share this number, so the 7 in each expected
// call below is this port.
constexpr int kPort = 7;

// The driver gets its port operations through ports, so its line calls end in the recording port.
// Tests that need other node settings put them into serial.Node before Make. com is declared last
// and so destroyed first, ahead of the node, ports and context it was built on.
class SerialLineTest : public ::testing::Test {
protected:
    void SetUp() override {
        table.StartRun();
        context.Router = &router;
    }
    void TearDown() override {
        // The driver lets go of the port while the table's run is still on. com is null in a test
        // that made no driver.
        if (com) com->CloseConnection();
        com.reset();
        table.StopRun();
    }
    MBCOM& Make() {
        com = std::make_unique<MBCOM>(context, 0, &serial.Node, ports, nullptr);
        return *com;
    }

    TRecordingPort port;
    TComPortTable table{pcomm::Library()};
    TSerialPorts ports{table, port};
    TSerialRouter router;
    TCoreContext context;
    TDeviceContext devices{context};
    TSerialNode serial{context, devices, kPort};
    std::unique_ptr<MBCOM> com;
};

TEST_F(SerialLineTest, NodeSettingsReachThePortAsSpeedCodeAndModeWord) {
    serial.Node.COMSpeed = 4800;
    serial.Node.COMData = 7;
    serial.Node.COMParitet = 2;
    serial.Node.COMStop = 2;
    Make().OpenPort();
    EXPECT_TRUE(com->IsPortOpen());
    // The numbers are recorded in decimal: port 7, speed code 10 for 4800, then one mode word, 30,
    // for data bits, parity and stop bits together. The whole list is compared, so an extra or
    // reordered call fails too.
    EXPECT_EQ(port.Calls(), (Lines{"Open 7", "SetLine 7 10 30"}));
}

TEST_F(SerialLineTest, PortOptionsApplyToTheOpenPortOnly) {
    Make();
    com->SetComPortOptions(19200, 1, 8, 0);
    // While the port is closed the options must not touch it, not even to open it.
    EXPECT_EQ(port.Calls(), Lines{});
    com->OpenPort();
    com->SetComPortOptions(19200, 1, 8, 0);
    int speed = 0, parity = 0, data = 0, stop = 0;
    com->GetComPortOptions(speed, parity, data, stop);
    EXPECT_EQ(std::vector<int>({speed, parity, data, stop}), std::vector<int>({19200, 1, 8, 0}));
    EXPECT_EQ(port.Calls().back(), "SetLine 7 13 11");
    // A reopened port gets the node's own settings again.
    com->ClosePort();
    com->OpenPort();
    EXPECT_EQ(port.Calls().back(), "SetLine 7 12 3");
}

struct TermiosCase {
    int baud, parity, dataBits, stopBits;
    speed_t speed;
    tcflag_t size, parityFlags;
    bool twoStops;
};

TEST(SerialLineCodes, NodeSettingsToTermios) {
    // Parity 1 is odd, 2 even, 3 mark and 4 space; CMSPAR turns odd and even into mark and space.
    // Stop code 1 still gives one stop bit in termios, code 2 gives two. The last row is the
    // fallback: speed 12345 becomes 9600 and 9 data bits become 8.
    const TermiosCase cases[] = {
        {9600, 0, 8, 0, B9600, CS8, 0, false},
        {4800, 2, 7, 2, B4800, CS7, PARENB, true},
        {1200, 1, 5, 1, B1200, CS5, PARENB | PARODD, false},
        {115200, 3, 6, 0, B115200, CS6, PARENB | PARODD | CMSPAR, false},
        {57600, 4, 8, 2, B57600, CS8, PARENB | CMSPAR, true},
        {12345, 0, 9, 0, B9600, CS8, 0, false},
    };
    for (const TermiosCase& c : cases) {
        const TComLineCodes codes = ComLineCodes(c.baud, c.parity, c.dataBits, c.stopBits);
        // Starts from zeroed settings, so each flag found below was set by ApplyLineSettings.
        termios settings{};
        ASSERT_TRUE(pcomm::ApplyLineSettings(settings, codes.SpeedCode, codes.Mode)) << c.baud;
        EXPECT_EQ(cfgetospeed(&settings), c.speed) << c.baud;
        EXPECT_EQ(settings.c_cflag & CSIZE, c.size) << c.baud;
        EXPECT_EQ(settings.c_cflag & (PARENB | PARODD | CMSPAR), c.parityFlags) << c.baud;
        EXPECT_EQ((settings.c_cflag & CSTOPB) != 0, c.twoStops) << c.baud;
    }
}

// A positive interval from the settings wins, as 5 does. Zero or a negative one is derived from
// the speed with a floor of 20: 300 baud gives 41, while 1200 and 9600 end at the floor. Speed 0
// has a defined result as well.
TEST(SerialLineCodes, CharacterInterval) {
    EXPECT_EQ(SerialCharacterInterval(0, 9600), 20);
    EXPECT_EQ(SerialCharacterInterval(0, 300), 41);
    EXPECT_EQ(SerialCharacterInterval(5, 9600), 5);
    EXPECT_EQ(SerialCharacterInterval(0, 0), 20);
    EXPECT_EQ(SerialCharacterInterval(-1, 1200), 20);
}

TEST_F(SerialLineTest, ModemNodeRaisesAndDropsTheLinesOnRs232) {
    serial.Node.GSMModem = true;
    Make().OpenPort();
    com->ClosePort();
    // The modem lines go up after the line settings are in place and come down before the port
    // closes, since they can no longer be set on a closed port.
    EXPECT_EQ(port.Calls(), (Lines{"Open 7", "SetLine 7 12 3", "DTR 7 1", "RTS 7 1", "DTR 7 0",
                                   "RTS 7 0", "Close 7"}));
}

TEST_F(SerialLineTest, Rs485LeavesTheModemLinesAlone) {
    serial.Node.GSMModem = true;
    serial.Node.ModemConnectionMode = "rs485";
    Make().OpenPort();
    com->ClosePort();
    EXPECT_EQ(port.Calls(), (Lines{"Open 7", "SetLine 7 12 3", "Close 7"}));
}

TEST_F(SerialLineTest, Rs232CarrierIsTheCdBitAndItsLossEndsTheExchange) {
    serial.Node.GSMModem = true;
    Make();
    ASSERT_EQ(com->HandleDevice(*serial.Device), 0);
    // Puts the driver in the state of an established call, in which the carrier counts.
    com->Connected = 1;
    port.Status = pcomm::LineCD;
    EXPECT_NE(com->CarrierPresent(kPort), 0);
    port.Status = 0;
    EXPECT_EQ(com->CarrierPresent(kPort), 0);
    const uint8_t request[] = {1, 2};
    // The carrier is checked before anything is written: the call fails, the port stays untouched
    // and the message names the node, not the device.
    EXPECT_EQ(com->SendAndReceive(request, 2, nullptr, 0, {}, nullptr), -1);
    EXPECT_TRUE(Contains(router.Get(), "N1 err: Разрыв соединения (CD=0)"));
    EXPECT_TRUE(port.Written().empty());
    // With the carrier the request goes out; losing it while waiting ends the answer.
    port.Status = pcomm::LineCD;
    uint8_t answer[4] = {};
    // The port queues no answer here, so the exchange is still waiting when the carrier falls
    // after 100 ms. This time the request has been written and the message names the device.
    std::thread drop([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        port.Status = 0;
    });
    EXPECT_EQ(com->SendAndReceive(request, 2, answer, 4, {}, nullptr), -1);
    drop.join();
    EXPECT_EQ(port.Written(), (std::vector<uint8_t>{1, 2}));
    EXPECT_TRUE(Contains(router.Get(), "N1.D1 err: Разрыв соединения (CD=0)"));
}

TEST_F(SerialLineTest, ModemCommandSyntax) {
    Make().OpenPort();
    const uint32_t start = win::GetTickCount();
    com->ModemSend("AT^m~Z");
    EXPECT_GE(win::GetTickCount() - start, 490u);
    // Six characters become four bytes: ^m goes out as the single byte 13, and ~ sends nothing but
    // holds back the Z for about half a second.
    EXPECT_EQ(port.Written(), (std::vector<uint8_t>{'A', 'T', 13, 'Z'}));
}

TEST_F(SerialLineTest, ModemLinesDropLeadingControlsAndCarriageReturns) {
    Make().OpenPort();
    port.Input(std::string("\r\n\x01OK\r\nCONNECT 9600\r\n") + std::string(100, 'x') + "\n");
    std::string line;
    EXPECT_EQ(com->ModemReadLine(line, 500), 0);
    EXPECT_EQ(line, "OK");
    EXPECT_EQ(com->ModemReadLine(line, 500), 0);
    EXPECT_EQ(line, "CONNECT 9600");
    EXPECT_EQ(com->ModemReadLine(line, 500), 0);
    // A line is cut to 79 characters and its other 21 are consumed with it. Were they left in the
    // input, the next read would return them as a line instead of running out of time with 1.
    EXPECT_EQ(line, std::string(79, 'x'));
    EXPECT_EQ(com->ModemReadLine(line, 300), 1);
}

TEST_F(SerialLineTest, ModemNumberOfTheDeviceReplacesTheNodesAndForcesANewInit) {
    serial.Node.ModemPhoneNumber = "100";
    Make();
    // Pretends the modem is initialised, so that the reset to 0 below can come from the change of
    // number alone.
    com->ModemReady = 1;
    serial.Device->OwnerPhoneEnable = true;
    serial.Device->OwnerPhone = u"200";
    com->SelectModemNumber(serial.Device);
    EXPECT_EQ(com->CurrentNumber, "200");
    EXPECT_EQ(com->ModemReady, 0);
    // Without a device the node's own number is in force again.
    com->SelectModemNumber(nullptr);
    EXPECT_EQ(com->CurrentNumber, "100");
}

TEST_F(SerialLineTest, WaitingTimeoutIsCountedFromTheLastAnswer) {
    serial.Device->WaitingTimeout = 150;
    port.AnswerOnWrite = "OK";
    Make();
    ASSERT_EQ(com->HandleDevice(*serial.Device), 0);
    const uint8_t request[] = {1};
    uint8_t answer[2] = {};
    ASSERT_EQ(com->SendAndReceive(request, 1, answer, 2, {}, nullptr), 2);
    // This request follows an answer directly, so it is held back for the 150 ms pause; the check
    // allows 20 ms less.
    const uint32_t start = win::GetTickCount();
    ASSERT_EQ(com->SendAndReceive(request, 1, answer, 2, {}, nullptr), 2);
    EXPECT_GE(win::GetTickCount() - start, 130u);
    // After 200 ms the 150 ms since the last answer have run out, so the third request must go out
    // without a further wait. A pause counted from the call itself would take 150 ms and fail the
    // limit of 100.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const uint32_t later = win::GetTickCount();
    ASSERT_EQ(com->SendAndReceive(request, 1, answer, 2, {}, nullptr), 2);
    EXPECT_LT(win::GetTickCount() - later, 100u);
}

// The second node with the same port waits in its open until the first
// closes the port, and a wait ends on termination without opening.
TEST_F(SerialLineTest, TwoNodesOnOnePortTakeTurns) {
    TSerialNode other{context, devices, kPort};
    other.Node.NameInTree = "N2";
    MBCOM second(context, 1, &other.Node, ports, nullptr);
    Make().OpenPort();
    ASSERT_TRUE(com->IsPortOpen());
    std::atomic<bool> opened{false};
    std::thread waiter([&] {
        second.OpenPort();
        opened = second.IsPortOpen();
        // The waiter gives the port back before it ends, otherwise the reopening after the join
        // would wait for it.
        second.ClosePort();
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_FALSE(opened);
    com->ClosePort();
    waiter.join();
    EXPECT_TRUE(opened);

    // The port is taken again, so the third driver has to wait. opened is still true from the
    // first half; it turns false because the stopped thread stores its own result.
    com->OpenPort();
    MBCOM third(context, 2, &other.Node, ports, nullptr);
    std::thread stopped([&] {
        third.OpenPort();
        opened = third.IsPortOpen();
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    third.Terminate();
    stopped.join();
    EXPECT_FALSE(opened);
    EXPECT_TRUE(com->IsPortOpen());
}

}  // namespace
}  // namespace qrv::drivers::testing
