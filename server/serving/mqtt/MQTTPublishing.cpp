// What the client publishes and subscribes, and what a received message
// does.
#include <mosquitto.h>

#include "core/MessageRouter.h"
#include "core/ShownText.h"
#include "core/Teg.h"
#include "runtime/RuntimeContext.h"
#include "runtime/WriteDispatch.h"
#include "serving/mqtt/MQTTClient.h"
#include "serving/mqtt/MQTTPublishScript.h"
#include "serving/mqtt/MQTTResultTexts.h"
#include "win/TextCodec.h"

namespace qrv::serving {

namespace {

constexpr const char* kRefusedPayload = "refused payloads";
constexpr const char* kRefusedWrite = "refused writes";

// Only the value text counts; an on-change tag goes out once after every
// new connection even when its text stayed.
bool ValueIsNew(TTeg& tag, const std::string& valueText, int32_t connection) {
    // Tags that are not on-change leave the remembered value and connection untouched.
    if (!tag.MQTT_PublishOnChange) return true;
    // With "21.5" remembered for connection 3, another "21.5" on connection 3 is skipped, while
    // "21.6", or "21.5" on connection 4, goes on. The pair is stored before the script runs, so a
    // value the script refuses is not offered again until the text or the connection changes.
    if (tag.MQTT_PublishedConnection == connection && tag.MQTT_PublishedValue == valueText) return false;
    tag.MQTT_PublishedConnection = connection;
    tag.MQTT_PublishedValue = valueText;
    return true;
}

}  // namespace

void TMQTTClient::PublishTagToMQTT(TTeg& tag, const std::string& valueText, const std::string& qualityText,
                                   const std::string& localTimeText) {
    // Tested before the lock, so a call outside run mode returns without waiting for a start or
    // stop that holds it.
    if (!runtime_.Core.Shell.RunModeActive) return;
    win::CriticalSectionLock lock(lock_);
    PublishTagLocked(tag, valueText, qualityText, localTimeText);
}

// Needs the MQTT lock, as the script state and the message id serve one publication at a time.
// True does not mean that something was sent: an unchanged value and an empty topic or payload
// from the script return true as well.
bool TMQTTClient::PublishTagLocked(TTeg& tag, const std::string& valueText, const std::string& qualityText,
                                   const std::string& localTimeText) {
    if (!connected_ || scriptError_ || !script_) return false;
    // Comes before the script call, so an unchanged on-change value costs no Lua work.
    if (!ValueIsNew(tag, valueText, connectionCount_)) return true;
    const std::string name = win::Utf16ToUtf8(tag.FullName);
    if (tag.MQTT_PublishTopic.empty()) {
        Log(name + " has empty topic", Level::Error);
        // An empty topic concerns this tag alone, so only its own flag is cleared; the script
        // failures below set scriptError_, which ends publishing for every tag.
        tag.MQTT_Publish = false;
        return false;
    }
    const TMQTTSettings& s = Settings();
    const TMQTTScriptCall call =
        script_->Call(tag, {name, tag.MQTT_PublishTopic, s.Qos, s.Retain, valueText, qualityText, localTimeText});
    switch (call.Status) {
        case TMQTTScriptCall::TStatus::NotFound:
            Log("function getMQTTTopicPayload not found", Level::Error);
            scriptError_ = true;
            return false;
        case TMQTTScriptCall::TStatus::Panic:
            Log("LUA at panic (getMQTTTopicPayload)", Level::Error);
            scriptError_ = true;
            return false;
        case TMQTTScriptCall::TStatus::Error:
            Log(call.Message, Level::Error);
            scriptError_ = true;
            tag.MQTT_Publish = false;
            return false;
        case TMQTTScriptCall::TStatus::Done:
            break;
    }
    if (call.Refused) return false;
    // A script can skip a publication without refusing it by returning an empty topic or payload.
    if (!call.Topic.empty() && !call.Payload.empty()) PublishMQTTMessage(call.Topic, call.Payload);
    return true;
}

// Topic and payload go with their zero byte; the settings' QoS and retain
// hold whatever the script returned.
void TMQTTClient::PublishMQTTMessage(const std::string& topic, const std::string& payload) {
    ++messageId_;
    // The length takes in the terminating zero of c_str(), so "21.5" goes out as 5 bytes.
    const int rc = mosquitto_publish(client_, &messageId_, topic.c_str(), int(payload.size() + 1), payload.c_str(),
                                     Settings().Qos, Settings().Retain);
    // Failures are keyed by the topic the script returned, not by the tag's source topic. A
    // success forgets the code, so the same failure is posted again if it comes back later.
    if (rc == MOSQ_ERR_SUCCESS)
        publishFailures_.Succeeded(topic);
    else if (publishFailures_.IsNew(topic, rc))
        Log("Error Publish=" + topic + ": " + mosquitto_strerror(rc), Level::Error);
}

int TMQTTClient::SubscribeMQTTTopics(bool subscribe, bool writeOut) {
    if (!client_) return 0;
    int queued = 0;
    for (const std::string& topic : topics_) {
        if (topic.empty()) continue;
        const int rc = subscribe ? mosquitto_subscribe(client_, nullptr, topic.c_str(), Settings().SubQos)
                                 : mosquitto_unsubscribe(client_, nullptr, topic.c_str());
        // Success means only that the library took the request; the broker's answer is not known
        // here.
        if (rc == MOSQ_ERR_SUCCESS) {
            subscribeFailures_.Succeeded(topic);
            ++queued;
        } else if (subscribeFailures_.IsNew(topic, rc)) {
            // A code outside the three listed reads "Unknown error", and the library's own text in
            // the brackets then tells what happened.
            Log("Error Subscribe=" + MQTTResultText(rc, {MOSQ_ERR_NOMEM, MOSQ_ERR_INVAL, MOSQ_ERR_NO_CONN}) + " (" +
                    topic + ": " + mosquitto_strerror(rc) + ")",
                Level::Error);
        }
        if (!writeOut) continue;
        // A failed write is logged but does not lower the count, which covers the requests taken.
        if (const int written = mosquitto_loop_write(client_, 1); written != MOSQ_ERR_SUCCESS)
            Log("Error subscribe: mosquitto_loop_write = " + std::to_string(written), Level::Error);
    }
    return queued;
}

bool TMQTTClient::HandleMQTTMessage(const T_received_MQTT_msg& message) {
    // Messages that arrive outside run mode or during a stop are dropped before they can write a
    // tag.
    if (!runtime_.Core.Shell.RunModeActive || stopping_) return false;
    if (!connected_) {
        ReconnectFromMessage();
        return false;
    }
    const std::string peer = "topic \"" + message.Topic + "\"";
    // A faulted message carries no usable payload, so it has to end here, before the write
    // dispatch.
    if (!message.Fault.empty()) {
        messageFaults_.Report(kRefusedPayload, peer, message.Fault);
        return false;
    }
    std::string tagName;
    const TWriteRefusal refusal = SetWriteTagsFromMQTT(runtime_.Core, message.Topic, message.Payload, &tagName);
    // An accepted write ends both kinds of fault for the topic, since payload and write were both
    // good. A refusal that names no tag is not reported, yet the method still returns true: the
    // result tells that the message reached the dispatch, not that a tag was written.
    if (refusal == TWriteRefusal::None) {
        messageFaults_.End(kRefusedPayload, peer);
        messageFaults_.End(kRefusedWrite, peer);
    } else if (!tagName.empty()) {
        messageFaults_.Report(kRefusedWrite, peer,
                              "Write of \"" + ShownText(message.Payload) + "\" to " + tagName + " from " + peer +
                                  " refused: " + WriteRefusalText(refusal));
    }
    return true;
}

// At most once per reconnect interval.
void TMQTTClient::ReconnectFromMessage() {
    // With an interval of 5000 ms, 5000 elapsed ticks still wait and 5001 try again.
    if (TicksSinceLastAttempt() <= ReconnectIntervalMs()) return;
    // The asynchronous form does not block the calling thread on the connection. The time is noted
    // even without a client, so the interval starts anew either way.
    if (client_) mosquitto_reconnect_async(client_);
    lastAttempt_ = tick_();
}

}  // namespace qrv::serving
