#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "core/ComPortAccess.h"
#include "core/ComPortTable.h"

namespace {

class ComPortTableTest : public ::testing::Test {
protected:
    pcomm::TPortLibrary library_;
    qrv::TComPortTable table_{library_};
};

TEST_F(ComPortTableTest, LocksExistOnlyDuringARun) {
    EXPECT_FALSE(table_.Enter(5));
    table_.StartRun();
    EXPECT_TRUE(table_.InRun());
    EXPECT_TRUE(table_.Enter(5));
    table_.Leave(5);
    table_.StopRun();
    EXPECT_FALSE(table_.InRun());
    EXPECT_FALSE(table_.Enter(5));
}

TEST_F(ComPortTableTest, InvalidPortsAreRefused) {
    table_.StartRun();
    for (const int port : {0, 256, -3}) {
        EXPECT_FALSE(table_.Enter(port)) << port;
        EXPECT_FALSE(table_.IsOpen(port)) << port;
    }
    EXPECT_TRUE(table_.Enter(1));
    EXPECT_TRUE(table_.Enter(255));
    table_.Leave(1);
    table_.Leave(255);
}

TEST_F(ComPortTableTest, ReentrantForItsHolderExclusiveForOthers) {
    table_.StartRun();
    ASSERT_TRUE(table_.Enter(7));
    ASSERT_TRUE(table_.Enter(7));
    std::atomic<bool> entered{false};
    std::thread other([&] {
        entered = table_.Enter(7);
        table_.Leave(7);
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(entered);
    table_.Leave(7);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(entered);  // still held once
    table_.Leave(7);
    other.join();
    EXPECT_TRUE(entered);
}

TEST_F(ComPortTableTest, AWaitEndsOnTermination) {
    table_.StartRun();
    ASSERT_TRUE(table_.Enter(9));
    std::atomic<bool> terminate{false};
    std::atomic<int> result{-1};
    std::thread waiter([&] { result = table_.Enter(9, [&] { return terminate.load(); }) ? 1 : 0; });
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    EXPECT_EQ(result, -1);
    terminate = true;
    waiter.join();
    EXPECT_EQ(result, 0);
    table_.Leave(9);
}

TEST_F(ComPortTableTest, OpenFlagsClearAtRunStart) {
    table_.StartRun();
    table_.SetOpen(3, true);
    EXPECT_TRUE(table_.IsOpen(3));
    table_.StopRun();
    table_.StartRun();
    EXPECT_FALSE(table_.IsOpen(3));
}

struct LineCase {
    int baud, parity, dataBits, stopBits;
    int speedCode, mode;
};

TEST(ComLineCodes, Table) {
    const LineCase cases[] = {
        {1200, 0, 8, 0, 7, 0x03},   {1800, 0, 8, 0, 8, 0x03},    {2400, 1, 7, 0, 9, 0x0A},
        {4800, 2, 6, 2, 10, 0x1D},  {7200, 3, 5, 1, 11, 0x28},   {9600, 4, 8, 0, 12, 0x3B},
        {19200, 9, 9, 0, 13, 0x03}, {38400, 0, 8, 2, 14, 0x07},  {57600, 0, 8, 0, 15, 0x03},
        {115200, 0, 8, 0, 16, 0x03}, {300, 0, 8, 0, 12, 0x03},
    };
    for (const LineCase& c : cases) {
        const qrv::TComLineCodes codes = qrv::ComLineCodes(c.baud, c.parity, c.dataBits, c.stopBits);
        EXPECT_EQ(codes.SpeedCode, c.speedCode) << c.baud;
        EXPECT_EQ(codes.Mode, c.mode) << c.baud;
    }
}

}  // namespace
