#pragma once
// The signatures that bind a session on a secured channel to both
// certificates: the server signs the client's certificate and nonce, the
// client the server's certificate and nonce.
#include <optional>
#include <string>

#include "client/SecurityPolicy.h"
#include "crypto/Certificate.h"
#include "services/SessionServices.h"

namespace opcua {

// Good when the answer names the channel's server certificate, carries a
// nonce of 32 bytes or more and the server's signature checks; else the
// refusal with its reason in `why`.
StatusCode CheckServerSignature(const SecurityPolicy& policy, const crypto::Certificate& server,
                                const CreateSessionRequest& create, const CreateSessionResponse& created,
                                std::string& why);
// The client's signature for ActivateSession; none when signing fails.
std::optional<SignatureData> ClientSignature(const SecurityPolicy& policy, EVP_PKEY* own,
                                             const CreateSessionResponse& created);

}  // namespace opcua
