#pragma once
// Protection of the client's secure channel. Open messages are signed with
// the client's key and encrypted for the server's; the others are signed
// (and, in SignAndEncrypt, encrypted) with the keys that both nonces of
// their security token give. Every received chunk is checked before its
// body is used: certificates named, signature, padding, token and sequence
// number. Without a policy (None) chunks pass as they are.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "client/SecurityPolicy.h"
#include "core/SecureChunk.h"
#include "crypto/ApplicationKeyPair.h"
#include "crypto/Certificate.h"
#include "services/SecureChannelServices.h"

namespace opcua {

class ChannelSecurity {
public:
    ChannelSecurity() = default;
    ChannelSecurity(const SecurityPolicy& policy, MessageSecurityMode mode,
                    std::shared_ptr<const crypto::ApplicationKeyPair> own, crypto::Certificate server);

    bool Secured() const { return policy_ != nullptr; }
    const SecurityPolicy* Policy() const { return policy_; }
    // None without a policy.
    MessageSecurityMode Mode() const { return mode_; }
    const crypto::ApplicationKeyPair* Own() const { return own_.get(); }
    const crypto::Certificate* Server() const { return server_ ? &*server_ : nullptr; }
    // Policy and certificates of the open messages.
    AsymmetricSecurityHeader OpenHeader() const;
    // A client nonce for OpenSecureChannel: empty for None. Throws
    // CodecError when no random bytes can be had.
    ByteString MakeNonce() const;
    // Keys of a token; throws CodecError (BadNonceInvalid) for a server nonce
    // of the wrong length.
    void AddToken(uint32_t tokenId, const ByteString& clientNonce, const ByteString& serverNonce);
    // The chunks of one message, sequence numbers from nextSequenceNumber
    // on (advanced); open messages with the asymmetric keys, the others with
    // the newest token's. Throws CodecError.
    std::vector<std::vector<uint8_t>> Encode(const SecureChunk& header, std::span<const uint8_t> body,
                                             uint32_t maxChunkSize, uint32_t& nextSequenceNumber);
    // One received frame of type OPN, MSG or CLO, checked and opened; throws
    // CodecError (BadSecurityChecksFailed for a wrong signature or padding).
    SecureChunk Decode(std::span<const uint8_t> frame);
    // As before the channel's first open message: no token, no sequence.
    void Reset();

private:
    struct Keys {
        ByteString signing, encrypting, iv;
    };
    struct TokenKeys {
        uint32_t tokenId = 0;
        Keys client, server;
    };
    // How one direction protects a chunk of one kind.
    struct Protection {
        bool encrypt = false;
        size_t plainBlock = 1, cipherBlock = 1, signatureSize = 0;
        bool extraPadding = false;
    };

    // An open message: encrypted for one key, signed with the other.
    Protection Asymmetric(EVP_PKEY* encryptFor, EVP_PKEY* signWith) const;
    Protection Sending(bool open) const;
    Protection Receiving(bool open) const;
    Keys Derive(const ByteString& secret, const ByteString& seed) const;
    const TokenKeys& Token(uint32_t tokenId) const;
    std::vector<uint8_t> Protect(const SecureChunk& chunk, std::span<const uint8_t> part, const Protection& p) const;
    ByteString Sign(bool open, std::span<const uint8_t> data) const;
    std::vector<uint8_t> Encrypt(bool open, std::vector<uint8_t> frame, size_t plainStart) const;
    ByteString Decrypt(bool open, const TokenKeys* token, ByteString data) const;
    bool Verify(bool open, const TokenKeys* token, std::span<const uint8_t> data,
                std::span<const uint8_t> signature) const;
    void CheckOpenHeader(const AsymmetricSecurityHeader& header) const;
    void CheckSequence(uint32_t sequenceNumber);

    const SecurityPolicy* policy_ = nullptr;
    MessageSecurityMode mode_ = MessageSecurityMode::None;
    std::shared_ptr<const crypto::ApplicationKeyPair> own_;
    std::optional<crypto::Certificate> server_;
    std::vector<TokenKeys> tokens_;  // the newest last; at most two
    std::optional<uint32_t> lastSequenceNumber_;
};

}  // namespace opcua
