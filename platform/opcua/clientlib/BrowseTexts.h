#pragma once
// Texts the import utility reads from the client library's lists.
#include <cstdint>
#include <string>
#include <vector>

#include "services/DiscoveryServices.h"
#include "services/ViewServices.h"

namespace opcua {

constexpr const char* kFieldSeparator = "&###&";

std::string NodeClassName(NodeClass c);
// Lower-case name of a namespace-0 data type ("bool", "int32", "double",
// "extensionobject" for structures, "int32" for enumerations); empty for
// an id it does not know.
std::string BaseTypeName(uint32_t dataTypeId);
// Base name with one "[n]" per dimension (n 0 when not known).
std::string DataTypeText(const std::string& base, int32_t valueRank, const std::vector<uint32_t>& dimensions);
// "ReadWrite", "ReadOnly" or "WriteOnly" from the access-level bits.
std::string AccessText(uint8_t accessLevel);
std::string HistorizingText(bool historizing);
// "None", "Basic256", ... from a security policy URI.
std::string PolicyName(const std::string& uri);
std::string ModeName(MessageSecurityMode mode);
// "0x" and eight upper-case hexadecimal digits, for messages.
std::string StatusText(StatusCode code);
// Bit 0 anonymous, bit 1 user name, bit 2 certificate.
int32_t TokenMask(const std::vector<UserTokenPolicy>& policies);
// What "URL - [policy,mode,Binary]" names; policy and mode are "None"
// when the text has no policy part.
struct EndpointText {
    std::string url;
    std::string policy = "None";
    std::string mode = "None";
};
EndpointText ParseEndpointText(const std::string& text);

}  // namespace opcua
