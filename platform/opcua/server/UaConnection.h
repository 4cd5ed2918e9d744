#pragma once
// One TCP connection: the HEL/ACK handshake, one secure channel (policy
// None) with its token renewals, chunk assembly, and the hand-over of every
// complete request to the server core. Runs on its own thread.
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/ChunkAssembler.h"
#include "core/TransportMessages.h"
#include "net/Socket.h"
#include "server/ResponseSink.h"
#include "server/ServerCore.h"

namespace opcua {

class UaConnection : public ResponseSink, public std::enable_shared_from_this<UaConnection> {
public:
    UaConnection(ServerCore& core, net::Socket socket, std::string peer);

    // Serves the connection until the peer leaves, a fault closes it or
    // Stop is called.
    void Run();
    // Wakes Run and ends it; any thread.
    void Stop();
    bool Finished() const { return finished_; }

    uint32_t ChannelId() const override { return channelId_; }
    void SendResponse(uint32_t requestId, const std::vector<uint8_t>& body) override;

private:
    enum class State { AwaitHello, AwaitOpen, Open, Closed };

    net::IoResult ReadFrame(std::vector<uint8_t>& frame);
    void Dispatch(const std::vector<uint8_t>& frame);
    void OnHello(const std::vector<uint8_t>& frame);
    void OnOpen(SecureChunk chunk);
    void OnMessage(SecureChunk chunk);
    void CheckSequence(uint32_t sequenceNumber);
    bool ChannelExpired(uint64_t nowMs) const;
    void SendFrames(const std::vector<std::vector<uint8_t>>& frames);
    void SendError(StatusCode code, const std::string& reason);

    ServerCore& core_;
    net::Socket socket_;
    std::string peer_;
    std::atomic<bool> stopping_{false};
    std::atomic<bool> finished_{false};
    State state_ = State::AwaitHello;

    uint32_t receiveBufferSize_ = kMinBufferSize;
    uint32_t sendBufferSize_ = kMinBufferSize;
    uint32_t peerMaxMessageSize_ = 0;
    uint32_t peerMaxChunkCount_ = 0;
    std::string endpointUrl_;

    std::atomic<uint32_t> channelId_{0};
    uint32_t tokenId_ = 0;          // under sendMutex_
    uint32_t previousTokenId_ = 0;  // under sendMutex_
    uint32_t sendTokenId_ = 0;      // under sendMutex_
    uint64_t tokenExpiresMs_ = 0;
    bool sequenceStarted_ = false;
    uint32_t lastSequenceNumber_ = 0;
    ChunkAssembler assembler_;

    std::mutex sendMutex_;  // guards the socket's write side, the tokens and nextSendSequence_
    uint32_t nextSendSequence_ = 1;
};

}  // namespace opcua
