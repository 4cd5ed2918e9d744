#pragma once
// Joins the chunks of one message by request id, within the limits agreed
// in HEL/ACK. An abort chunk drops what was gathered for its request.
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "core/SecureChunk.h"

namespace opcua {

struct AssembledMessage {
    MessageType type = MessageType::Message;
    uint32_t requestId = 0;
    std::vector<uint8_t> body;
};

class ChunkAssembler {
public:
    // 0 means no limit for either.
    ChunkAssembler(uint32_t maxMessageSize, uint32_t maxChunkCount, size_t maxPendingMessages = 8)
        : maxMessageSize_(maxMessageSize), maxChunkCount_(maxChunkCount), maxPending_(maxPendingMessages) {}

    // Returns the message once its final chunk is in. Throws CodecError with
    // BadTcpMessageTooLarge when a limit is passed.
    std::optional<AssembledMessage> Add(SecureChunk chunk);
    size_t Pending() const { return pending_.size(); }

private:
    struct Partial {
        MessageType type;
        std::vector<uint8_t> body;
        uint32_t chunks = 0;
    };
    uint32_t maxMessageSize_;
    uint32_t maxChunkCount_;
    size_t maxPending_;
    std::map<uint32_t, Partial> pending_;
};

}  // namespace opcua
