/*
 * Checks how ReadServiceSettings turns the properties of the Main element into OPC UA, IEC 104 and
 * MQTT settings, and how AddMissingOPCUAKeys fills the gaps in such an element. The reader takes a
 * property list and a folder, which is the base of the default certificate paths. A test builds a
 * short list of Key=Value lines, reads it and compares the fields, so no state passes from one
 * test to the next. A missing key, a key with an empty value and a value that does not parse are
 * kept apart as separate cases. The closing tests cover the built-in MQTT scripts and the
 * certificate folder.
 */
#include "runtime/ServiceSettings.h"

#include "config/ScriptTextCodec.h"
#include "runtime/DefaultMQTTScripts.h"

#include <gtest/gtest.h>

#include "config/ScriptTextCodec.h"

#include <functional>
#include <tuple>
#include <vector>

namespace qrv {
namespace {

using config::TPropertyList;

TEST(ServiceSettingsTest, DefaultsWhenTheKeysAreMissing) {
    // The list has no service key at all, so each value below is a default. The folder shows up
    // only in the file paths: /d/SERVERMQTTCFG plus /ca.crt gives the CaFile expected below.
    const auto s = ReadServiceSettings(TPropertyList({"Category=Main"}), "/d/SERVERMQTTCFG");
    EXPECT_FALSE(s.OPCUA.Enabled);
    EXPECT_EQ(s.OPCUA.Port, 55000);
    EXPECT_FALSE(s.OPCUA.DesignModeStart);
    EXPECT_FALSE(s.OPCUA.Authentication);
    EXPECT_EQ(s.OPCUA.UserName, "");
    EXPECT_EQ(s.OPCUA.Password, "");
    EXPECT_FALSE(s.OPCUA.Watchdog);
    EXPECT_EQ(s.OPCUA.WatchdogPeriod, 5000u);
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
    // The word true turns each of the three services on by its own key. The keys differ in style
    // (OPCUAPort, but IEC104_PORT and MQTT_PORT), and a misspelt one would show here as a default
    // value.
    EXPECT_TRUE(s.OPCUA.Enabled);
    EXPECT_EQ(s.OPCUA.Port, 4840);
    EXPECT_TRUE(s.IEC104Enabled);
    EXPECT_TRUE(s.MQTTEnabled);
    EXPECT_EQ(s.IEC104.Port, 2500);
    EXPECT_EQ(s.IEC104.DefaultDiscreteType, "M_SP_TB_1");
    EXPECT_EQ(s.MQTT.Host, "broker");
    // MQTT_PORT=x is not a number, so the port falls back to 1883 and the rest of the list is
    // still read.
    EXPECT_EQ(s.MQTT.Port, 1883);
    EXPECT_TRUE(s.MQTT.Retain);
    EXPECT_TRUE(s.MQTT.TrustServerCertificate);
    // A path given in the element is taken as it stands; the folder argument is not put in front
    // of it.
    EXPECT_EQ(s.MQTT.CaFile, "/etc/ca.pem");
}

// Each key with a value other than its default, and the setting it lands in
// shown as text.
TEST(ServiceSettingsTest, EveryKeyReachesItsSetting) {
    using S = TServiceSettings;
    // Settings of different types are turned into text so that one table can hold them all.
    // WatchdogPeriod is unsigned and is cast for this helper, which loses nothing for the values
    // used, 90000 at most.
    const auto number = [](int32_t value) { return std::to_string(value); };
    const auto flag = [](bool value) { return std::string(value ? "on" : "off"); };
    // A row holds a property line, a getter for the setting and the text expected from it. Among
    // the rows are edge cases: a watchdog period of -1 or 5s falls back to 5000 while 90000 is
    // kept, a reconnect time of 0 stays 0 and is not taken for a missing key, and OPCUAWatchdog
    // accepts True with a capital letter.
    const std::vector<std::tuple<const char*, std::function<std::string(const S&)>, const char*>>
        cases = {
            {"OPCUAAuthentication=true", [&](const S& s) { return flag(s.OPCUA.Authentication); }, "on"},
            {"OPCUAUserName=Оператор", [](const S& s) { return s.OPCUA.UserName; }, "Оператор"},
            {"OPCUAWatchdog=True", [&](const S& s) { return flag(s.OPCUA.Watchdog); }, "on"},
            {"OPCUAWatchdogPeriod=90000", [&](const S& s) { return number(int32_t(s.OPCUA.WatchdogPeriod)); },
             "90000"},
            {"OPCUAWatchdogPeriod=-1", [&](const S& s) { return number(int32_t(s.OPCUA.WatchdogPeriod)); },
             "5000"},
            {"OPCUAWatchdogPeriod=5s", [&](const S& s) { return number(int32_t(s.OPCUA.WatchdogPeriod)); },
             "5000"},
            {"IEC104_ASDU=7", [&](const S& s) { return number(s.IEC104.Asdu); }, "7"},
            {"IEC104_K=3", [&](const S& s) { return number(s.IEC104.K); }, "3"},
            {"IEC104_W=2", [&](const S& s) { return number(s.IEC104.W); }, "2"},
            {"IEC104_T0=31", [&](const S& s) { return number(s.IEC104.T0); }, "31"},
            {"IEC104_T1=16", [&](const S& s) { return number(s.IEC104.T1); }, "16"},
            {"IEC104_T2=11", [&](const S& s) { return number(s.IEC104.T2); }, "11"},
            {"IEC104_T3=21", [&](const S& s) { return number(s.IEC104.T3); }, "21"},
            {"IEC104_CAP=M_ME_TF_1", [](const S& s) { return s.IEC104.DefaultAnalogType; },
             "M_ME_TF_1"},
            {"MQTT_PORT=8883", [&](const S& s) { return number(s.MQTT.Port); }, "8883"},
            {"MQTT_KEEPALIVE=30", [&](const S& s) { return number(s.MQTT.KeepAlive); }, "30"},
            {"MQTT_USERID=qrv", [](const S& s) { return s.MQTT.UserId; }, "qrv"},
            {"MQTT_CLEANSESSION=true", [&](const S& s) { return flag(s.MQTT.CleanSession); },
             "on"},
            {"MQTT_USERNAME=operator", [](const S& s) { return s.MQTT.UserName; }, "operator"},
            {"MQTT_PASSWORD=pw", [](const S& s) { return s.MQTT.Password; }, "pw"},
            {"MQTT_QOS=1", [&](const S& s) { return number(s.MQTT.Qos); }, "1"},
            {"MQTT_SUBQOS=2", [&](const S& s) { return number(s.MQTT.SubQos); }, "2"},
            {"MQTT_WILLTOPIC=gone", [](const S& s) { return s.MQTT.WillTopic; }, "gone"},
            {"MQTT_WILLPAYLOAD=B", [](const S& s) { return s.MQTT.WillPayload; }, "B"},
            {"MQTT_WILLRETAIN=true", [&](const S& s) { return flag(s.MQTT.WillRetain); }, "on"},
            {"MQTT_WILLQOS=1", [&](const S& s) { return number(s.MQTT.WillQos); }, "1"},
            {"MQTT_ReconnectTimeOut=0", [&](const S& s) { return number(s.MQTT.ReconnectTimeOut); },
             "0"},
            {"MQTTUseTLS=true", [&](const S& s) { return flag(s.MQTT.UseTLS); }, "on"},
            {"MQTTUseSSL=true", [&](const S& s) { return flag(s.MQTT.UseSSL); }, "on"},
            {"MQTTCertFile=/c.pem", [](const S& s) { return s.MQTT.CertFile; }, "/c.pem"},
            {"MQTTKeyFile=/k.pem", [](const S& s) { return s.MQTT.KeyFile; }, "/k.pem"},
            {"MQTTVersionProtocol=v3.1.1", [](const S& s) { return s.MQTT.VersionProtocol; },
             "v3.1.1"},
            {"MQTTVersionTLS=tlsv1.3", [](const S& s) { return s.MQTT.VersionTLS; }, "tlsv1.3"},
        };
    // Each line is read in a list of its own, so a setting can get its value from that key alone.
    // The line is printed on failure because the rows share one assertion.
    for (const auto& [line, setting, expected] : cases)
        EXPECT_EQ(setting(ReadServiceSettings(TPropertyList({line}), "/d")), expected) << line;
}

TEST(ServiceSettingsTest, APresentEmptyTextIsNotAMissingKey) {
    using S = TServiceSettings;
    // These are text keys whose defaults are not empty, since only there can an empty value be
    // told from a missing key. OPCUAUserName has an empty default and so could prove nothing here.
    const std::vector<std::pair<std::string, std::function<std::string(const S&)>>> keys = {
        {"MQTT_HOST", [](const S& s) { return s.MQTT.Host; }},
        {"MQTT_USERID", [](const S& s) { return s.MQTT.UserId; }},
        {"MQTT_USERNAME", [](const S& s) { return s.MQTT.UserName; }},
        {"MQTT_WILLTOPIC", [](const S& s) { return s.MQTT.WillTopic; }},
        {"MQTT_WILLPAYLOAD", [](const S& s) { return s.MQTT.WillPayload; }},
        {"MQTTCaFile", [](const S& s) { return s.MQTT.CaFile; }},
        {"MQTTCertFile", [](const S& s) { return s.MQTT.CertFile; }},
        {"MQTTKeyFile", [](const S& s) { return s.MQTT.KeyFile; }},
        {"MQTTVersionProtocol", [](const S& s) { return s.MQTT.VersionProtocol; }},
        {"MQTTVersionTLS", [](const S& s) { return s.MQTT.VersionTLS; }},
        {"IEC104_CAP", [](const S& s) { return s.IEC104.DefaultAnalogType; }},
        {"IEC104_CDP", [](const S& s) { return s.IEC104.DefaultDiscreteType; }},
    };
    const S defaults = ReadServiceSettings(TPropertyList(), "/d");
    for (const auto& [key, text] : keys) {
        // Guards the table itself: if a default became empty, the check after it would pass even
        // for a reader that ignored the key.
        EXPECT_NE(text(defaults), "") << key;
        EXPECT_EQ(text(ReadServiceSettings(TPropertyList({key + "="}), "/d")), "") << key;
    }
}

// The element holds the password in encoded form and the reader decodes it. The ASSERT makes sure
// that the stored text really differs, as otherwise a reader that skipped the decoding would pass
// too.
TEST(ServiceSettingsTest, TheOPCUAPasswordIsStoredEncoded) {
    const std::string stored = config::EncodeOptText("пароль 1");
    ASSERT_NE(stored, "пароль 1");
    EXPECT_EQ(ReadServiceSettings(TPropertyList({"OPCUAPassword=" + stored}), "/d").OPCUA.Password, "пароль 1");
}

TEST(ServiceSettingsTest, MissingOPCUAKeysGetTheirDefaults) {
    // Mixes the three states of a key: OPCUAAuthentication is missing, OPCUAWatchdog is present
    // but empty, and the other two have values. The first two both become false, so an empty value
    // counts as missing here, unlike the text keys in ReadServiceSettings. The values op and 70000
    // are left alone.
    TPropertyList main({"Category=Main", "OPCUAWatchdog=", "OPCUAUserName=op", "OPCUAWatchdogPeriod=70000"});
    AddMissingOPCUAKeys(main);
    EXPECT_EQ(main.Value("OPCUAAuthentication"), "false");
    EXPECT_EQ(main.Value("OPCUAWatchdog"), "false");
    EXPECT_EQ(main.Value("OPCUAUserName"), "op");
    EXPECT_EQ(main.Value("OPCUAWatchdogPeriod"), "70000");
    // A second pass over a filled element must change nothing, neither adding a key twice nor
    // touching a value.
    const TPropertyList once = main;
    AddMissingOPCUAKeys(main);
    EXPECT_EQ(main, once);
    TPropertyList bare({"Category=Main"});
    AddMissingOPCUAKeys(bare);
    EXPECT_EQ(bare.Value("OPCUAWatchdogPeriod"), "5000");
}

TEST(ServiceSettingsTest, OnlyExactYesWordsSwitchAServiceOn) {
    // Three spellings that a looser reader might accept. TRUE, 1 and yes all leave the service
    // off, without an error.
    const auto s = ReadServiceSettings(
        TPropertyList({"OPCUAEnable=TRUE", "IEC104Enable=1", "MQTTEnable=yes"}), "/d");
    EXPECT_FALSE(s.OPCUA.Enabled);
    EXPECT_FALSE(s.IEC104Enabled);
    EXPECT_FALSE(s.MQTTEnabled);
}

TEST(ServiceSettingsTest, ThePublishScriptIsStoredAsTheBuiltInOne) {
    const auto s = ReadServiceSettings(TPropertyList({"MQTT_PublishScript=x"}), "/d");
    // The value x in the element is ignored: the setting holds the built-in script, and in encoded
    // form, so it has to be decoded before it equals the plain text.
    EXPECT_EQ(config::DecodeScriptText(s.MQTT.PublishScript), DefaultMQTTPublishScript());
    EXPECT_NE(s.MQTT.PublishScript, DefaultMQTTPublishScript());
    // Compares the tail of the script only. The lines end in CR LF, including the last one, so an
    // edit that saves the script with bare LF fails here.
    const std::string end = "return err,topic,payload,qos,retain\r\nend\r\n";
    EXPECT_EQ(DefaultMQTTPublishScript().substr(DefaultMQTTPublishScript().size() - end.size()), end);
}

TEST(ServiceSettingsTest, TheBuiltInReceiveScriptIsAnEmptySetMQTTTopicPayload) {
    // The function is defined with an empty body, so a call to it by this name with a topic and a
    // payload does nothing.
    EXPECT_EQ(DefaultMQTTReceiveScript(), "function setMQTTTopicPayload(topic,payload)\r\nend\r\n");
}

TEST(ServiceSettingsTest, CertificateFolderIsInTheImportProductTree) {
    // The argument is only the root; the function adds the fixed folders below it, and the last of
    // them is SERVERMQTTCFG.
    EXPECT_EQ(MqttCertificateFolder("/var/lib"),
              "/var/lib/Kavro/Plurex Tandil Server/SERVERMQTTCFG");
}

}  // namespace
}  // namespace qrv
