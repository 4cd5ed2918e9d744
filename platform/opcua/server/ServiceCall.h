#pragma once
// The frame shared by every service handler: decode the request, check
// the session, fill the response or answer with a service fault.
#include <memory>
#include <optional>
#include <vector>

#include "core/BinaryReader.h"
#include "core/CodecError.h"
#include "server/ServerCore.h"
#include "services/AttributeServices.h"
#include "services/Headers.h"
#include "services/Structure.h"

namespace opcua {

struct ServiceCall {
    ServerCore& core;
    std::shared_ptr<ResponseSink> sink;
    uint32_t requestId;
    BinaryReader& reader;
};

using ServiceResult = std::optional<std::vector<uint8_t>>;
using ServiceHandler = ServiceResult (*)(ServiceCall&);

DateTime UtcNow();
uint64_t MonotonicMs();
ByteString RandomBytes(size_t n);
std::vector<uint8_t> FaultBody(const RequestHeader& request, StatusCode status);

template <typename Req>
Req DecodeRequest(ServiceCall& call) {
    Req req;
    Decode(call.reader, req);
    if (call.reader.Remaining() != 0) throw CodecError(status::BadDecodingError, "bytes after the request");
    return req;
}

template <typename Resp>
std::vector<uint8_t> ResponseBody(const RequestHeader& request, Resp& resp) {
    resp.responseHeader.requestHandle = request.requestHandle;
    resp.responseHeader.timestamp = UtcNow();
    return EncodeMessageBody(resp);
}

// Serves a request that needs no session.
template <typename Req, typename Resp, typename F>
ServiceResult Serve(ServiceCall& call, F&& fill) {
    Req req = DecodeRequest<Req>(call);
    Resp resp;
    StatusCode sc = fill(req, resp);
    if (status::IsBad(sc)) return FaultBody(req.requestHeader, sc);
    return ResponseBody(req.requestHeader, resp);
}

// Finds the caller's activated session on this channel, under the session
// lock; status on failure.
StatusCode LockedSession(ServiceCall& call, const RequestHeader& header, Session*& session);

// Serves a request of an activated session; fill runs under the session lock.
template <typename Req, typename Resp, typename F>
ServiceResult ServeInSession(ServiceCall& call, F&& fill) {
    Req req = DecodeRequest<Req>(call);
    std::lock_guard lock(call.core.SessionLock());
    Session* session = nullptr;
    StatusCode sc = LockedSession(call, req.requestHeader, session);
    if (status::IsBad(sc)) return FaultBody(req.requestHeader, sc);
    Resp resp;
    sc = fill(*session, req, resp);
    if (status::IsBad(sc)) return FaultBody(req.requestHeader, sc);
    return ResponseBody(req.requestHeader, resp);
}

// Serves a request of an activated session; fill runs after the session
// check, without the session lock (for work that calls out of the stack).
template <typename Req, typename Resp, typename F>
ServiceResult ServeInSessionUnlocked(ServiceCall& call, F&& fill) {
    Req req = DecodeRequest<Req>(call);
    {
        std::lock_guard lock(call.core.SessionLock());
        Session* session = nullptr;
        StatusCode sc = LockedSession(call, req.requestHeader, session);
        if (status::IsBad(sc)) return FaultBody(req.requestHeader, sc);
    }
    Resp resp;
    StatusCode sc = fill(req, resp);
    if (status::IsBad(sc)) return FaultBody(req.requestHeader, sc);
    return ResponseBody(req.requestHeader, resp);
}

// Checks the number of operations of a request against the limit.
template <typename T>
StatusCode CheckOperations(const std::vector<T>& ops, uint32_t limit) {
    if (ops.empty()) return status::BadNothingToDo;
    if (limit && ops.size() > limit) return status::BadTooManyOperations;
    return status::Good;
}

// Handlers by service family.
ServiceResult HandleGetEndpoints(ServiceCall& call);
ServiceResult HandleFindServers(ServiceCall& call);
ServiceResult HandleCreateSession(ServiceCall& call);
ServiceResult HandleActivateSession(ServiceCall& call);
ServiceResult HandleCloseSession(ServiceCall& call);
ServiceResult HandleBrowse(ServiceCall& call);
ServiceResult HandleBrowseNext(ServiceCall& call);
ServiceResult HandleTranslateBrowsePaths(ServiceCall& call);
ServiceResult HandleRegisterNodes(ServiceCall& call);
ServiceResult HandleUnregisterNodes(ServiceCall& call);
ServiceResult HandleRead(ServiceCall& call);
ServiceResult HandleWrite(ServiceCall& call);
ServiceResult HandleCreateSubscription(ServiceCall& call);
ServiceResult HandleModifySubscription(ServiceCall& call);
ServiceResult HandleDeleteSubscriptions(ServiceCall& call);
ServiceResult HandleSetPublishingMode(ServiceCall& call);
ServiceResult HandleCreateMonitoredItems(ServiceCall& call);
ServiceResult HandleModifyMonitoredItems(ServiceCall& call);
ServiceResult HandleDeleteMonitoredItems(ServiceCall& call);
ServiceResult HandleSetMonitoringMode(ServiceCall& call);
ServiceResult HandlePublish(ServiceCall& call);
ServiceResult HandleHistoryRead(ServiceCall& call);
ServiceResult HandleRepublish(ServiceCall& call);

}  // namespace opcua
