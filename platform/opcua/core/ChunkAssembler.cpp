/*
 * Gathers chunk bodies per request id in pending_ and hands back the joined body when a chunk
 * marked F arrives. The entry is erased on that final chunk, on an abort or on a passed limit; a
 * change of type throws but leaves it in place.
 */
#include "core/ChunkAssembler.h"

#include "core/CodecError.h"

namespace opcua {

std::optional<AssembledMessage> ChunkAssembler::Add(SecureChunk chunk) {
    if (chunk.chunkType == 'A') {
        pending_.erase(chunk.requestId);
        return std::nullopt;
    }
    auto it = pending_.find(chunk.requestId);
    if (it == pending_.end()) {
        // Only a request not yet in the map can fail here, so messages already in progress can
        // still finish when the map is full.
        if (pending_.size() >= maxPending_)
            throw CodecError(status::BadTcpNotEnoughResources, "too many messages in progress");
        it = pending_.emplace(chunk.requestId, Partial{chunk.type, {}, 0}).first;
    } else if (it->second.type != chunk.type) {
        throw CodecError(status::BadTcpMessageTypeInvalid, "chunk type changes inside a message");
    }
    Partial& p = it->second;
    ++p.chunks;
    size_t size = p.body.size() + chunk.body.size();
    bool tooMany = maxChunkCount_ != 0 && p.chunks > maxChunkCount_;
    bool tooLarge = maxMessageSize_ != 0 && size > maxMessageSize_;
    if (tooMany || tooLarge) {
        pending_.erase(it);
        throw CodecError(status::BadTcpMessageTooLarge, tooMany ? "too many chunks" : "message too large");
    }
    p.body.insert(p.body.end(), chunk.body.begin(), chunk.body.end());
    if (chunk.chunkType != 'F') return std::nullopt;
    AssembledMessage m{p.type, chunk.requestId, std::move(p.body)};
    pending_.erase(it);
    return m;
}

}  // namespace opcua
