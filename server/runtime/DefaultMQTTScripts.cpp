/*
 * Hands out two Lua texts held as function-local statics, each built on the first call and
 * returned by reference, so no call copies the text.
 */
#include "runtime/DefaultMQTTScripts.h"

namespace qrv {

const std::string& DefaultMQTTPublishScript() {
    // The script returns err, topic, payload, qos, retain, an order that differs from that of its
    // parameters; an edited script must keep it.
    static const std::string text =
        "--\tid - tag name\r\n"
        "--\tsrctopic - name of publish topic tag\r\n"
        "--\tsrcqos - type QoS\r\n"
        "--\tsrcretain - retain flag\r\n"
        "--\tv - value tag, q - quality, t - timestamp\r\n"
        "function getMQTTTopicPayload(id,srctopic,srcqos,srcretain,v,q,t)\r\n"
        "  local err = false\r\n"
        "  local topic = srctopic\r\n"
        "  local qos = srcqos\r\n"
        "  local retain = srcretain\r\n"
        "  local payload = string.format(\"%s\", v)\r\n"
        "  server.Message(string.format(\"%s; %s; %s; %s; %s\", v, q, t, topic, payload))\r\n"
        "  return err,topic,payload,qos,retain\r\n"
        "end\r\n";
    return text;
}

const std::string& DefaultMQTTReceiveScript() {
    static const std::string text = "function setMQTTTopicPayload(topic,payload)\r\nend\r\n";
    return text;
}

}  // namespace qrv
