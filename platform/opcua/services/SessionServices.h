/*
 * Carries a session from creation through activation to closing. CreateSession returns a token and
 * a nonce, ActivateSession proves the client's and user's identity against that nonce, and
 * requests in between name the session by the token in their header. The user identity is an
 * ExtensionObject, so the receiver finds out which token struct it holds by its encoding id.
 */
#pragma once
// CreateSession, ActivateSession, CloseSession and the identity tokens.
#include "services/DiscoveryServices.h"

namespace opcua {

// The algorithm is named beside the bytes because the signature alone does not tell how to verify
// it.
struct SignatureData {
    std::string algorithm;
    ByteString signature;
    template <typename V>
    void Visit(V& v) {
        v(algorithm), v(signature);
    }
};

struct SignedSoftwareCertificate {
    ByteString certificateData;
    ByteString signature;
    template <typename V>
    void Visit(V& v) {
        v(certificateData), v(signature);
    }
};

struct CreateSessionRequest {
    static constexpr uint32_t kBinaryEncodingId = 461;
    RequestHeader requestHeader;
    ApplicationDescription clientDescription;
    std::string serverUri;
    std::string endpointUrl;
    std::string sessionName;
    // The server signs the client certificate followed by this nonce, which yields serverSignature
    // in the response and proves that it holds its private key.
    ByteString clientNonce;
    ByteString clientCertificate;
    // Milliseconds without a request before the session may expire; the value that counts is
    // revisedSessionTimeout.
    double requestedSessionTimeout = 0;
    uint32_t maxResponseMessageSize = 0;
    template <typename V>
    void Visit(V& v) {
        v(requestHeader), v(clientDescription), v(serverUri), v(endpointUrl), v(sessionName), v(clientNonce),
            v(clientCertificate), v(requestedSessionTimeout), v(maxResponseMessageSize);
    }
};

struct CreateSessionResponse {
    static constexpr uint32_t kBinaryEncodingId = 464;
    ResponseHeader responseHeader;
    // Identifies the session openly, for example in diagnostics, while authenticationToken below
    // gives access to it and must not be exposed in its place.
    NodeId sessionId;
    NodeId authenticationToken;
    double revisedSessionTimeout = 0;
    ByteString serverNonce;
    ByteString serverCertificate;
    // Repeats the list from GetEndpoints so that the client can check that what it saw before
    // connecting was not altered.
    std::vector<EndpointDescription> serverEndpoints;
    std::vector<SignedSoftwareCertificate> serverSoftwareCertificates;
    SignatureData serverSignature;
    uint32_t maxRequestMessageSize = 0;
    template <typename V>
    void Visit(V& v) {
        v(responseHeader), v(sessionId), v(authenticationToken), v(revisedSessionTimeout), v(serverNonce),
            v(serverCertificate), v(serverEndpoints), v(serverSoftwareCertificates), v(serverSignature),
            v(maxRequestMessageSize);
    }
};

struct ActivateSessionRequest {
    static constexpr uint32_t kBinaryEncodingId = 467;
    RequestHeader requestHeader;
    SignatureData clientSignature;
    std::vector<SignedSoftwareCertificate> clientSoftwareCertificates;
    std::vector<std::string> localeIds;
    // Try FromExtensionObject with the token types below: it returns false when the id differs,
    // but throws CodecError when the type matches and bytes are left over.
    ExtensionObject userIdentityToken;
    SignatureData userTokenSignature;
    template <typename V>
    void Visit(V& v) {
        v(requestHeader), v(clientSignature), v(clientSoftwareCertificates), v(localeIds), v(userIdentityToken),
            v(userTokenSignature);
    }
};

struct ActivateSessionResponse {
    static constexpr uint32_t kBinaryEncodingId = 470;
    ResponseHeader responseHeader;
    // A new nonce for the next activation; the one from CreateSessionResponse serves the first.
    ByteString serverNonce;
    std::vector<StatusCode> results;
    std::vector<DiagnosticInfo> diagnosticInfos;
    template <typename V>
    void Visit(V& v) {
        v(responseHeader), v(serverNonce), v(results), v(diagnosticInfos);
    }
};

struct CloseSessionRequest {
    static constexpr uint32_t kBinaryEncodingId = 473;
    RequestHeader requestHeader;
    // When false, the subscriptions outlive the session until their own lifetime runs out.
    bool deleteSubscriptions = true;
    template <typename V>
    void Visit(V& v) {
        v(requestHeader), v(deleteSubscriptions);
    }
};

struct CloseSessionResponse {
    static constexpr uint32_t kBinaryEncodingId = 476;
    ResponseHeader responseHeader;
    template <typename V>
    void Visit(V& v) {
        v(responseHeader);
    }
};

// Carries no credentials, just the policyId taken from the endpoint's UserTokenPolicy.
struct AnonymousIdentityToken {
    static constexpr uint32_t kBinaryEncodingId = 321;
    std::string policyId;
    template <typename V>
    void Visit(V& v) {
        v(policyId);
    }
};

struct UserNameIdentityToken {
    static constexpr uint32_t kBinaryEncodingId = 324;
    std::string policyId;
    std::string userName;
    // A ByteString and not text, because it may hold encrypted bytes; encryptionAlgorithm names
    // the method used.
    ByteString password;
    std::string encryptionAlgorithm;
    template <typename V>
    void Visit(V& v) {
        v(policyId), v(userName), v(password), v(encryptionAlgorithm);
    }
};

}  // namespace opcua
