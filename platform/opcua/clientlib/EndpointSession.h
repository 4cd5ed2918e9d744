#pragma once
// Opens a session on what an endpoint text ("URL - [policy,mode,Binary]")
// names: policy None as before, or a channel of exactly the text's policy
// and mode, with the client's certificate, once the server's certificate
// has passed its check. Never another policy than the text's. Every refusal,
// and a server trusted for the first time, leaves a message for the
// operator.
#include <string>
#include <vector>

#include "client/UaClient.h"
#include "clientlib/ClientPki.h"

namespace opcua {

StatusCode OpenEndpointSession(UaClient& client, const std::string& endpointText, const char* user,
                               const char* password, const ClientPki& pki, std::vector<std::string>& messages);

}  // namespace opcua
