#pragma once
// A blocking client of one server over opc.tcp: Hello, one secure channel
// (None, or signed and encrypted by its channel security), one session, and
// service calls answered in order. Used by the client library and the
// probe, one thread at a time.
#include <cstdint>
#include <string>
#include <vector>

#include "client/ChannelSecurity.h"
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

constexpr const char* kClientApplicationUri = "urn:qrv:qrvuaclient";

// What made the last call fail: the server's refusal (an ERR message or a
// service fault) or a check of ours, with the check's words.
struct ClientFailure {
    StatusCode code = status::Good;
    bool byServer = false;
    std::string detail;
};

class UaClient {
public:
    explicit UaClient(int timeoutMs = 10000) : timeoutMs_(timeoutMs) {}
    ~UaClient();
    UaClient(const UaClient&) = delete;
    UaClient& operator=(const UaClient&) = delete;

    // Connects, says Hello and opens the secure channel with the given
    // security (None by default).
    StatusCode Connect(const std::string& endpointUrl, ChannelSecurity security = {});
    StatusCode GetEndpoints(std::vector<EndpointDescription>& out);
    StatusCode FindServers(std::vector<ApplicationDescription>& out);
    // Creates and activates a session on the server's None endpoint:
    // anonymous when user is null, else with a user name token whose
    // password is encrypted for the server certificate of the endpoint.
    StatusCode OpenSession(const char* user, const char* password);
    // The same on the given endpoint, whose policy and mode the channel
    // has: on a secured channel the session carries the client certificate,
    // and the server's certificate and signature are checked.
    StatusCode OpenSession(const EndpointDescription& endpoint, const char* user, const char* password);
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
            return Fail(e.Code(), false, e.what());
        }
        if (status::IsBad(resp.responseHeader.serviceResult)) return RefusedBy(resp.responseHeader);
        return resp.responseHeader.serviceResult;
    }

    bool Connected() const { return socket_.Valid(); }
    // Lifetime asked for the channel's security tokens; renewed at 75 %.
    void SetChannelLifetime(uint32_t ms) { requestedLifetimeMs_ = ms; }
    uint32_t TokenId() const { return tokenId_; }
    const std::string& Url() const { return url_; }
    const ClientFailure& LastFailure() const { return failure_; }

private:
    StatusCode Exchange(const std::vector<uint8_t>& requestBody, uint32_t responseId, std::vector<uint8_t>& body);
    StatusCode SendChunks(MessageType type, const std::vector<uint8_t>& body, uint32_t requestId);
    StatusCode ReadFrame(std::vector<uint8_t>& frame);
    // A received chunk checked and opened by the channel security.
    SecureChunk Unprotect(std::span<const uint8_t> frame);
    StatusCode OpenChannel(bool renew);
    StatusCode RenewIfDue();
    ExtensionObject IdentityToken(const EndpointDescription& e, const char* user, const char* password,
                                  const ByteString& nonce, StatusCode& sc);
    // The failure an ERR frame of the server names.
    StatusCode ServerError(std::span<const uint8_t> frame);
    // The server's refusal in a ServiceFault or a response header: its
    // status and the reason its string table gives.
    StatusCode RefusedBy(const ResponseHeader& header);
    // Keeps the failure and returns its code.
    StatusCode Fail(StatusCode code, bool byServer, std::string detail);

    int timeoutMs_;
    std::string url_;
    net::Socket socket_;
    ChannelSecurity security_;
    ClientFailure failure_;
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
