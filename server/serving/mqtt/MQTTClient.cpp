// The client's start, stop, watchdog and callbacks.
#include "serving/mqtt/MQTTClient.h"

#include <mosquitto.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "core/MessageRouter.h"
#include "runtime/RuntimeContext.h"
#include "config/ScriptTextCodec.h"
#include "serving/mqtt/MQTTCertificateFile.h"
#include "serving/mqtt/MQTTPublishScript.h"
#include "serving/mqtt/MQTTResultTexts.h"
#include "win/Time.h"

namespace qrv::serving {

namespace {

constexpr const char* kSource = "MQTT Client";
constexpr const char* kRefusal = ".Start MQTT not enabled";
// How long the stop waits for the broker to acknowledge its unsubscribes.
constexpr auto kUnsubscribeAckWait = std::chrono::seconds(2);

// Initialisation of the library is not thread-safe; clients of other
// contexts may start at the same time.
int InitialiseLibrary() {
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    return mosquitto_lib_init();
}

}  // namespace

TMQTTClient::TMQTTClient(TRuntimeContext& runtime, TScriptContext& scripts,
                         std::optional<std::string> builtInCertificate, TTickSource tick)
    : runtime_(runtime),
      scripts_(scripts),
      builtInCertificate_(std::move(builtInCertificate)),
      tick_(tick ? std::move(tick) : TTickSource(win::GetTickCount)),
      messageFaults_([this](const std::string& text) { Log(text, Level::Error); }) {}

TMQTTClient::~TMQTTClient() {
    win::CriticalSectionLock lock(lock_);
    DestroyClient();
    script_.reset();
}

const TMQTTSettings& TMQTTClient::Settings() const { return runtime_.Services.MQTT; }

void TMQTTClient::Log(const std::string& text, const char* level) { Log(text, level, kSource); }

void TMQTTClient::Log(const std::string& text, const char* level, const std::string& source) {
    if (IMessageRouter* router = runtime_.Core.Router) router->LogServerMessage(text, level, source);
}

uint32_t TMQTTClient::TicksSinceLastAttempt() {
    const uint32_t now = tick_();
    if (now < lastAttempt_) lastAttempt_ = now;
    return now - lastAttempt_;
}

uint32_t TMQTTClient::ReconnectIntervalMs() const {
    return uint32_t(std::clamp<int64_t>(int64_t(Settings().ReconnectTimeOut) * 1000, 0, UINT32_MAX));
}

bool TMQTTClient::StartMQTTClient() {
    win::CriticalSectionLock lock(lock_);
    refusals_.Clear();
    publishFailures_.Clear();
    subscribeFailures_.Clear();
    return StartLocked();
}

bool TMQTTClient::StopMQTTClient() {
    win::CriticalSectionLock lock(lock_);
    StopLocked();
    messageFaults_.EndAll();
    return true;
}

void TMQTTClient::StartWithRunMode() {
    if (!runtime_.Services.MQTTEnabled) return;
    inService_ = true;
    StartMQTTClient();
}

void TMQTTClient::StopBeforeNodeThreads() {
    if (inService_.exchange(false)) StopMQTTClient();
}

bool TMQTTClient::StartLocked() {
    // The network thread of an earlier start reads what this start replaces.
    DestroyClient();
    connected_ = false;
    wasConnected_ = false;
    messageId_ = 0;
    scriptError_ = false;
    stopping_ = false;
    if (!LoadPublishScript()) return false;
    topics_ = runtime_.Core.Registries.GetMQTTTopicNames();
    if (!CheckSettings() || !MakeClient() || !SetWillAndCredentials()) return false;
    mosquitto_int_option(client_, MOSQ_OPT_PROTOCOL_VERSION,
                         Settings().VersionProtocol == "v3.1" ? MQTT_PROTOCOL_V31 : MQTT_PROTOCOL_V311);
    if (Settings().UseTLS && !SetUpTls()) return false;
    StartNetwork();
    return true;
}

bool TMQTTClient::LoadPublishScript() {
    script_ = std::make_unique<TMQTTPublishScript>(scripts_);
    if (!script_->State()) {
        Log("LUA at panic (Publish script initialization)", Level::Error);
        return false;
    }
    const std::string source = config::DecodeScriptText(Settings().PublishScript);
    if (source.empty()) return true;
    const TScriptResult loaded = script_->Load(source);
    if (loaded.Ok()) return true;
    Log(loaded.Outcome == TScriptOutcome::Panic ? "LUA at panic (Publish script initialization)" : loaded.Message,
        Level::Error);
    return false;
}

bool TMQTTClient::CheckSettings() {
    const TMQTTSettings& s = Settings();
    const std::pair<const std::string*, const char*> required[] = {
        {&s.UserId, "User ID is empty"},          {&s.WillTopic, "Will topic is empty"},
        {&s.Host, "Host name is empty"},          {&s.WillPayload, "Will payload is empty"},
        {&s.UserName, "User name is empty"},
    };
    for (const auto& [value, message] : required)
        if (value->empty()) {
            Log(std::string(message) + kRefusal, Level::Error);
            return false;
        }
    // Values the library or the broker would refuse on every attempt
    // without saying which setting is wrong.
    const struct {
        const char* Key;
        int32_t Value, Lowest, Highest;
    } ranges[] = {{"MQTT_KEEPALIVE", s.KeepAlive, 5, 65535},
                  {"MQTT_QOS", s.Qos, 0, 2},
                  {"MQTT_SUBQOS", s.SubQos, 0, 2},
                  {"MQTT_WILLQOS", s.WillQos, 0, 2}};
    for (const auto& range : ranges)
        if (range.Value < range.Lowest || range.Value > range.Highest) {
            Log(std::string(range.Key) + "=" + std::to_string(range.Value) + " is outside " +
                    std::to_string(range.Lowest) + ".." + std::to_string(range.Highest) + kRefusal,
                Level::Error);
            return false;
        }
    return true;
}

bool TMQTTClient::MakeClient() {
    if (const int rc = InitialiseLibrary(); rc != MOSQ_ERR_SUCCESS) {
        Log("Mosquitto library initialisation error-" + std::to_string(rc), Level::Error);
        return false;
    }
    client_ = mosquitto_new(Settings().UserId.c_str(), Settings().CleanSession, this);
    if (!client_) {
        Log("Error session initialization", Level::Error);
        return false;
    }
    mosquitto_connect_callback_set(client_, OnConnect);
    mosquitto_disconnect_callback_set(client_, OnDisconnect);
    mosquitto_message_callback_set(client_, OnMessage);
    mosquitto_unsubscribe_callback_set(client_, OnUnsubscribe);
    return true;
}

bool TMQTTClient::SetWillAndCredentials() {
    const TMQTTSettings& s = Settings();
    mosquitto_will_clear(client_);
    int rc = mosquitto_will_set(client_, s.WillTopic.c_str(), int(s.WillPayload.size() + 1), s.WillPayload.c_str(),
                                s.WillQos, s.WillRetain);
    if (rc != MOSQ_ERR_SUCCESS) {
        Log("Error set will-" + MQTTResultText(rc, {MOSQ_ERR_NOMEM, MOSQ_ERR_INVAL, MOSQ_ERR_PAYLOAD_SIZE}),
            Level::Error);
        return false;
    }
    rc = mosquitto_username_pw_set(client_, s.UserName.c_str(), s.Password.empty() ? nullptr : s.Password.c_str());
    if (rc != MOSQ_ERR_SUCCESS) {
        Log("Error setting User name and Password=" + MQTTResultText(rc, {MOSQ_ERR_NOMEM, MOSQ_ERR_INVAL}),
            Level::Error);
        return false;
    }
    return true;
}

// Verifies the broker's certificate and host name unless the settings trust
// it; a failed set-up refuses the start, so nothing goes out in the clear.
bool TMQTTClient::SetUpTls() {
    const TMQTTSettings& s = Settings();
    const std::string builtIn = runtime_.MqttCertificateFolder + "/" + kBuiltInCertificateName;
    if (!s.UseSSL) {
        const std::optional<std::string> pem = builtInCertificate_ ? builtInCertificate_ : ReadSystemTrustAnchors();
        if (!pem) {
            Log(std::string("Cannot read the trust anchors ") + kSystemTrustAnchors, Level::Error);
            return false;
        }
        if (const std::string failure = WriteBuiltInCertificate(builtIn, *pem); !failure.empty()) {
            Log(failure, Level::Error);
            return false;
        }
    }
    const bool trust = s.TrustServerCertificate;
    if (const int rc = mosquitto_tls_opts_set(client_, trust ? 0 : 1, s.VersionTLS.c_str(), nullptr); rc != 0)
        if (const std::string source = MQTTTlsResultText(rc); !source.empty())
            Log("mosquitto_tls_opts_set", Level::Info, source);
    mosquitto_tls_insecure_set(client_, trust);
    if (trust)
        Log("MQTTTrustServerCertificate is on: the broker's certificate and host name are not verified",
            Level::Warning);
    // An empty certificate or key file is none: a private CA alone verifies
    // the broker.
    const auto file = [](const std::string& path) { return path.empty() ? nullptr : path.c_str(); };
    const int rc = s.UseSSL ? mosquitto_tls_set(client_, s.CaFile.c_str(), nullptr, file(s.CertFile),
                                                file(s.KeyFile), nullptr)
                            : mosquitto_tls_set(client_, builtIn.c_str(), nullptr, nullptr, nullptr, nullptr);
    if (rc == MOSQ_ERR_SUCCESS) return true;
    const std::string source = MQTTTlsResultText(rc);
    Log("mosquitto_tls_set", Level::Error, source.empty() ? std::to_string(rc) : source);
    return false;
}

void TMQTTClient::StartNetwork() {
    const TMQTTSettings& s = Settings();
    mosquitto_connect_async(client_, s.Host.c_str(), s.Port, s.KeepAlive);
    Log("mosquitto_connect_async", Level::Info);
    lastAttempt_ = tick_();
    Log("mosquitto_loop_start", Level::Info);
    if (const int rc = mosquitto_loop_start(client_); rc != MOSQ_ERR_SUCCESS)
        Log("mosquitto_loop_start-" + MQTTResultText(rc, {MOSQ_ERR_INVAL, MOSQ_ERR_NOT_SUPPORTED}), Level::Error);
}

void TMQTTClient::StopLocked() {
    wasConnected_ = false;
    // Set first: a message of the closing connection must not reconnect it,
    // or the network thread would never end.
    stopping_ = true;
    if (client_) {
        if (connected_) UnsubscribeBeforeDisconnect();
        // Cleared before the disconnect, so our own disconnect posts no
        // "Disconnection"; again after, for a connection that came on
        // meanwhile.
        connected_ = false;
        DestroyClient();
        connected_ = false;
    }
    script_.reset();
    scriptError_ = false;
    topics_.clear();
    Log("Client destroy", Level::Info);
}

// A disconnect written while an acknowledgement is still coming makes the
// library close the connection before the disconnect is out; the broker then
// takes the client as lost and posts its will. So the disconnect waits for
// every acknowledgement, the connection's end, or the bound.
void TMQTTClient::UnsubscribeBeforeDisconnect() {
    {
        std::lock_guard lock(ackMutex_);
        unsubscribeAcks_ = 0;
    }
    const int sent = SubscribeMQTTTopics(false);
    std::unique_lock lock(ackMutex_);
    ackChanged_.wait_for(lock, kUnsubscribeAckWait, [&] { return unsubscribeAcks_ >= sent || !connected_; });
}

// Without force: a cancelled network thread could die inside a callback
// that holds one of our locks. The thread ends once it sees the disconnect;
// a reconnect of its own that was under way undoes it, so the disconnect is
// repeated until the thread has ended.
void TMQTTClient::DestroyClient() {
    if (!client_) return;
    mosquitto_disconnect(client_);
    std::mutex mutex;
    std::condition_variable changed;
    bool ended = false;
    std::thread repeat([&] {
        std::unique_lock lock(mutex);
        while (!changed.wait_for(lock, std::chrono::milliseconds(100), [&] { return ended; }))
            mosquitto_disconnect(client_);
    });
    mosquitto_loop_stop(client_, false);
    {
        std::lock_guard lock(mutex);
        ended = true;
    }
    changed.notify_all();
    repeat.join();
    mosquitto_destroy(client_);
    client_ = nullptr;
}

void TMQTTClient::CheckMQTTConnection() {
    if (!inService_ || connected_) return;
    win::CriticalSectionLock lock(lock_);
    if (!inService_ || connected_) return;
    if (TicksSinceLastAttempt() <= ReconnectIntervalMs()) return;
    if (wasConnected_) {
        wasConnected_ = false;
        StopLocked();
        Log("StopMQTTClient", Level::Info);
        Log("StartMQTTClient()", Level::Info);
        StartLocked();
        lastAttempt_ = tick_();
        failedWaits_ = 0;
        return;
    }
    Log("async not connected in during timeout", Level::Info);
    if (++failedWaits_ > 2) {
        failedWaits_ = 0;
        StopLocked();
        Log("StopMQTTClient", Level::Info);
        StartLocked();
        Log("StartMQTTClient()", Level::Info);
    }
    lastAttempt_ = tick_();
}

// A refusal is left to the watchdog; its reason is posted once while it
// repeats (the library tries again every second).
void TMQTTClient::OnConnect(mosquitto*, void* self, int code) {
    auto& client = *static_cast<TMQTTClient*>(self);
    if (code != 0) {
        if (client.refusals_.IsNew("", code)) client.Log(mosquitto_connack_string(code), Level::Error);
        return;
    }
    client.refusals_.Succeeded("");
    client.connected_ = true;
    client.wasConnected_ = true;
    ++client.connectionCount_;
    client.lastAttempt_ = client.tick_();
    client.Log("Success connection", Level::Info);
    client.SubscribeMQTTTopics(true, false);
}

void TMQTTClient::OnDisconnect(mosquitto*, void* self, int reason) {
    auto& client = *static_cast<TMQTTClient*>(self);
    const bool was = client.connected_.exchange(false);
    {
        // Under the lock, so a stop about to wait sees it.
        std::lock_guard lock(client.ackMutex_);
    }
    client.ackChanged_.notify_all();
    if (!was) return;
    client.Log("Disconnection", Level::Info);
    client.lastAttempt_ = client.tick_();
    if (reason != MOSQ_ERR_SUCCESS) client.Log(std::string("Disconnection: ") + mosquitto_strerror(reason), Level::Error);
}

void TMQTTClient::OnUnsubscribe(mosquitto*, void* self, int) {
    auto& client = *static_cast<TMQTTClient*>(self);
    {
        std::lock_guard lock(client.ackMutex_);
        ++client.unsubscribeAcks_;
    }
    client.ackChanged_.notify_all();
}

void TMQTTClient::OnMessage(mosquitto*, void* self, const mosquitto_message* message) {
    auto& client = *static_cast<TMQTTClient*>(self);
    client.HandleMQTTMessage(MakeReceivedMessage(message->mid, message->topic, message->payload,
                                                 message->payloadlen, message->qos, message->retain));
}

}  // namespace qrv::serving
