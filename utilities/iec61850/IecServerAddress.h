#pragma once
// The server text of the IEC 61850 import: "host:port", or a host alone
// for port 102. A host that is no dotted IPv4 address is resolved; a text
// that names no usable address (a port outside 1..65535, a name that does
// not resolve, a "\" in the text) gives no address at all.
#include <optional>
#include <string>

namespace qrv::iecimport {

constexpr int kDefaultMmsPort = 102;

struct TServerAddress {
    std::string host = "localhost";
    int port = kDefaultMmsPort;
};

// The host before the first ":" and the number the rest starts with
// (leading blanks and a sign allowed, 0 when there is none); a text without
// ":" is the host on port 102, an empty text localhost on port 102.
TServerAddress ParseServerAddress(const std::string& text);

// Four decimal numbers separated by ".", each below 256; anything after
// the fourth is ignored.
bool IsDottedIPv4(const std::string& text);

// The dotted text of the name's first IPv4 address; none when it does not
// resolve.
std::optional<std::string> ResolveHostAddress(const std::string& name);

// The address to connect to, or none for an invalid address.
std::optional<TServerAddress> ServerAddressToConnect(const std::string& text);

}  // namespace qrv::iecimport
