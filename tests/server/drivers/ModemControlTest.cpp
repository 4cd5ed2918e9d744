// Modem control against a scripted Hayes modem on a socat pseudo-terminal
// pair, on an "rs485" line (carrier emulated from the result lines).
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <map>
#include <thread>

#include "SerialTestSupport.h"
#include "SocatPair.h"
#include "core/ComPortTable.h"
#include "drivers/MBCOM.h"
#include "pcomm/PortLibrary.h"

namespace qrv::drivers::testing {
namespace {

// Changing this number means changing the variable name cleared in TearDown too, as QRV_COM7 is
// written out there.
constexpr int kPort = 7;

// Answers each command line (ended by CR) with the lines scripted for it;
// after "CONNECT" it answers every data block with "OK" reversed.
class THayesPeer {
public:
    // The thread is the last member, so it starts only after the script, the flags and the mutex
    // are built. The pair is held by reference and must outlive the peer.
    THayesPeer(SocatPair& pair, std::map<std::string, std::string> replies)
        : pair_(pair), replies_(std::move(replies)), thread_([this] { Run(); }) {}
    // Run tests the flag once per pass, so the join waits for at most the pass in progress.
    // Without the join a joinable thread would be destroyed, which ends the process.
    ~THayesPeer() {
        stop_ = true;
        thread_.join();
    }
    // Returns a copy made under the lock, because the peer's thread may still be adding commands.
    Lines Commands() {
        std::lock_guard hold(mutex_);
        return commands_;
    }

private:
    void Run() {
        std::string line;
        while (!stop_) {
            const std::vector<uint8_t> got = pair_.PeerRead(1, 50);
            if (got.empty()) continue;
            // Tested before the CR check, so that a CR inside a data block is data and ends no
            // command. Nothing clears the flag: after a CONNECT the peer stays in this mode until
            // it is destroyed.
            if (online_) {
                pair_.PeerWrite({'K', 'O'});
                continue;
            }
            if (got[0] != '\r') {
                line += char(got[0]);
                continue;
            }
            Reply(line);
            line.clear();
        }
    }
    void Reply(const std::string& command) {
        {
            std::lock_guard hold(mutex_);
            // Recorded before the answer is written, so whoever has seen the answer also finds the
            // command in Commands().
            commands_.push_back(command);
        }
        const auto found = replies_.find(command);
        // A command without a script succeeds: "ATZ" gets "OK" in every test here that runs a
        // peer.
        const std::string reply = found == replies_.end() ? "\r\nOK\r\n" : found->second;
        pair_.PeerWrite(std::vector<uint8_t>(reply.begin(), reply.end()));
        if (reply.find("CONNECT") != std::string::npos) online_ = true;
    }

    SocatPair& pair_;
    const std::map<std::string, std::string> replies_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> online_{false};
    std::mutex mutex_;
    Lines commands_;
    std::thread thread_;
};

class ModemControlTest : public ::testing::Test {
protected:
    // A failed assertion here skips the test body but not TearDown, which is why TearDown checks
    // com for null.
    void SetUp() override {
        ASSERT_TRUE(pair.Ready()) << "socat made no pseudo-terminal pair";
        pair.MapPort(kPort);
        table.StartRun();
        context.Router = &router;
        serial.Node.GSMModem = true;
        serial.Node.ModemConnectionMode = "rs485";
        serial.Node.ModemPhoneNumber = "5551234";
        serial.Node.ModemInitString = "";
        serial.Device->AnswerTimeOut = 500;
        com = std::make_unique<MBCOM>(context, 0, &serial.Node, ports, &trace);
    }
    void TearDown() override {
        // Ends the waits of a hang-up at once.
        if (com) com->Terminate();
        if (com) com->CloseConnection();
        // Destroyed while the port table is still running, since it works on ports that refer to
        // that table.
        com.reset();
        table.StopRun();
        unsetenv("QRV_COM7");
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
};

TEST_F(ModemControlTest, ConnectThenTheExchangeRunsOverTheLine) {
    THayesPeer modem(pair, {{"ATD5551234", "\r\nCONNECT 9600\r\n"}});
    ASSERT_EQ(com->HandleDevice(*serial.Device), 0);
    const uint8_t request[] = {'H', 'I'};
    uint8_t answer[2] = {};
    // Nothing has dialled yet: the exchange itself sends ATD5551234 before the request goes out.
    EXPECT_EQ(com->SendAndReceive(request, 2, answer, 2, {}, nullptr), 2);
    EXPECT_EQ(std::string(answer, answer + 2), "KO");
    EXPECT_EQ(modem.Commands(), (Lines{"ATZ", "AT S7=60 S0=0", "ATD5551234"}));
    EXPECT_EQ(com->Connected, 1);
    EXPECT_EQ(ports.EmulatedCarrier[kPort], 8);
    const Lines lines = router.Get();
    EXPECT_TRUE(Contains(lines, "N1 inf: Набор номера ATD5551234"));
    EXPECT_TRUE(Contains(lines, "N1 inf: Соединение установлено"));
}

TEST_F(ModemControlTest, BusyFollowedByRingIsAnswered) {
    // Both result lines arrive in one answer. The busy line is logged as an error, yet the dial
    // returns 0 because the ring behind it is answered with ATA.
    THayesPeer modem(pair, {{"ATD5551234", "\r\nBUSY\r\n\r\nRING\r\n"},
                            {"ATA", "ATA\r\nCONNECT 9600\r\n"}});
    ASSERT_EQ(com->HandleDevice(*serial.Device), 0);
    EXPECT_EQ(com->ModemDial(), 0);
    EXPECT_EQ(com->IncomingCallAnswered, 1);
    EXPECT_EQ(com->Connected, 1);
    EXPECT_EQ(modem.Commands().back(), "ATA");
    const Lines lines = router.Get();
    EXPECT_TRUE(Contains(lines, "N1 err:        1.Телефон занят"));
    EXPECT_TRUE(Contains(lines, "N1 inf: Alarm call founded.Answer"));
}

TEST_F(ModemControlTest, NoCarrierHangsUpAndInitialisesAgain) {
    THayesPeer modem(pair, {{"ATD5551234", "\r\nNO CARRIER\r\n"}});
    ASSERT_EQ(com->HandleDevice(*serial.Device), 0);
    EXPECT_EQ(com->ModemDial(), 3);
    // The dial returns 3, the number in its logged line, after cleaning up: hang-up, then both
    // initialisation commands again. That leaves the modem ready but not connected.
    EXPECT_EQ(modem.Commands(), (Lines{"ATZ", "AT S7=60 S0=0", "ATD5551234", "+++ATH0", "ATZ",
                                       "AT S7=60 S0=0"}));
    EXPECT_EQ(com->Connected, 0);
    EXPECT_EQ(com->ModemReady, 1);
    const Lines lines = router.Get();
    EXPECT_TRUE(Contains(lines, "N1 err:        3.Нет такого номера"));
    EXPECT_TRUE(Contains(lines, "N1 err: Возможные неисправности:"));
    EXPECT_TRUE(Contains(lines, "N1 inf: Соединение с Порт 7 разорвано"));
}

TEST_F(ModemControlTest, SilentModemIsReported) {
    ASSERT_EQ(com->HandleDevice(*serial.Device), 0);
    // No peer runs, so nothing answers the dial; Terminate from this second thread cuts the wait
    // short after 300 ms.
    std::thread stop([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        com->Terminate();
    });
    EXPECT_EQ(com->ModemDial(), 5);
    // Must be reached before the thread object goes out of scope, so the check above is an EXPECT,
    // which does not leave the test.
    stop.join();
    EXPECT_TRUE(Contains(router.Get(), "N1 inf: Звонок невозможен.Модем не подключен"));
}

}  // namespace
}  // namespace qrv::drivers::testing
