/*
 * Holds a constant table of security policies and looks them up by name or URI. The pointers
 * handed out refer to that table, so they stay valid for the whole run and need no release.
 */
#include "client/SecurityPolicy.h"

namespace opcua {
namespace {

using crypto::Digest;
using crypto::RsaPadding;

constexpr std::string_view kRsaSha1 = "http://www.w3.org/2000/09/xmldsig#rsa-sha1";
constexpr std::string_view kRsaSha256 = "http://www.w3.org/2001/04/xmldsig-more#rsa-sha256";
constexpr std::string_view kRsa15 = "http://www.w3.org/2001/04/xmlenc#rsa-1_5";
constexpr std::string_view kRsaOaep = "http://www.w3.org/2001/04/xmlenc#rsa-oaep";

// The three numbers closing each row are the signing key, encrypting key and nonce lengths in
// bytes; Basic256 signs with 24 but encrypts with 32.
constexpr SecurityPolicy kPolicies[] = {
    {"Basic128Rsa15", "http://opcfoundation.org/UA/SecurityPolicy#Basic128Rsa15", Digest::Sha1, kRsaSha1,
     RsaPadding::Pkcs1, kRsa15, Digest::Sha1, Digest::Sha1, 16, 16, 16},
    {"Basic256", "http://opcfoundation.org/UA/SecurityPolicy#Basic256", Digest::Sha1, kRsaSha1, RsaPadding::OaepSha1,
     kRsaOaep, Digest::Sha1, Digest::Sha1, 24, 32, 32},
    {"Basic256Sha256", "http://opcfoundation.org/UA/SecurityPolicy#Basic256Sha256", Digest::Sha256, kRsaSha256,
     RsaPadding::OaepSha1, kRsaOaep, Digest::Sha256, Digest::Sha256, 32, 32, 32},
    {"Aes128_Sha256_RsaOaep", "http://opcfoundation.org/UA/SecurityPolicy#Aes128_Sha256_RsaOaep", Digest::Sha256,
     kRsaSha256, RsaPadding::OaepSha1, kRsaOaep, Digest::Sha256, Digest::Sha256, 32, 16, 32},
};

}  // namespace

const SecurityPolicy* PolicyByName(std::string_view name) {
    for (const auto& p : kPolicies)
        if (p.name == name) return &p;
    return nullptr;
}

// The ranking lives in this list and not in the table's order. Each name must match a table row
// exactly, or PolicyByName puts a null among the results.
std::vector<const SecurityPolicy*> PoliciesByStrength() {
    std::vector<const SecurityPolicy*> policies;
    for (const char* name : {"Basic256Sha256", "Aes128_Sha256_RsaOaep", "Basic256", "Basic128Rsa15"})
        policies.push_back(PolicyByName(name));
    return policies;
}

const SecurityPolicy* PolicyByUri(std::string_view uri) {
    for (const auto& p : kPolicies)
        if (p.uri == uri) return &p;
    return nullptr;
}

}  // namespace opcua
