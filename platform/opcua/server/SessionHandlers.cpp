// CreateSession, ActivateSession and CloseSession.
#include "server/IdentityCheck.h"
#include "server/ServiceCall.h"
#include "services/SessionServices.h"

namespace opcua {
namespace {

constexpr size_t kNonceSize = 32;

// The id's only content is random bytes, so uniqueness rests on their number and no counter is
// kept.
NodeId RandomOpaqueId(uint16_t ns, size_t size) {
    NodeId id;
    id.ns = ns;
    id.kind = NodeId::Kind::Opaque;
    id.opaque = RandomBytes(size);
    return id;
}

}  // namespace

ServiceResult HandleCreateSession(ServiceCall& call) {
    return Serve<CreateSessionRequest, CreateSessionResponse>(call, [&](auto& req, auto& resp) {
        ServerCore& core = call.core;
        const ServerLimits& limits = core.Config().limits;
        // Held from the limit check to the insertion, so two requests at once cannot both take the
        // last free place.
        std::lock_guard lock(core.SessionLock());
        if (core.Sessions().size() >= limits.maxSessions) {
            core.Log("session refused: " + std::to_string(limits.maxSessions) + " sessions open");
            return status::BadTooManySessions;
        }
        auto s = std::make_unique<Session>();
        s->sessionId = RandomOpaqueId(1, 16);
        s->authenticationToken = RandomOpaqueId(0, 32);
        s->name = req.sessionName;
        // With the default limits a request for 5000 ms becomes 10000, and one for 7200000 becomes
        // 3600000.
        s->timeoutMs = std::clamp(req.requestedSessionTimeout, double(limits.minSessionTimeoutMs),
                                  double(limits.maxSessionTimeoutMs));
        s->lastActivityMs = MonotonicMs();
        s->channelId = call.sink->ChannelId();
        // Stored as a weak pointer, so a waiting session does not keep its channel's sink alive.
        s->sink = call.sink;
        s->serverNonce = RandomBytes(kNonceSize);

        resp.sessionId = s->sessionId;
        resp.authenticationToken = s->authenticationToken;
        resp.revisedSessionTimeout = s->timeoutMs;
        resp.serverNonce = s->serverNonce;
        resp.serverCertificate = core.Certificate();
        resp.serverEndpoints = core.Endpoints(req.endpointUrl);
        resp.maxRequestMessageSize = limits.maxMessageSize;
        // The key is copied from the heap object that s owns; the move hands over ownership
        // without relocating that object. The session is stored not yet activated, so
        // LockedSession refuses it until ActivateSession succeeds.
        core.Sessions().emplace(s->authenticationToken, std::move(s));
        return status::Good;
    });
}

ServiceResult HandleActivateSession(ServiceCall& call) {
    // Uses Serve and looks the session up itself, because ServeInSession would refuse a session
    // that is not activated yet or that sits on another channel.
    return Serve<ActivateSessionRequest, ActivateSessionResponse>(call, [&](auto& req, auto& resp) {
        ServerCore& core = call.core;
        std::lock_guard lock(core.SessionLock());
        Session* s = core.FindSession(req.requestHeader.authenticationToken);
        if (!s) return status::BadSessionIdInvalid;
        std::string user;
        // Checked against the nonce sent in the last successful create or activate response. On
        // failure nothing in the session has changed, so the client can try again with the same
        // nonce.
        StatusCode sc = CheckIdentity(core, req.userIdentityToken, s->serverNonce, user);
        if (status::IsBad(sc)) return sc;
        // An activation on another channel moves the session there.
        s->channelId = call.sink->ChannelId();
        s->sink = call.sink;
        s->activated = true;
        s->lastActivityMs = MonotonicMs();
        // Replaced after each successful activation, so the next identity check uses a new value,
        // which the client learns from this response.
        s->serverNonce = RandomBytes(kNonceSize);
        resp.serverNonce = s->serverNonce;
        core.Log("session \"" + s->name + "\" activated " + (user.empty() ? "anonymously" : "for user \"" + user + "\""));
        return status::Good;
    });
}

ServiceResult HandleCloseSession(ServiceCall& call) {
    // Going through Serve lets a client close a session it never activated; the channel check that
    // ServeInSession would have made is therefore repeated here.
    return Serve<CloseSessionRequest, CloseSessionResponse>(call, [&](auto& req, auto&) {
        ServerCore& core = call.core;
        std::lock_guard lock(core.SessionLock());
        Session* s = core.FindSession(req.requestHeader.authenticationToken);
        if (!s) return status::BadSessionIdInvalid;
        if (s->channelId != call.sink->ChannelId()) return status::BadSecureChannelIdInvalid;
        core.RemoveSession(*s);
        return status::Good;
    });
}

}  // namespace opcua
