/*
 * Turns SecureChunk values into whole frames and back. Encoding writes the security headers, the
 * sequence header and the body in that order, then patches the frame header once the length is
 * known. Decoding is split in two at the start of the sequence header, so that a caller can work
 * on the bytes in between; DecodeSecureChunk simply runs both halves. EncodeSecureMessage cuts a
 * long body into such frames.
 */
#include "core/SecureChunk.h"

#include "core/BinaryReader.h"
#include "core/BinaryWriter.h"
#include "core/CodecError.h"

namespace opcua {
namespace {

constexpr uint32_t kLastSequenceBeforeWrap = 4294966271u;

void WriteHeaders(BinaryWriter& w, const SecureChunk& c) {
    EncodeSecurityHeaders(w, c);
    EncodeSequenceHeader(w, c);
}

}  // namespace

void EncodeSecurityHeaders(BinaryWriter& w, const SecureChunk& c) {
    // Eight zero bytes hold the place of the frame header until PatchFrameHeader overwrites them.
    w.Raw(std::vector<uint8_t>(kFrameHeaderSize, 0));
    w.UInt32(c.channelId);
    if (c.type == MessageType::Open) {
        w.String(c.asymmetric.securityPolicyUri);
        w.Bytes(c.asymmetric.senderCertificate);
        w.Bytes(c.asymmetric.receiverCertificateThumbprint);
    } else {
        w.UInt32(c.tokenId);
    }
}

void EncodeSequenceHeader(BinaryWriter& w, const SecureChunk& c) {
    w.UInt32(c.sequenceNumber);
    w.UInt32(c.requestId);
}

// This side restarts at 1, although FollowsSequenceNumber also takes 0 or another low value from a
// peer.
uint32_t NextSequenceNumber(uint32_t current) {
    return current >= kLastSequenceBeforeWrap ? 1 : current + 1;
}

bool FollowsSequenceNumber(uint32_t previous, uint32_t next) {
    return previous >= kLastSequenceBeforeWrap ? next < 1024 : next == previous + 1;
}

// Encodes the headers into a scratch writer and measures them. For MSG this is 8 + 4 + 4 + 8 = 24
// bytes; for OPN it grows with the policy URI and certificate.
size_t SecureChunkOverhead(const SecureChunk& chunk) {
    BinaryWriter w;
    WriteHeaders(w, chunk);
    return w.Size();
}

std::vector<uint8_t> EncodeSecureChunk(const SecureChunk& c) {
    if (c.type != MessageType::Open && c.type != MessageType::Message && c.type != MessageType::Close)
        throw CodecError(status::BadEncodingError, "not a secure conversation chunk");
    BinaryWriter w;
    WriteHeaders(w, c);
    w.Raw(c.body);
    auto frame = w.Take();
    PatchFrameHeader(frame, c.type, c.chunkType);
    return frame;
}

size_t DecodeSecurityHeaders(std::span<const uint8_t> frame, SecureChunk& c) {
    // With the frame's own length as the maximum, a header that announces more bytes throws here;
    // one that announces fewer is caught by the size comparison below.
    FrameHeader h = DecodeFrameHeader(frame, uint32_t(frame.size()));
    if (h.type != MessageType::Open && h.type != MessageType::Message && h.type != MessageType::Close)
        throw CodecError(status::BadTcpMessageTypeInvalid, "not a secure conversation chunk");
    if (h.size != frame.size()) throw CodecError(status::BadDecodingError, "frame size does not match");
    DecodeLimits limits;
    limits.maxStringLength = 256;
    limits.maxByteStringLength = kMaxCertificateSize;
    BinaryReader r(frame.subspan(kFrameHeaderSize), limits);
    c.type = h.type;
    c.chunkType = h.chunkType;
    c.channelId = r.UInt32();
    if (c.type == MessageType::Open) {
        c.asymmetric.securityPolicyUri = r.String();
        c.asymmetric.senderCertificate = r.Bytes();
        c.asymmetric.receiverCertificateThumbprint = r.Bytes();
    } else {
        c.tokenId = r.UInt32();
    }
    // The reader started behind the frame header, so its position is short by those eight bytes.
    // For MSG the result is 8 + 8 = 16.
    return kFrameHeaderSize + r.Position();
}

void DecodeSequenceAndBody(std::span<const uint8_t> rest, SecureChunk& c) {
    BinaryReader r(rest);
    c.sequenceNumber = r.UInt32();
    c.requestId = r.UInt32();
    // Everything left counts as body, so padding or a signature has to be cut off before this
    // call.
    auto body = r.Raw(r.Remaining());
    c.body.assign(body.begin(), body.end());
}

SecureChunk DecodeSecureChunk(std::span<const uint8_t> frame) {
    SecureChunk c;
    const size_t at = DecodeSecurityHeaders(frame, c);
    DecodeSequenceAndBody(frame.subspan(at), c);
    return c;
}

std::vector<std::vector<uint8_t>> EncodeSecureMessage(const SecureChunk& header, std::span<const uint8_t> body,
                                                      uint32_t maxChunkSize, uint32_t& nextSequenceNumber) {
    size_t overhead = SecureChunkOverhead(header);
    // Equality must fail too: with no room for body bytes the loop below would never advance.
    if (maxChunkSize <= overhead) throw CodecError(status::BadEncodingLimitsExceeded, "chunk size too small");
    size_t room = maxChunkSize - overhead;
    std::vector<std::vector<uint8_t>> chunks;
    size_t offset = 0;
    // The body is tested after the first round, so an empty one still yields a single final chunk.
    // With MSG and a maxChunkSize of 8192 the room is 8168, and 20000 bytes become chunks of 8168,
    // 8168 and 3664.
    do {
        size_t part = std::min(room, body.size() - offset);
        SecureChunk c = header;
        c.body.assign(body.begin() + long(offset), body.begin() + long(offset + part));
        offset += part;
        c.chunkType = offset == body.size() ? 'F' : 'C';
        c.sequenceNumber = nextSequenceNumber;
        nextSequenceNumber = NextSequenceNumber(nextSequenceNumber);
        chunks.push_back(EncodeSecureChunk(c));
    } while (offset < body.size());
    return chunks;
}

}  // namespace opcua
