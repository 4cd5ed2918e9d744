// CreateMonitoredItems, ModifyMonitoredItems, SetMonitoringMode and
// DeleteMonitoredItems.
#include "server/AttributeReader.h"
#include "server/ServiceCall.h"

namespace opcua {
namespace {

// Type id that FromExtensionObject is given to match, through kBinaryEncodingId, when it decodes a
// filter body.
constexpr uint32_t kDataChangeFilterId = 724;

// Visit hands the three fields over from left to right, an order the comma operator guarantees.
// The OPC UA binary encoding carries no field names, so this order is the format itself.
struct DataChangeFilter {
    static constexpr uint32_t kBinaryEncodingId = kDataChangeFilterId;
    int32_t trigger = 1;
    uint32_t deadbandType = 0;
    double deadbandValue = 0;
    template <typename V>
    void Visit(V& v) {
        v(trigger), v(deadbandType), v(deadbandValue);
    }
};

// Only the plain data-change filter (no deadband) is offered; its trigger
// goes to `trigger`.
StatusCode CheckFilter(const ExtensionObject& filter, DataChangeTrigger& trigger) {
    // Set before any check, because both callers pass an uninitialised variable and a request
    // without a filter must still end up with a defined trigger.
    trigger = DataChangeTrigger::StatusValue;
    if (filter.typeId.IsNull() && filter.encoding == ExtensionObject::Encoding::None) return status::Good;
    DataChangeFilter f;
    try {
        // A false return and a CodecError end in the same status for this one item, so a broken
        // filter body does not stop the other items of the request.
        if (!FromExtensionObject(filter, f)) return status::BadMonitoredItemFilterUnsupported;
    } catch (const CodecError&) {
        return status::BadMonitoredItemFilterUnsupported;
    }
    // The range check must come before the cast below: a trigger of 3 or -1 is refused here and
    // never becomes an enum value.
    if (f.deadbandType != 0 || f.trigger < 0 || f.trigger > 2) return status::BadMonitoredItemFilterUnsupported;
    trigger = DataChangeTrigger(f.trigger);
    return status::Good;
}

// Shared by create and modify. The adjusted interval and queue size are stored in the item, and
// both callers read them back from there to tell the client what it really got.
void ApplyParameters(const ServerLimits& limits, const Subscription& s, const MonitoringParameters& p,
                     MonitoredItem& item) {
    item.clientHandle = p.clientHandle;
    // A negative interval means "as fast as the subscription publishes" and is not raised to the
    // minimum. With a minimum of 100 and a publishing interval of 1000, a request for 50 gives
    // 100, 250 stays 250 and -1 gives 1000.
    item.samplingInterval = p.samplingInterval < 0 ? s.publishingInterval
                                                   : std::max(p.samplingInterval, limits.minSamplingIntervalMs);
    // A request for 0 becomes 1, and with a limit of 10 a request for 5000 becomes 10. std::clamp
    // needs its bounds in order, so the configured limit must be at least 1.
    item.queueSize = std::clamp<uint32_t>(p.queueSize, 1, limits.maxQueueSizePerItem);
    // The trim below matters when a modify shrinks the queue: it takes values from the front, so
    // five waiting values cut to a size of 2 leave the last two.
    item.discardOldest = p.discardOldest;
    while (item.queue.size() > item.queueSize) item.queue.pop_front();
}

// Puts the item's id in s.ready unless it is marked as listed already; the queued flag is what
// prevents a second entry. An item in Sampling mode stays off the list even with values waiting,
// until a mode change calls this again.
void MarkReady(Subscription& s, MonitoredItem& item) {
    if (item.queued || item.queue.empty() || item.mode != MonitoringMode::Reporting) return;
    s.ready.push_back(item.id);
    item.queued = true;
}

// The mode comes from the client, and an enum variable can hold a number that none of its names
// stand for.
bool ValidMode(MonitoringMode m) {
    return m == MonitoringMode::Disabled || m == MonitoringMode::Sampling || m == MonitoringMode::Reporting;
}

// Every refusal returns before the item is built, so a refused request uses up no id and leaves
// nothing in the subscription or the watch list.
MonitoredItemCreateResult CreateOne(ServerCore& core, Subscription& s, TimestampsToReturn ts,
                                    const MonitoredItemCreateRequest& r) {
    MonitoredItemCreateResult result;
    const ServerLimits& limits = core.Config().limits;
    // Checked for each item, so one request can succeed in part: with a limit of 100 and 98 items
    // present, five otherwise valid requests give two items and three refusals.
    if (s.items.size() >= limits.maxMonitoredItemsPerSubscription) return {status::BadTooManyMonitoredItems, 0, 0, 0, {}};
    if (!ValidMode(r.monitoringMode)) return {status::BadMonitoringModeInvalid, 0, 0, 0, {}};
    // This one read both tests the target and supplies the item's first value.
    DataValue first = ReadAttribute(core.Space(), r.itemToMonitor, ts);
    // These four statuses say the request itself points at nothing readable. Other bad statuses do
    // not stop the creation; they are kept as the first value.
    bool unusable = first.hasStatus && (first.status == status::BadNodeIdUnknown ||
                                        first.status == status::BadAttributeIdInvalid ||
                                        first.status == status::BadDataEncodingInvalid ||
                                        first.status == status::BadIndexRangeInvalid);
    if (unusable) return {first.status, 0, 0, 0, {}};
    DataChangeTrigger trigger;
    StatusCode filter = CheckFilter(r.requestedParameters.filter, trigger);
    if (status::IsBad(filter)) return {filter, 0, 0, 0, {}};

    auto item = std::make_unique<MonitoredItem>();
    item->id = core.NextMonitoredItemId();
    item->item = r.itemToMonitor;
    item->mode = r.monitoringMode;
    item->timestamps = ts;
    item->trigger = trigger;
    // Copied here because the same value is moved into the queue below.
    item->last = first;
    ApplyParameters(limits, s, r.requestedParameters, *item);
    if (item->mode != MonitoringMode::Disabled) item->queue.push_back(std::move(first));
    // Has to follow the push, since MarkReady ignores an item whose queue is empty.
    MarkReady(s, *item);
    // The watch gets a plain pointer. It stays good when the unique_ptr moves into s.items below,
    // because the item itself stays where it is on the heap.
    if (item->item.attributeId == AttrValue) core.Watch(item->item.nodeId, &s, item.get());
    // The result is filled before the emplace, which leaves the local pointer empty.
    result.monitoredItemId = item->id;
    result.revisedSamplingInterval = item->samplingInterval;
    result.revisedQueueSize = item->queueSize;
    s.items.emplace(item->id, std::move(item));
    return result;
}

// Finds the subscription of a request, or the status to answer with.
StatusCode FindSubscription(Session& session, uint32_t id, Subscription*& s) {
    // Only the session's own map is searched, so the id of another session's subscription is
    // answered like an unknown one. The pointer handed out does not own the subscription.
    auto it = session.subscriptions.find(id);
    if (it == session.subscriptions.end()) return status::BadSubscriptionIdInvalid;
    s = it->second.get();
    return status::Good;
}

// The same for requests that also say which time stamps to return.
StatusCode FindSubscription(Session& session, uint32_t id, TimestampsToReturn timestamps,
                            Subscription*& s) {
    const StatusCode sc = FindSubscription(session, id, s);
    if (status::IsBad(sc)) return sc;
    // The cast catches negative numbers; the second test refuses Invalid itself and everything
    // above it.
    if (int32_t(timestamps) < 0 || timestamps >= TimestampsToReturn::Invalid)
        return status::BadTimestampsToReturnInvalid;
    return status::Good;
}

}  // namespace

ServiceResult HandleCreateMonitoredItems(ServiceCall& call) {
    using Req = CreateMonitoredItemsRequest;
    using Resp = CreateMonitoredItemsResponse;
    return ServeInSession<Req, Resp>(call, [&](Session& session, auto& req, auto& resp) {
        Subscription* s = nullptr;
        StatusCode sc = FindSubscription(session, req.subscriptionId, req.timestampsToReturn, s);
        if (status::IsBad(sc)) return sc;
        sc = CheckOperations(req.itemsToCreate, call.core.Config().limits.maxNodesPerRequest);
        if (status::IsBad(sc)) return sc;
        // From here on errors belong to single items: each request adds exactly one result, in
        // request order, which is how the client pairs them up.
        for (const auto& r : req.itemsToCreate)
            resp.results.push_back(CreateOne(call.core, *s, req.timestampsToReturn, r));
        return status::Good;
    });
}

ServiceResult HandleModifyMonitoredItems(ServiceCall& call) {
    using Req = ModifyMonitoredItemsRequest;
    using Resp = ModifyMonitoredItemsResponse;
    return ServeInSession<Req, Resp>(call, [&](Session& session, auto& req, auto& resp) {
        Subscription* s = nullptr;
        StatusCode sc = FindSubscription(session, req.subscriptionId, req.timestampsToReturn, s);
        if (status::IsBad(sc)) return sc;
        sc = CheckOperations(req.itemsToModify, call.core.Config().limits.maxNodesPerRequest);
        if (status::IsBad(sc)) return sc;
        for (const auto& m : req.itemsToModify) {
            auto it = s->items.find(m.monitoredItemId);
            if (it == s->items.end()) {
                resp.results.push_back({status::BadMonitoredItemIdInvalid, 0, 0, {}});
                continue;
            }
            DataChangeTrigger trigger;
            // Checked before anything is written to the item, so a refused change leaves its old
            // settings in force.
            StatusCode filter = CheckFilter(m.requestedParameters.filter, trigger);
            if (status::IsBad(filter)) {
                resp.results.push_back({filter, 0, 0, {}});
                continue;
            }
            MonitoredItem& item = *it->second;
            item.trigger = trigger;
            ApplyParameters(call.core.Config().limits, *s, m.requestedParameters, item);
            item.timestamps = req.timestampsToReturn;
            resp.results.push_back({status::Good, item.samplingInterval, item.queueSize, {}});
        }
        return status::Good;
    });
}

ServiceResult HandleSetMonitoringMode(ServiceCall& call) {
    using Req = SetMonitoringModeRequest;
    using Resp = SetMonitoringModeResponse;
    return ServeInSession<Req, Resp>(call, [&](Session& session, auto& req, auto& resp) {
        Subscription* s = nullptr;
        StatusCode sc = FindSubscription(session, req.subscriptionId, s);
        if (status::IsBad(sc)) return sc;
        // One mode applies to the whole list, so a bad one fails the request before any item is
        // touched.
        if (!ValidMode(req.monitoringMode)) return status::BadMonitoringModeInvalid;
        sc = CheckOperations(req.monitoredItemIds, call.core.Config().limits.maxNodesPerRequest);
        if (status::IsBad(sc)) return sc;
        for (uint32_t id : req.monitoredItemIds) {
            auto it = s->items.find(id);
            if (it == s->items.end()) {
                resp.results.push_back(status::BadMonitoredItemIdInvalid);
                continue;
            }
            MonitoredItem& item = *it->second;
            item.mode = req.monitoringMode;
            // Disabled drops the waiting values, while Sampling keeps them. A later switch to
            // Reporting then lets MarkReady list the item with what it has gathered.
            if (item.mode == MonitoringMode::Disabled) item.queue.clear();
            MarkReady(*s, item);
            resp.results.push_back(status::Good);
        }
        return status::Good;
    });
}

ServiceResult HandleDeleteMonitoredItems(ServiceCall& call) {
    using Req = DeleteMonitoredItemsRequest;
    using Resp = DeleteMonitoredItemsResponse;
    return ServeInSession<Req, Resp>(call, [&](Session& session, auto& req, auto& resp) {
        Subscription* s = nullptr;
        StatusCode sc = FindSubscription(session, req.subscriptionId, s);
        if (status::IsBad(sc)) return sc;
        sc = CheckOperations(req.monitoredItemIds, call.core.Config().limits.maxNodesPerRequest);
        if (status::IsBad(sc)) return sc;
        for (uint32_t id : req.monitoredItemIds) {
            // An id that appears twice in the request is deleted the first time and gets
            // BadMonitoredItemIdInvalid the second time.
            auto it = s->items.find(id);
            if (it == s->items.end()) {
                resp.results.push_back(status::BadMonitoredItemIdInvalid);
                continue;
            }
            // Must come before the erase, which destroys the item the watch points to.
            call.core.Unwatch(it->second.get());
            s->items.erase(it);
            resp.results.push_back(status::Good);
        }
        return status::Good;
    });
}

}  // namespace opcua
