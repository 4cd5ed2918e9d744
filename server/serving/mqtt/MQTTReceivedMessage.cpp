/*
 * Copies a received message into strings of its own and fills either the payload or the fault that
 * keeps it from being used.
 */
#include "serving/mqtt/MQTTReceivedMessage.h"

#include "win/TextCodec.h"

namespace qrv::serving {

T_received_MQTT_msg MakeReceivedMessage(int mid, const char* topic, const void* payload, int length, int qos,
                                        bool retain) {
    T_received_MQTT_msg message;
    message.Mid = mid;
    message.Qos = qos;
    message.Retain = retain;
    if (topic && win::IsValidUtf8(topic)) message.Topic = topic;
    // A null payload or a length of zero or less counts as empty text, which is no fault.
    const size_t bytes = payload && length > 0 ? size_t(length) : 0;
    std::string_view text(static_cast<const char*>(payload), bytes);
    // Removed before the size check, so the limit applies to the text alone.
    if (!text.empty() && text.back() == '\0') text.remove_suffix(1);
    const std::string where = "Payload of " + std::to_string(bytes) + " bytes on topic \"" + message.Topic + "\" ";
    if (text.size() > kMaxMQTTPayloadBytes)
        message.Fault = where + "is longer than " + std::to_string(kMaxMQTTPayloadBytes) + " bytes; not written";
    else if (!win::IsValidUtf8(text))
        message.Fault = where + "is not UTF-8; not written";
    else
        message.Payload = text;
    return message;
}

}  // namespace qrv::serving
