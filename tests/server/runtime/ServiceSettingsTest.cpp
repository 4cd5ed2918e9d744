#include "runtime/ServiceSettings.h"

#include <gtest/gtest.h>

namespace qrv {
namespace {

using config::TPropertyList;

TEST(ServiceSettingsTest, DefaultsWhenTheKeysAreMissing) {
    const auto s = ReadServiceSettings(TPropertyList({"Category=Main"}), "/d/SERVERMQTTCFG");
    EXPECT_FALSE(s.OPCUA.Enabled);
    EXPECT_EQ(s.OPCUA.Port, 55000);
    EXPECT_FALSE(s.IEC104Enabled);
    EXPECT_FALSE(s.MQTTEnabled);
    EXPECT_EQ(s.IEC104.Port, 2404);
    EXPECT_EQ(s.IEC104.T3, 20);
    EXPECT_EQ(s.IEC104.DefaultAnalogType, "M_ME_NC_1");
    EXPECT_EQ(s.MQTT.Host, "127.0.0.1");
    EXPECT_EQ(s.MQTT.UserName, "use-token-auth");
    EXPECT_FALSE(s.MQTT.TrustServerCertificate);
    EXPECT_EQ(s.MQTT.CaFile, "/d/SERVERMQTTCFG/ca.crt");
    EXPECT_EQ(s.MQTT.KeyFile, "/d/SERVERMQTTCFG/client.key");
}

TEST(ServiceSettingsTest, SwitchesAndValuesFromTheMainElement) {
    const auto s = ReadServiceSettings(
        TPropertyList({"OPCUAEnable=true", "OPCUAPort=4840", "IEC104Enable=true",
                       "MQTTEnable=true", "IEC104_PORT=2500", "IEC104_CDP=M_SP_TB_1",
                       "MQTT_HOST=broker", "MQTT_PORT=x", "MQTT_RETAIN=true",
                       "MQTTTrustServerCertificate=true", "MQTTCaFile=/etc/ca.pem"}),
        "/d");
    EXPECT_TRUE(s.OPCUA.Enabled);
    EXPECT_EQ(s.OPCUA.Port, 4840);
    EXPECT_TRUE(s.IEC104Enabled);
    EXPECT_TRUE(s.MQTTEnabled);
    EXPECT_EQ(s.IEC104.Port, 2500);
    EXPECT_EQ(s.IEC104.DefaultDiscreteType, "M_SP_TB_1");
    EXPECT_EQ(s.MQTT.Host, "broker");
    EXPECT_EQ(s.MQTT.Port, 1883);
    EXPECT_TRUE(s.MQTT.Retain);
    EXPECT_TRUE(s.MQTT.TrustServerCertificate);
    EXPECT_EQ(s.MQTT.CaFile, "/etc/ca.pem");
}

TEST(ServiceSettingsTest, OnlyExactYesWordsSwitchAServiceOn) {
    const auto s = ReadServiceSettings(
        TPropertyList({"OPCUAEnable=TRUE", "IEC104Enable=1", "MQTTEnable=yes"}), "/d");
    EXPECT_FALSE(s.OPCUA.Enabled);
    EXPECT_FALSE(s.IEC104Enabled);
    EXPECT_FALSE(s.MQTTEnabled);
}

TEST(ServiceSettingsTest, CertificateFolderIsInTheImportProductTree) {
    EXPECT_EQ(MqttCertificateFolder("/var/lib"),
              "/var/lib/Kavro/Plurex Tandil Server/SERVERMQTTCFG");
}

}  // namespace
}  // namespace qrv
