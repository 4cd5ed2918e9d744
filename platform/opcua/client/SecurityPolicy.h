#pragma once
// The security policies the client speaks besides None, with their
// algorithms and key lengths.
#include <cstddef>
#include <string_view>
#include <vector>

#include "crypto/Primitives.h"

namespace opcua {

struct SecurityPolicy {
    std::string_view name;  // as the endpoint list shows it
    std::string_view uri;
    // RSA PKCS#1 v1.5 signatures of the open messages and the session.
    crypto::Digest asymmetricSignature;
    std::string_view asymmetricSignatureUri;
    // Open messages and user-name passwords.
    crypto::RsaPadding asymmetricEncryption;
    std::string_view asymmetricEncryptionUri;
    crypto::Digest keyDerivation;       // P_SHA1 or P_SHA256
    crypto::Digest symmetricSignature;  // HMAC
    size_t signingKeyLength;
    size_t encryptingKeyLength;  // AES-128 or AES-256
    size_t nonceLength;
};

// Null for None and for a policy not spoken.
const SecurityPolicy* PolicyByName(std::string_view name);
// Every policy spoken, the strongest first.
std::vector<const SecurityPolicy*> PoliciesByStrength();
const SecurityPolicy* PolicyByUri(std::string_view uri);

}  // namespace opcua
