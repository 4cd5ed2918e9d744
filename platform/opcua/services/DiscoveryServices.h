/*
 * Describes a server to clients that have not connected yet: which applications exist, which
 * endpoints they offer and which user logins each endpoint accepts. FindServers returns bare
 * ApplicationDescriptions, while GetEndpoints returns EndpointDescriptions that embed one together
 * with security settings and token policies. Nested structures are written inline, field after
 * field, without an encoding id of their own. The session messages reuse these types, so a change
 * in field order here alters CreateSession as well.
 */
#pragma once
// GetEndpoints and FindServers with their descriptions.
#include "core/SecureChunk.h"
#include "services/SecureChannelServices.h"

namespace opcua {

enum class ApplicationType : int32_t { Server = 0, Client = 1, ClientAndServer = 2, DiscoveryServer = 3 };
enum class UserTokenType : int32_t { Anonymous = 0, UserName = 1, Certificate = 2, IssuedToken = 3 };

// An identifier that peers compare as text, not an address to open, so it must match character for
// character.
constexpr const char* kTransportProfileBinary = "http://opcfoundation.org/UA-Profile/Transport/uatcp-uasc-uabinary";

// Also sent by clients to describe themselves in CreateSessionRequest, hence the type field that
// tells servers and clients apart.
struct ApplicationDescription {
    std::string applicationUri;
    std::string productUri;
    LocalizedText applicationName;
    ApplicationType applicationType = ApplicationType::Server;
    std::string gatewayServerUri;
    std::string discoveryProfileUri;
    std::vector<std::string> discoveryUrls;
    template <typename V>
    void Visit(V& v) {
        v(applicationUri), v(productUri), v(applicationName), v(applicationType), v(gatewayServerUri),
            v(discoveryProfileUri), v(discoveryUrls);
    }
};

struct UserTokenPolicy {
    // Chosen by the server; the client repeats it in its identity token to say which policy it is
    // using.
    std::string policyId;
    UserTokenType tokenType = UserTokenType::Anonymous;
    std::string issuedTokenType;
    std::string issuerEndpointUrl;
    std::string securityPolicyUri;
    template <typename V>
    void Visit(V& v) {
        v(policyId), v(tokenType), v(issuedTokenType), v(issuerEndpointUrl), v(securityPolicyUri);
    }
};

struct EndpointDescription {
    std::string endpointUrl;
    ApplicationDescription server;
    // A ByteString takes its own overload in the visitors, so it is written as one block instead
    // of element by element like the vectors.
    ByteString serverCertificate;
    MessageSecurityMode securityMode = MessageSecurityMode::None;
    std::string securityPolicyUri;
    std::vector<UserTokenPolicy> userIdentityTokens;
    std::string transportProfileUri;
    // A relative rank among the endpoints of one server; a higher number means the server rates
    // the endpoint as more secure.
    uint8_t securityLevel = 0;
    template <typename V>
    void Visit(V& v) {
        v(endpointUrl), v(server), v(serverCertificate), v(securityMode), v(securityPolicyUri),
            v(userIdentityTokens), v(transportProfileUri), v(securityLevel);
    }
};

struct GetEndpointsRequest {
    static constexpr uint32_t kBinaryEncodingId = 428;
    RequestHeader requestHeader;
    std::string endpointUrl;
    std::vector<std::string> localeIds;
    // Filters by transport profile; an empty list asks for the endpoints of every profile.
    std::vector<std::string> profileUris;
    template <typename V>
    void Visit(V& v) {
        v(requestHeader), v(endpointUrl), v(localeIds), v(profileUris);
    }
};

struct GetEndpointsResponse {
    static constexpr uint32_t kBinaryEncodingId = 431;
    ResponseHeader responseHeader;
    std::vector<EndpointDescription> endpoints;
    template <typename V>
    void Visit(V& v) {
        v(responseHeader), v(endpoints);
    }
};

struct FindServersRequest {
    static constexpr uint32_t kBinaryEncodingId = 422;
    RequestHeader requestHeader;
    std::string endpointUrl;
    std::vector<std::string> localeIds;
    // An empty list means no filtering by application URI.
    std::vector<std::string> serverUris;
    template <typename V>
    void Visit(V& v) {
        v(requestHeader), v(endpointUrl), v(localeIds), v(serverUris);
    }
};

struct FindServersResponse {
    static constexpr uint32_t kBinaryEncodingId = 425;
    ResponseHeader responseHeader;
    std::vector<ApplicationDescription> servers;
    template <typename V>
    void Visit(V& v) {
        v(responseHeader), v(servers);
    }
};

}  // namespace opcua
