#pragma once
// Chunks of the secure conversation: OPN with the asymmetric security
// header, MSG and CLO with the token id; all with the sequence header.
// The functions here leave the chunk unprotected (policy None); the
// client's channel security signs and encrypts between the parts.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/BinaryWriter.h"
#include "core/TransportMessages.h"
#include "core/Types.h"

namespace opcua {

// The largest certificate a peer's message may carry.
constexpr uint32_t kMaxCertificateSize = 1u << 16;

constexpr const char* kSecurityPolicyNone = "http://opcfoundation.org/UA/SecurityPolicy#None";

struct AsymmetricSecurityHeader {
    std::string securityPolicyUri = kSecurityPolicyNone;
    ByteString senderCertificate;
    ByteString receiverCertificateThumbprint;
};

struct SecureChunk {
    MessageType type = MessageType::Message;
    char chunkType = 'F';
    uint32_t channelId = 0;
    AsymmetricSecurityHeader asymmetric;  // OPN only
    uint32_t tokenId = 0;                 // MSG and CLO only
    uint32_t sequenceNumber = 0;
    uint32_t requestId = 0;
    std::vector<uint8_t> body;
};

// The frame header (its size left 0), the channel id and the asymmetric
// header (OPN) or the token id.
void EncodeSecurityHeaders(BinaryWriter& w, const SecureChunk& chunk);
// Sequence number and request id.
void EncodeSequenceHeader(BinaryWriter& w, const SecureChunk& chunk);
// Reads what EncodeSecurityHeaders writes from a whole frame of type OPN,
// MSG or CLO; returns where the sequence header starts.
size_t DecodeSecurityHeaders(std::span<const uint8_t> frame, SecureChunk& chunk);
// The sequence header and the body after it.
void DecodeSequenceAndBody(std::span<const uint8_t> rest, SecureChunk& chunk);

// Size of everything in front of the body.
size_t SecureChunkOverhead(const SecureChunk& chunk);
std::vector<uint8_t> EncodeSecureChunk(const SecureChunk& chunk);
// Takes a whole frame of type OPN, MSG or CLO.
SecureChunk DecodeSecureChunk(std::span<const uint8_t> frame);

// Splits one message body into final and intermediate chunks of at most
// maxChunkSize bytes each, numbering them from nextSequenceNumber (which is
// advanced). The template gives type, channel, headers and request id.
std::vector<std::vector<uint8_t>> EncodeSecureMessage(const SecureChunk& header,
                                                      std::span<const uint8_t> body,
                                                      uint32_t maxChunkSize, uint32_t& nextSequenceNumber);

// Sequence numbers wrap to a value below 1024 after 4294966271.
uint32_t NextSequenceNumber(uint32_t current);
// Whether a peer's sequence number may follow the previous one: one more,
// or after 4294966271 any value below 1024.
bool FollowsSequenceNumber(uint32_t previous, uint32_t next);

}  // namespace opcua
