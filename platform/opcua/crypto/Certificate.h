#pragma once
// An X.509 certificate as a peer sends it: DER, possibly followed by the
// certificates of its issuers (a chain).
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/Types.h"
#include "crypto/OpenSslTypes.h"

namespace opcua::crypto {

class Certificate {
public:
    // The first certificate of the bytes and the issuers after it; nothing
    // when any part is no certificate.
    static std::optional<Certificate> FromDer(std::span<const uint8_t> chain);

    // DER of the first certificate alone.
    const ByteString& Der() const { return der_; }
    EVP_PKEY* PublicKey() const { return key_.get(); }
    // SHA-1 of the DER, as the secure channel names a certificate.
    ByteString Thumbprint() const;
    // The URIs of the subject alternative name.
    std::vector<std::string> Uris() const;
    // Not before its start nor after its end.
    bool InValidity() const;
    bool SelfIssued() const;
    // The issuer's name is this one's issuer and its key made the signature.
    bool IssuedBy(const Certificate& issuer) const;
    const std::vector<Certificate>& SentIssuers() const { return issuers_; }
    std::string Subject() const;
    std::string Issuer() const;

private:
    std::shared_ptr<X509> x509_;
    std::shared_ptr<EVP_PKEY> key_;
    ByteString der_;
    std::vector<Certificate> issuers_;
};

}  // namespace opcua::crypto
