#pragma once
// Names of OPC UA status codes for the operator.
#include <cstdint>
#include <string>
#include <vector>

namespace qrv::opcuaimport {

// Eight upper-case hexadecimal digits.
std::string Hex8(uint32_t code);

// "OpcUa_BadUserAccessDenied" and a few more by name, else "0x" + Hex8.
std::string UaStatusName(uint32_t code);

// The client library's messages joined by "; ".
std::string JoinedMessages(const std::vector<std::string>& messages);

}  // namespace qrv::opcuaimport
