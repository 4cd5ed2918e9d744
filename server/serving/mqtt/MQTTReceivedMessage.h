#pragma once
// One message the MQTT library received, as the receive path takes it: the
// topic and the payload as UTF-8 texts. A payload that is not UTF-8 or is
// longer than kMaxMQTTPayloadBytes carries a fault and is never written to
// a tag.
#include <cstddef>
#include <cstdint>
#include <string>

namespace qrv::serving {

inline constexpr size_t kMaxMQTTPayloadBytes = 1024 * 1024;

struct T_received_MQTT_msg {
    int32_t Mid = 0;
    // Empty when the library's topic is not UTF-8.
    std::string Topic;
    // Without the one zero byte our publications end with.
    std::string Payload;
    int32_t Qos = 0;
    bool Retain = false;
    // Why the payload is not taken; empty when it is.
    std::string Fault;
};

T_received_MQTT_msg MakeReceivedMessage(int mid, const char* topic, const void* payload, int length, int qos,
                                        bool retain);

}  // namespace qrv::serving
