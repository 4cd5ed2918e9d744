/*
 * Wraps OpenSSL calls so that failures come back as false or an empty optional, with OpenSSL
 * contexts created and freed inside each call. RSA encryption and decryption cut their input into
 * blocks sized by RsaPlainBlockSize and RsaKeyBytes and pass them one at a time to CryptBlock,
 * which appends to a common output. No state is kept between calls.
 */
#include "crypto/Primitives.h"

#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/hmac.h>
#include <openssl/kdf.h>
#include <openssl/rand.h>
#include <openssl/rsa.h>

#include <memory>

namespace opcua::crypto {
namespace {

// OAEP costs two digests and two bytes, with SHA-1 2 * 20 + 2 = 42; PKCS#1 v1.5 costs three fixed
// bytes and at least eight of padding, 11.
constexpr size_t kOaepSha1Overhead = 42;
constexpr size_t kPkcs1Overhead = 11;

// Whatever is not Sha1 becomes SHA-256 here and in MdName, so a new Digest value needs a case in
// both.
const EVP_MD* Md(Digest d) { return d == Digest::Sha1 ? EVP_sha1() : EVP_sha256(); }
const char* MdName(Digest d) { return d == Digest::Sha1 ? "SHA1" : "SHA256"; }

struct PkeyCtxFree {
    void operator()(EVP_PKEY_CTX* c) const { EVP_PKEY_CTX_free(c); }
};
using PkeyCtx = std::unique_ptr<EVP_PKEY_CTX, PkeyCtxFree>;

int PaddingMode(RsaPadding p) { return p == RsaPadding::Pkcs1 ? RSA_PKCS1_PADDING : RSA_PKCS1_OAEP_PADDING; }

// One block through EVP_PKEY_encrypt or EVP_PKEY_decrypt, appended to out.
bool CryptBlock(EVP_PKEY* key, RsaPadding padding, bool encrypt, std::span<const uint8_t> in, ByteString& out) {
    PkeyCtx ctx(EVP_PKEY_CTX_new(key, nullptr));
    if (!ctx) return false;
    int init = encrypt ? EVP_PKEY_encrypt_init(ctx.get()) : EVP_PKEY_decrypt_init(ctx.get());
    if (init <= 0 || EVP_PKEY_CTX_set_rsa_padding(ctx.get(), PaddingMode(padding)) <= 0) return false;
    // Called twice: with a null target it only reports the room needed, then it does the work.
    auto run = [&](unsigned char* to, size_t* len) {
        return encrypt ? EVP_PKEY_encrypt(ctx.get(), to, len, in.data(), in.size())
                       : EVP_PKEY_decrypt(ctx.get(), to, len, in.data(), in.size());
    };
    size_t len = 0;
    if (run(nullptr, &len) <= 0) return false;
    const size_t at = out.size();
    // The first length is an upper bound when decrypting: a 256-byte block that holds 86 bytes of
    // plain text may grow out by more than 86, and the second resize trims it to what was written.
    // Blocks already in out before `at` stay untouched.
    out.resize(at + len);
    if (run(out.data() + at, &len) <= 0) return false;
    out.resize(at + len);
    return true;
}

}  // namespace

bool RandomBytes(std::span<uint8_t> out) { return out.empty() || RAND_bytes(out.data(), int(out.size())) == 1; }

size_t DigestSize(Digest digest) { return size_t(EVP_MD_get_size(Md(digest))); }

ByteString Sha1(std::span<const uint8_t> data) {
    ByteString out(20);
    unsigned len = 0;
    EVP_Digest(data.data(), data.size(), out.data(), &len, EVP_sha1(), nullptr);
    out.resize(len);
    return out;
}

// The buffer has room for the largest digest and is cut to the real length, 20 bytes for SHA-1 or
// 32 for SHA-256.
std::optional<ByteString> Hmac(Digest digest, std::span<const uint8_t> key, std::span<const uint8_t> data) {
    ByteString out(EVP_MAX_MD_SIZE);
    unsigned len = 0;
    if (!HMAC(Md(digest), key.data(), int(key.size()), data.data(), data.size(), out.data(), &len))
        return std::nullopt;
    out.resize(len);
    return out;
}

std::optional<ByteString> PHash(Digest digest, std::span<const uint8_t> secret, std::span<const uint8_t> seed,
                                size_t length) {
    // TLS1-PRF with a single digest is P_hash of the whole secret.
    EVP_KDF* kdf = EVP_KDF_fetch(nullptr, "TLS1-PRF", nullptr);
    if (!kdf) return std::nullopt;
    EVP_KDF_CTX* ctx = EVP_KDF_CTX_new(kdf);
    // The context holds its own reference to the kdf, so this one can go at once, before the check
    // of ctx.
    EVP_KDF_free(kdf);
    if (!ctx) return std::nullopt;
    OSSL_PARAM params[] = {
        OSSL_PARAM_construct_utf8_string(OSSL_KDF_PARAM_DIGEST, const_cast<char*>(MdName(digest)), 0),
        OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_SECRET, const_cast<uint8_t*>(secret.data()), secret.size()),
        OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_SEED, const_cast<uint8_t*>(seed.data()), seed.size()),
        OSSL_PARAM_construct_end()};
    ByteString out(length);
    const bool ok = EVP_KDF_derive(ctx, out.data(), out.size(), params) == 1;
    EVP_KDF_CTX_free(ctx);
    if (!ok) return std::nullopt;
    return out;
}

// Returns false for a key that is not 16 or 32 bytes, an IV that is not one block, or data that is
// not whole blocks. When the cipher itself fails, data may already be partly overwritten.
bool AesCbc(bool encrypt, std::span<const uint8_t> key, std::span<const uint8_t> iv, std::span<uint8_t> data) {
    const EVP_CIPHER* cipher = key.size() == 16 ? EVP_aes_128_cbc() : key.size() == 32 ? EVP_aes_256_cbc() : nullptr;
    if (!cipher || iv.size() != kAesBlockSize || data.size() % kAesBlockSize != 0) return false;
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    if (!ctx) return false;
    int len = 0, last = 0;
    // Padding is switched off before the first update; with it, encrypting 32 bytes would produce
    // 48 and run past the end of data.
    bool ok = EVP_CipherInit_ex(ctx, cipher, nullptr, key.data(), iv.data(), encrypt ? 1 : 0) == 1 &&
              EVP_CIPHER_CTX_set_padding(ctx, 0) == 1 &&
              EVP_CipherUpdate(ctx, data.data(), &len, data.data(), int(data.size())) == 1 &&
              EVP_CipherFinal_ex(ctx, data.data() + len, &last) == 1 && size_t(len + last) == data.size();
    EVP_CIPHER_CTX_free(ctx);
    return ok;
}

// Different lengths return at once; only the comparison of the content takes equal time.
bool SameBytes(std::span<const uint8_t> a, std::span<const uint8_t> b) {
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

// A null key or an OpenSSL error gives 0, which the block functions below treat as failure.
size_t RsaKeyBytes(EVP_PKEY* key) {
    const int size = key ? EVP_PKEY_get_size(key) : 0;
    return size > 0 ? size_t(size) : 0;
}

size_t RsaPlainBlockSize(EVP_PKEY* key, RsaPadding padding) {
    const size_t overhead = padding == RsaPadding::Pkcs1 ? kPkcs1Overhead : kOaepSha1Overhead;
    const size_t block = RsaKeyBytes(key);
    // The comparison keeps the unsigned subtraction from wrapping. A 2048-bit key has 256-byte
    // blocks, which carry 245 bytes with PKCS#1 or 214 with OAEP.
    return block > overhead ? block - overhead : 0;
}

std::optional<ByteString> RsaEncrypt(EVP_PKEY* publicKey, RsaPadding padding, std::span<const uint8_t> plain) {
    const size_t room = RsaPlainBlockSize(publicKey, padding);
    // A step of 0 would keep the loop below from ever advancing.
    if (room == 0) return std::nullopt;
    ByteString cipher;
    // With 214 bytes of room, 300 bytes go as 214 and 86 and give 512 bytes of cipher text. Empty
    // plain text gives an empty result, not a failure.
    for (size_t off = 0; off < plain.size(); off += room)
        if (!CryptBlock(publicKey, padding, true, plain.subspan(off, std::min(room, plain.size() - off)), cipher))
            return std::nullopt;
    return cipher;
}

std::optional<ByteString> RsaDecrypt(EVP_PKEY* privateKey, RsaPadding padding, std::span<const uint8_t> cipher) {
    const size_t block = RsaKeyBytes(privateKey);
    // Cipher text must be a whole, non-zero number of blocks, since each is decrypted alone.
    if (block == 0 || cipher.empty() || cipher.size() % block != 0) return std::nullopt;
    ByteString plain;
    for (size_t off = 0; off < cipher.size(); off += block)
        if (!CryptBlock(privateKey, padding, false, cipher.subspan(off, block), plain)) return std::nullopt;
    return plain;
}

std::optional<ByteString> RsaSign(EVP_PKEY* privateKey, Digest digest, std::span<const uint8_t> data) {
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    if (!ctx) return std::nullopt;
    ByteString out(RsaKeyBytes(privateKey));
    size_t len = out.size();
    const bool ok = EVP_DigestSignInit(ctx, nullptr, Md(digest), nullptr, privateKey) == 1 &&
                    EVP_DigestSign(ctx, out.data(), &len, data.data(), data.size()) == 1;
    EVP_MD_CTX_free(ctx);
    if (!ok) return std::nullopt;
    out.resize(len);
    return out;
}

bool RsaVerify(EVP_PKEY* publicKey, Digest digest, std::span<const uint8_t> data,
               std::span<const uint8_t> signature) {
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    if (!ctx) return false;
    // Only 1 means a match; 0 (mismatch) and negative values (errors) both give false.
    const bool ok = EVP_DigestVerifyInit(ctx, nullptr, Md(digest), nullptr, publicKey) == 1 &&
                    EVP_DigestVerify(ctx, signature.data(), signature.size(), data.data(), data.size()) == 1;
    EVP_MD_CTX_free(ctx);
    return ok;
}

}  // namespace opcua::crypto
