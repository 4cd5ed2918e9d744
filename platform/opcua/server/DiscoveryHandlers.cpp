// GetEndpoints and FindServers: the one endpoint of this server.
#include "server/ServiceCall.h"

namespace opcua {

// Returns one endpoint with an unsecured channel, whose token policy follows the authentication
// setting: user name when it is on, anonymous when off. CheckIdentity accepts the same kinds, so
// the two must change together.
std::vector<EndpointDescription> ServerCore::Endpoints(const std::string& requestedUrl) const {
    EndpointDescription e;
    // Answer with the address the client used, so that it finds itself in it.
    e.endpointUrl = requestedUrl.starts_with("opc.tcp://") ? requestedUrl : EndpointUrl();
    e.server = Description();
    e.serverCertificate = Certificate();
    e.securityMode = MessageSecurityMode::None;
    e.securityPolicyUri = kSecurityPolicyNone;
    e.transportProfileUri = kTransportProfileBinary;
    e.securityLevel = 0;
    if (config_.authentication) {
        UserTokenPolicy p;
        p.policyId = "username_rsa_oaep";
        p.tokenType = UserTokenType::UserName;
        // The token names its own policy because the channel encrypts nothing; the identity check
        // refuses a password sent without encryption.
        p.securityPolicyUri = "http://opcfoundation.org/UA/SecurityPolicy#Basic256Sha256";
        e.userIdentityTokens.push_back(p);
    } else {
        e.userIdentityTokens.push_back(UserTokenPolicy{"anonymous", UserTokenType::Anonymous, "", "", ""});
    }
    return {e};
}

ServiceResult HandleGetEndpoints(ServiceCall& call) {
    return Serve<GetEndpointsRequest, GetEndpointsResponse>(call, [&](auto& req, auto& resp) {
        // No filter means every profile. A filter without the binary transport yields an empty
        // list and still Good, not an error.
        bool binaryOffered = req.profileUris.empty();
        for (const auto& p : req.profileUris) binaryOffered |= p == kTransportProfileBinary;
        if (binaryOffered) resp.endpoints = call.core.Endpoints(req.endpointUrl);
        return status::Good;
    });
}

ServiceResult HandleFindServers(ServiceCall& call) {
    return Serve<FindServersRequest, FindServersResponse>(call, [&](auto& req, auto& resp) {
        ApplicationDescription self = call.core.Description();
        bool wanted = req.serverUris.empty();
        // Compared with the application URI, not the endpoint address; one match among several
        // URIs is enough, and no match leaves the list empty.
        for (const auto& uri : req.serverUris) wanted |= uri == self.applicationUri;
        if (wanted) resp.servers.push_back(self);
        return status::Good;
    });
}

}  // namespace opcua
