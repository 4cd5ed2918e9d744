/*
 * Connects and stops the client 100 times while another client floods its subscribed topic, to
 * show that a stop neither hangs nor leaves the write lock held.
 */
#include <gtest/gtest.h>

#include <atomic>

#include "MQTTFixture.h"

namespace qrv::serving::testing {
namespace {

class MQTTStressTest : public MQTTTest {};

TEST_F(MQTTStressTest, StartsAndStopsWhileTheBrokerFloodsASubscribedTopic) {
    StartBroker(nullptr, false);
    StartObserver();
    Build(BrokerMain(Broker->Port()), {{"W", "int32", {"MQTT_Subscribe=true", "MQTT_SubscribeTopic=plant/w"}}});
    std::atomic<bool> flooding{true};
    std::thread flood([&] {
        qrvtest::TMqttObserver publisher(Broker->Port(), "observer", "watch", "none");
        for (int i = 0; flooding; ++i) {
            publisher.Publish("plant/w", std::to_string(i), 0);
            if (i % 50 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    for (int round = 0; round < 100; ++round) {
        Connect();
        // Waits 0 to 4 ms in turn, so the stop meets the incoming messages at different moments.
        std::this_thread::sleep_for(std::chrono::milliseconds(round % 5));
        const auto before = std::chrono::steady_clock::now();
        Client->StopMQTTClient();
        EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(2)) << round;
    }
    flooding = false;
    flood.join();
    ASSERT_TRUE(Core.WriteTagsLock.TryEnter()) << "the write lock is still held";
    Core.WriteTagsLock.Leave();
    // With no write queued, the flood would not have reached the tag and the rounds would have
    // shown little.
    EXPECT_FALSE(Threads.at(0)->IncomingWrites.Empty());
}

}  // namespace
}  // namespace qrv::serving::testing
