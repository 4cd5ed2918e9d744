#pragma once
// Frames of the opc.tcp transport: the 8-byte header common to all, and
// the connection messages HEL, ACK and ERR.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/BinaryReader.h"

namespace opcua {

enum class MessageType : uint8_t { Hello, Acknowledge, Error, ReverseHello, Open, Message, Close };

constexpr size_t kFrameHeaderSize = 8;
constexpr uint32_t kMinBufferSize = 8192;
constexpr size_t kMaxEndpointUrlLength = 4096;

struct FrameHeader {
    MessageType type = MessageType::Hello;
    char chunkType = 'F';  // 'F' final, 'C' intermediate, 'A' abort
    uint32_t size = 0;     // of the whole frame, header included
};

// Reads the header from the first eight bytes; throws BadTcpMessageTypeInvalid
// for an unknown type or chunk letter and BadTcpMessageTooLarge for a size
// over maxFrameSize.
FrameHeader DecodeFrameHeader(std::span<const uint8_t> bytes, uint32_t maxFrameSize);
const char* MessageTypeCode(MessageType type);

struct HelloMessage {
    uint32_t protocolVersion = 0;
    uint32_t receiveBufferSize = 65536;
    uint32_t sendBufferSize = 65536;
    uint32_t maxMessageSize = 0;  // 0: no limit
    uint32_t maxChunkCount = 0;   // 0: no limit
    std::string endpointUrl;
};

struct AcknowledgeMessage {
    uint32_t protocolVersion = 0;
    uint32_t receiveBufferSize = 65536;
    uint32_t sendBufferSize = 65536;
    uint32_t maxMessageSize = 0;
    uint32_t maxChunkCount = 0;
};

struct ErrorMessage {
    uint32_t error = 0;
    std::string reason;
};

std::vector<uint8_t> EncodeHello(const HelloMessage& m);
std::vector<uint8_t> EncodeAcknowledge(const AcknowledgeMessage& m);
std::vector<uint8_t> EncodeError(const ErrorMessage& m);
// Each takes a whole frame, header included, and checks its type and fields.
HelloMessage DecodeHello(std::span<const uint8_t> frame);
AcknowledgeMessage DecodeAcknowledge(std::span<const uint8_t> frame);
ErrorMessage DecodeError(std::span<const uint8_t> frame);

// Writes the 8-byte header in front of a body that starts at offset 8;
// the size is the frame's, or the given one for a frame still to grow.
void PatchFrameHeader(std::vector<uint8_t>& frame, MessageType type, char chunkType);
void PatchFrameHeader(std::vector<uint8_t>& frame, MessageType type, char chunkType, uint32_t size);

}  // namespace opcua
