#include "client/PasswordEncryption.h"

#include <openssl/evp.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include <memory>

namespace opcua {
namespace {

constexpr size_t kOaepSha1Overhead = 42;

bool EncryptBlock(EVP_PKEY* key, const uint8_t* in, size_t n, ByteString& out) {
    std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> ctx(EVP_PKEY_CTX_new(key, nullptr), EVP_PKEY_CTX_free);
    if (!ctx || EVP_PKEY_encrypt_init(ctx.get()) <= 0 ||
        EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_PKCS1_OAEP_PADDING) <= 0)
        return false;
    size_t len = 0;
    if (EVP_PKEY_encrypt(ctx.get(), nullptr, &len, in, n) <= 0) return false;
    size_t at = out.size();
    out.resize(at + len);
    if (EVP_PKEY_encrypt(ctx.get(), out.data() + at, &len, in, n) <= 0) return false;
    out.resize(at + len);
    return true;
}

}  // namespace

std::optional<ByteString> EncryptPassword(const ByteString& der, const std::string& password, const ByteString& nonce) {
    const unsigned char* p = der.data();
    std::unique_ptr<X509, decltype(&X509_free)> cert(d2i_X509(nullptr, &p, long(der.size())), X509_free);
    if (!cert) return std::nullopt;
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(X509_get_pubkey(cert.get()), EVP_PKEY_free);
    if (!key || EVP_PKEY_get_size(key.get()) <= int(kOaepSha1Overhead)) return std::nullopt;
    ByteString plain;
    uint32_t len = uint32_t(password.size() + nonce.size());
    for (int i = 0; i < 4; ++i) plain.push_back(uint8_t(len >> (8 * i)));
    plain.insert(plain.end(), password.begin(), password.end());
    plain.insert(plain.end(), nonce.begin(), nonce.end());
    size_t room = size_t(EVP_PKEY_get_size(key.get())) - kOaepSha1Overhead;
    ByteString cipher;
    for (size_t off = 0; off < plain.size(); off += room)
        if (!EncryptBlock(key.get(), plain.data() + off, std::min(room, plain.size() - off), cipher)) return std::nullopt;
    return cipher;
}

}  // namespace opcua
