/*
 * Turns a typed server text into an IPv4 address and port. ServerAddressToConnect drives the rest:
 * it splits the text, checks the port and looks the host up only when it is not already dotted.
 * The port check comes first, so an unusable port costs no name lookup. Each failure ends in an
 * empty optional without a reason.
 */
#include "IecServerAddress.h"

#include <arpa/inet.h>
#include <netdb.h>

#include <climits>
#include <cstdio>
#include <cstdlib>

namespace qrv::iecimport {
namespace {

constexpr int kMaxPort = 65535;
constexpr int kOctetLimit = 256;

// The number a text starts with, as "%d" reads it; 0 for none.
int LeadingNumber(const std::string& text) {
    // Clamping matters where long is wider than int: a plain cast would turn 4294967398 into 102,
    // a usable port, while INT_MAX fails the later range check.
    const long value = std::strtol(text.c_str(), nullptr, 10);
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return int(value);
}

}  // namespace

TServerAddress ParseServerAddress(const std::string& text) {
    TServerAddress address;
    if (text.empty()) return address;
    const size_t colon = text.find(':');
    if (colon == std::string::npos) {
        address.host = text;
        return address;
    }
    address.host = text.substr(0, colon);
    // "server:" gives port 0, which ServerAddressToConnect then refuses.
    address.port = LeadingNumber(text.substr(colon + 1));
    return address;
}

bool IsDottedIPv4(const std::string& text) {
    int a = 0, b = 0, c = 0, d = 0;
    if (std::sscanf(text.c_str(), "%d.%d.%d.%d", &a, &b, &c, &d) != 4) return false;
    return a < kOctetLimit && b < kOctetLimit && c < kOctetLimit && d < kOctetLimit;
}

std::optional<std::string> ResolveHostAddress(const std::string& name) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    // Asking for one socket type keeps the list from repeating an address for each type.
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* list = nullptr;
    if (name.empty() || getaddrinfo(name.c_str(), nullptr, &hints, &list) != 0 || !list) return std::nullopt;
    char text[INET_ADDRSTRLEN] = {};
    // The cast relies on the AF_INET hint above, which limits the results to IPv4 entries.
    inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(list->ai_addr)->sin_addr, text, sizeof text);
    freeaddrinfo(list);
    return std::string(text);
}

std::optional<TServerAddress> ServerAddressToConnect(const std::string& text) {
    if (text.find('\\') != std::string::npos) return std::nullopt;
    TServerAddress address = ParseServerAddress(text);
    if (address.port < 1 || address.port > kMaxPort) return std::nullopt;
    if (IsDottedIPv4(address.host)) return address;
    const auto resolved = ResolveHostAddress(address.host);
    if (!resolved) return std::nullopt;
    address.host = *resolved;
    return address;
}

}  // namespace qrv::iecimport
