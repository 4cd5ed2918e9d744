#pragma once
// The built-in publish script of the MQTT client: getMQTTTopicPayload
// publishes the value text on the tag's own topic with the settings' QoS
// and retain, and posts one diagnostic line per call.
#include <string>

namespace qrv {

const std::string& DefaultMQTTPublishScript();

}  // namespace qrv
