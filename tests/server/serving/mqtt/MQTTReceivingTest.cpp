/*
 * Follows messages from the broker into the server: the observer publishes, the client checks
 * payload and tag, and an accepted write lands in the IncomingWrites queue of a node thread, where
 * the tests read it. Refusals show up as error lines instead. A last message is sent and awaited
 * before the queues are compared, so that a missing write means something. Later tests cover the
 * stop and the reconnects, some with a scripted fake broker.
 */
#include <gtest/gtest.h>

#include <atomic>

#include "FakeMqttBroker.h"
#include "MQTTFixture.h"
#include "serving/mqtt/MQTTReceivedMessage.h"

namespace qrv::serving::testing {
namespace {

using TAnswer = TFakeMqttBroker::TAnswer;

std::vector<std::string> Subscribing(const std::string& topic) {
    return {"MQTT_Subscribe=true", "MQTT_SubscribeTopic=" + topic};
}

class MQTTReceivingTest : public MQTTTest {
protected:
    // W (int32) takes plant/w, S (string) plant/s; Z subscribes the whole
    // number 17, which is not registered.
    void BuildTags(int port) {
        Build(BrokerMain(port), {{"W", "int32", Subscribing("plant/w")},
                                 {"S", "string", Subscribing("plant/s")},
                                 {"Z", "int32", Subscribing("17")}});
    }
    void StartAll() {
        StartBroker();
        StartObserver();
        BuildTags(Broker->Port());
        Connect();
        // A broker drops a QoS 0 message that nobody has subscribed to yet, so a test may publish
        // only after both subscriptions are in its log.
        for (const char* topic : {"plant/w (QoS 0)", "plant/s (QoS 0)"})
            ASSERT_TRUE(Broker->WaitForLog(topic)) << Broker->Log();
    }
    std::vector<TWriteEntry> Entries() {
        win::CriticalSectionLock lock(Core.WriteTagsLock);
        std::vector<TWriteEntry> entries;
        for (auto& thread : Threads)
            for (const TWriteEntry& entry : thread->IncomingWrites) entries.push_back(entry);
        return entries;
    }
    std::vector<std::string> QueuedTexts() {
        std::vector<std::string> texts;
        for (const auto& entry : Entries()) texts.push_back(win::Utf16ToUtf8(entry.Tag->FullName) + "=" + entry.ValueText);
        return texts;
    }
    // Sends a last message to W and waits for it: what came before has been
    // handled. The deadline is a loaded machine's.
    void Flush(const std::string& marker = "314159") {
        // The marker must fit int32 and must not be in a queue already, or the wait would end
        // before this message arrives.
        Observer->Publish("plant/w", marker);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < deadline) {
            for (const auto& entry : Entries())
                if (entry.ValueText == marker) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        FAIL() << "the marker was not queued";
    }
    std::vector<std::string> Errors() {
        std::vector<std::string> errors;
        for (const auto& m : Messages.All())
            if (m.Level == "err") errors.push_back(m.Text);
        return errors;
    }
};

TEST_F(MQTTReceivingTest, ASubscribedPayloadIsQueuedAsPlainText) {
    StartAll();
    // The braces, colons and commas stay part of the text: nothing in the payload is taken as a
    // quality or a time, as the missing stamp and the quality of 192 below confirm.
    Observer->Publish("plant/s", "5{:}0{:}1,2{:}1");
    Observer->Publish("unknown/topic", "9");
    // Z is not registered, so its topic is not subscribed; like the unknown topic it leaves
    // neither a write nor an error.
    Observer->Publish("17", "9");
    // The one trailing zero is cut, so the queued text is 42 and serves as the marker.
    Observer->Publish("plant/w", std::string("42\0", 3));
    Flush("42");
    const auto entries = Entries();
    ASSERT_EQ(QueuedTexts(), (std::vector<std::string>{"N.D.S=5{:}0{:}1,2{:}1", "N.D.W=42"}));
    EXPECT_FALSE(entries[0].Stamped);
    EXPECT_EQ(entries[0].Quality, 192);
    EXPECT_TRUE(Errors().empty()) << ::testing::PrintToString(Errors());
    EXPECT_EQ(qrvtest::TMosquittoBroker::Occurrences(Broker->Log(), " 17 (QoS"), 0u);
}

TEST_F(MQTTReceivingTest, BadPayloadsAreReportedAndNotQueued) {
    StartAll();
    // C3 opens a two-byte sequence, but 28 is no continuation byte.
    Observer->Publish("plant/s", "\xC3\x28");
    Observer->Publish("plant/s", std::string(kMaxMQTTPayloadBytes + 1, 'x'));
    Flush();
    EXPECT_EQ(QueuedTexts(), std::vector<std::string>{"N.D.W=314159"});
    // The second refusal of the topic in a row is only counted.
    EXPECT_EQ(Errors(), (std::vector<std::string>{
                            "Payload of 2 bytes on topic \"plant/s\" is not UTF-8; not written"}));
    // One byte longer than the limit as sent, but the trailing zero is cut before the length is
    // judged, so it is taken.
    Observer->Publish("plant/s", std::string(kMaxMQTTPayloadBytes, 'y') + std::string(1, '\0'));
    Flush("271828");
    const auto entries = Entries();
    // Three writes were taken, yet two entries remain: the second marker replaced the first W
    // entry in its place, which is why S is at index 1. A new marker was needed, as 314159 was
    // still queued.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[1].Tag, TagOf("S"));
    EXPECT_EQ(entries[1].ValueText, std::string(kMaxMQTTPayloadBytes, 'y'));
    // The payload taken ends the run with its count.
    EXPECT_EQ(Errors(), (std::vector<std::string>{
                            "Payload of 2 bytes on topic \"plant/s\" is not UTF-8; not written",
                            "refused payloads from topic \"plant/s\": 1 more in a row"}));
}

// A write the rule refuses gives one line for its run, however long the
// run; its count follows once a write is taken.
TEST_F(MQTTReceivingTest, RefusedWritesAreReportedOncePerRunWithTheirCount) {
    StartAll();
    // 1e10 is beyond the int32 maximum of 2147483647. With "maybe" there are six refusals; the
    // first is reported at once, and the accepted 7 ends the run and posts the other five,
    // whatever their text.
    for (int i = 0; i < 5; ++i) Observer->Publish("plant/w", "1e10");
    Observer->Publish("plant/w", "maybe");
    Flush("7");
    EXPECT_EQ(QueuedTexts(), std::vector<std::string>{"N.D.W=7"});
    EXPECT_EQ(Errors(), (std::vector<std::string>{
                            "Write of \"1e10\" to N.D.W from topic \"plant/w\" refused: the value does not fit the "
                            "tag's type or bounds",
                            "refused writes from topic \"plant/w\": 5 more in a row"}));
}

// A tag its script switched off takes no write from its topic, and says so.
TEST_F(MQTTReceivingTest, AWriteToATagSwitchedOffGivesItsLine) {
    StartAll();
    TagOf("S")->SetEnabled(false);
    Observer->Publish("plant/s", "text");
    Flush();
    EXPECT_EQ(QueuedTexts(), std::vector<std::string>{"N.D.W=314159"});
    EXPECT_EQ(Errors(), std::vector<std::string>{"Write of \"text\" to N.D.S from topic \"plant/s\" refused: the tag, "
                                                 "its device or its node is off"});
}

TEST_F(MQTTReceivingTest, TopicsAreSubscribedWithTheSubscribeQosNotThePublishQos) {
    StartBroker();
    StartObserver();
    std::vector<std::string> main = BrokerMain(Broker->Port());
    main.insert(main.end(), {"MQTT_QOS=2", "MQTT_SUBQOS=1"});
    Build(main, {{"W", "int32", Subscribing("plant/w")}});
    Connect();
    ASSERT_TRUE(Broker->WaitForLog("plant/w (QoS 1)")) << Broker->Log();
    EXPECT_EQ(qrvtest::TMosquittoBroker::Occurrences(Broker->Log(), "plant/w (QoS 2)"), 0u);
}

// A tag that publishes to one topic and takes writes from another is
// subscribed to the second only, and written from it only.
TEST_F(MQTTReceivingTest, ATagIsWrittenFromItsSubscribeTopicNotItsPublishTopic) {
    StartBroker();
    StartObserver();
    std::vector<std::string> both = Subscribing("plant/in");
    both.insert(both.end(), {"MQTT_Publish=true", "MQTT_PublishTopic=plant/out"});
    Build(BrokerMain(Broker->Port()), {{"B", "int32", both}, {"W", "int32", Subscribing("plant/w")}});
    Connect();
    ASSERT_TRUE(Broker->WaitForLog("plant/w (QoS 0)")) << Broker->Log();
    EXPECT_TRUE(Broker->WaitForLog("plant/in (QoS 0)")) << Broker->Log();
    EXPECT_EQ(qrvtest::TMosquittoBroker::Occurrences(Broker->Log(), "plant/out (QoS"), 0u);
    Observer->Publish("plant/out", "1");
    Observer->Publish("plant/in", "2");
    Flush();
    EXPECT_EQ(QueuedTexts(), (std::vector<std::string>{"N.D.B=2", "N.D.W=314159"}));
}

// The payload forms a broker may hand over: empty, without a buffer, a
// lone zero byte, our publications' one trailing zero, and the length limit
// counted without that zero.
TEST(MQTTReceivedMessage, PayloadFormsAndTheirLimit) {
    const std::string limit(kMaxMQTTPayloadBytes, 'p');
    // Length is passed on its own, so it can contradict Bytes or come with a null buffer. Fault
    // tells whether an error text is expected; the payload is empty then.
    const struct {
        const char* Name;
        std::string Bytes;
        int Length;
        bool NullBuffer;
        std::string Payload;
        bool Fault;
    } cases[] = {
        {"empty", "", 0, false, "", false},
        {"no buffer", "", 5, true, "", false},
        {"negative length", "ab", -1, false, "", false},
        {"a lone zero", std::string(1, '\0'), 1, false, "", false},
        {"one trailing zero", std::string("ab\0", 3), 3, false, "ab", false},
        {"two trailing zeros", std::string("ab\0\0", 4), 4, false, std::string("ab\0", 3), false},
        {"the limit", limit, int(limit.size()), false, limit, false},
        {"the limit and a zero", limit + '\0', int(limit.size() + 1), false, limit, false},
        {"a byte past the limit and a zero", limit + "p" + '\0', int(limit.size() + 2), false, "", true},
    };
    // Two trailing zeros lose one, so 4 bytes become 3. In the last case the limit plus 2 bytes,
    // minus the zero, is still one too many, so the message carries a fault.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const auto message = MakeReceivedMessage(1, "plant/w", c.NullBuffer ? nullptr : c.Bytes.data(), c.Length, 0,
                                                 false);
        EXPECT_EQ(message.Payload, c.Payload);
        EXPECT_EQ(message.Fault.empty(), !c.Fault) << message.Fault;
        EXPECT_EQ(message.Topic, "plant/w");
    }
    EXPECT_EQ(MakeReceivedMessage(1, "\xFF/w", "1", 1, 0, false).Topic, "") << "a topic that is not UTF-8";
}

TEST_F(MQTTReceivingTest, TheStopUnsubscribesOnlyWhileConnected) {
    StartAll();
    Client->StopMQTTClient();
    ASSERT_TRUE(Broker->WaitForLog("Received UNSUBSCRIBE from d", 2));

    Runtime.Services.MQTT.Password = "wrong";
    // The start returns true before the broker has answered; the refusal comes later as an error
    // line. This client was never connected, so the count of unsubscribes stays at 2.
    ASSERT_TRUE(Client->StartMQTTClient());
    ASSERT_TRUE(Broker->WaitForLog("not authorised"));
    Client->StopMQTTClient();
    EXPECT_EQ(qrvtest::TMosquittoBroker::Occurrences(Broker->Log(), "Received UNSUBSCRIBE from d"), 2u);
    EXPECT_EQ(Errors(), std::vector<std::string>{"Connection Refused: not authorised."})
        << "the broker's refusal, and no failed unsubscribe";
}

// Its unsubscribe at the stop fails for the same reason and posts nothing.
TEST_F(MQTTReceivingTest, AFailedSubscriptionNamesItsTopicOnce) {
    StartBroker();
    // The wildcard # is valid only as the last level, so the library refuses this filter without
    // sending it. The other subscription must go through all the same.
    Build(BrokerMain(Broker->Port()), {{"W", "int32", Subscribing("plant/w")}, {"B", "int32", Subscribing("a/#/b")}});
    Connect();
    ASSERT_TRUE(Broker->WaitForLog("plant/w (QoS 0)")) << Broker->Log();
    Client->StopMQTTClient();
    EXPECT_EQ(Errors(), std::vector<std::string>{"Error Subscribe=The input parameters is invalid (a/#/b: Invalid "
                                                 "function arguments provided.)"});
}

// The disconnect follows the broker's acknowledgement of every
// unsubscribe; one written before it ends the connection uncleanly and the
// broker posts the will.
TEST_F(MQTTReceivingTest, ACleanStopWithManySubscriptionsLeavesNoWill) {
    StartBroker();
    StartObserver();
    std::vector<std::tuple<std::string, std::string, std::vector<std::string>>> tags;
    for (int i = 0; i < 8; ++i) tags.push_back({"T" + std::to_string(i), "int32", Subscribing("plant/t" + std::to_string(i))});
    Build(BrokerMain(Broker->Port()), tags);
    for (int round = 1; round <= 15; ++round) {
        Connect();
        // The log grows over all rounds, so round n waits for the n-th line of the last topic.
        ASSERT_TRUE(Broker->WaitForLog("plant/t7 (QoS 0)", size_t(round))) << round;
        Client->StopMQTTClient();
    }
    Settle();
    // A broker publishes the will when a connection ends without a disconnect packet, so one cut
    // short in any of the 15 rounds would show here.
    EXPECT_TRUE(Observer->On("Will").empty()) << Broker->Log();
    EXPECT_TRUE(Errors().empty()) << ::testing::PrintToString(Errors());
}

// A broker that acknowledges nothing after the connection: the stop waits
// for the unsubscribes' acknowledgements, within its bound.
TEST_F(MQTTReceivingTest, TheStopWaitsForUnacknowledgedUnsubscribesWithinItsBound) {
    TFakeMqttBroker fake({TAnswer::ConnAck});
    Build(BrokerMain(fake.Port()), {{"W", "int32", Subscribing("plant/w")}, {"S", "string", Subscribing("plant/s")}});
    Connect();
    const auto before = std::chrono::steady_clock::now();
    Client->StopMQTTClient();
    const auto took = std::chrono::steady_clock::now() - before;
    // The lower bound shows that the stop did wait for the acknowledgements, the upper one that it
    // gave up by itself.
    EXPECT_GE(took, std::chrono::milliseconds(1900));
    EXPECT_LT(took, std::chrono::milliseconds(3500));
    EXPECT_FALSE(Client->Connected());
}

// The fake broker takes each connection and never answers it. The watchdog
// shares the last attempt: it does nothing for an interval after the
// message's reconnect.
TEST_F(MQTTReceivingTest, AMessageWhileNotConnectedIsDroppedAndReconnectsOncePerInterval) {
    TFakeMqttBroker fake({TAnswer::Nothing, TAnswer::Nothing, TAnswer::Nothing, TAnswer::Nothing});
    BuildTags(fake.Port());
    // The client takes its time from here, so the test moves the clock itself. Atomic, because the
    // client may read it from another thread.
    std::atomic<uint32_t> now{1000};
    MakeClient(std::nullopt, [&] { return now.load(); });
    Client->StartWithRunMode();
    ASSERT_TRUE(fake.WaitForConnects(1));
    T_received_MQTT_msg message;
    message.Topic = "plant/w";
    message.Payload = "1";
    // The start at 1000 counts as the first attempt. At 1500 and at 2000, exactly 1000 later,
    // nothing happens; at 2001 the message reconnects, and the interval begins anew. The watchdog
    // then stays idle at 3001 and acts at 3002.
    for (uint32_t at : {1500u, 2000u}) {
        now = at;
        // Called directly, as a client without a connection gets no messages. The result is false
        // even when a reconnect follows: the message is lost either way.
        EXPECT_FALSE(Client->HandleMQTTMessage(message));
    }
    Settle();
    EXPECT_EQ(fake.Accepted(), 1);
    now = 2001;
    EXPECT_FALSE(Client->HandleMQTTMessage(message));
    EXPECT_TRUE(fake.WaitForConnects(2));
    now = 3001;
    Client->CheckMQTTConnection();
    EXPECT_EQ(Messages.Count("async not connected in during timeout"), 0u);
    now = 3002;
    Client->CheckMQTTConnection();
    EXPECT_EQ(Messages.Count("async not connected in during timeout"), 1u);
    EXPECT_TRUE(QueuedTexts().empty());
    // The clock and the fake broker are locals, while the client belongs to the fixture, so it
    // must be stopped before they go.
    Client->StopBeforeNodeThreads();
}

TEST_F(MQTTReceivingTest, ABrokerThatBreaksTheProtocolOrClosesIsSurvived) {
    for (TAnswer answer : {TAnswer::MalformedPublish, TAnswer::Close}) {
        Messages.Clear();
        TFakeMqttBroker fake({answer});
        Runtime.Services.MQTTEnabled = true;
        Runtime.Services.MQTT.Port = fake.Port();
        Runtime.Services.MQTT.ReconnectTimeOut = 0;
        MakeClient();
        std::atomic<bool> watching{true};
        std::thread watchdog([&] {
            while (watching) {
                Client->CheckMQTTConnection();
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });
        Core.Shell.RunModeActive = true;
        Client->StartWithRunMode();
        // Not an ASSERT: returning here would destroy a std::thread that was not joined, which
        // ends the process.
        EXPECT_TRUE(Messages.WaitFor("Success connection", 2));
        // The watchdog ends before the client is stopped, so that it cannot start a third
        // connection; exactly two are expected.
        watching = false;
        watchdog.join();
        Client->StopBeforeNodeThreads();
        const auto texts = Messages.Texts();
        // The first disconnection must be followed directly by a line with its reason. The checks
        // against the end come before the access.
        const auto disconnection = std::find(texts.begin(), texts.end(), "Disconnection");
        ASSERT_NE(disconnection, texts.end()) << ::testing::PrintToString(texts);
        ASSERT_NE(disconnection + 1, texts.end());
        EXPECT_EQ(disconnection[1].rfind("Disconnection: ", 0), 0u) << disconnection[1];
        EXPECT_EQ(std::count(texts.begin(), texts.end(), "Success connection"), 2);
    }
}

}  // namespace
}  // namespace qrv::serving::testing
