#pragma once
// Encrypts a user-name password for a server: length, password and the
// server's nonce, RSA with the public key of its certificate and the
// padding of the token's security policy.
#include <optional>
#include <string>

#include "core/Types.h"
#include "crypto/Primitives.h"

namespace opcua {

std::optional<ByteString> EncryptPassword(const ByteString& serverCertificateDer, crypto::RsaPadding padding,
                                          const std::string& password, const ByteString& serverNonce);

}  // namespace opcua
