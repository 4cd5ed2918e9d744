#pragma once
// A blocking client of one server over opc.tcp with SecurityPolicy None:
// Hello, one secure channel, one session, and service calls answered in
// order. Used by the client library and the probe, one thread at a time.
#include <cstdint>
#include <string>
#include <vector>

#include "core/BinaryReader.h"
#include "core/ChunkAssembler.h"
#include "net/Socket.h"
#include "services/SessionServices.h"
#include "services/Structure.h"

namespace opcua {

struct EndpointAddress {
    std::string host;
    uint16_t port = 4840;
};

// "opc.tcp://host[:port][/path]", or "host[:port]"; false when malformed.
bool ParseEndpointUrl(const std::string& url, EndpointAddress& out);

// Status codes of failures that never reached a server.
constexpr StatusCode kNotReached = status::BadServerNotConnected;

class UaClient {
public:
    explicit UaClient(int timeoutMs = 10000) : timeoutMs_(timeoutMs) {}
    ~UaClient();
    UaClient(const UaClient&) = delete;
    UaClient& operator=(const UaClient&) = delete;

    // Connects, says Hello and opens the secure channel.
    StatusCode Connect(const std::string& endpointUrl);
    StatusCode GetEndpoints(std::vector<EndpointDescription>& out);
    StatusCode FindServers(std::vector<ApplicationDescription>& out);
    // Creates and activates a session: anonymous when user is null, else
    // with a user name token whose password is encrypted for the server
    // certificate of the chosen endpoint.
    StatusCode OpenSession(const char* user, const char* password);
    StatusCode CloseSession();
    void Disconnect();

    // Sends a request with the session's token and waits for its answer; a
    // ServiceFault gives its status.
    template <typename Req, typename Resp>
    StatusCode Call(Req& req, Resp& resp) {
        StatusCode renewal = RenewIfDue();
        if (status::IsBad(renewal)) return renewal;
        req.requestHeader.authenticationToken = authenticationToken_;
        req.requestHeader.requestHandle = ++requestHandle_;
        req.requestHeader.timeoutHint = uint32_t(timeoutMs_);
        std::vector<uint8_t> body;
        StatusCode sc = Exchange(EncodeMessageBody(req), Resp::kBinaryEncodingId, body);
        if (status::IsBad(sc)) return sc;
        try {
            BinaryReader r(body);
            DecodeValue<NodeId>(r);
            Decode(r, resp);
        } catch (const CodecError& e) {
            return e.Code();
        }
        return resp.responseHeader.serviceResult;
    }

    bool Connected() const { return socket_.Valid(); }
    // Lifetime asked for the channel's security tokens; renewed at 75 %.
    void SetChannelLifetime(uint32_t ms) { requestedLifetimeMs_ = ms; }
    uint32_t TokenId() const { return tokenId_; }
    const std::string& Url() const { return url_; }

private:
    StatusCode Exchange(const std::vector<uint8_t>& requestBody, uint32_t responseId, std::vector<uint8_t>& body);
    StatusCode SendChunks(MessageType type, const std::vector<uint8_t>& body, uint32_t requestId);
    StatusCode ReadFrame(std::vector<uint8_t>& frame);
    StatusCode OpenChannel(bool renew);
    StatusCode RenewIfDue();
    ExtensionObject IdentityToken(const EndpointDescription& e, const char* user, const char* password,
                                  const ByteString& nonce, StatusCode& sc);

    int timeoutMs_;
    std::string url_;
    net::Socket socket_;
    uint32_t sendBufferSize_ = 65536;
    uint32_t receiveBufferSize_ = 65536;
    uint32_t channelId_ = 0;
    uint32_t tokenId_ = 0;
    uint32_t requestedLifetimeMs_ = 3600000;
    uint64_t renewAtMs_ = 0;
    uint32_t sequenceNumber_ = 1;
    uint32_t requestId_ = 0;
    uint32_t requestHandle_ = 0;
    NodeId authenticationToken_;
    bool sessionOpen_ = false;
};

}  // namespace opcua
