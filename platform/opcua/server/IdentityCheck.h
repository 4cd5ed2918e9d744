#pragma once
// Checks the user identity token of an ActivateSession against the
// server's authentication settings.
#include <string>

#include "core/Types.h"

namespace opcua {

class ServerCore;

constexpr const char* kRsaOaep = "http://www.w3.org/2001/04/xmlenc#rsa-oaep";

// Good, or BadIdentityTokenRejected (token kind not allowed now),
// BadIdentityTokenInvalid (malformed or undecryptable) or
// BadUserAccessDenied (wrong credentials). user receives the user name.
StatusCode CheckIdentity(const ServerCore& core, const ExtensionObject& token, const ByteString& serverNonce,
                         std::string& user);

}  // namespace opcua
