#pragma once
// The cryptographic primitives of the secure channel, all on OpenSSL:
// random bytes, digests, HMAC, the P_hash key derivation, AES-CBC without
// padding, and RSA signatures and encryption in blocks.
#include <openssl/evp.h>

#include <cstddef>
#include <optional>
#include <span>

#include "core/Types.h"

namespace opcua::crypto {

enum class Digest { Sha1, Sha256 };
// RSA encryption padding: PKCS#1 v1.5, or OAEP with SHA-1.
enum class RsaPadding { Pkcs1, OaepSha1 };

constexpr size_t kAesBlockSize = 16;

bool RandomBytes(std::span<uint8_t> out);
size_t DigestSize(Digest digest);
ByteString Sha1(std::span<const uint8_t> data);
std::optional<ByteString> Hmac(Digest digest, std::span<const uint8_t> key, std::span<const uint8_t> data);
// P_SHA1 or P_SHA256 of the secret and seed, `length` bytes.
std::optional<ByteString> PHash(Digest digest, std::span<const uint8_t> secret, std::span<const uint8_t> seed,
                                size_t length);
// AES-128 or AES-256 (by the key's length) in CBC mode, in place; the data
// is a whole number of blocks.
bool AesCbc(bool encrypt, std::span<const uint8_t> key, std::span<const uint8_t> iv, std::span<uint8_t> data);
// Bytes that equal time take, whatever their content.
bool SameBytes(std::span<const uint8_t> a, std::span<const uint8_t> b);

// Size of the key's modulus in bytes: one cipher text block, one signature.
size_t RsaKeyBytes(EVP_PKEY* key);
// Plain text that one block carries with the padding.
size_t RsaPlainBlockSize(EVP_PKEY* key, RsaPadding padding);
// Block by block: every RsaPlainBlockSize bytes of plain text give one
// cipher text block.
std::optional<ByteString> RsaEncrypt(EVP_PKEY* publicKey, RsaPadding padding, std::span<const uint8_t> plain);
std::optional<ByteString> RsaDecrypt(EVP_PKEY* privateKey, RsaPadding padding, std::span<const uint8_t> cipher);
// RSA PKCS#1 v1.5 signatures over the digest of the data.
std::optional<ByteString> RsaSign(EVP_PKEY* privateKey, Digest digest, std::span<const uint8_t> data);
bool RsaVerify(EVP_PKEY* publicKey, Digest digest, std::span<const uint8_t> data,
               std::span<const uint8_t> signature);

}  // namespace opcua::crypto
