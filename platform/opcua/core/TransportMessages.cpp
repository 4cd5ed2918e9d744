/*
 * Encodes and decodes the connection messages, and reads and patches the frame header that secure
 * chunks use as well. Each encoder goes through StartFrame, its fields and Finish, which fills in
 * the header last because it carries the total size. Each decoder goes through OpenFrame, its
 * fields in the same order, and ExpectEnd. Malformed input leaves as a CodecError, so no half-read
 * message is returned.
 */
#include "core/TransportMessages.h"

#include <cstring>

#include "core/BinaryWriter.h"
#include "core/CodecError.h"

namespace opcua {
namespace {

struct TypeCode {
    MessageType type;
    const char* code;
};
// Searched both ways, by type when writing and by code when reading. Each code must be exactly
// three letters, since three bytes are compared and copied.
constexpr TypeCode kTypeCodes[] = {
    {MessageType::Hello, "HEL"},       {MessageType::Acknowledge, "ACK"}, {MessageType::Error, "ERR"},
    {MessageType::ReverseHello, "RHE"}, {MessageType::Open, "OPN"},        {MessageType::Message, "MSG"},
    {MessageType::Close, "CLO"},
};

// These are the types whose messages may be split, so DecodeFrameHeader allows them the C and A
// chunk letters.
bool IsSecureType(MessageType t) {
    return t == MessageType::Open || t == MessageType::Message || t == MessageType::Close;
}

BinaryWriter StartFrame() {
    BinaryWriter w;
    w.Raw(std::vector<uint8_t>(kFrameHeaderSize, 0));
    return w;
}

std::vector<uint8_t> Finish(BinaryWriter& w, MessageType type) {
    auto frame = w.Take();
    PatchFrameHeader(frame, type, 'F');
    return frame;
}

// Checks the frame's header against the expected type and returns a reader
// positioned after it.
BinaryReader OpenFrame(std::span<const uint8_t> frame, MessageType expected) {
    // A header size above the frame's real length throws here, and one below it is caught by the
    // comparison further down.
    FrameHeader h = DecodeFrameHeader(frame, uint32_t(frame.size()));
    if (h.type != expected || h.chunkType != 'F')
        throw CodecError(status::BadTcpMessageTypeInvalid, "unexpected message type");
    if (h.size != frame.size()) throw CodecError(status::BadDecodingError, "frame size does not match");
    DecodeLimits limits;
    // This limit covers the endpoint URL of HEL and also the reason text of ERR.
    limits.maxStringLength = kMaxEndpointUrlLength;
    BinaryReader r(frame.subspan(kFrameHeaderSize), limits);
    return r;
}

// Called after the last field, so a frame with surplus bytes is refused instead of having them
// ignored.
void ExpectEnd(const BinaryReader& r) {
    if (r.Remaining() != 0) throw CodecError(status::BadDecodingError, "bytes after the message");
}

// HEL and ACK share their protocol version and buffer limits.
template <typename M>
void WriteBufferLimits(BinaryWriter& w, const M& m) {
    // The order is the wire order, and ReadBufferLimits has to follow it field by field.
    w.UInt32(m.protocolVersion);
    w.UInt32(m.receiveBufferSize);
    w.UInt32(m.sendBufferSize);
    w.UInt32(m.maxMessageSize);
    w.UInt32(m.maxChunkCount);
}

template <typename M>
void ReadBufferLimits(BinaryReader& r, M& m) {
    m.protocolVersion = r.UInt32();
    m.receiveBufferSize = r.UInt32();
    m.sendBufferSize = r.UInt32();
    m.maxMessageSize = r.UInt32();
    m.maxChunkCount = r.UInt32();
}

// Only the two buffer sizes have a lower bound: 8192 passes and 8191 throws. The message size and
// chunk count are left out because 0 is a valid value for them.
template <typename M>
void CheckBufferSizes(const M& m) {
    if (m.receiveBufferSize < kMinBufferSize || m.sendBufferSize < kMinBufferSize)
        throw CodecError(status::BadTcpNotEnoughResources, "buffer sizes below 8192");
}

}  // namespace

// The fallback also has three characters, so PatchFrameHeader can copy three bytes whatever the
// type.
const char* MessageTypeCode(MessageType type) {
    for (const auto& tc : kTypeCodes)
        if (tc.type == type) return tc.code;
    return "???";
}

// Looks at the first eight bytes only, so it can run before the rest of a frame has arrived. An
// accepted size lies between 8 and maxFrameSize, both included.
FrameHeader DecodeFrameHeader(std::span<const uint8_t> bytes, uint32_t maxFrameSize) {
    if (bytes.size() < kFrameHeaderSize) throw CodecError(status::BadDecodingError, "frame header too short");
    FrameHeader h;
    bool known = false;
    for (const auto& tc : kTypeCodes) {
        if (std::memcmp(bytes.data(), tc.code, 3) == 0) {
            h.type = tc.type;
            known = true;
        }
    }
    if (!known) throw CodecError(status::BadTcpMessageTypeInvalid, "unknown message type");
    h.chunkType = char(bytes[3]);
    // HEL, ACK, ERR and RHE must be final, so "HELC" is refused while "MSGC" passes.
    bool chunkOk = h.chunkType == 'F' || (IsSecureType(h.type) && (h.chunkType == 'C' || h.chunkType == 'A'));
    if (!chunkOk) throw CodecError(status::BadTcpMessageTypeInvalid, "invalid chunk type");
    // Little-endian: the bytes 00 20 00 00 give 0x2000, which is 8192.
    h.size = uint32_t(bytes[4]) | uint32_t(bytes[5]) << 8 | uint32_t(bytes[6]) << 16 | uint32_t(bytes[7]) << 24;
    if (h.size < kFrameHeaderSize) throw CodecError(status::BadDecodingError, "frame size too small");
    if (h.size > maxFrameSize) throw CodecError(status::BadTcpMessageTooLarge, "frame larger than the buffer");
    return h;
}

void PatchFrameHeader(std::vector<uint8_t>& frame, MessageType type, char chunkType) {
    PatchFrameHeader(frame, type, chunkType, uint32_t(frame.size()));
}

// Overwrites bytes 0 to 7 in place and inserts nothing, so the frame must already be at least
// eight bytes long.
void PatchFrameHeader(std::vector<uint8_t>& frame, MessageType type, char chunkType, uint32_t size) {
    std::memcpy(frame.data(), MessageTypeCode(type), 3);
    frame[3] = uint8_t(chunkType);
    for (int i = 0; i < 4; ++i) frame[4 + i] = uint8_t(size >> (8 * i));
}

std::vector<uint8_t> EncodeHello(const HelloMessage& m) {
    BinaryWriter w = StartFrame();
    WriteBufferLimits(w, m);
    w.String(m.endpointUrl);
    return Finish(w, MessageType::Hello);
}

std::vector<uint8_t> EncodeAcknowledge(const AcknowledgeMessage& m) {
    BinaryWriter w = StartFrame();
    WriteBufferLimits(w, m);
    return Finish(w, MessageType::Acknowledge);
}

std::vector<uint8_t> EncodeError(const ErrorMessage& m) {
    BinaryWriter w = StartFrame();
    w.UInt32(m.error);
    w.String(m.reason);
    return Finish(w, MessageType::Error);
}

HelloMessage DecodeHello(std::span<const uint8_t> frame) {
    BinaryReader r = OpenFrame(frame, MessageType::Hello);
    HelloMessage m;
    ReadBufferLimits(r, m);
    m.endpointUrl = r.String();
    ExpectEnd(r);
    // Comes after the whole frame is read, so a malformed frame is reported as such before its
    // values are judged.
    CheckBufferSizes(m);
    return m;
}

AcknowledgeMessage DecodeAcknowledge(std::span<const uint8_t> frame) {
    BinaryReader r = OpenFrame(frame, MessageType::Acknowledge);
    AcknowledgeMessage m;
    ReadBufferLimits(r, m);
    ExpectEnd(r);
    CheckBufferSizes(m);
    return m;
}

ErrorMessage DecodeError(std::span<const uint8_t> frame) {
    BinaryReader r = OpenFrame(frame, MessageType::Error);
    ErrorMessage m;
    m.error = r.UInt32();
    m.reason = r.String();
    ExpectEnd(r);
    return m;
}

}  // namespace opcua
