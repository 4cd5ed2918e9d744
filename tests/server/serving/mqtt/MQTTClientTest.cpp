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
        for (size_t i = given; i < keys.size(); ++i) main.push_back(keys[i] + "=");
        Settings(main);
        Messages.Clear();
        EXPECT_FALSE(Client->StartMQTTClient()) << refusals[given];
        EXPECT_EQ(Messages.Texts(), std::vector<std::string>{refusals[given]});
        EXPECT_EQ(Messages.All().at(0).Level, "err");
    }
}

TEST_F(MQTTClientTest, ConnectCarriesTheProtocolTheUserAloneAndTheWill) {
    const std::vector<std::tuple<std::string, std::string, int>> cases = {
        {"v3.1", "MQIsdp", 3}, {"3.1", "MQTT", 4}, {"V3.1", "MQTT", 4}};
    MakeClient();
    for (const auto& [version, name, level] : cases) {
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
        EXPECT_FALSE(connect.HasPassword);
        EXPECT_EQ(connect.WillTopic, "Will");
        EXPECT_EQ(connect.WillPayload, std::string("A\0", 2));
        Client->StopMQTTClient();
    }
}

TEST_F(MQTTClientTest, AUserWithoutPasswordIsRefusedByTheBroker) {
    StartBroker();
    MakeClient();
    Settings({"MQTT_PORT=" + std::to_string(Broker->Port()), "MQTT_USERNAME=qrv"});
    ASSERT_TRUE(Client->StartMQTTClient());
    ASSERT_TRUE(Broker->WaitForLog("not authorised")) << Broker->Log();
    Client->StopMQTTClient();
    EXPECT_EQ(Messages.Count("Success connection"), 0u);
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
    EXPECT_EQ(Messages.Texts(), (std::vector<std::string>{"mosquitto_connect_async", "mosquitto_loop_start",
                                                          "Success connection", "Client destroy"}));
    for (const auto& m : Messages.All()) EXPECT_EQ(m.Level, "inf") << m.Text;
}

TEST_F(MQTTClientTest, AKilledClientLeavesItsWill) {
    StartBroker();
    StartObserver();
    win::TProcess child;
    ASSERT_EQ(child.Start({MQTT_WILL_CLIENT, {MQTT_WILL_CLIENT, std::to_string(Broker->Port())}, "", {}}), 0);
    ASSERT_TRUE(Broker->WaitForLog("as d ")) << Broker->Log();
    child.Terminate();
    child.Wait(5000);
    ASSERT_TRUE(Observer->WaitFor("Will"));
    EXPECT_EQ(Observer->On("Will")[0].Payload, std::string("\x41\x00", 2));
}

}  // namespace
}  // namespace qrv::serving::testing
