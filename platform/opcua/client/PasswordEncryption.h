#pragma once
// Encrypts a user-name password for a server: length, password and the
// server's nonce, RSA-OAEP (SHA-1) with the public key of its certificate.
#include <optional>
#include <string>

#include "core/Types.h"

namespace opcua {

std::optional<ByteString> EncryptPassword(const ByteString& serverCertificateDer, const std::string& password,
                                          const ByteString& serverNonce);

}  // namespace opcua
