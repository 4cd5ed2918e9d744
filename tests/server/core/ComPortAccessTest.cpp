#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <thread>

#include "SocatPair.h"
#include "core/ComPortAccess.h"
#include "win/Time.h"

namespace {

constexpr int kPort = 43;

class ComPortAccessTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(pair_.Ready()) << "socat made no pseudo-terminal pair";
        pair_.MapPort(kPort);
        table_.StartRun();
    }
    void TearDown() override {
        access_.CloseComPort(kPort);
        table_.StopRun();
        unsetenv("QRV_COM43");
    }

    int Exchange(const std::vector<uint8_t>& request, int size, int answerMs = 300, int charMs = 60) {
        answer_.assign(size_t(std::max(size, 1)), 0);
        return access_.SendAndReceiveToPort(kPort, request.data(), int(request.size()), answer_.data(), size,
                                            answerMs, charMs);
    }
    // The peer answers `bytes` once the request came.
    void AnswerLater(std::vector<uint8_t> bytes, size_t requestLength) {
        peer_ = std::thread([this, bytes, requestLength] {
            received_ = pair_.PeerRead(requestLength);
            pair_.PeerWrite(bytes);
        });
    }
    void JoinPeer() {
        if (peer_.joinable()) peer_.join();
    }

    SocatPair pair_;
    pcomm::TPortLibrary library_;
    qrv::TComPortTable table_{library_};
    std::atomic<bool> terminated_{false};
    qrv::TComPortAccess access_{table_, [this] { return terminated_.load(); }};
    std::vector<uint8_t> answer_;
    std::vector<uint8_t> received_;
    std::thread peer_;
};

TEST_F(ComPortAccessTest, OpenRefusesPortsOutOfRange) {
    EXPECT_EQ(access_.OpenComPort(0, 9600, 0, 8, 0), 0);
    EXPECT_EQ(access_.OpenComPort(256, 9600, 0, 8, 0), 0);
    EXPECT_FALSE(access_.IsComPortOpen(256));
    EXPECT_EQ(access_.CloseComPort(256), 1);
}

TEST_F(ComPortAccessTest, OpenTwiceAppliesSettingsAndCloseClears) {
    EXPECT_EQ(access_.OpenComPort(kPort, 9600, 0, 8, 0), 1);
    EXPECT_TRUE(access_.IsComPortOpen(kPort));
    EXPECT_EQ(access_.OpenComPort(kPort, 19200, 2, 7, 2), 1);
    EXPECT_EQ(access_.CloseComPort(kPort), 1);
    EXPECT_FALSE(access_.IsComPortOpen(kPort));
    EXPECT_EQ(access_.CloseComPort(kPort), 1);
}

TEST_F(ComPortAccessTest, ASpeedThePortCannotTakeFailsTheOpen) {
    EXPECT_EQ(access_.OpenComPort(kPort, 7200, 0, 8, 0), 0);
    EXPECT_FALSE(access_.IsComPortOpen(kPort));
    EXPECT_FALSE(library_.IsOpen(kPort));
    EXPECT_EQ(access_.OpenComPort(kPort, 4800, 0, 8, 0), 1);
    EXPECT_EQ(access_.OpenComPort(kPort, 7200, 0, 8, 0), 0);
    EXPECT_TRUE(access_.IsComPortOpen(kPort)) << "open already, at the speed it had";
}

TEST_F(ComPortAccessTest, AMissingDeviceDoesNotOpen) {
    setenv("QRV_COM44", "/nonexistent/tty", 1);
    EXPECT_EQ(access_.OpenComPort(44, 9600, 0, 8, 0), 0);
    EXPECT_FALSE(access_.IsComPortOpen(44));
    unsetenv("QRV_COM44");
}

TEST_F(ComPortAccessTest, ExchangeOnAPortNeverOpenedFailsWithoutWriting) {
    EXPECT_EQ(Exchange({1, 2, 3}, 10), -1);
    EXPECT_TRUE(pair_.PeerRead(1, 200).empty());
}

struct AnswerCase {
    size_t answerLength;
    int bufferSize;
    int expected;
};

TEST_F(ComPortAccessTest, AnswerLengthsAgainstTheBuffer) {
    ASSERT_EQ(access_.OpenComPort(kPort, 9600, 0, 8, 0), 1);
    const AnswerCase cases[] = {{9, 10, 9}, {10, 10, -1}, {1, 10, 1}};
    for (const AnswerCase& c : cases) {
        AnswerLater(std::vector<uint8_t>(c.answerLength, 0x55), 2);
        EXPECT_EQ(Exchange({0xAA, 0xBB}, c.bufferSize), c.expected) << c.answerLength;
        JoinPeer();
        EXPECT_EQ(received_, (std::vector<uint8_t>{0xAA, 0xBB}));
        while (library_.ReadByte(kPort) >= 0) {
        }
    }
}

TEST_F(ComPortAccessTest, EmptyRequestStillReads) {
    ASSERT_EQ(access_.OpenComPort(kPort, 9600, 0, 8, 0), 1);
    pair_.PeerWrite({1, 2, 3});
    EXPECT_EQ(Exchange({}, 16), 3);
    EXPECT_EQ(answer_[0], 1);
    EXPECT_EQ(answer_[2], 3);
}

TEST_F(ComPortAccessTest, SendOnlyReturnsZero) {
    ASSERT_EQ(access_.OpenComPort(kPort, 9600, 0, 8, 0), 1);
    EXPECT_EQ(Exchange({7, 8}, 0), 0);
    EXPECT_EQ(pair_.PeerRead(2), (std::vector<uint8_t>{7, 8}));
}

TEST_F(ComPortAccessTest, SilenceFailsAfterTheDefaultAnswerTimeout) {
    ASSERT_EQ(access_.OpenComPort(kPort, 9600, 0, 8, 0), 1);
    const uint64_t start = win::GetTickCount64();
    EXPECT_EQ(Exchange({1}, 8, 0, 0), -1);
    const uint64_t elapsed = win::GetTickCount64() - start;
    EXPECT_GE(elapsed, 100u);
    EXPECT_LT(elapsed, 1000u);
}

TEST_F(ComPortAccessTest, TerminationEndsTheWait) {
    ASSERT_EQ(access_.OpenComPort(kPort, 9600, 0, 8, 0), 1);
    std::thread stopper([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        terminated_ = true;
    });
    const uint64_t start = win::GetTickCount64();
    EXPECT_EQ(Exchange({1}, 8, 60000), -1);
    EXPECT_LT(win::GetTickCount64() - start, 2000u);
    stopper.join();
    terminated_ = false;
}

TEST_F(ComPortAccessTest, ModemLinesReportTheLibraryResult) {
    ASSERT_EQ(access_.OpenComPort(kPort, 9600, 0, 8, 0), 1);
    EXPECT_EQ(access_.SetDTR(kPort, 1), pcomm::NoModemLines);
    EXPECT_EQ(access_.SetRTS(kPort, 1), pcomm::NoModemLines);
    EXPECT_EQ(access_.SetDTR(300, 1), pcomm::BadPort);
}

}  // namespace
