/*
 * Turns the Main element's property list into one settings object for the OPC UA, IEC 104 and MQTT
 * services. Each service's reader starts from a default-constructed struct and lets the keys
 * overwrite its fields, so the defaults live in the struct declarations and not here.
 * ReadServiceSettings ties the readers together and does not change the list; AddMissingOPCUAKeys
 * is the function that writes to it.
 */
#include "runtime/ServiceSettings.h"

#include "config/ScriptTextCodec.h"
#include "runtime/DefaultMQTTScripts.h"
#include "runtime/KeyReaders.h"

namespace qrv {

namespace {

using config::TPropertyList;

// A present key's text as written, an empty one included.
void ReadText(const TPropertyList& list, std::string_view key, std::string& target) {
    // Tests for the key itself, because Value gives an empty string both for a missing key and for
    // an empty one.
    if (list.IndexOfName(key) >= 0) target = list.Value(key);
}

void ReadInt(const TPropertyList& list, std::string_view key, int32_t& target) {
    // The field's current value goes in as the fallback, so a key that does not read leaves it
    // unchanged.
    target = ReadIntKey(list, key, target);
}

void ReadBool(const TPropertyList& list, std::string_view key, bool& target) {
    target = ReadBoolKeyOrDefault(key, list, target);
}

TOPCUARunSettings ReadOPCUA(const TPropertyList& list) {
    TOPCUARunSettings s;
    ReadBool(list, "OPCUAEnable", s.Enabled);
    ReadInt(list, "OPCUAPort", s.Port);
    ReadBool(list, "OPCUAAuthentication", s.Authentication);
    // Read directly, without ReadText: a missing key gives an empty name, which is the default
    // anyway.
    s.UserName = list.Value("OPCUAUserName");
    s.Password = config::DecodeOptText(list.Value("OPCUAPassword"));
    ReadBool(list, "OPCUAWatchdog", s.Watchdog);
    const auto period = ParseWholeNumber(list.Value("OPCUAWatchdogPeriod"));
    // A negative period is dropped before the cast, which would turn it into a huge unsigned
    // number: "-1" parses but leaves 5000 in place.
    if (period && *period >= 0) s.WatchdogPeriod = uint32_t(*period);
    return s;
}

TIEC104Settings ReadIEC104(const TPropertyList& list) {
    TIEC104Settings s;
    ReadInt(list, "IEC104_PORT", s.Port);
    ReadInt(list, "IEC104_ASDU", s.Asdu);
    ReadInt(list, "IEC104_K", s.K);
    ReadInt(list, "IEC104_W", s.W);
    ReadInt(list, "IEC104_T0", s.T0);
    ReadInt(list, "IEC104_T1", s.T1);
    ReadInt(list, "IEC104_T2", s.T2);
    ReadInt(list, "IEC104_T3", s.T3);
    ReadText(list, "IEC104_CAP", s.DefaultAnalogType);
    ReadText(list, "IEC104_CDP", s.DefaultDiscreteType);
    return s;
}

void ReadMQTTConnection(const TPropertyList& list, TMQTTSettings& s) {
    ReadText(list, "MQTT_HOST", s.Host);
    ReadInt(list, "MQTT_PORT", s.Port);
    ReadInt(list, "MQTT_KEEPALIVE", s.KeepAlive);
    ReadText(list, "MQTT_USERID", s.UserId);
    ReadBool(list, "MQTT_CLEANSESSION", s.CleanSession);
    ReadText(list, "MQTT_USERNAME", s.UserName);
    ReadText(list, "MQTT_PASSWORD", s.Password);
    ReadInt(list, "MQTT_QOS", s.Qos);
    ReadInt(list, "MQTT_SUBQOS", s.SubQos);
    ReadBool(list, "MQTT_RETAIN", s.Retain);
    ReadText(list, "MQTT_WILLTOPIC", s.WillTopic);
    ReadText(list, "MQTT_WILLPAYLOAD", s.WillPayload);
    ReadBool(list, "MQTT_WILLRETAIN", s.WillRetain);
    ReadInt(list, "MQTT_WILLQOS", s.WillQos);
    ReadInt(list, "MQTT_ReconnectTimeOut", s.ReconnectTimeOut);
}

void ReadMQTTSecurity(const TPropertyList& list, TMQTTSettings& s) {
    ReadBool(list, "MQTTUseTLS", s.UseTLS);
    ReadBool(list, "MQTTTrustServerCertificate", s.TrustServerCertificate);
    ReadBool(list, "MQTTUseSSL", s.UseSSL);
    ReadText(list, "MQTTCaFile", s.CaFile);
    ReadText(list, "MQTTCertFile", s.CertFile);
    ReadText(list, "MQTTKeyFile", s.KeyFile);
    ReadText(list, "MQTTVersionProtocol", s.VersionProtocol);
    ReadText(list, "MQTTVersionTLS", s.VersionTLS);
}

TMQTTSettings ReadMQTT(const TPropertyList& list, const std::string& certificateFolder) {
    TMQTTSettings s;
    // The folder-based paths must be set before ReadMQTTSecurity runs, since its keys override
    // them. With folder "/cfg" and no MQTTCaFile key, CaFile stays "/cfg/ca.crt"; a key that is
    // present but empty clears it.
    s.CaFile = certificateFolder + "/ca.crt";
    s.CertFile = certificateFolder + "/client.crt";
    s.KeyFile = certificateFolder + "/client.key";
    ReadMQTTConnection(list, s);
    ReadMQTTSecurity(list, s);
    return s;
}

}  // namespace

void AddMissingOPCUAKeys(TPropertyList& main) {
    // The user name and password default to empty, which a list holds as
    // no line.
    const std::pair<std::string_view, std::string_view> defaults[] = {
        {"OPCUAAuthentication", "false"}, {"OPCUAWatchdog", "false"}, {"OPCUAWatchdogPeriod", "5000"}};
    // An empty value counts as missing, while a value already given is kept, so a repeated call
    // changes nothing more.
    for (const auto& [key, value] : defaults)
        if (main.Value(key).empty()) main.SetValue(key, value);
}

std::string TMQTTSettings::DefaultStoredMQTTPublishScript() {
    // Encoded because PublishScript holds the stored form, so its users have to decode it as they
    // would a configured script.
    return config::EncodeScriptText(DefaultMQTTPublishScript());
}

std::string MqttCertificateFolder(const std::string& commonAppData) {
    return commonAppData + "/Kavro/Plurex Tandil Server/SERVERMQTTCFG";
}

TServiceSettings ReadServiceSettings(const TPropertyList& main,
                                     const std::string& certificateFolder) {
    TServiceSettings settings;
    settings.OPCUA = ReadOPCUA(main);
    ReadBool(main, "IEC104Enable", settings.IEC104Enabled);
    ReadBool(main, "MQTTEnable", settings.MQTTEnabled);
    settings.IEC104 = ReadIEC104(main);
    settings.MQTT = ReadMQTT(main, certificateFolder);
    return settings;
}

}  // namespace qrv
