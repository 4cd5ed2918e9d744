/*
 * Drives the MQTT client through starts, refusals, reconnects and stops, and judges it by its
 * posted messages and by what a broker saw. A test puts Main lines through the settings reader
 * into the run-time model, and the next start of the client works from them. The scripted broker
 * serves where the bytes of the CONNECT matter or no real session is needed; mosquitto serves
 * where passwords, disconnects or the will are at stake. A start only launches the connection, so
 * tests wait for a message or a broker log line before they check its outcome.
 */
#include <gtest/gtest.h>

#include "FakeMqttBroker.h"
#include "MQTTFixture.h"
#include "win/Process.h"

namespace qrv::serving::testing {
namespace {

using qrvtest::TMosquittoBroker;
using TAnswer = TFakeMqttBroker::TAnswer;

class MQTTClientTest : public MQTTTest {
protected:
    // Replaces the whole service settings, so nothing from an earlier call remains and a key that
    // is not listed gets whatever the reader gives for a missing one.
    void Settings(const std::vector<std::string>& main) {
        Runtime.Services = ReadServiceSettings(config::TPropertyList(main), Runtime.MqttCertificateFolder);
    }
};

// Each start has the keys before its expected refusal given; the first empty
// one is the only one reported.
TEST_F(MQTTClientTest, EmptyRequiredSettingsRefuseTheStartInOrder) {
    MakeClient();
    const std::vector<std::string> keys = {"MQTT_USERID", "MQTT_WILLTOPIC", "MQTT_HOST", "MQTT_WILLPAYLOAD",
                                           "MQTT_USERNAME"};
    const std::vector<std::string> refusals = {
        "User ID is empty.Start MQTT not enabled", "Will topic is empty.Start MQTT not enabled",
        "Host name is empty.Start MQTT not enabled", "Will payload is empty.Start MQTT not enabled",
        "User name is empty.Start MQTT not enabled"};
    for (size_t given = 0; given < keys.size(); ++given) {
        std::vector<std::string> main{"MQTTEnable=true"};
        // Keys before the current one are left out, the rest are present but empty. With given = 2
        // the lines hold an empty host, will payload and user name, and only the host is reported.
        for (size_t i = given; i < keys.size(); ++i) main.push_back(keys[i] + "=");
        Settings(main);
        Messages.Clear();
        EXPECT_FALSE(Client->StartMQTTClient()) << refusals[given];
        // Comparing the whole list also catches a second refusal posted by the same start.
        EXPECT_EQ(Messages.Texts(), std::vector<std::string>{refusals[given]});
        EXPECT_EQ(Messages.All().at(0).Level, "err");
    }
}

TEST_F(MQTTClientTest, ConnectCarriesTheProtocolTheUserAloneAndTheWill) {
    // Only the exact text "v3.1" selects the older protocol, name MQIsdp with level 3; a missing
    // or capital V ends in MQTT with level 4.
    const std::vector<std::tuple<std::string, std::string, int>> cases = {
        {"v3.1", "MQIsdp", 3}, {"3.1", "MQTT", 4}, {"V3.1", "MQTT", 4}};
    MakeClient();
    for (const auto& [version, name, level] : cases) {
        // A fresh broker for each case makes its first recorded packet the one of this case. It
        // sends no CONNACK, as the CONNECT alone is examined.
        TFakeMqttBroker fake({TAnswer::Nothing});
        Settings({"MQTT_PORT=" + std::to_string(fake.Port()), "MQTT_USERNAME=qrv", "MQTT_PASSWORD=",
                  "MQTTVersionProtocol=" + version});
        ASSERT_TRUE(Client->StartMQTTClient());
        ASSERT_TRUE(fake.WaitForConnects(1)) << version;
        const TConnectPacket connect = fake.Connects()[0];
        EXPECT_EQ(connect.ProtocolName, name) << version;
        EXPECT_EQ(connect.Level, level) << version;
        EXPECT_EQ(connect.ClientId, "d");
        EXPECT_EQ(connect.UserName, "qrv");
        // An empty password line must leave the password flag clear, not send a password of length
        // zero.
        EXPECT_FALSE(connect.HasPassword);
        EXPECT_EQ(connect.WillTopic, "Will");
        // The explicit length keeps the zero byte, at which a plain literal would end.
        EXPECT_EQ(connect.WillPayload, std::string("A\0", 2));
        Client->StopMQTTClient();
    }
}

TEST_F(MQTTClientTest, AUserWithoutPasswordIsRefusedByTheBroker) {
    StartBroker();
    MakeClient();
    Settings({"MQTT_PORT=" + std::to_string(Broker->Port()), "MQTT_USERNAME=qrv"});
    // The start itself succeeds, since the refusal comes later from the broker.
    ASSERT_TRUE(Client->StartMQTTClient());
    ASSERT_TRUE(Broker->WaitForLog("not authorised")) << Broker->Log();
    Client->StopMQTTClient();
    EXPECT_EQ(Messages.Count("Success connection"), 0u);
}

// The library tries again every second; the broker's reason is posted once.
TEST_F(MQTTClientTest, AWrongPasswordPostsTheBrokersReasonOnce) {
    StartBroker();
    MakeClient();
    Settings({"MQTT_PORT=" + std::to_string(Broker->Port()), "MQTT_USERNAME=qrv", "MQTT_PASSWORD=wrong"});
    ASSERT_TRUE(Client->StartMQTTClient());
    // Three refusals in the log prove that the client has retried at least twice, which makes the
    // single message below meaningful.
    ASSERT_TRUE(Broker->WaitForLog("not authorised", 3, std::chrono::seconds(10))) << Broker->Log();
    Client->StopMQTTClient();
    const std::string reason = "Connection Refused: not authorised.";
    std::vector<std::string> levels;
    for (const auto& m : Messages.All())
        if (m.Text == reason) levels.push_back(m.Level);
    // One entry shows both that the reason was posted once and that its level was an error.
    EXPECT_EQ(levels, std::vector<std::string>{"err"}) << ::testing::PrintToString(Messages.Texts());
    EXPECT_EQ(Messages.Count("Success connection"), 0u);

    Messages.Clear();
    ASSERT_TRUE(Client->StartMQTTClient());
    EXPECT_TRUE(Messages.WaitFor(reason)) << "a new start posts it again";
    Client->StopMQTTClient();
}

TEST_F(MQTTClientTest, KeepAliveAndQosOutsideTheirRangesRefuseTheStart) {
    // One broker is enough for all the cases, because the result of a start does not depend on an
    // answer.
    TFakeMqttBroker fake({TAnswer::Nothing});
    MakeClient();
    // The limits are tried from both sides. 70000 cut to 16 bits would be 4464 and pass as valid,
    // so the range has to be checked on the full number.
    const struct {
        std::string Line;
        std::string Refusal;  // none: the start goes on
    } cases[] = {
        {"MQTT_KEEPALIVE=2", "MQTT_KEEPALIVE=2 is outside 5..65535.Start MQTT not enabled"},
        {"MQTT_KEEPALIVE=4", "MQTT_KEEPALIVE=4 is outside 5..65535.Start MQTT not enabled"},
        {"MQTT_KEEPALIVE=5", ""},
        {"MQTT_KEEPALIVE=65535", ""},
        {"MQTT_KEEPALIVE=65536", "MQTT_KEEPALIVE=65536 is outside 5..65535.Start MQTT not enabled"},
        {"MQTT_KEEPALIVE=70000", "MQTT_KEEPALIVE=70000 is outside 5..65535.Start MQTT not enabled"},
        {"MQTT_QOS=7", "MQTT_QOS=7 is outside 0..2.Start MQTT not enabled"},
        {"MQTT_QOS=-1", "MQTT_QOS=-1 is outside 0..2.Start MQTT not enabled"},
        {"MQTT_QOS=2", ""},
        {"MQTT_SUBQOS=3", "MQTT_SUBQOS=3 is outside 0..2.Start MQTT not enabled"},
        {"MQTT_WILLQOS=3", "MQTT_WILLQOS=3 is outside 0..2.Start MQTT not enabled"},
        {"MQTT_WILLQOS=0", ""},
    };
    for (const auto& c : cases) {
        Settings({"MQTT_PORT=" + std::to_string(fake.Port()), "MQTT_USERNAME=qrv", c.Line});
        Messages.Clear();
        EXPECT_EQ(Client->StartMQTTClient(), c.Refusal.empty()) << c.Line;
        if (!c.Refusal.empty()) {
            EXPECT_EQ(Messages.Texts(), std::vector<std::string>{c.Refusal});
            EXPECT_EQ(Messages.All().at(0).Level, "err");
        }
        // Also called after a refused start, so a stop without a running client must be harmless.
        // An accepted one has to end before the next settings replace its own.
        Client->StopMQTTClient();
    }
}

// The earlier client's network thread ends before the start replaces what
// it reads, also when the start is then refused.
TEST_F(MQTTClientTest, ASecondStartEndsTheEarlierClientFirst) {
    StartBroker();
    MakeClient();
    Settings(BrokerMain(Broker->Port()));
    Connect();
    // An empty host makes the next start fail, yet that start must still have ended the connection
    // made above.
    Runtime.Services.MQTT.Host.clear();
    EXPECT_FALSE(Client->StartMQTTClient());
    EXPECT_FALSE(Client->Connected());
    EXPECT_TRUE(Broker->WaitForLog("Client d disconnected")) << Broker->Log();
    Settings(BrokerMain(Broker->Port()));
    Connect();
    // No stop in between: this start has to replace a client that is connected.
    Connect();
    // The three successful connects are counted across the restarts; the refused start adds
    // nothing.
    EXPECT_EQ(Client->ConnectionCount(), 3);
    Client->StopMQTTClient();
}

TEST_F(MQTTClientTest, StartConnectsAndStopDestroys) {
    StartBroker();
    MakeClient();
    Settings(BrokerMain(Broker->Port()));
    Connect();
    EXPECT_TRUE(Client->Connected());
    EXPECT_EQ(Client->ConnectionCount(), 1);
    EXPECT_TRUE(Client->StopMQTTClient());
    EXPECT_FALSE(Client->Connected());
    // The order is fixed because Connect returns only after the success message, so the stop
    // cannot post before it.
    EXPECT_EQ(Messages.Texts(), (std::vector<std::string>{"mosquitto_connect_async", "mosquitto_loop_start",
                                                          "Success connection", "Client destroy"}));
    for (const auto& m : Messages.All()) EXPECT_EQ(m.Level, "inf") << m.Text;
}

TEST_F(MQTTClientTest, AKilledClientLeavesItsWill) {
    StartBroker();
    // The observer must be subscribed before the kill, or it could miss the will.
    StartObserver();
    // A process of its own can be killed without a DISCONNECT; after a regular one the broker
    // would discard the will.
    win::TProcess child;
    ASSERT_EQ(child.Start({MQTT_WILL_CLIENT, {MQTT_WILL_CLIENT, std::to_string(Broker->Port())}, "", {}}), 0);
    // Killed before the broker has accepted its CONNECT, the child would leave no will behind.
    ASSERT_TRUE(Broker->WaitForLog("as d ")) << Broker->Log();
    child.Terminate();
    child.Wait(5000);
    ASSERT_TRUE(Observer->WaitFor("Will"));
    EXPECT_EQ(Observer->On("Will")[0].Payload, std::string("\x41\x00", 2));
}

}  // namespace
}  // namespace qrv::serving::testing
