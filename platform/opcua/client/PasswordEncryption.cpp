/*
 * Builds the plain text of a password secret and encrypts it with the certificate's RSA key.
 */
#include "client/PasswordEncryption.h"

#include "crypto/Certificate.h"

namespace opcua {

std::optional<ByteString> EncryptPassword(const ByteString& der, crypto::RsaPadding padding,
                                          const std::string& password, const ByteString& nonce) {
    auto certificate = crypto::Certificate::FromDer(der);
    if (!certificate) return std::nullopt;
    ByteString plain;
    // Counts password and nonce but not itself: 8 + 32 bytes give 40, written low byte first as 28
    // 00 00 00.
    uint32_t len = uint32_t(password.size() + nonce.size());
    for (int i = 0; i < 4; ++i) plain.push_back(uint8_t(len >> (8 * i)));
    plain.insert(plain.end(), password.begin(), password.end());
    plain.insert(plain.end(), nonce.begin(), nonce.end());
    return crypto::RsaEncrypt(certificate->PublicKey(), padding, plain);
}

}  // namespace opcua
