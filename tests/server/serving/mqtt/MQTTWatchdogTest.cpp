/*
 * Checks what the MQTT client's watchdog pass does when a connection does not come, is lost, or is
 * not wanted. The timing cases drive the client's tick by hand: each pass clears the messages,
 * sets the tick, runs CheckMQTTConnection once and returns the texts it posted. The client
 * remembers its interval between passes, so the ticks within a test form one sequence and cannot
 * be reordered. The last case uses the real tick, a broker that stops and returns, and a thread
 * that makes the passes.
 */
#include <gtest/gtest.h>

#include <atomic>

#include "MQTTFixture.h"

namespace qrv::serving::testing {
namespace {

class MQTTWatchdogTest : public MQTTTest {
protected:
    // The client in run mode with a tick of the test's own.
    void StartOn(int port, int reconnectSeconds = 1) {
        Core.Shell.RunModeActive = true;
        Runtime.Services.MQTTEnabled = true;
        Runtime.Services.MQTT.Port = port;
        Runtime.Services.MQTT.UserName = "qrv";
        Runtime.Services.MQTT.Password = "secret";
        Runtime.Services.MQTT.ReconnectTimeOut = reconnectSeconds;
        // The client reads its tick from Now, so for it time passes only when a test changes Now.
        MakeClient(std::nullopt, [this] { return Now.load(); });
        Client->StartWithRunMode();
        // The start posts texts of its own; they are dropped so that they are not taken for a
        // pass's.
        Messages.Clear();
    }
    // One watchdog pass at the given tick; the texts it posted.
    std::vector<std::string> PassAt(uint32_t tick) {
        Messages.Clear();
        Now = tick;
        Client->CheckMQTTConnection();
        return Messages.Texts();
    }

    // The tick at which the timing tests start, unless they set another before StartOn. It counts
    // milliseconds: a ReconnectTimeOut of 1 is 1000 ticks.
    std::atomic<uint32_t> Now{5000};
};

const std::vector<std::string> kWait{"async not connected in during timeout"};
// A rebuild posts the timeout text as well, then the steps of the stop and the new start in this
// order.
const std::vector<std::string> kRebuild{"async not connected in during timeout",
                                        "Client destroy",
                                        "StopMQTTClient",
                                        "mosquitto_connect_async",
                                        "mosquitto_loop_start",
                                        "StartMQTTClient()"};

TEST_F(MQTTWatchdogTest, AConnectionThatNeverComesIsRebuiltEveryThirdInterval) {
    // Nobody listens on the port, so the connection never comes.
    StartOn(qrvtest::FreeLoopbackPort());
    // The interval must be exceeded, not just reached: 6000 - 5000 is 1000 and does nothing, 6001
    // acts and starts the next interval there. That is why 7001 is silent and 7002 acts.
    EXPECT_TRUE(PassAt(6000).empty());
    EXPECT_EQ(PassAt(6001), kWait);
    EXPECT_TRUE(PassAt(7001).empty());
    EXPECT_EQ(PassAt(7002), kWait);
    // The third timeout rebuilds, and the count starts again: 9004 and 10005 only wait, 11006
    // rebuilds.
    EXPECT_EQ(PassAt(8003), kRebuild);
    EXPECT_EQ(PassAt(9004), kWait);
    EXPECT_EQ(PassAt(10005), kWait);
    EXPECT_EQ(PassAt(11006), kRebuild);
}

TEST_F(MQTTWatchdogTest, AWrappedTickRestartsTheInterval) {
    // Set before StartOn, so that the interval begins 256 ticks before the 32-bit tick wraps to 0.
    Now = 0xFFFFFF00u;
    StartOn(qrvtest::FreeLoopbackPort());
    EXPECT_TRUE(PassAt(5).empty());
    // Shows that the interval began anew at tick 5: 1005 - 5 is 1000, not yet more than the
    // interval. Counted across the wrap from the start it would be 1261, and the pass would have
    // acted.
    EXPECT_TRUE(PassAt(1005).empty());
    EXPECT_EQ(PassAt(1006), kWait);
}

TEST_F(MQTTWatchdogTest, WithoutIntervalItActsWheneverTheTickMoved) {
    StartOn(qrvtest::FreeLoopbackPort(), 0);
    // With an interval of 0 a difference of 0 is still not enough; one tick more is, and the same
    // tick a second time is not.
    EXPECT_TRUE(PassAt(5000).empty());
    EXPECT_EQ(PassAt(5001), kWait);
    EXPECT_TRUE(PassAt(5001).empty());
}

TEST_F(MQTTWatchdogTest, NothingHappensOutsideTheRun) {
    MakeClient(std::nullopt, [this] { return Now.load(); });
    // The client exists but was never started, so however far the tick jumps, the pass stays
    // silent.
    EXPECT_TRUE(PassAt(90000).empty());
    StartOn(qrvtest::FreeLoopbackPort());
    Client->StopBeforeNodeThreads();
    // The jump is far beyond the interval of 1000, so it is the stop that keeps the pass silent.
    EXPECT_TRUE(PassAt(190000).empty());
    Runtime.Services.MQTTEnabled = false;
    Client->StartWithRunMode();
    // With MQTT disabled even the start posts nothing.
    EXPECT_TRUE(Messages.Texts().empty());
    EXPECT_TRUE(PassAt(290000).empty());
}

// The real tick; the scheduler's passes come from a thread of the test.
TEST_F(MQTTWatchdogTest, ALostConnectionIsRebuiltWhenTheBrokerIsBack) {
    StartBroker();
    StartObserver();
    Build(BrokerMain(Broker->Port()), {{"I", "int32", {"MQTT_Publish=true", "MQTT_PublishTopic=plant/i",
                                                       "MQTT_PublishOnChange=true", "MQTT_Subscribe=true",
                                                       "MQTT_SubscribeTopic=plant/w"}}});
    std::atomic<bool> running{true};
    // The passes begin before the client is started and go on through the loss, beside the test's
    // own calls.
    std::thread scheduler([&] {
        while (running) {
            Client->CheckMQTTConnection();
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    });
    Client->StartWithRunMode();
    ASSERT_TRUE(Messages.WaitFor("Success connection"));
    Publish("I", 5);
    ASSERT_TRUE(Observer->WaitFor("plant/i"));
    Broker->Stop();
    ASSERT_TRUE(Messages.WaitFor("Disconnection"));
    // Time for about sixty passes without a broker, so that the watchdog rebuilds the client while
    // nothing answers.
    std::this_thread::sleep_for(std::chrono::seconds(3));
    // Marks the end of the old log, so that the search below finds only a SUBSCRIBE sent after the
    // broker's return.
    const size_t logBefore = Broker->Log().size();
    Broker->Start();
    EXPECT_TRUE(Messages.WaitFor("Success connection", 2, std::chrono::seconds(10)));
    EXPECT_TRUE(Broker->WaitForLog("plant/w (QoS 0)", 2));
    EXPECT_NE(Broker->Log().find("Received SUBSCRIBE from d", logBefore), std::string::npos);
    // The observer lost its connection too. It has to be back before the next publish, or it could
    // miss the message.
    ASSERT_TRUE(Observer->WaitUntil([&] { return Observer->Connections() >= 2; }));
    // The value is 5 again and the tag publishes on change, yet the observer must get it a second
    // time after the rebuild.
    Publish("I", 5);
    EXPECT_TRUE(Observer->WaitFor("plant/i", 2));
    // Keeps only the four texts that mark a connection's course and folds neighbouring repeats:
    // two "Disconnection" in a row count as one, while stop, start, stop, start stays as it is.
    const auto connectionSteps = [&] {
        std::vector<std::string> order;
        for (const auto& text : Messages.Texts())
            if (text == "Disconnection" || text == "StopMQTTClient" || text == "StartMQTTClient()" ||
                text == "Success connection")
                if (order.empty() || order.back() != text) order.push_back(text);
        return order;
    };
    // A restart the watchdog began as the connection came back ends connected
    // too. Its "StartMQTTClient()" is posted after the start, so it may
    // follow that connection's "Success connection".
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!Client->Connected() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    running = false;
    // The passes end before the client is stopped, so none can run into the stop.
    scheduler.join();
    EXPECT_TRUE(Client->Connected());
    Client->StopBeforeNodeThreads();
    const auto texts = Messages.Texts();
    const std::vector<std::string> order = connectionSteps();
    ASSERT_GE(order.size(), 5u) << ::testing::PrintToString(texts);
    // Only the first four steps are fixed. How many rebuilds follow depends on timing, so the rest
    // is only required to exist.
    EXPECT_EQ(std::vector<std::string>(order.begin(), order.begin() + 4),
              (std::vector<std::string>{"Success connection", "Disconnection", "StopMQTTClient", "StartMQTTClient()"}));
}

}  // namespace
}  // namespace qrv::serving::testing
