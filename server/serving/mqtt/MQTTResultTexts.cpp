/*
 * Turns result codes of libmosquitto into fixed texts through two switches, one for general calls
 * and one for TLS set-up.
 */
#include "serving/mqtt/MQTTResultTexts.h"

#include <mosquitto.h>

#include <algorithm>

namespace qrv::serving {

std::string MQTTResultText(int code, std::initializer_list<int> known) {
    // The caller's list decides first: MOSQ_ERR_PAYLOAD_SIZE has a text below, but gives "Unknown
    // error" when the caller did not list it.
    if (std::find(known.begin(), known.end(), code) == known.end()) return "Unknown error";
    switch (code) {
        case MOSQ_ERR_NOMEM: return "An out of memory condition occurred";
        case MOSQ_ERR_INVAL: return "The input parameters is invalid";
        case MOSQ_ERR_NO_CONN: return "The client isn't connected to a broker";
        case MOSQ_ERR_PAYLOAD_SIZE: return "Payloadlen is too large";
        case MOSQ_ERR_NOT_SUPPORTED: return "Thread support is not available";
        default: return "Unknown error";
    }
}

std::string MQTTTlsResultText(int code) {
    switch (code) {
        case MOSQ_ERR_INVAL: return "Error open file";
        case MOSQ_ERR_NOMEM: return "No memory";
        case MOSQ_ERR_NOT_SUPPORTED: return "TlS not supported";
        default: return {};
    }
}

}  // namespace qrv::serving
