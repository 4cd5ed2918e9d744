#pragma once
// The server's MQTT client on libmosquitto in its threaded mode: start with
// the checks of the settings, the will, the credentials, the protocol
// version and TLS; the stop; the reconnect watchdog; the connect,
// disconnect and message callbacks; publishing through the publish script
// and the subscriptions of the topic registry.
//
// Threads: start and stop run on the thread of run mode's start and stop,
// the watchdog on the scheduler thread, publishing on the node threads
// (inside a distribution pass), the callbacks on the library's network
// thread. Start, stop, the watchdog and publishing hold the MQTT lock;
// the callbacks take none (only the small locks of the acknowledgement
// count and of the failure reports), and the stop, like a start, waits for
// the network thread to end while it holds the lock, so the callbacks read
// the topics and the script only while nothing replaces them. Lock order:
// distribution lock, MQTT lock.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "core/PeerFaultReporter.h"
#include "runtime/RunModeService.h"
#include "serving/ServingOutputs.h"
#include "serving/mqtt/MQTTFailureReports.h"
#include "serving/mqtt/MQTTReceivedMessage.h"
#include "win/Sync.h"

struct mosquitto;
struct mosquitto_message;

namespace qrv {
class TRuntimeContext;
class TScriptContext;
struct TMQTTSettings;
}

namespace qrv::serving {

class TMQTTPublishScript;

// Milliseconds of a 32-bit tick counter that wraps.
using TTickSource = std::function<uint32_t()>;

class TMQTTClient : public IMQTTOutputs, public IRunModeService {
public:
    // `builtInCertificate`: the trust anchors written to My_Certificate.crt
    // for TLS without the user's files; none: the system's, read at each
    // start that needs them.
    TMQTTClient(TRuntimeContext& runtime, TScriptContext& scripts,
                std::optional<std::string> builtInCertificate = std::nullopt, TTickSource tick = {});
    ~TMQTTClient() override;
    TMQTTClient(const TMQTTClient&) = delete;
    TMQTTClient& operator=(const TMQTTClient&) = delete;

    // False when the start was refused (its reason posted); true once the
    // connection attempt and the network thread are under way.
    bool StartMQTTClient();
    bool StopMQTTClient();

    // IMQTTOutputs
    void PublishTagToMQTT(TTeg& tag, const std::string& valueText, const std::string& qualityText,
                          const std::string& localTimeText) override;
    void CheckMQTTConnection() override;

    // IRunModeService: the client runs while MQTT is enabled; the watchdog
    // acts only between these calls.
    void StartWithRunMode() override;
    void StopBeforeNodeThreads() override;

    // The receive path of the message callback.
    bool HandleMQTTMessage(const T_received_MQTT_msg& message);
    // Subscribes (true) or unsubscribes every topic of the list; the number
    // of packets the library took. With `writeOut` each packet is written
    // out at once; never inside a callback of the library, where writing a
    // disconnect queued meanwhile would wait for the callback's own lock.
    int SubscribeMQTTTopics(bool subscribe, bool writeOut = true);

    bool Connected() const { return connected_; }
    int32_t ConnectionCount() const { return connectionCount_; }

private:
    bool StartLocked();
    void StopLocked();
    void DestroyClient();
    void UnsubscribeBeforeDisconnect();
    bool LoadPublishScript();
    bool CheckSettings();
    bool MakeClient();
    bool SetWillAndCredentials();
    bool SetUpTls();
    void StartNetwork();
    bool PublishTagLocked(TTeg& tag, const std::string& valueText, const std::string& qualityText,
                          const std::string& localTimeText);
    void PublishMQTTMessage(const std::string& topic, const std::string& payload);
    void ReconnectFromMessage();
    void Log(const std::string& text, const char* level);
    void Log(const std::string& text, const char* level, const std::string& source);
    // The tick now; the last attempt follows a counter that wrapped.
    uint32_t TicksSinceLastAttempt();
    uint32_t ReconnectIntervalMs() const;
    const TMQTTSettings& Settings() const;

    static void OnConnect(mosquitto* client, void* self, int code);
    static void OnDisconnect(mosquitto* client, void* self, int reason);
    static void OnMessage(mosquitto* client, void* self, const mosquitto_message* message);
    static void OnUnsubscribe(mosquitto* client, void* self, int messageId);

    TRuntimeContext& runtime_;
    TScriptContext& scripts_;
    const std::optional<std::string> builtInCertificate_;
    const TTickSource tick_;

    // The MQTT lock.
    win::TCriticalSection lock_;
    mosquitto* client_ = nullptr;
    std::unique_ptr<TMQTTPublishScript> script_;
    std::vector<std::string> topics_;
    int messageId_ = 0;
    int failedWaits_ = 0;
    // Posted failures: the broker's refusals of the connection, and per
    // topic those of publishing and of subscribing. Forgotten at each start
    // of the client (not at the watchdog's restarts).
    TMQTTFailureReports refusals_;
    // Refused payloads and writes, by topic.
    TPeerFaultReporter messageFaults_;
    TMQTTFailureReports publishFailures_;
    TMQTTFailureReports subscribeFailures_;

    // The broker's acknowledgements of the stop's unsubscribes, counted by
    // the network thread; also woken by a disconnect.
    std::mutex ackMutex_;
    std::condition_variable ackChanged_;
    int unsubscribeAcks_ = 0;

    std::atomic<bool> inService_{false};
    std::atomic<bool> connected_{false};
    std::atomic<bool> wasConnected_{false};
    std::atomic<bool> scriptError_{false};
    std::atomic<bool> stopping_{false};
    std::atomic<int32_t> connectionCount_{0};
    std::atomic<uint32_t> lastAttempt_{0};
};

}  // namespace qrv::serving
