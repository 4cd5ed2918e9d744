/*
 * Checks what the MQTT client sends for published tag values, end to end over a running broker. A
 * test builds four tags, connects the client, hands it values and compares the payloads a separate
 * observer received, byte for byte. Lines posted to the message log are checked too, mainly for
 * refusals and errors. A script has to be set before the client connects, since the start already
 * rejects one that does not parse.
 */
#include <gtest/gtest.h>

#include "MQTTFixture.h"
#include "config/ScriptTextCodec.h"

namespace qrv::serving::testing {
namespace {

std::vector<std::string> Publishing(const std::string& topic, bool onChange) {
    return {"MQTT_Publish=true", "MQTT_PublishTopic=" + topic,
            std::string("MQTT_PublishOnChange=") + (onChange ? "true" : "false")};
}

class MQTTPublishingTest : public MQTTTest {
protected:
    // Tags F (float), S (string), I (int32, on change) and J (int32, every
    // read), published on plant/f, plant/s, plant/i and plant/j.
    void SetUp() override {
        StartBroker();
        StartObserver();
    }
    // The broker must be running, since its port goes into the settings. Lines in mainExtra come
    // after the fixture's own lines.
    void BuildTags(std::vector<std::string> mainExtra = {}) {
        std::vector<std::string> main = BrokerMain(Broker->Port());
        main.insert(main.end(), mainExtra.begin(), mainExtra.end());
        Build(main, {{"F", "float", Publishing("plant/f", true)},
                     {"S", "string", Publishing("plant/s", true)},
                     {"I", "int32", Publishing("plant/i", true)},
                     {"J", "int32", Publishing("plant/j", false)}});
    }
    void UseScript(const std::string& text) { Runtime.Services.MQTT.PublishScript = config::EncodeScriptText(text); }
    // Publishes J as a marker and waits for it: what came before it has come.
    void Flush() {
        static int marker = 1000;
        // Counted before the marker is sent, because J may have published before. No earlier J
        // message may still be on its way, as it would end the wait too soon, and J's topic must
        // be plant/j. A timeout fails the test but returns only from this helper.
        const size_t seen = Observer->On("plant/j").size();
        Publish("J", ++marker);
        ASSERT_TRUE(Observer->WaitFor("plant/j", seen + 1));
    }
    std::vector<std::string> Payloads(const std::string& topic) {
        std::vector<std::string> payloads;
        for (const auto& m : Observer->On(topic)) payloads.push_back(m.Payload);
        return payloads;
    }
};

TEST_F(MQTTPublishingTest, ValuesGoOutAsTheirUtf8BytesAndAZeroByte) {
    BuildTags({"FPPrecisionKoefficient=1"});
    Connect();
    Publish("F", 12.5);
    PublishText("S", u"Давление");
    ASSERT_TRUE(Observer->WaitFor("plant/s"));
    // The length is given because a std::string built from the characters alone would end at the
    // zero byte: four characters and the zero make 5. F needs no wait of its own, as it was sent
    // before S on the same connection.
    EXPECT_EQ(Payloads("plant/f"), std::vector<std::string>{std::string("\x31\x32\x2E\x35\x00", 5)});
    EXPECT_EQ(Payloads("plant/s"),
              std::vector<std::string>{std::string("\xD0\x94\xD0\xB0\xD0\xB2\xD0\xBB\xD0\xB5\xD0\xBD\xD0\xB8\xD0\xB5", 16) +
                                       std::string(1, '\0')});
}

TEST_F(MQTTPublishingTest, TheBuiltInScriptPostsItsLineForTheTag) {
    BuildTags({"FPPrecisionKoefficient=1"});
    Connect();
    Publish("F", 12.5);
    ASSERT_TRUE(Observer->WaitFor("plant/f"));
    bool posted = false;
    // The time in the middle varies, so only the two ends are compared. They take 11 and 15
    // characters, 26 together; the length test leaves room for the time and keeps the substr
    // position from wrapping below zero.
    for (const auto& m : Messages.All())
        posted |= m.Level == "script" && m.Source == "N.D.F" && m.Text.rfind("12.5; 192; ", 0) == 0 &&
                  m.Text.size() > 30 && m.Text.substr(m.Text.size() - 15) == "; plant/f; 12.5";
    EXPECT_TRUE(posted) << "value; quality; time; topic; payload: " << ::testing::PrintToString(Messages.All().size());
}

TEST_F(MQTTPublishingTest, AnOnChangeTagGoesOutOncePerConnectionThenOnItsChanges) {
    BuildTags();
    Connect();
    for (int i = 0; i < 3; ++i) Publish("I", 5);
    Flush();
    EXPECT_EQ(Payloads("plant/i"), std::vector<std::string>{std::string("5\0", 2)});
    Publish("I", 5, 0);  // a quality alone is no change
    Publish("I", 6);
    Flush();
    EXPECT_EQ(Observer->On("plant/i").size(), 2u);

    // The restart forgets the value sent last, so 6 goes out again although nothing changed, and
    // the second 6 is held back. That gives 5, 6, 6 over the two connections.
    Client->StopMQTTClient();
    Connect();
    Publish("I", 6);
    Publish("I", 6);
    Flush();
    EXPECT_EQ(Payloads("plant/i"), (std::vector<std::string>{std::string("5\0", 2), std::string("6\0", 2),
                                                             std::string("6\0", 2)}));
}

TEST_F(MQTTPublishingTest, ATagWithoutOnChangeGoesOutAfterEveryRead) {
    BuildTags();
    Connect();
    for (int i = 0; i < 3; ++i) Publish("J", 7);
    ASSERT_TRUE(Observer->WaitFor("plant/j", 3));
    EXPECT_EQ(Payloads("plant/j"), std::vector<std::string>(3, std::string("7\0", 2)));
}

TEST_F(MQTTPublishingTest, NothingGoesOutWhileNotConnected) {
    BuildTags();
    // Neither sent later nor remembered as sent: if it were remembered, the same 5 after the
    // connection would be held back as unchanged.
    Publish("I", 5);
    Connect();
    Publish("I", 5);
    Flush();
    EXPECT_EQ(Payloads("plant/i"), std::vector<std::string>{std::string("5\0", 2)});
}

// The script shows what it was given and what it returns decides.
TEST_F(MQTTPublishingTest, TheScriptGetsTheTopicAsNumberOrTextAndItsResultsDecide) {
    BuildTags();
    // The value picks the case: 1 returns true first, which refuses the message, 2 and 3 leave the
    // topic or the payload empty, and 4 asks for QoS 2 and retain. Anything else echoes the
    // arguments to out/number or out/string, named after the Lua type of the topic.
    UseScript(
        "function getMQTTTopicPayload(id,srctopic,srcqos,srcretain,v,q,t)\r\n"
        "  if v == '1' then return true, 'out/refused', v end\r\n"
        "  if v == '2' then return false, '', v end\r\n"
        "  if v == '3' then return false, 'out/empty', '' end\r\n"
        "  if v == '4' then return false, 'out/qos', v, 2, true end\r\n"
        "  return false, 'out/' .. type(srctopic), tostring(srctopic) .. '|' .. id .. '|' .. q .. '|' ..\r\n"
        "    srcqos .. '|' .. tostring(srcretain) .. '|' .. #t\r\n"
        "end\r\n");
    TagOf("I")->MQTT_PublishTopic = "17";
    TagOf("J")->MQTT_PublishTopic = "17a";
    TagOf("I")->MQTT_PublishOnChange = false;
    Connect();
    Publish("I", 0);
    Publish("J", 0);
    ASSERT_TRUE(Observer->WaitFor("out/string"));
    // The last field is the length of the time text. The echo itself also has 23 characters, and
    // the zero byte makes 24.
    EXPECT_EQ(Payloads("out/number"), std::vector<std::string>{std::string("17|N.D.I|192|0|false|23\0", 24)});
    EXPECT_EQ(Payloads("out/string"), std::vector<std::string>{std::string("17a|N.D.J|192|0|false|23\0", 25)});
    // The closing 0 is the marker: its echo is the second on out/number, and by then the four
    // cases before it have been handled.
    for (int value : {1, 2, 3, 4, 0}) Publish("I", value);
    ASSERT_TRUE(Observer->WaitFor("out/number", 2));
    const auto qos = Observer->On("out/qos");
    ASSERT_EQ(qos.size(), 1u);
    EXPECT_EQ(qos[0].Qos, 0);
    EXPECT_TRUE(Observer->On("out/refused").empty());
    EXPECT_TRUE(Observer->On("out/empty").empty());
    EXPECT_TRUE(Observer->On("").empty());
    // Subscribes after the out/qos message was sent, so it could get it only as a retained one.
    // The round trip of J gives the broker time to deliver it.
    qrvtest::TMqttObserver late(Broker->Port(), "observer", "watch");
    Publish("J", 0);
    ASSERT_TRUE(Observer->WaitFor("out/string", 2));
    EXPECT_TRUE(late.On("out/qos").empty()) << "published retained";
}

TEST_F(MQTTPublishingTest, EveryPublicationHasTheSettingsQosAndRetain) {
    BuildTags({"MQTT_QOS=1", "MQTT_SUBQOS=2", "MQTT_RETAIN=true"});
    UseScript("function getMQTTTopicPayload(id,srctopic,srcqos,srcretain,v,q,t)\r\n"
              "  return false, srctopic, v, 0, false\r\n"
              "end\r\n");
    Connect();
    Publish("J", 3);
    ASSERT_TRUE(Observer->WaitFor("plant/j"));
    EXPECT_EQ(Observer->On("plant/j")[0].Qos, 1);
    // A broker clears the retain flag on messages it forwards to standing subscriptions, so a
    // client that subscribes later is needed to see it set.
    qrvtest::TMqttObserver late(Broker->Port(), "observer", "watch", "plant/j");
    ASSERT_TRUE(late.WaitFor("plant/j"));
    EXPECT_TRUE(late.On("plant/j")[0].Retain);
}

TEST_F(MQTTPublishingTest, AFailedPublicationNamesItsTopicOnceWhileItRepeats) {
    BuildTags();
    Connect();
    // A wildcard is valid in a subscription but not in a topic to publish to, so the publish call
    // itself fails and no broker answer has to be awaited.
    TagOf("J")->MQTT_PublishTopic = "plant/+";
    Publish("J", 1);
    Publish("J", 2);
    const std::string failure = "Error Publish=plant/+: Invalid function arguments provided.";
    EXPECT_EQ(Messages.Count(failure), 1u) << ::testing::PrintToString(Messages.Texts());
    TagOf("J")->MQTT_PublishTopic = "plant/j";
    Flush();
    TagOf("J")->MQTT_PublishTopic = "plant/+";
    Publish("J", 3);
    EXPECT_EQ(Messages.Count(failure), 1u) << "another topic's success leaves the failing one as it was";
}

TEST_F(MQTTPublishingTest, ATagWithAnEmptyTopicIsReportedAndStops) {
    BuildTags();
    Connect();
    TagOf("J")->MQTT_PublishTopic.clear();
    Publish("J", 1);
    EXPECT_FALSE(TagOf("J")->MQTT_Publish);
    EXPECT_EQ(Messages.Count("N.D.J has empty topic"), 1u);
    Publish("J", 2);
    EXPECT_EQ(Messages.Count("N.D.J has empty topic"), 1u);
}

TEST_F(MQTTPublishingTest, AScriptErrorStopsPublishingUntilTheClientRestartsAndTheTagForTheRun) {
    BuildTags({"FPPrecisionKoefficient=1"});
    UseScript("function getMQTTTopicPayload(id,srctopic,srcqos,srcretain,v,q,t)\r\n"
              "  if id == 'N.D.I' then error('no payload for ' .. id) end\r\n"
              "  return false, srctopic, v\r\n"
              "end\r\n");
    Connect();
    Publish("I", 1);
    EXPECT_FALSE(TagOf("I")->MQTT_Publish);
    bool reported = false;
    for (const auto& m : Messages.All())
        reported |= m.Level == "err" && m.Text.find("no payload for N.D.I") != std::string::npos;
    EXPECT_TRUE(reported);
    Publish("F", 2.5);
    Client->StopMQTTClient();
    Connect();
    Publish("F", 3.5);
    ASSERT_TRUE(Observer->WaitFor("plant/f"));
    EXPECT_EQ(Payloads("plant/f"), std::vector<std::string>{std::string("3.5\0", 4)});
    EXPECT_FALSE(TagOf("I")->MQTT_Publish);
}

// Also an empty script; reported once per start of the client.
TEST_F(MQTTPublishingTest, WithoutTheFunctionNothingIsPublished) {
    BuildTags();
    for (const std::string script : {"x = 1\r\n", ""}) {
        Messages.Clear();
        UseScript(script);
        Connect();
        Publish("J", 1);
        Publish("J", 2);
        EXPECT_EQ(Messages.Count("function getMQTTTopicPayload not found"), 1u) << script;
        Client->StopMQTTClient();
    }
    Settle();
    EXPECT_TRUE(Observer->On("plant/j").empty());
}

TEST_F(MQTTPublishingTest, AScriptWithASyntaxErrorRefusesTheStart) {
    BuildTags();
    UseScript("function getMQTTTopicPayload(id\r\n");
    EXPECT_FALSE(Client->StartMQTTClient());
    const auto texts = Messages.Texts();
    // One line and no more: the start ends at the script error, before any message about
    // connecting.
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].rfind("Publish script:", 0), 0u) << texts[0];
    EXPECT_EQ(Messages.All()[0].Level, "err");
}

}  // namespace
}  // namespace qrv::serving::testing
