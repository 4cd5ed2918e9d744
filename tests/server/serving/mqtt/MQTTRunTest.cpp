// End to end: run mode starts a PROGRAM node whose script device counts a
// tag up on every pass, then the MQTT client as a run-mode service; the
// observer receives the counts, and its message to a subscribed topic
// reaches the tag's OnWrite script, whose result comes back published; the
// scheduler runs the watchdog, and the stop of run mode stops the client.
#include <gtest/gtest.h>

#include "MQTTFixture.h"
#include "config/ScriptTextCodec.h"
#include "support/ScriptRunMode.h"

namespace qrv::serving::testing {
namespace {

constexpr const char* kDeviceScript =
    "n = 0\r\n"
    "function OnInit() end\r\n"
    "function OnBeforeReading() end\r\n"
    "function OnAfterReading() n = n + 1; server.WriteTag('P.S.Counter', n) end\r\n"
    "function OnClose() end\r\n";

constexpr const char* kWriteScript =
    "function OnInit() end\r\n"
    "function OnWrite() server.WriteTag('P.S.Seen', server.ReadCurrentTag() * 2) end\r\n";

class MQTTRunTest : public MQTTTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(scriptRun.InstallScriptPackage(QRV_SCRIPT_PACKAGE_DIR, Data.Path()));
        StartBroker();
        StartObserver();
        std::vector<std::string> main{"Category=Main", "NameInTree=Server"};
        for (const auto& line : BrokerMain(Broker->Port())) main.push_back(line);
        config::TreeNode* root = Add(nullptr, main);
        config::TreeNode* node = Add(root, {"Category=Bus", "NameInTree=P", "TypeNode=PROGRAM", "Enabled=true"});
        config::TreeNode* device =
            Add(node, {"Category=Device", "NameInTree=S", "Enabled=true", "TypeDevice=PLUGIN", "SubTypeDevice=SCRIPT",
                       "ReadingInterval=20", "TReadingInterval=ms", "EnableScript=true",
                       "SourceCodeScript=" + config::EncodeScriptText(kDeviceScript)});
        Tag(device, "Counter", "int32",
            {"MQTT_Publish=true", "MQTT_PublishTopic=plant/counter", "MQTT_PublishOnChange=true"});
        Tag(device, "Target", "double",
            {"MQTT_Subscribe=true", "MQTT_SubscribeTopic=plant/target", "EnableProgramBeforeTagWrite=true",
             "SourceCodeWrite=" + config::EncodeScriptText(kWriteScript)});
        Tag(device, "Seen", "double", {"MQTT_Publish=true", "MQTT_PublishTopic=plant/seen"});
        MakeClient();
        Runtime.RunModeServices.push_back(Client.get());
    }
    void TearDown() override { std::erase(Runtime.RunModeServices, Client.get()); }

    TScriptRunMode scriptRun{Runtime};
    TRunMode& run = scriptRun.Run();
};

TEST_F(MQTTRunTest, CountsGoOutAndAWrittenPayloadReachesTheWriteScript) {
    ASSERT_EQ(run.StartRunMode(Tree), "");
    ASSERT_TRUE(Messages.WaitFor("Success connection"));
    ASSERT_TRUE(Observer->WaitFor("plant/counter", 3));
    const auto counts = Observer->On("plant/counter");
    for (size_t i = 1; i < counts.size(); ++i)
        EXPECT_GT(std::atoi(counts[i].Payload.c_str()), std::atoi(counts[i - 1].Payload.c_str()));

    Observer->Publish("plant/target", "21.25");
    EXPECT_TRUE(Observer->WaitForPayload("plant/seen", std::string("42.500000\0", 10)));

    // Down for longer than the reconnect interval: the scheduler's watchdog
    // rebuilds the client.
    Broker->Stop();
    ASSERT_TRUE(Messages.WaitFor("Disconnection"));
    EXPECT_TRUE(Messages.WaitFor("StartMQTTClient()", 1, std::chrono::seconds(5)));
    ASSERT_TRUE(Broker->Start());
    EXPECT_TRUE(Messages.WaitFor("Success connection", 2, std::chrono::seconds(10)));

    EXPECT_EQ(run.StopRunMode(5000), 0);
    EXPECT_GE(Messages.Count("Client destroy"), 2u);
    EXPECT_FALSE(Client->Connected());
}

}  // namespace
}  // namespace qrv::serving::testing
