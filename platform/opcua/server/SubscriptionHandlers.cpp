// CreateSubscription, ModifySubscription, DeleteSubscriptions,
// SetPublishingMode, Publish and Republish.
#include <cmath>

#include "server/ServiceCall.h"

namespace opcua {
namespace {

constexpr uint32_t kMaxKeepAliveCount = 10000;

// Turns the requested values into ones the publishing cycle can work with; create and modify both
// use it and report the results to the client as revised values.
void Revise(const ServerLimits& limits, Subscription& s, double interval, uint32_t lifetime, uint32_t keepAlive) {
    // NaN and infinity would pass badly through max and the later conversion to an integer, so
    // they become the minimum. With the default limit, 5 ms becomes 10, and anything above an hour
    // is cut to 3600000 ms.
    s.publishingInterval = std::isfinite(interval) ? std::max(interval, limits.minPublishingIntervalMs)
                                                   : limits.minPublishingIntervalMs;
    s.publishingInterval = std::min(s.publishingInterval, 3600000.0);
    s.maxKeepAliveCount = std::clamp<uint32_t>(keepAlive, 1, kMaxKeepAliveCount);
    // Needs the revised keep-alive count, so it comes last. A keep-alive of 10 with a lifetime of
    // 12 gives 30; a keep-alive of 0 counts as 1 and gives at least 3. The cap of 10000 keeps the
    // product far from overflow.
    s.lifetimeCount = std::max(lifetime, 3 * s.maxKeepAliveCount);
}

// Gives one result per id in request order, as the client matches them by position. An unknown id
// gets its own bad status and does not stop the others; a repeated id runs f again.
template <typename F>
std::vector<StatusCode> ForEachSubscription(Session& s, const std::vector<uint32_t>& ids, F&& f) {
    std::vector<StatusCode> results;
    for (uint32_t id : ids) {
        auto it = s.subscriptions.find(id);
        results.push_back(it == s.subscriptions.end() ? status::BadSubscriptionIdInvalid : f(*it->second));
    }
    return results;
}

// Drops acknowledged messages from the retransmission queue, after which HandleRepublish can no
// longer find them. If one request acknowledges the same message twice, the first gets Good and
// the second BadSequenceNumberUnknown.
std::vector<StatusCode> Acknowledge(Session& s, const std::vector<SubscriptionAcknowledgement>& acks) {
    std::vector<StatusCode> results;
    for (const auto& a : acks) {
        auto it = s.subscriptions.find(a.subscriptionId);
        if (it == s.subscriptions.end()) {
            results.push_back(status::BadSubscriptionIdInvalid);
            continue;
        }
        auto& q = it->second->retransmission;
        auto m = std::find_if(q.begin(), q.end(), [&](const auto& n) { return n.sequenceNumber == a.sequenceNumber; });
        if (m == q.end()) {
            results.push_back(status::BadSequenceNumberUnknown);
            continue;
        }
        q.erase(m);
        results.push_back(status::Good);
    }
    return results;
}

}  // namespace

ServiceResult HandleCreateSubscription(ServiceCall& call) {
    using Req = CreateSubscriptionRequest;
    using Resp = CreateSubscriptionResponse;
    return ServeInSession<Req, Resp>(call, [&](Session& session, auto& req, auto& resp) {
        ServerCore& core = call.core;
        const ServerLimits& limits = core.Config().limits;
        if (session.subscriptions.size() >= limits.maxSubscriptionsPerSession) return status::BadTooManySubscriptions;
        auto s = std::make_unique<Subscription>();
        // The counter belongs to the core and not to the session, so subscriptions of different
        // sessions do not share an id; it has no lock of its own and relies on the session lock
        // held here.
        s->id = core.NextSubscriptionId();
        Revise(limits, *s, req.requestedPublishingInterval, req.requestedLifetimeCount, req.requestedMaxKeepAliveCount);
        s->maxNotificationsPerPublish = req.maxNotificationsPerPublish;
        s->publishingEnabled = req.publishingEnabled;
        s->priority = req.priority;
        // Must follow Revise, which has made the interval finite and positive under the default
        // limits; the conversion drops fractions, so 10.5 ms schedules the first cycle 10 ms
        // ahead.
        s->nextCycleMs = MonotonicMs() + uint64_t(s->publishingInterval);
        s->keepAliveCounter = s->maxKeepAliveCount - 1;  // the first cycle without data sends a keep-alive
        resp.subscriptionId = s->id;
        resp.revisedPublishingInterval = s->publishingInterval;
        resp.revisedLifetimeCount = s->lifetimeCount;
        resp.revisedMaxKeepAliveCount = s->maxKeepAliveCount;
        session.subscriptions.emplace(s->id, std::move(s));
        return status::Good;
    });
}

ServiceResult HandleModifySubscription(ServiceCall& call) {
    using Req = ModifySubscriptionRequest;
    using Resp = ModifySubscriptionResponse;
    return ServeInSession<Req, Resp>(call, [&](Session& session, auto& req, auto& resp) {
        auto it = session.subscriptions.find(req.subscriptionId);
        if (it == session.subscriptions.end()) return status::BadSubscriptionIdInvalid;
        Subscription& s = *it->second;
        // Changes only the settings. The cycle already scheduled in nextCycleMs, both counters,
        // the items and the publishing mode stay as they were.
        Revise(call.core.Config().limits, s, req.requestedPublishingInterval, req.requestedLifetimeCount,
               req.requestedMaxKeepAliveCount);
        s.maxNotificationsPerPublish = req.maxNotificationsPerPublish;
        s.priority = req.priority;
        resp.revisedPublishingInterval = s.publishingInterval;
        resp.revisedLifetimeCount = s.lifetimeCount;
        resp.revisedMaxKeepAliveCount = s.maxKeepAliveCount;
        return status::Good;
    });
}

ServiceResult HandleDeleteSubscriptions(ServiceCall& call) {
    using Req = DeleteSubscriptionsRequest;
    using Resp = DeleteSubscriptionsResponse;
    return ServeInSession<Req, Resp>(call, [&](Session& session, auto& req, auto& resp) {
        StatusCode sc = CheckOperations(req.subscriptionIds, call.core.Config().limits.maxNodesPerRequest);
        if (status::IsBad(sc)) return sc;
        for (uint32_t id : req.subscriptionIds) {
            // Looked up anew for each id, so an id listed twice gets Good first and
            // BadSubscriptionIdInvalid after that, as the subscription is gone by then.
            auto it = session.subscriptions.find(id);
            if (it == session.subscriptions.end()) {
                resp.results.push_back(status::BadSubscriptionIdInvalid);
                continue;
            }
            // Must come before the erase, which destroys the items; otherwise the watcher index
            // would keep pointers to freed items.
            for (auto& [itemId, item] : it->second->items) call.core.Unwatch(item.get());
            session.subscriptions.erase(it);
            resp.results.push_back(status::Good);
        }
        return status::Good;
    });
}

ServiceResult HandleSetPublishingMode(ServiceCall& call) {
    using Req = SetPublishingModeRequest;
    using Resp = SetPublishingModeResponse;
    return ServeInSession<Req, Resp>(call, [&](Session& session, auto& req, auto& resp) {
        StatusCode sc = CheckOperations(req.subscriptionIds, call.core.Config().limits.maxNodesPerRequest);
        if (status::IsBad(sc)) return sc;
        resp.results = ForEachSubscription(session, req.subscriptionIds, [&](Subscription& s) {
            // Only the flag changes; the monitored items and their queued values are kept.
            s.publishingEnabled = req.publishingEnabled;
            return status::Good;
        });
        return status::Good;
    });
}

// Parks the request in the session's queue and returns nothing, so the response can be sent later.
// Written without ServeInSession because that always builds a response and would hold the session
// lock until it returned.
ServiceResult HandlePublish(ServiceCall& call) {
    PublishRequest req = DecodeRequest<PublishRequest>(call);
    PendingPublish oldest;
    {
        std::lock_guard lock(call.core.SessionLock());
        Session* session = nullptr;
        StatusCode sc = LockedSession(call, req.requestHeader, session);
        if (status::IsBad(sc)) return FaultBody(req.requestHeader, sc);
        // Tested before the acknowledgements are handled, so a request refused here has no effect
        // on the session's queues.
        if (session->subscriptions.empty()) return FaultBody(req.requestHeader, status::BadNoSubscription);
        PendingPublish p;
        p.requestId = call.requestId;
        p.requestHandle = req.requestHeader.requestHandle;
        // The hint is a duration and the deadline a point on the monotonic clock: a hint of 5000
        // at 100000 gives 105000. A hint of 0 stays 0, meaning no deadline.
        p.deadlineMs = req.requestHeader.timeoutHint ? MonotonicMs() + req.requestHeader.timeoutHint : 0;
        // Acknowledged on arrival, not when the response goes out; the results wait with the
        // request.
        p.ackResults = Acknowledge(*session, req.subscriptionAcknowledgements);
        session->publishQueue.push_back(std::move(p));
        // The new request is already counted: with the default limit of 20, the 20th still waits
        // and the 21st pushes out the one at the front.
        if (session->publishQueue.size() <= call.core.Config().limits.maxPublishRequestsPerSession) return std::nullopt;
        oldest = std::move(session->publishQueue.front());
        session->publishQueue.pop_front();
    }
    // Too many waiting: the oldest one is answered at once, outside the
    // session lock that value updates take, so a client that does not read
    // holds up no update.
    RequestHeader h;
    // FaultBody takes nothing but the handle from the request header, so a fresh header is enough
    // to answer the older request.
    h.requestHandle = oldest.requestHandle;
    call.sink->SendResponse(oldest.requestId, FaultBody(h, status::BadTooManyPublishRequests));
    return std::nullopt;
}

ServiceResult HandleRepublish(ServiceCall& call) {
    return ServeInSession<RepublishRequest, RepublishResponse>(call, [&](Session& session, auto& req, auto& resp) {
        auto it = session.subscriptions.find(req.subscriptionId);
        if (it == session.subscriptions.end()) return status::BadSubscriptionIdInvalid;
        for (const auto& m : it->second->retransmission) {
            if (m.sequenceNumber != req.retransmitSequenceNumber) continue;
            // Copied, not taken out: the message stays in the queue, so a client may ask again
            // until it is acknowledged or otherwise dropped.
            resp.notificationMessage = m;
            return status::Good;
        }
        return status::BadMessageNotAvailable;
    });
}

}  // namespace opcua
