#pragma once
// The texts the MQTT client posts for the library's result codes.
#include <initializer_list>
#include <string>

namespace qrv::serving {

// The code's text when it is one of `known`, else "Unknown error".
std::string MQTTResultText(int code, std::initializer_list<int> known);
// The source of a TLS set-up message: "Error open file", "No memory" or
// "TlS not supported"; empty for another code.
std::string MQTTTlsResultText(int code);

}  // namespace qrv::serving
