/*
 * Runs one OPC UA conversation over a blocking socket: Connect exchanges Hello and Acknowledge and
 * opens the channel, OpenSession creates and activates a session, and Disconnect ends both. Typed
 * requests go through the Call template, which renews the channel when due and hands the encoded
 * body to Exchange; that sends it in chunks, reads frames until the matching answer is assembled
 * and turns faults into status codes. Outgoing messages draw on shared members (channel and token
 * ids, sequence number, authentication token), so calls must not overlap. Fail keeps the reason
 * behind a code for LastFailure.
 */
#include "client/UaClient.h"

#include <openssl/rand.h>

#include <chrono>
#include <charconv>
#include <random>

#include "client/PasswordEncryption.h"
#include "client/ServerErrorFrame.h"
#include "client/SessionSignatures.h"
#include "core/SecureChunk.h"
#include "core/TransportMessages.h"
#include "win/Time.h"

namespace opcua {
namespace {

// 67108864 bytes. The same limit is announced in Hello, asked for in CreateSession and given to
// the ChunkAssembler, so what the server is told and what is accepted stay equal.
constexpr uint32_t kMaxMessageSize = 64u << 20;
constexpr uint32_t kMaxChunks = 4096;
constexpr uint32_t kServiceFaultId = 397;

// A FILETIME and an OPC UA DateTime both count 100 ns steps from 1601, so the value passes
// unconverted.
DateTime Now() { return DateTime(win::FileTimeToUInt64(win::GetSystemTimeAsFileTime())); }

// Token renewal is timed with the steady clock, since a change of the system time would otherwise
// bring the renewal forward or put it off past the token's life.
uint64_t MonotonicNowMs() {
    using namespace std::chrono;
    return uint64_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// Servers refuse a session whose nonce they have seen before.
ByteString FreshNonce() {
    ByteString nonce(32, 0);
    if (RAND_bytes(nonce.data(), int(nonce.size())) == 1) return nonce;
    std::random_device random;
    for (auto& b : nonce) b = uint8_t(random());
    return nonce;
}

}  // namespace

bool ParseEndpointUrl(const std::string& url, EndpointAddress& out) {
    std::string rest = url;
    if (rest.starts_with("opc.tcp://")) rest = rest.substr(10);
    rest = rest.substr(0, rest.find('/'));
    if (rest.empty()) return false;
    EndpointAddress a;
    size_t colon = rest.rfind(':');
    a.host = rest.substr(0, colon);
    if (colon != std::string::npos) {
        std::string p = rest.substr(colon + 1);
        unsigned v = 0;
        auto [end, ec] = std::from_chars(p.data(), p.data() + p.size(), v);
        // The end check refuses trailing characters, so "48x" fails instead of reading as 48; 0
        // and values above 65535 fail too.
        if (ec != std::errc() || end != p.data() + p.size() || v == 0 || v > 65535) return false;
        a.port = uint16_t(v);
    }
    if (a.host.empty()) return false;
    out = a;
    return true;
}

// Destruction may block, because Disconnect closes an open session and waits for the server's
// answer.
UaClient::~UaClient() { Disconnect(); }

StatusCode UaClient::Fail(StatusCode code, bool byServer, std::string detail) {
    failure_ = {code, byServer, std::move(detail)};
    return code;
}

// Serves both ways a service can refuse: a ServiceFault found by Exchange, and a proper response
// whose header carries a bad status, found by Call or OpenChannel.
StatusCode UaClient::RefusedBy(const ResponseHeader& header) {
    ErrorMessage refusal = ServiceFaultRefusal(header);
    return Fail(refusal.error, true, std::move(refusal.reason));
}

StatusCode UaClient::ServerError(std::span<const uint8_t> frame) {
    try {
        ErrorMessage error = DecodeServerError(frame);
        return Fail(error.error, true, error.reason);
    } catch (const CodecError& e) {
        // Still the server's refusal, whatever it wrote.
        return Fail(e.Code(), true, "сообщение сервера об ошибке не читается");
    }
}

StatusCode UaClient::Connect(const std::string& endpointUrl, ChannelSecurity security) {
    // The old connection has to end before security_ is replaced, because its closing messages are
    // still encoded with the old channel's security.
    Disconnect();
    failure_ = {};
    security_ = std::move(security);
    EndpointAddress a;
    if (!ParseEndpointUrl(endpointUrl, a)) return status::BadTcpEndpointUrlInvalid;
    // Kept with its scheme even when the caller left it out; Hello, the discovery requests and
    // CreateSession all send this form.
    url_ = endpointUrl.starts_with("opc.tcp://") ? endpointUrl : "opc.tcp://" + endpointUrl;
    if (net::Connect(a.host, a.port, timeoutMs_, socket_) != net::IoResult::Ok) return kNotReached;
    HelloMessage hello;
    hello.receiveBufferSize = receiveBufferSize_;
    hello.sendBufferSize = sendBufferSize_;
    hello.maxMessageSize = kMaxMessageSize;
    hello.maxChunkCount = kMaxChunks;
    hello.endpointUrl = url_;
    auto frame = EncodeHello(hello);
    if (net::WriteAll(socket_, frame, timeoutMs_) != net::IoResult::Ok) return kNotReached;
    std::vector<uint8_t> reply;
    StatusCode sc = ReadFrame(reply);
    if (status::IsBad(sc)) return sc;
    try {
        FrameHeader h = DecodeFrameHeader(reply, uint32_t(reply.size()));
        if (h.type == MessageType::Error) return ServerError(reply);
        AcknowledgeMessage ack = DecodeAcknowledge(reply);
        // The directions cross over: what the server can receive limits what is sent here, and the
        // reverse. With 65536 on this side and a server receive buffer of 8192, later chunks are
        // encoded for 8192 bytes.
        sendBufferSize_ = std::min(sendBufferSize_, ack.receiveBufferSize);
        receiveBufferSize_ = std::min(receiveBufferSize_, ack.sendBufferSize);
    } catch (const CodecError& e) {
        Disconnect();
        return Fail(e.Code(), false, e.what());
    }
    return OpenChannel(false);
}

// Reads the fixed-size header first, takes the whole frame's size from it and then reads exactly
// the remainder, so the stream stays aligned on frame borders. Silence before the header gives
// BadTimeout; any failure inside the remainder counts as BadConnectionClosed, since the frame is
// then cut short.
StatusCode UaClient::ReadFrame(std::vector<uint8_t>& frame) {
    frame.resize(kFrameHeaderSize);
    net::IoResult r = net::ReadExact(socket_, frame, timeoutMs_);
    if (r == net::IoResult::Timeout) return status::BadTimeout;
    if (r != net::IoResult::Ok) return status::BadConnectionClosed;
    try {
        FrameHeader h = DecodeFrameHeader(frame, std::max(receiveBufferSize_, kMinBufferSize));
        frame.resize(h.size);
    } catch (const CodecError& e) {
        return e.Code();
    }
    std::span<uint8_t> rest(frame.data() + kFrameHeaderSize, frame.size() - kFrameHeaderSize);
    if (!rest.empty() && net::ReadExact(socket_, rest, timeoutMs_) != net::IoResult::Ok) return status::BadConnectionClosed;
    return status::Good;
}

StatusCode UaClient::SendChunks(MessageType type, const std::vector<uint8_t>& body, uint32_t requestId) {
    SecureChunk header;
    header.type = type;
    header.channelId = channelId_;
    // Open messages carry the asymmetric security header, while the others are identified by their
    // token id. On a first Open both channel and token id are still 0.
    if (type == MessageType::Open) header.asymmetric = security_.OpenHeader();
    header.tokenId = tokenId_;
    header.requestId = requestId;
    std::vector<std::vector<uint8_t>> frames;
    try {
        // All chunks are encoded before the first is written, so an encoding failure sends
        // nothing.
        frames = security_.Encode(header, body, sendBufferSize_, sequenceNumber_);
    } catch (const CodecError& e) {
        return Fail(e.Code(), false, e.what());
    }
    for (const auto& f : frames)
        if (net::WriteAll(socket_, f, timeoutMs_) != net::IoResult::Ok) return status::BadConnectionClosed;
    return status::Good;
}

// Sends one request and blocks until its answer is complete, leaving in `body` the message with
// its leading type id still in place; callers decode that NodeId again before the response.
// timeoutMs_ applies to each socket operation, not to the exchange as a whole.
StatusCode UaClient::Exchange(const std::vector<uint8_t>& requestBody, uint32_t responseId, std::vector<uint8_t>& body) {
    if (!socket_.Valid()) return kNotReached;
    uint32_t requestId = ++requestId_;
    // 449 is the binary encoding id of OpenSecureChannelResponse, which OpenChannel passes; a
    // channel request must travel as an Open message, not as an ordinary one.
    MessageType type = responseId == 449 ? MessageType::Open : MessageType::Message;
    StatusCode sc = SendChunks(type, requestBody, requestId);
    if (status::IsBad(sc)) return sc;
    ChunkAssembler assembler(kMaxMessageSize, kMaxChunks);
    std::vector<uint8_t> frame;
    for (;;) {
        sc = ReadFrame(frame);
        if (status::IsBad(sc)) return sc;
        try {
            FrameHeader h = DecodeFrameHeader(frame, uint32_t(frame.size()));
            if (h.type == MessageType::Error) return ServerError(frame);
            auto message = assembler.Add(Unprotect(frame));
            // Add yields nothing until the last chunk of a message is in. A complete message can
            // still belong to a request that timed out: if request 7 was given up, its late answer
            // is dropped here while 8 is awaited.
            if (!message || message->requestId != requestId) continue;  // an answer to an older request
            BinaryReader r(message->body);
            NodeId id = DecodeValue<NodeId>(r);
            // Tested before the expected id, because a fault replaces whatever response was due
            // and would otherwise end as BadUnknownResponse, losing the server's reason.
            if (id == NodeId(0, kServiceFaultId)) {
                ResponseHeader fault;
                Decode(r, fault);
                return RefusedBy(fault);
            }
            if (id != NodeId(0, responseId)) return Fail(status::BadUnknownResponse, false, "неожиданный ответ");
            body = std::move(message->body);
            return status::Good;
        } catch (const CodecError& e) {
            return Fail(e.Code(), false, e.what());
        }
    }
}

SecureChunk UaClient::Unprotect(std::span<const uint8_t> frame) {
    try {
        return security_.Decode(frame);
    } catch (const CodecError&) {
        // A chunk that fails the checks leaves the channel untrusted.
        if (security_.Secured()) socket_.Close();
        throw;
    }
}

// There is no timer: the check runs at the start of a Call, so an idle client does not renew. A
// renewAtMs_ of 0 means that no token has been issued yet.
StatusCode UaClient::RenewIfDue() {
    if (!socket_.Valid() || !renewAtMs_ || MonotonicNowMs() < renewAtMs_) return status::Good;
    return OpenChannel(true);
}

// Calls Exchange directly rather than through Call: during a renewal the due time has already
// passed, so Call would enter RenewIfDue and this method again without end.
StatusCode UaClient::OpenChannel(bool renew) {
    OpenSecureChannelRequest req;
    req.requestHeader.timestamp = Now();
    req.requestHeader.timeoutHint = uint32_t(timeoutMs_);
    req.requestType = renew ? SecurityTokenRequestType::Renew : SecurityTokenRequestType::Issue;
    req.securityMode = security_.Mode();
    req.requestedLifetime = requestedLifetimeMs_;
    std::vector<uint8_t> body;
    try {
        req.clientNonce = security_.MakeNonce();
    } catch (const CodecError& e) {
        return Fail(e.Code(), false, e.what());
    }
    StatusCode sc = Exchange(EncodeMessageBody(req), OpenSecureChannelResponse::kBinaryEncodingId, body);
    if (status::IsBad(sc)) return sc;
    try {
        BinaryReader r(body);
        DecodeValue<NodeId>(r);
        auto resp = DecodeValue<OpenSecureChannelResponse>(r);
        if (status::IsBad(resp.responseHeader.serviceResult)) return RefusedBy(resp.responseHeader);
        // The token goes to security_ with both nonces before tokenId_ names it, so SendChunks
        // cannot stamp a token that security_ was not given. If this throws, the previous ids stay
        // in use.
        security_.AddToken(resp.securityToken.tokenId, req.clientNonce, resp.serverNonce);
        channelId_ = resp.securityToken.channelId;
        tokenId_ = resp.securityToken.tokenId;
        // Three quarters of the lifetime the server granted, which may differ from the one
        // requested: 3600000 ms gives a renewal after 2700000 ms. The widening comes first because
        // a lifetime above 1431655765 ms times 3 would overflow 32 bits.
        renewAtMs_ = MonotonicNowMs() + uint64_t(resp.securityToken.revisedLifetime) * 3 / 4;
        return resp.responseHeader.serviceResult;
    } catch (const CodecError& e) {
        return Fail(e.Code(), false, e.what());
    }
}

StatusCode UaClient::GetEndpoints(std::vector<EndpointDescription>& out) {
    GetEndpointsRequest req;
    req.endpointUrl = url_;
    GetEndpointsResponse resp;
    StatusCode sc = Call(req, resp);
    // `out` is replaced even when the call failed, so callers must go by the status and not by the
    // list.
    out = std::move(resp.endpoints);
    return sc;
}

StatusCode UaClient::FindServers(std::vector<ApplicationDescription>& out) {
    FindServersRequest req;
    req.endpointUrl = url_;
    FindServersResponse resp;
    StatusCode sc = Call(req, resp);
    out = std::move(resp.servers);
    return sc;
}

// Builds the token for ActivateSession and reports through `sc`; the returned object is meaningful
// only when that is Good. A null user selects anonymous, whereas an empty user name still asks for
// a user name token.
ExtensionObject UaClient::IdentityToken(const EndpointDescription& e, const char* user, const char* password,
                                        const ByteString& nonce, StatusCode& sc) {
    sc = status::Good;
    UserTokenType wanted = user ? UserTokenType::UserName : UserTokenType::Anonymous;
    const UserTokenPolicy* policy = nullptr;
    // The first policy of the wanted kind wins, in the order the server lists them.
    for (const auto& p : e.userIdentityTokens)
        if (p.tokenType == wanted && !policy) policy = &p;
    if (!policy) {
        sc = Fail(status::BadIdentityTokenInvalid, false, "точка подключения не принимает такой вид идентификации");
        return {};
    }
    if (wanted == UserTokenType::Anonymous) return ToExtensionObject(AnonymousIdentityToken{policy->policyId});
    UserNameIdentityToken t;
    t.policyId = policy->policyId;
    t.userName = user;
    std::string pw = password ? password : "";
    // A token policy that names no security policy of its own takes over that of the endpoint.
    std::string policyUri = policy->securityPolicyUri.empty() ? e.securityPolicyUri : policy->securityPolicyUri;
    if (policyUri == kSecurityPolicyNone) {
        // Only an encrypted channel may carry the password as it is.
        if (security_.Mode() == MessageSecurityMode::SignAndEncrypt) {
            t.password.assign(pw.begin(), pw.end());
            return ToExtensionObject(t);
        }
        sc = Fail(status::BadSecurityPolicyRejected, false, "сервер просит пароль открытым текстом");
        return {};
    }
    const SecurityPolicy* tokenPolicy = PolicyByUri(policyUri);
    if (!tokenPolicy) {
        sc = Fail(status::BadSecurityPolicyRejected, false, "политика шифрования пароля " + policyUri + " не поддерживается");
        return {};
    }
    // The server's session nonce goes into the encryption, which ties the encrypted password to
    // this session.
    auto cipher = EncryptPassword(e.serverCertificate, tokenPolicy->asymmetricEncryption, pw, nonce);
    if (!cipher) {
        sc = Fail(status::BadCertificateInvalid, false, "пароль не шифруется для сертификата сервера");
        return {};
    }
    t.password = std::move(*cipher);
    t.encryptionAlgorithm = std::string(tokenPolicy->asymmetricEncryptionUri);
    return ToExtensionObject(t);
}

StatusCode UaClient::OpenSession(const char* user, const char* password) {
    std::vector<EndpointDescription> endpoints;
    StatusCode sc = GetEndpoints(endpoints);
    if (status::IsBad(sc)) return sc;
    auto none = std::find_if(endpoints.begin(), endpoints.end(), [](const auto& e) {
        return e.securityMode == MessageSecurityMode::None && e.securityPolicyUri == kSecurityPolicyNone;
    });
    if (none == endpoints.end()) return Fail(status::BadSecurityPolicyRejected, false, "у сервера нет точки подключения без защиты");
    return OpenSession(*none, user, password);
}

StatusCode UaClient::OpenSession(const EndpointDescription& chosen, const char* user, const char* password) {
    // A copy, because the server certificate may have to be filled in below.
    EndpointDescription endpoint = chosen;
    CreateSessionRequest create;
    create.clientDescription.applicationUri = kClientApplicationUri;
    create.clientDescription.applicationName = LocalizedText{"", "qrvuaclient"};
    create.clientDescription.applicationType = ApplicationType::Client;
    create.endpointUrl = url_;
    create.sessionName = "qrvuaclient";
    create.clientNonce = FreshNonce();
    // Must be set before the call: the server signs this certificate with clientNonce, and
    // CheckServerSignature rebuilds the signed bytes from `create`.
    if (security_.Secured()) create.clientCertificate = security_.Own()->CertificateDer();
    // Milliseconds, so ten minutes.
    create.requestedSessionTimeout = 600000;
    create.maxResponseMessageSize = kMaxMessageSize;
    CreateSessionResponse created;
    StatusCode sc = Call(create, created);
    if (status::IsBad(sc)) return sc;
    // Stored before activation, since Call copies it into the header of ActivateSession and that
    // is how the server finds the session.
    authenticationToken_ = created.authenticationToken;
    ActivateSessionRequest activate;
    // On a secured channel the server's signature is checked before the identity token is built,
    // so no password is prepared for a server that fails the check.
    if (security_.Secured()) {
        std::string why;
        sc = CheckServerSignature(*security_.Policy(), *security_.Server(), create, created, why);
        if (status::IsBad(sc)) return Fail(sc, false, why);
        auto signature = ClientSignature(*security_.Policy(), security_.Own()->PrivateKey(), created);
        if (!signature) return Fail(status::BadInternalError, false, "подпись клиента не создаётся");
        activate.clientSignature = std::move(*signature);
    }
    // EncryptPassword needs a certificate, so an endpoint described without one takes the
    // certificate from the session answer.
    if (endpoint.serverCertificate.empty()) endpoint.serverCertificate = created.serverCertificate;
    activate.userIdentityToken = IdentityToken(endpoint, user, password, created.serverNonce, sc);
    if (status::IsBad(sc)) return sc;
    ActivateSessionResponse activated;
    sc = Call(activate, activated);
    sessionOpen_ = !status::IsBad(sc);
    return sc;
}

StatusCode UaClient::CloseSession() {
    if (!sessionOpen_) return status::Good;
    CloseSessionRequest req;
    CloseSessionResponse resp;
    StatusCode sc = Call(req, resp);
    // Session state is dropped whatever the server answered, and only after the call, which still
    // needs the token in its header.
    sessionOpen_ = false;
    authenticationToken_ = NodeId();
    return sc;
}

void UaClient::Disconnect() {
    if (!socket_.Valid()) return;
    // The order matters: closing the session needs a working channel, and the close message needs
    // the channel and token ids that are zeroed afterwards. Its result is ignored because the
    // socket is closed next in either case.
    CloseSession();
    CloseSecureChannelRequest req;
    req.requestHeader.timestamp = Now();
    SendChunks(MessageType::Close, EncodeMessageBody(req), ++requestId_);
    socket_.Close();
    channelId_ = tokenId_ = 0;
    renewAtMs_ = 0;
    // A new channel starts again with its own numbering and keys, so neither may carry over to the
    // next Connect.
    sequenceNumber_ = 1;
    security_.Reset();
}

}  // namespace opcua
