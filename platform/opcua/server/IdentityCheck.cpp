/*
 * Decides whether the identity token of a client may open a session and under which user name. The
 * kind of token is settled first: a missing or anonymous one passes only with authentication off,
 * a user name token only with it on. For the latter the password is decrypted with the server's
 * key, separated from the nonce that must follow it, and compared with the configured account.
 * Refusals for reasons of configuration or wrong credentials are logged, while malformed tokens
 * only return a status.
 */
#include "server/IdentityCheck.h"

#include <algorithm>

#include "server/ServerCore.h"
#include "services/SessionServices.h"

namespace opcua {
namespace {

bool SameSecret(const std::string& a, const std::string& b) {
    // Starts at 1 for unequal lengths, so "abc" and "abcd" differ although all compared characters
    // match. Differences are collected with OR and not returned at the first one.
    unsigned diff = a.size() != b.size();
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) diff |= unsigned(a[i] ^ b[i]);
    return diff == 0;
}

// The decrypted block is: length (4 bytes, of what follows), password, nonce.
StatusCode ExtractPassword(const ByteString& plain, const ByteString& nonce, std::string& password) {
    if (plain.size() < 4) return status::BadIdentityTokenInvalid;
    uint32_t len = uint32_t(plain[0]) | uint32_t(plain[1]) << 8 | uint32_t(plain[2]) << 16 | uint32_t(plain[3]) << 24;
    // With a password of 6 bytes and a nonce of 32 the block has 42 bytes and len must be 38. The
    // second test keeps nonceStart from falling before byte 4.
    if (len != plain.size() - 4 || len < nonce.size()) return status::BadIdentityTokenInvalid;
    auto nonceStart = plain.end() - long(nonce.size());
    // The block must end in the nonce passed in, so one encrypted for a different nonce is
    // refused.
    if (!std::equal(nonce.begin(), nonce.end(), nonceStart)) return status::BadIdentityTokenInvalid;
    password.assign(plain.begin() + 4, nonceStart);
    return status::Good;
}

StatusCode CheckUserName(const ServerCore& core, const UserNameIdentityToken& t, const ByteString& nonce) {
    const ServerConfig& cfg = core.Config();
    if (!cfg.authentication) return status::BadIdentityTokenRejected;
    // Without this test an empty configured name would match an empty name in the token.
    if (cfg.userName.empty()) {
        core.Log("user name token refused: no user is configured");
        return status::BadIdentityTokenRejected;
    }
    if (t.encryptionAlgorithm.empty()) {
        core.Log("user name token refused: password not encrypted on an unencrypted channel");
        return status::BadIdentityTokenRejected;
    }
    if (t.encryptionAlgorithm != kRsaOaep || !core.KeyPair()) return status::BadIdentityTokenInvalid;
    auto plain = core.KeyPair()->DecryptOaep(t.password);
    if (!plain) return status::BadIdentityTokenInvalid;
    std::string password;
    StatusCode sc = ExtractPassword(*plain, nonce, password);
    if (status::IsBad(sc)) return sc;
    // Both compared in full, so the time taken does not tell which one differs.
    const bool userOk = SameSecret(t.userName, cfg.userName);
    const bool passwordOk = SameSecret(password, cfg.password);
    // The comparisons above have their own variables because && would skip the second when the
    // first fails.
    const bool ok = userOk && passwordOk;
    if (!ok) core.Log("user \"" + t.userName + "\" refused: wrong user name or password");
    return ok ? status::Good : status::BadUserAccessDenied;
}

}  // namespace

StatusCode CheckIdentity(const ServerCore& core, const ExtensionObject& token, const ByteString& serverNonce,
                         std::string& user) {
    // Cleared first, so the caller sees an empty name after a refusal and for an anonymous
    // session.
    user.clear();
    // A client that sends no token at all is treated like one that sends an anonymous token.
    bool anonymous = token.typeId.IsNull() && token.encoding == ExtensionObject::Encoding::None;
    AnonymousIdentityToken anon;
    UserNameIdentityToken named;
    try {
        anonymous = anonymous || FromExtensionObject(token, anon);
        if (anonymous) {
            if (!core.Config().authentication) return status::Good;
            core.Log("anonymous session refused: authentication is on");
            return status::BadIdentityTokenRejected;
        }
        if (!FromExtensionObject(token, named)) return status::BadIdentityTokenInvalid;
    } catch (const CodecError&) {
        return status::BadIdentityTokenInvalid;
    }
    StatusCode sc = CheckUserName(core, named, serverNonce);
    if (!status::IsBad(sc)) user = named.userName;
    return sc;
}

}  // namespace opcua
