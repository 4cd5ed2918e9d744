// Publishing side of the server core: values reaching monitored items,
// publishing cycles, keep-alives and the time-outs of sessions,
// subscriptions and queued publish requests.
#include <cmath>

#include "server/ServerCore.h"
#include "server/ServiceCall.h"

namespace opcua {
namespace {

// Caps one message even where the subscription sets no limit of its own or a larger one.
constexpr size_t kMaxNotificationsPerMessage = 20000;

// A missing status counts as Good, so writing an explicit Good after it is no status change.
StatusCode StatusOf(const DataValue& v) { return v.hasStatus ? v.status : status::Good; }

// Not-a-number equals nothing, not even itself; a tag that keeps holding it
// has not changed its value.
bool SameValue(const Variant& a, const Variant& b) {
    if (a == b) return true;
    // The front() calls below need an element, so only scalars get that far; arrays have just the
    // plain comparison above.
    if (!a.IsScalar() || !b.IsScalar() || a.type != b.type) return false;
    const VariantElement& x = a.elements.front();
    const VariantElement& y = b.elements.front();
    if (a.type == VariantType::Double) return std::isnan(std::get<double>(x)) && std::isnan(std::get<double>(y));
    if (a.type == VariantType::Float) return std::isnan(std::get<float>(x)) && std::isnan(std::get<float>(y));
    return false;
}

// A new value of the node is a data change of the item only by its trigger:
// a write with the same status and value, and another source time stamp,
// is none unless the trigger asks for time stamps too.
bool IsDataChange(const MonitoredItem& item, const DataValue& value) {
    if (StatusOf(item.last) != StatusOf(value)) return true;
    if (item.trigger == DataChangeTrigger::Status) return false;
    if (item.last.hasValue != value.hasValue || !SameValue(item.last.value, value.value)) return true;
    return item.trigger == DataChangeTrigger::StatusValueTimestamp &&
           (item.last.sourceTimestamp != value.sourceTimestamp ||
            item.last.sourcePicoseconds != value.sourcePicoseconds);
}

// Clears the stamps the client did not ask for, in a copy meant for the queue. item.last keeps the
// full value, so the StatusValueTimestamp trigger still sees a new source time on an item that
// returns server time only.
DataValue WithTimestamps(const DataValue& v, TimestampsToReturn ts) {
    DataValue d = v;
    if (ts == TimestampsToReturn::Server || ts == TimestampsToReturn::Neither) {
        d.sourceTimestamp = 0;
        d.sourcePicoseconds = 0;
    }
    if (ts == TimestampsToReturn::Source || ts == TimestampsToReturn::Neither) {
        d.serverTimestamp = 0;
        d.serverPicoseconds = 0;
    }
    return d;
}

std::vector<uint8_t> PublishBody(uint32_t requestHandle, PublishResponse& resp) {
    RequestHeader h;
    h.requestHandle = requestHandle;
    return ResponseBody(h, resp);
}

std::vector<uint32_t> Available(const Subscription& s) {
    std::vector<uint32_t> seq;
    for (const auto& m : s.retransmission) seq.push_back(m.sequenceNumber);
    return seq;
}

// Drains the items listed in ready, in order, until the message is full. With a limit of 3 and
// items A and B holding two values each, the first message takes both of A and one of B; the break
// leaves used at 1, so A is erased, B stays at the front and more is true. The next call sends B's
// last value.
DataChangeNotification TakeNotifications(Subscription& s, bool& more) {
    DataChangeNotification dc;
    size_t limit = s.maxNotificationsPerPublish ? s.maxNotificationsPerPublish : kMaxNotificationsPerMessage;
    limit = std::min(limit, kMaxNotificationsPerMessage);
    size_t used = 0;
    for (; used < s.ready.size() && dc.monitoredItems.size() < limit; ++used) {
        auto it = s.items.find(s.ready[used]);
        // An id whose item is gone is still counted in used, so it leaves ready with the others.
        if (it == s.items.end()) continue;
        MonitoredItem& item = *it->second;
        while (!item.queue.empty() && dc.monitoredItems.size() < limit) {
            dc.monitoredItems.push_back({item.clientHandle, std::move(item.queue.front())});
            item.queue.pop_front();
        }
        if (!item.queue.empty()) break;  // this item goes on in the next message
        item.queued = false;
    }
    s.ready.erase(s.ready.begin(), s.ready.begin() + long(used));
    more = !s.ready.empty();
    return dc;
}

}  // namespace

// Stores the value, then offers it to each monitored item watching the node. Items are only filled
// here; sending is left to PublishCycle, and sessionMutex_ keeps the two apart.
void ServerCore::UpdateValue(UaNode& node, DataValue value) {
    value.serverTimestamp = UtcNow();
    space_.WriteValue(node, value);
    std::lock_guard lock(sessionMutex_);
    auto range = watchers_.equal_range(node.id);
    for (auto it = range.first; it != range.second; ++it) {
        MonitoredItem& item = *it->second.item;
        if (item.mode == MonitoringMode::Disabled || item.item.attributeId != AttrValue) continue;
        if (!IsDataChange(item, value)) continue;
        // Set even if the queue below drops a value, so the next comparison is against the last
        // accepted value, not the last one sent.
        item.last = value;
        // With queueSize 2 and 1, 2 waiting, a new 3 leaves 2, 3 if discardOldest is set,
        // otherwise 1, 3.
        if (item.queue.size() >= item.queueSize) {
            if (item.discardOldest)
                item.queue.pop_front();
            else
                item.queue.pop_back();
        }
        item.queue.push_back(WithTimestamps(value, item.timestamps));
        // The queued flag keeps an id from entering ready twice. An item that is neither Disabled
        // nor Reporting collects values without being listed for sending.
        if (!item.queued && item.mode == MonitoringMode::Reporting) {
            it->second.subscription->ready.push_back(item.id);
            item.queued = true;
        }
    }
}

// Answers are gathered under sessionMutex_ and sent after it is released, because a send can block
// on a slow peer and would hold up UpdateValue meanwhile.
void ServerCore::Tick(uint64_t nowMs) {
    std::vector<Outgoing> out;
    {
        std::lock_guard lock(sessionMutex_);
        ExpireSessions(nowMs);
        for (auto& [token, session] : sessions_) {
            ExpirePublishRequests(*session, nowMs, out);
            // Ids are collected first, as erasing inside the range loop would invalidate its
            // iterator.
            std::vector<uint32_t> expired;
            for (auto& [id, sub] : session->subscriptions) {
                PublishCycle(*session, *sub, nowMs, out);
                if (sub->lifetimeCounter >= sub->lifetimeCount) expired.push_back(id);
            }
            for (uint32_t id : expired) {
                Log("subscription " + std::to_string(id) + " expired without publish requests");
                // watchers_ holds pointers to the items and their subscription, so they are
                // unregistered before the subscription is destroyed.
                for (auto& [itemId, item] : session->subscriptions[id]->items) Unwatch(item.get());
                session->subscriptions.erase(id);
            }
        }
    }
    for (auto& o : out) o.sink->SendResponse(o.requestId, o.body);
}

void ServerCore::PublishCycle(Session& session, Subscription& s, uint64_t nowMs, std::vector<Outgoing>& out) {
    if (nowMs < s.nextCycleMs) return;
    // Keeps the cycle on its grid: due at 1000 with interval 100 and called at 1003, the next is
    // 1100. Called at 1250 instead, 1100 is already past, so it becomes 1350 and the missed cycles
    // are not made up.
    s.nextCycleMs += uint64_t(s.publishingInterval);
    if (s.nextCycleMs <= nowMs) s.nextCycleMs = nowMs + uint64_t(s.publishingInterval);

    auto sink = session.sink.lock();
    // Without a connection or a waiting request nothing can be sent. The values stay queued, and
    // Tick removes the subscription once this counter reaches lifetimeCount.
    if (!sink || session.publishQueue.empty()) {
        ++s.lifetimeCounter;
        return;
    }
    s.lifetimeCounter = 0;
    bool hasData = s.publishingEnabled && !s.ready.empty();
    // The counter advances only in cycles without data. With maxKeepAliveCount 10, nine pass
    // silently and the tenth sends a keep-alive; disabled publishing counts as having no data.
    if (!hasData && ++s.keepAliveCounter < s.maxKeepAliveCount) return;
    s.keepAliveCounter = 0;

    // For a keep-alive this is false, so the loop runs exactly once.
    bool more = hasData;
    do {
        PendingPublish req = std::move(session.publishQueue.front());
        session.publishQueue.pop_front();
        PublishResponse resp;
        resp.subscriptionId = s.id;
        resp.results = std::move(req.ackResults);
        resp.notificationMessage.publishTime = UtcNow();
        if (hasData) {
            auto dc = TakeNotifications(s, more);
            resp.notificationMessage.sequenceNumber = s.nextSequenceNumber++;
            resp.notificationMessage.notificationData.push_back(ToExtensionObject(dc));
            s.retransmission.push_back(resp.notificationMessage);
            while (s.retransmission.size() > config_.limits.maxRetransmissionQueue) s.retransmission.pop_front();
        } else {
            // A keep-alive shows the next number without using it up; the following data message
            // carries the same one.
            resp.notificationMessage.sequenceNumber = s.nextSequenceNumber;  // keep-alive
        }
        resp.availableSequenceNumbers = Available(s);
        resp.moreNotifications = more;
        out.push_back({sink, req.requestId, PublishBody(req.requestHandle, resp)});
    } while (more && !session.publishQueue.empty());
}

void ServerCore::ExpireSessions(uint64_t nowMs) {
    for (auto it = sessions_.begin(); it != sessions_.end();) {
        Session& s = *it->second;
        // Advanced before the call, so that RemoveSession can take the entry out of sessions_.
        ++it;
        if (nowMs < s.lastActivityMs + uint64_t(s.timeoutMs)) continue;
        Log("session \"" + s.name + "\" timed out");
        RemoveSession(s);
    }
}

void ServerCore::ExpirePublishRequests(Session& session, uint64_t nowMs, std::vector<Outgoing>& out) {
    auto sink = session.sink.lock();
    auto& q = session.publishQueue;
    for (auto it = q.begin(); it != q.end();) {
        // A deadline of 0 means the request does not time out. If it is both expired and orphaned,
        // BadTimeout is reported.
        bool expired = it->deadlineMs && nowMs >= it->deadlineMs;
        bool orphan = session.subscriptions.empty();
        if (!expired && !orphan) {
            ++it;
            continue;
        }
        if (sink) {
            RequestHeader h;
            h.requestHandle = it->requestHandle;
            out.push_back({sink, it->requestId, FaultBody(h, expired ? status::BadTimeout : status::BadNoSubscription)});
        }
        it = q.erase(it);
    }
}

}  // namespace opcua
