#pragma once
// The server's own RSA key and self-signed certificate, made at first start
// in the configuration folder (the key readable by the server's user only).
// The certificate lets clients encrypt user-name passwords for the server.
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "core/Types.h"
#include "crypto/ApplicationKeyPair.h"

namespace opcua {

class ServerKeyPair {
public:
    ServerKeyPair(const ServerKeyPair&) = delete;
    ServerKeyPair& operator=(const ServerKeyPair&) = delete;

    // Loads "server_cert.der" and "server_key.pem" from the folder, or makes
    // them when either is missing. Throws std::runtime_error on failure.
    static std::unique_ptr<ServerKeyPair> LoadOrCreate(const std::string& folder, const std::string& applicationUri,
                                                       const std::string& commonName);

    const ByteString& CertificateDer() const { return pair_->CertificateDer(); }
    // RSA-OAEP (SHA-1) decryption with the private key; empty on failure.
    std::optional<ByteString> DecryptOaep(std::span<const uint8_t> cipher) const;
    // Encrypts with the certificate's public key, as a client does.
    std::optional<ByteString> EncryptOaep(std::span<const uint8_t> plain) const;

private:
    explicit ServerKeyPair(std::shared_ptr<const crypto::ApplicationKeyPair> pair) : pair_(std::move(pair)) {}
    std::shared_ptr<const crypto::ApplicationKeyPair> pair_;
};

}  // namespace opcua
