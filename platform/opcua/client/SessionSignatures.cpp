/*
 * Checks the server's proof of its private key in the CreateSession answer and makes the client's
 * own proof for ActivateSession. Both signatures cover a certificate followed directly by a nonce,
 * so the argument order given to Joined is part of the protocol: swapped, neither side's signature
 * would verify.
 */
#include "client/SessionSignatures.h"

namespace opcua {
namespace {

constexpr size_t kMinSessionNonce = 32;

ByteString Joined(const ByteString& a, const ByteString& b) {
    ByteString all = a;
    all.insert(all.end(), b.begin(), b.end());
    return all;
}

}  // namespace

StatusCode CheckServerSignature(const SecurityPolicy& policy, const crypto::Certificate& server,
                                const CreateSessionRequest& create, const CreateSessionResponse& created,
                                std::string& why) {
    if (created.serverNonce.size() < kMinSessionNonce) {
        why = "nonce сервера слишком короткий";
        return status::BadNonceInvalid;
    }
    // The session must name, byte for byte, the certificate the channel was opened with; otherwise
    // the key checked below would not be that of the named server.
    auto named = crypto::Certificate::FromDer(created.serverCertificate);
    if (!named || named->Der() != server.Der()) {
        why = "сессия названа другим сертификатом сервера";
        return status::BadCertificateInvalid;
    }
    // RsaVerify uses the policy's algorithm, so an answer that names another one is refused first.
    if (created.serverSignature.algorithm != policy.asymmetricSignatureUri ||
        !crypto::RsaVerify(server.PublicKey(), policy.asymmetricSignature,
                           Joined(create.clientCertificate, create.clientNonce), created.serverSignature.signature)) {
        why = "подпись сессии сервером неверна";
        return status::BadApplicationSignatureInvalid;
    }
    return status::Good;
}

std::optional<SignatureData> ClientSignature(const SecurityPolicy& policy, EVP_PKEY* own,
                                             const CreateSessionResponse& created) {
    auto signature =
        crypto::RsaSign(own, policy.asymmetricSignature, Joined(created.serverCertificate, created.serverNonce));
    if (!signature) return std::nullopt;
    return SignatureData{std::string(policy.asymmetricSignatureUri), std::move(*signature)};
}

}  // namespace opcua
