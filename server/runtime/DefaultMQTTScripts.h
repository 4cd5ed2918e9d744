#pragma once
// The built-in script texts of the MQTT client.
#include <string>

namespace qrv {

// getMQTTTopicPayload publishes the value text on the tag's own topic with
// the settings' QoS and retain, and posts one diagnostic line per call.
const std::string& DefaultMQTTPublishScript();
// An empty setMQTTTopicPayload(topic,payload), the default text of a
// receive script. No code runs it: received payloads go to the write
// dispatch as written values.
const std::string& DefaultMQTTReceiveScript();

}  // namespace qrv
