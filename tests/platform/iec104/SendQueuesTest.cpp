/*
 * Checks the two send queues with ASDUs of one byte, a tag that shows which one pop returns. pop
 * takes high priority before low and gives null when both are empty.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "iec104/SendQueues.h"

namespace iec104 {
namespace {

using namespace std::chrono_literals;

EncodedAsdu Asdu(uint8_t tag) { return std::make_shared<const std::vector<uint8_t>>(1, tag); }

TEST(SendQueues, HighPriorityHoldsItsCapacityAndGoesFirst) {
    // Room for four low and two high: tag 1 goes in first but comes out last.
    SendQueues queues(4, 2);
    queues.pushLow(Asdu(1));
    EXPECT_TRUE(queues.pushHigh(Asdu(2), 0ms));
    EXPECT_TRUE(queues.pushHigh(Asdu(3), 0ms));
    EXPECT_FALSE(queues.pushHigh(Asdu(4), 0ms)) << "full";
    EXPECT_EQ(queues.pop()->front(), 2);
    EXPECT_TRUE(queues.pushHigh(Asdu(4), 0ms)) << "room again";
    EXPECT_EQ(queues.pop()->front(), 3);
    EXPECT_EQ(queues.pop()->front(), 4);
    EXPECT_EQ(queues.pop()->front(), 1);
    EXPECT_EQ(queues.pop(), nullptr);
}

TEST(SendQueues, AFullLowQueueDropsItsOldest) {
    SendQueues queues(2, 1);
    // Three pushes into two places drop tag 1. takeDropped reports that once and then starts again
    // from 0.
    for (uint8_t i = 1; i <= 3; ++i) queues.pushLow(Asdu(i));
    EXPECT_EQ(queues.takeDropped(), 1u);
    EXPECT_EQ(queues.takeDropped(), 0u);
    EXPECT_EQ(queues.pop()->front(), 2);
    EXPECT_EQ(queues.pop()->front(), 3);
}

TEST(SendQueues, AWaitingPushEndsWithRoomOrWithTheClose) {
    SendQueues queues(1, 1);
    ASSERT_TRUE(queues.pushHigh(Asdu(1), 0ms));
    // Tag 1 fills the high queue, so the next push has to wait for this pop. Ending well before
    // its 10 s limit shows that it was woken.
    std::thread taker([&] {
        std::this_thread::sleep_for(50ms);
        queues.pop();
    });
    auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(queues.pushHigh(Asdu(2), 10s));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s) << "woken by the pop";
    taker.join();
    // Tag 2 has filled the queue again, so this push can only end by the close.
    std::thread closer([&] {
        std::this_thread::sleep_for(50ms);
        queues.close();
    });
    start = std::chrono::steady_clock::now();
    EXPECT_FALSE(queues.pushHigh(Asdu(3), 10s));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s) << "woken by the close";
    closer.join();
    queues.pushLow(Asdu(4));
    // What was queued before the close can still be popped; tag 4, pushed after it, was not taken.
    EXPECT_EQ(queues.pop()->front(), 2);
    EXPECT_EQ(queues.pop(), nullptr) << "nothing is taken after the close";
}

}  // namespace
}  // namespace iec104
