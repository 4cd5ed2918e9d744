#include "UaStatusNames.h"

#include <cstdio>

namespace qrv::opcuaimport {

std::string Hex8(uint32_t code) {
    char text[9];
    std::snprintf(text, sizeof text, "%08X", code);
    return text;
}

std::string UaStatusName(uint32_t code) {
    static const std::pair<uint32_t, const char*> kNames[] = {
        {0x80130000, "OpcUa_BadSecurityChecksFailed"},       {0x801F0000, "OpcUa_BadUserAccessDenied"},
        {0x80200000, "OpcUa_BadIdentityTokenInvalid"},       {0x80580000, "OpcUa_BadApplicationSignatureInvalid"},
        {0x80AD0000, "OpcUa_BadDisconnect"},                 {0x80AF0000, "OpcUa_BadInvalidState"},
        {0x81080000, "OpcUa_BadSecurityConfig"}};
    for (const auto& [c, name] : kNames)
        if (c == code) return name;
    return "0x" + Hex8(code);
}

std::string JoinedMessages(const std::vector<std::string>& messages) {
    std::string text;
    for (const auto& m : messages) text += (text.empty() ? "" : "; ") + m;
    return text;
}

}  // namespace qrv::opcuaimport
