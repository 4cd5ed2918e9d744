#pragma once
// Switches and settings of the serving services for a run, read from the
// Main element by the run-time builder. Nothing else switches the services
// on. A missing key, and a number or switch that does not read, keeps the
// default shown; a present text key is taken as written, also when empty.
#include <cstdint>
#include <string>

#include "config/PropertyList.h"

namespace qrv {

struct TOPCUARunSettings {
    bool Enabled = false;  // OPCUAEnable
    // No key: the configuration is written in run mode only.
    bool DesignModeStart = false;
    int32_t Port = 55000;  // OPCUAPort
    // OPCUAAuthentication: clients log in with the user name and password
    // (OPCUAUserName, OPCUAPassword; the password stored encoded) and
    // anonymous sessions are refused. Never logged.
    bool Authentication = false;
    std::string UserName;
    std::string Password;
    bool Watchdog = false;           // OPCUAWatchdog
    uint32_t WatchdogPeriod = 5000;  // OPCUAWatchdogPeriod, ms
};

struct TIEC104Settings {
    int32_t Port = 2404;
    int32_t Asdu = 1;
    int32_t K = 12;
    int32_t W = 8;
    int32_t T0 = 30;
    int32_t T1 = 15;
    int32_t T2 = 10;
    int32_t T3 = 20;
    std::string DefaultAnalogType = "M_ME_NC_1";
    std::string DefaultDiscreteType = "M_SP_NA_1";
};

struct TMQTTSettings {
    std::string Host = "127.0.0.1";
    int32_t Port = 1883;
    int32_t KeepAlive = 60;
    std::string UserId = "d";
    bool CleanSession = false;
    std::string UserName = "use-token-auth";
    // Empty means none. Never logged.
    std::string Password;
    int32_t Qos = 0;
    int32_t SubQos = 0;
    bool Retain = false;
    std::string WillTopic = "Will";
    std::string WillPayload = "A";
    bool WillRetain = false;
    int32_t WillQos = 0;
    int32_t ReconnectTimeOut = 10;  // seconds
    bool UseTLS = false;
    // Off: the broker's certificate and host name are verified.
    bool TrustServerCertificate = false;
    bool UseSSL = false;
    std::string CaFile;
    std::string CertFile;
    std::string KeyFile;
    std::string VersionProtocol = "v3.1";
    std::string VersionTLS = "tlsv1.2";
    // The stored (encoded) publish script; no key sets it, so every run
    // uses the built-in one.
    std::string PublishScript = DefaultStoredMQTTPublishScript();

    static std::string DefaultStoredMQTTPublishScript();
};

struct TServiceSettings {
    TOPCUARunSettings OPCUA;
    bool IEC104Enabled = false;
    bool MQTTEnabled = false;
    TIEC104Settings IEC104;
    TMQTTSettings MQTT;
};

// The certificate folder of the MQTT client: SERVERMQTTCFG of the
// import-side product folder below the common application-data folder.
std::string MqttCertificateFolder(const std::string& commonAppData);

// The OPC UA keys the Main element gets with their defaults when missing
// or empty: authentication, watchdog and its period (the user name and the
// password default to empty).
void AddMissingOPCUAKeys(config::TPropertyList& main);

// Reads OPCUA*, IEC104*/IEC104_* and MQTT*/MQTT_* keys of the Main element;
// the certificate paths default to ca.crt, client.crt and client.key in
// `certificateFolder`.
TServiceSettings ReadServiceSettings(const config::TPropertyList& main,
                                     const std::string& certificateFolder);

}  // namespace qrv
