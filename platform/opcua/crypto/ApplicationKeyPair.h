#pragma once
// An application instance's RSA key and self-signed certificate (RSA 2048,
// SHA-256, the application URI in the subject alternative name), made once
// and kept in two files; the key file is readable by its owner only.
#include <memory>
#include <string>

#include "core/Types.h"
#include "crypto/OpenSslTypes.h"

namespace opcua::crypto {

class ApplicationKeyPair {
public:
    // Loads the certificate (DER) and the key (PEM), or makes both when
    // either is missing, unreadable or not of the other. The folders exist.
    // Throws std::runtime_error with the reason.
    static std::shared_ptr<const ApplicationKeyPair> LoadOrCreate(const std::string& certificatePath,
                                                                  const std::string& keyPath,
                                                                  const std::string& applicationUri,
                                                                  const std::string& commonName);

    const ByteString& CertificateDer() const { return certificate_; }
    EVP_PKEY* PrivateKey() const { return key_.get(); }

private:
    KeyPtr key_;
    ByteString certificate_;
};

}  // namespace opcua::crypto
