// The serial transaction on a socat pseudo-terminal pair with a scripted
// peer thread: trace lines, the four ways an answer ends, repeats on
// silence with the device's failure state, the echo check, and a port that
// cannot be opened.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <thread>

#include "SerialTestSupport.h"
#include "SocatPair.h"
#include "core/ComPortTable.h"
#include "core/WriteQueue.h"
#include "drivers/MBCOM.h"
#include "pcomm/PortLibrary.h"

namespace qrv::drivers::testing {
namespace {

constexpr int kPort = 7;
const std::vector<uint8_t> kRequest{0x01, 0x03, 0x00, 0x00, 0x00, 0x0A, 0xC5, 0xCD};

std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

class SerialTransactionTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(pair.Ready()) << "socat made no pseudo-terminal pair";
        pair.MapPort(kPort);
        table.StartRun();
        context.Router = &router;
        serial.Device->AnswerTimeOut = 300;
    }
    void TearDown() override {
        JoinPeer();
        if (com) com->CloseConnection();
        com.reset();
        table.StopRun();
        unsetenv("QRV_COM7");
    }
    // The node thread object, used from the test thread; the device is made current.
    MBCOM& Com() {
        com = std::make_unique<MBCOM>(context, 0, &serial.Node, ports, &trace);
        EXPECT_EQ(com->HandleDevice(*serial.Device), 0);
        return *com;
    }
    // The peer reads each request and gives the answer (none when empty).
    void Peer(int requests, size_t requestLength, std::vector<uint8_t> answer, bool echo = false) {
        peer = std::thread([=, this] {
            for (int i = 0; i < requests; ++i) {
                const std::vector<uint8_t> got = pair.PeerRead(requestLength, 1500);
                if (got.empty()) return;
                received.insert(received.end(), got.begin(), got.end());
                if (echo) pair.PeerWrite(got);
                if (!answer.empty()) pair.PeerWrite(answer);
            }
        });
    }
    void JoinPeer() {
        if (peer.joinable()) peer.join();
    }
    int Exchange(int answerLength, const std::string& mask = {}) {
        buffer.assign(512, 0);
        return com->SendAndReceive(kRequest.data(), int(kRequest.size()), buffer.data(), answerLength,
                                   mask, nullptr);
    }

    SocatPair pair;
    TLibraryPortOps ops{pcomm::Library()};
    TComPortTable table{pcomm::Library()};
    TSerialPorts ports{table, ops};
    TSerialRouter router;
    TSerialTrace trace;
    TCoreContext context;
    TDeviceContext devices{context};
    TSerialNode serial{context, devices, kPort};
    std::unique_ptr<MBCOM> com;
    std::thread peer;
    std::vector<uint8_t> received;
    std::vector<uint8_t> buffer;
};

TEST_F(SerialTransactionTest, RequestAndAnswerAreTracedForTheDevice) {
    Com();
    Peer(1, kRequest.size(), Bytes("OK\r\n"));
    EXPECT_EQ(Exchange(4), 4);
    JoinPeer();
    EXPECT_EQ(received, kRequest);
    EXPECT_EQ(std::string(buffer.begin(), buffer.begin() + 4), "OK\r\n");
    EXPECT_EQ(trace.Get(), (Lines{"N1::D1|(COM7) Tx: [0008] 01 03 00 00 00 0A C5 CD ",
                                  "N1::D1|(COM7) Rx: [0004] 4F 4B 0D 0A "}));
    EXPECT_TRUE(Contains(router.Get(), "N1 inf: Порт 7 открыт"));
}

struct EndCase {
    const char* name;
    std::string answer;
    int answerLength;
    std::string mask;
    int result;
    std::string delivered;
};

TEST_F(SerialTransactionTest, AnswerEndsByMaskLengthOrSilence) {
    const EndCase cases[] = {
        {"mask", "OK\r\nXY", 100, "\r\n", 2, "OK"},
        {"length", "ABCDEF", 3, "", 3, "ABC"},
        {"silence", "OK", 100, "", 2, "OK"},
        {"mask alone ends by silence", "\r\n", 100, "\r\n", 2, "\r\n"},
        {"negative length keeps the first bytes", "ABCDEFG", -4, "", 4, "ABCD"},
        {"mask above 127", "a\xC0\xFF", 10, "\xD0\x90\xD1\x8F", 1, "a"},
    };
    Com();
    for (const EndCase& c : cases) {
        Peer(1, kRequest.size(), Bytes(c.answer));
        EXPECT_EQ(Exchange(c.answerLength, c.mask), c.result) << c.name;
        JoinPeer();
        EXPECT_EQ(std::string(buffer.begin(), buffer.begin() + std::max(c.result, 0)), c.delivered)
            << c.name;
        // Whatever the mask or the length left on the line goes with the next drain.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

TEST_F(SerialTransactionTest, SendOnlyAndReceiveOnly) {
    Com();
    buffer.assign(16, 0);
    EXPECT_EQ(com->SendAndReceive(kRequest.data(), -8, buffer.data(), 0, {}, nullptr), 8);
    EXPECT_EQ(pair.PeerRead(8), kRequest);
    EXPECT_EQ(com->SendAndReceive(nullptr, 0, buffer.data(), 0, {}, nullptr), 0);
    std::thread later([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        pair.PeerWrite(Bytes("HELLO!"));
    });
    EXPECT_EQ(com->SendAndReceive(nullptr, 0, buffer.data(), 5, {}, nullptr), 5);
    later.join();
    EXPECT_EQ(std::string(buffer.begin(), buffer.begin() + 5), "HELLO");
}

TEST_F(SerialTransactionTest, LongRequestTraceShowsTheWholeCountAndPartOfTheBytes) {
    Com();
    const std::vector<uint8_t> request(2800, 0xAB);
    std::thread peerReads([this] { pair.PeerRead(2800); });
    EXPECT_EQ(com->SendAndReceive(request.data(), 2800, nullptr, 0, {}, nullptr), 2800);
    peerReads.join();
    const std::string line = trace.Get().at(0);
    EXPECT_NE(line.find("(COM7) Tx: [2800] "), std::string::npos);
    EXPECT_EQ(std::count(line.begin(), line.end(), 'B'), 2730);
}

TEST_F(SerialTransactionTest, SilentPeerGetsRepeatCountRequestsThenTheDeviceIsPutOff) {
    serial.Device->AnswerTimeOut = 150;
    serial.Device->RepeatCount = 3;
    serial.Device->RepeatConnection = 7;
    serial.Device->ReinitNode = true;
    // The read pass asked for this scan.
    ASSERT_TRUE(serial.Device->IsTimeToScan());
    Com();
    Peer(4, kRequest.size(), {});
    EXPECT_EQ(Exchange(4), -1);
    JoinPeer();
    std::vector<uint8_t> three;
    for (int i = 0; i < 3; ++i) three.insert(three.end(), kRequest.begin(), kRequest.end());
    EXPECT_EQ(received, three);
    EXPECT_TRUE(serial.Device->FailureFlag);
    EXPECT_TRUE(serial.Device->ReconnectPending);
    EXPECT_EQ(serial.Device->ReconnectDelay, 7);
    EXPECT_EQ(serial.Device->FailedTransactions, 0);
    EXPECT_FALSE(com->IsPortOpen());
    EXPECT_FALSE(table.IsOpen(kPort));
    EXPECT_TRUE(Contains(router.Get(), "N1 inf: Порт 7 закрыт"));
    EXPECT_EQ(CountOf(trace.Get(), "N1::D1|(COM7) Tx: [0008] 01 03 00 00 00 0A C5 CD "), 3);
    // The scan is put off: not due now, and the postponement is taken.
    EXPECT_FALSE(serial.Device->IsTimeToScan());
    EXPECT_FALSE(serial.Device->ReconnectPending);
}

TEST_F(SerialTransactionTest, AnAnswerAfterOneSilenceIsServedAndClearsTheCount) {
    serial.Device->AnswerTimeOut = 150;
    Com();
    peer = std::thread([this] {
        pair.PeerRead(kRequest.size());
        pair.PeerRead(kRequest.size());
        pair.PeerWrite(Bytes("OK"));
    });
    EXPECT_EQ(Exchange(2), 2);
    JoinPeer();
    EXPECT_EQ(serial.Device->FailedTransactions, 0);
    EXPECT_FALSE(serial.Device->FailureFlag);
}

TEST_F(SerialTransactionTest, EchoModeWithoutEchoFailsAfterThreeSends) {
    serial.Node.SupportEchoMode = true;
    serial.Node.CharacterInterval = 30;
    Com();
    Peer(3, kRequest.size(), {});
    EXPECT_EQ(Exchange(4), -1);
    JoinPeer();
    EXPECT_EQ(received.size(), 3 * kRequest.size());
    EXPECT_EQ(CountOf(router.Get(), "N1.D1 err: Echo control error 1 Port 7"), 3);
    EXPECT_EQ(CountOf(trace.Get(), "N1::D1|(COM7)ERx: [0000] "), 3);
}

TEST_F(SerialTransactionTest, EchoModeWithTheEchoReadsTheAnswer) {
    serial.Node.SupportEchoMode = true;
    Com();
    Peer(1, kRequest.size(), Bytes("OK"), true);
    EXPECT_EQ(Exchange(2), 2);
    JoinPeer();
    EXPECT_TRUE(Contains(trace.Get(), "N1::D1|(COM7)ERx: [0008] 01 03 00 00 00 0A C5 CD "));
    EXPECT_TRUE(Contains(trace.Get(), "N1::D1|(COM7) Rx: [0002] 4F 4B "));
}

TEST_F(SerialTransactionTest, WithoutCurrentDeviceTheTimeOutIsOneSecondAndNothingIsCounted) {
    com = std::make_unique<MBCOM>(context, 0, &serial.Node, ports, &trace);
    Peer(2, kRequest.size(), {});
    const uint32_t start = win::GetTickCount();
    EXPECT_EQ(Exchange(4), -1);
    const uint32_t took = win::GetTickCount() - start;
    JoinPeer();
    EXPECT_GE(took, 1000u);
    EXPECT_EQ(received, kRequest);
    EXPECT_TRUE(trace.Get().empty());
    EXPECT_EQ(serial.Device->FailedTransactions, 0);
}

TEST_F(SerialTransactionTest, PortThatCannotBeOpenedMarksTheTagsUnreachable) {
    setenv("QRV_COM7", "/nonexistent/tty", 1);
    TTeg& read = serial.AddTag(u"T1", 192);
    TTeg& never = serial.AddTag(u"T2", kQualityNeverRead);
    com = std::make_unique<MBCOM>(context, 0, &serial.Node, ports, &trace);
    EXPECT_EQ(com->HandleDevice(*serial.Device), -1);
    EXPECT_EQ(read.RequestRecord->Quality, 0);
    EXPECT_EQ(never.RequestRecord->Quality, kQualityNeverRead);
    EXPECT_NE(read.RequestRecord->TimeStamp.dwLowDateTime | read.RequestRecord->TimeStamp.dwHighDateTime, 0u);
    EXPECT_TRUE(Contains(router.Get(), "N1 err: Ошибка открытия порта 7"));
    EXPECT_EQ(com->SendAndReceive(kRequest.data(), 8, nullptr, 0, {}, nullptr), -1);
}

TEST_F(SerialTransactionTest, PluginDeviceOnAPortThatCannotBeOpenedRaisesItsFailureTag) {
    setenv("QRV_COM7", "/nonexistent/tty", 1);
    auto made = std::make_unique<TDevice>(devices, &serial.Node, nullptr, "", nullptr);
    TDevice& device = *made;
    device.Name = u"P1";
    device.FullName = u"N1.P1";
    serial.Node.Devices.push_back(std::move(made));
    device.SetupPlugin("", nullptr);
    device.Tags.push_back(std::make_unique<TTeg>(&serial.Node, &device));
    TTeg& failure = *device.Tags.back();
    failure.Name = failure.TagID = u"Failure";
    failure.FullName = u"N1.P1.Failure";
    failure.Type = OPCQX_TYPE_BOOL;
    failure.CreateRequestRecord();
    device.RegisterTags();
    ASSERT_NE(qrv_getPluginTagByID(device.PluginRecord, "Failure"), nullptr);

    com = std::make_unique<MBCOM>(context, 0, &serial.Node, ports, &trace);
    EXPECT_EQ(com->HandleDevice(device), -1);
    EXPECT_EQ(failure.RequestRecord->ValueBool, 1);
    EXPECT_EQ(failure.RequestRecord->Quality, kQualityGood);
    EXPECT_TRUE(qrv_getTagAsBoolean(failure.PluginRecord));
    EXPECT_EQ(qrv_getTagQwality(failure.PluginRecord), kQualityGood);
}

TEST_F(SerialTransactionTest, PortNumbersOutsideTheRangeAreRefused) {
    for (const int port : {0, 256}) {
        serial.Node.COMPort = port;
        com = std::make_unique<MBCOM>(context, 0, &serial.Node, ports, &trace);
        com->OpenPort();
        EXPECT_FALSE(com->IsPortOpen());
        EXPECT_EQ(com->SendAndReceive(kRequest.data(), 8, nullptr, 0, {}, nullptr), -1);
        EXPECT_TRUE(Contains(router.Get(), "N1 err: Попытка открыть недопустимый  порт " +
                                               std::to_string(port)));
    }
}

}  // namespace
}  // namespace qrv::drivers::testing
