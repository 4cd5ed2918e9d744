/*
 * Reads one frame after another on the connection's own thread and moves state_ from AwaitHello
 * through AwaitOpen to Open; frames that do not fit the state are refused. Hello settles the
 * buffer sizes, an open request issues a channel token, and message chunks are joined into
 * requests for the core. Handlers report a bad frame by throwing, upon which Run logs it, sends an
 * error frame and ends. Answers can also arrive from the publishing thread, so sending is
 * serialized by sendMutex_. The object must be owned by a shared_ptr, since OnMessage calls
 * shared_from_this.
 */
#include "server/UaConnection.h"

#include "core/BuiltinCodec.h"
#include "core/CodecError.h"
#include "server/ServiceCall.h"
#include "services/SecureChannelServices.h"

namespace opcua {
namespace {

// Bounds the wait for a frame header, and so how long Run goes without checking its deadlines on
// an idle connection.
constexpr int kPollMs = 200;
constexpr int kFrameBodyTimeoutMs = 1000;
constexpr int kSendTimeoutMs = 10000;

}  // namespace

UaConnection::UaConnection(ServerCore& core, net::Socket socket, std::string peer)
    : core_(core),
      socket_(std::move(socket)),
      peer_(std::move(peer)),
      assembler_(core.Config().limits.maxMessageSize, core.Config().limits.maxChunkCount) {}

// The flag is set before the shutdown, so that Run finds it when its blocked read returns.
void UaConnection::Stop() {
    stopping_ = true;
    socket_.Shutdown();
}

// Reads the fixed header first, learns the total size from it and then reads the rest. Timeout is
// returned only for the header, where it means an idle peer.
net::IoResult UaConnection::ReadFrame(std::vector<uint8_t>& frame) {
    frame.resize(kFrameHeaderSize);
    net::IoResult r = net::ReadExact(socket_, frame, kPollMs);
    if (r != net::IoResult::Ok) return r;
    // Before Hello no buffer size has been agreed, so the smallest one is the limit.
    uint32_t max = state_ == State::AwaitHello ? kMinBufferSize : receiveBufferSize_;
    FrameHeader h = DecodeFrameHeader(frame, max);
    frame.resize(h.size);
    std::span<uint8_t> rest(frame.data() + kFrameHeaderSize, h.size - kFrameHeaderSize);
    if (rest.empty()) return net::IoResult::Ok;
    r = net::ReadExact(socket_, rest, kFrameBodyTimeoutMs);
    // A frame that stops halfway is a failure. Passed on as Timeout, it would make Run read the
    // remaining body bytes as a new header.
    return r == net::IoResult::Timeout ? net::IoResult::Failed : r;
}

void UaConnection::Run() {
    const uint64_t helloDeadline = MonotonicMs() + core_.Config().limits.helloTimeoutMs;
    std::vector<uint8_t> frame;
    while (!stopping_ && state_ != State::Closed) {
        try {
            net::IoResult r = ReadFrame(frame);
            if (r == net::IoResult::Timeout) {
                uint64_t now = MonotonicMs();
                if (state_ == State::AwaitHello && now > helloDeadline) {
                    core_.Log("connection from " + peer_ + " closed: no Hello in time");
                    break;
                }
                if (ChannelExpired(now)) {
                    core_.Log("connection from " + peer_ + " closed: secure channel not renewed in time");
                    break;
                }
                continue;
            }
            // The peer has left or the socket failed, so no error frame is sent.
            if (r != net::IoResult::Ok) break;
            Dispatch(frame);
        } catch (const CodecError& e) {
            core_.Log("connection from " + peer_ + " closed: " + e.what());
            // A protocol fault is told to the peer with its code and text; for other exceptions
            // the detail stays in the log and the peer gets a general message.
            SendError(e.Code(), e.what());
            break;
        } catch (const std::exception& e) {
            core_.Log("connection from " + peer_ + " closed: " + e.what());
            SendError(status::BadTcpInternalError, "internal error");
            break;
        }
    }
    state_ = State::Closed;
    // Zero means that no channel was ever opened, so the core has nothing to release.
    if (channelId_) core_.ChannelClosed(channelId_);
    socket_.Shutdown();
    // Set last: ReapFinished joins the thread once it sees this, and by then hardly any work is
    // left to wait for.
    finished_ = true;
}

bool UaConnection::ChannelExpired(uint64_t nowMs) const {
    return state_ == State::Open && tokenExpiresMs_ && nowMs > tokenExpiresMs_;
}

void UaConnection::Dispatch(const std::vector<uint8_t>& frame) {
    // The size was already checked against the agreed limit in ReadFrame; here the frame's own
    // length serves as the bound.
    FrameHeader h = DecodeFrameHeader(frame, uint32_t(frame.size()));
    switch (h.type) {
    case MessageType::Hello: return OnHello(frame);
    case MessageType::Open: return OnOpen(DecodeSecureChunk(frame));
    case MessageType::Message: return OnMessage(DecodeSecureChunk(frame));
    case MessageType::Close: {
        SecureChunk c = DecodeSecureChunk(frame);
        if (state_ != State::Open || c.channelId != channelId_)
            throw CodecError(status::BadTcpSecureChannelUnknown, "close of an unknown channel");
        state_ = State::Closed;
        return;
    }
    default: throw CodecError(status::BadTcpMessageTypeInvalid, "message type not expected from a client");
    }
}

void UaConnection::OnHello(const std::vector<uint8_t>& frame) {
    if (state_ != State::AwaitHello) throw CodecError(status::BadTcpMessageTypeInvalid, "second Hello");
    HelloMessage hello = DecodeHello(frame);
    const ServerLimits& limits = core_.Config().limits;
    // Each direction uses the smaller of what one side sends and the other receives. If the client
    // sends up to 65536 and the server receives up to 32768, receiveBufferSize_ is 32768.
    receiveBufferSize_ = std::min(limits.receiveBufferSize, hello.sendBufferSize);
    sendBufferSize_ = std::min(limits.sendBufferSize, hello.receiveBufferSize);
    peerMaxMessageSize_ = hello.maxMessageSize;
    peerMaxChunkCount_ = hello.maxChunkCount;
    endpointUrl_ = hello.endpointUrl;
    AcknowledgeMessage ack{0, receiveBufferSize_, sendBufferSize_, limits.maxMessageSize, limits.maxChunkCount};
    SendFrames({EncodeAcknowledge(ack)});
    state_ = State::AwaitOpen;
}

// The first number may be any; from then on each must follow the last one accepted. Open and
// message chunks share this one sequence.
void UaConnection::CheckSequence(uint32_t sequenceNumber) {
    if (sequenceStarted_ && sequenceNumber != NextSequenceNumber(lastSequenceNumber_))
        throw CodecError(status::BadSequenceNumberInvalid, "sequence number out of order");
    sequenceStarted_ = true;
    lastSequenceNumber_ = sequenceNumber;
}

void UaConnection::OnOpen(SecureChunk chunk) {
    if (state_ == State::AwaitHello) throw CodecError(status::BadTcpMessageTypeInvalid, "OpenSecureChannel before Hello");
    // An open request must fit in a single final chunk, as it bypasses assembler_.
    if (chunk.chunkType != 'F') throw CodecError(status::BadTcpMessageTooLarge, "chunked OpenSecureChannel");
    if (chunk.asymmetric.securityPolicyUri != kSecurityPolicyNone)
        throw CodecError(status::BadSecurityPolicyRejected, "security policy not offered");
    CheckSequence(chunk.sequenceNumber);

    BinaryReader r(chunk.body);
    if (DecodeValue<NodeId>(r) != NodeId(0, OpenSecureChannelRequest::kBinaryEncodingId))
        throw CodecError(status::BadTcpMessageTypeInvalid, "OPN without OpenSecureChannelRequest");
    auto req = DecodeValue<OpenSecureChannelRequest>(r);
    if (r.Remaining()) throw CodecError(status::BadDecodingError, "bytes after OpenSecureChannelRequest");
    if (req.securityMode != MessageSecurityMode::None)
        throw CodecError(status::BadSecurityModeRejected, "security mode not offered");
    bool renew = req.requestType == SecurityTokenRequestType::Renew;
    // Renew is valid only on an open channel, and a first issue only before one is open.
    if (renew != (state_ == State::Open)) throw CodecError(status::BadTcpSecureChannelUnknown, "unexpected token request");
    if (renew && chunk.channelId != channelId_) throw CodecError(status::BadTcpSecureChannelUnknown, "renewal of another channel");
    if (!renew) channelId_ = core_.NextChannelId();

    const ServerLimits& limits = core_.Config().limits;
    uint32_t lifetime = std::clamp(req.requestedLifetime, limits.minChannelLifetimeMs, limits.maxChannelLifetimeMs);
    // Held to the end of the function, so that no other answer is sent between the token change
    // and the response announcing it.
    std::lock_guard lock(sendMutex_);
    // The old token stays valid for chunks the client sent before it learned of the new one. After
    // a renewal from 1 to 2, both are accepted and answers still carry 1 until a chunk arrives
    // with 2.
    previousTokenId_ = tokenId_;
    ++tokenId_;
    if (!renew) sendTokenId_ = tokenId_;
    // The client renews at 75 %; a channel is dropped at 125 % without it.
    tokenExpiresMs_ = MonotonicMs() + uint64_t(lifetime) * 5 / 4;

    OpenSecureChannelResponse resp;
    resp.securityToken = {channelId_, tokenId_, UtcNow(), lifetime};
    auto body = ResponseBody(req.requestHeader, resp);
    SecureChunk header;
    header.type = MessageType::Open;
    header.channelId = channelId_;
    header.requestId = chunk.requestId;
    auto frames = EncodeSecureMessage(header, body, sendBufferSize_, nextSendSequence_);
    // Written directly, because SendFrames would lock sendMutex_ a second time.
    for (const auto& f : frames)
        if (net::WriteAll(socket_, f, kSendTimeoutMs) != net::IoResult::Ok) socket_.Shutdown();
    state_ = State::Open;
}

void UaConnection::OnMessage(SecureChunk chunk) {
    if (state_ != State::Open) throw CodecError(status::BadTcpMessageTypeInvalid, "message before OpenSecureChannel");
    if (chunk.channelId != channelId_) throw CodecError(status::BadTcpSecureChannelUnknown, "unknown channel id");
    {
        // A block of its own, as SendResponse below takes the same mutex.
        std::lock_guard lock(sendMutex_);
        if (chunk.tokenId != tokenId_ && chunk.tokenId != previousTokenId_)
            throw CodecError(status::BadSecureChannelTokenUnknown, "unknown security token");
        // Answers move to a renewed token once the client uses it.
        sendTokenId_ = chunk.tokenId;
    }
    CheckSequence(chunk.sequenceNumber);
    auto message = assembler_.Add(std::move(chunk));
    // More chunks are needed before there is a request to handle.
    if (!message) return;
    // The core gets a shared pointer to this connection as the sink. An empty result means there
    // is no answer now; a queued publish request, for one, is answered later from Tick.
    auto response = core_.Handle(shared_from_this(), message->requestId, message->body);
    if (response) SendResponse(message->requestId, *response);
}

// Called by Run's thread and by the publishing thread. A body beyond the client's limits is
// replaced by a BadResponseTooLarge fault under the same request id, so the request still gets an
// answer; a limit of 0 means none.
void UaConnection::SendResponse(uint32_t requestId, const std::vector<uint8_t>& body) {
    const std::vector<uint8_t>* out = &body;
    std::vector<uint8_t> fault;
    if (peerMaxMessageSize_ && body.size() > peerMaxMessageSize_) {
        fault = FaultBody(RequestHeader{}, status::BadResponseTooLarge);
        out = &fault;
    }
    SecureChunk header;
    header.type = MessageType::Message;
    header.channelId = channelId_;
    header.requestId = requestId;
    // Covers both encoding and writing, so that frames reach the wire in the order of their
    // sequence numbers and two messages do not interleave.
    std::lock_guard lock(sendMutex_);
    header.tokenId = sendTokenId_;
    auto frames = EncodeSecureMessage(header, *out, sendBufferSize_, nextSendSequence_);
    if (peerMaxChunkCount_ && frames.size() > peerMaxChunkCount_) {
        fault = FaultBody(RequestHeader{}, status::BadResponseTooLarge);
        frames = EncodeSecureMessage(header, fault, sendBufferSize_, nextSendSequence_);
    }
    for (const auto& f : frames) {
        if (net::WriteAll(socket_, f, kSendTimeoutMs) == net::IoResult::Ok) continue;
        // Part of the message may be out already, so the stream cannot be continued; the shutdown
        // also ends the read in Run.
        socket_.Shutdown();
        return;
    }
}

void UaConnection::SendFrames(const std::vector<std::vector<uint8_t>>& frames) {
    std::lock_guard lock(sendMutex_);
    for (const auto& f : frames)
        if (net::WriteAll(socket_, f, kSendTimeoutMs) != net::IoResult::Ok) return;
}

void UaConnection::SendError(StatusCode code, const std::string& reason) {
    SendFrames({EncodeError({code, reason})});
}

}  // namespace opcua
