/*
 * Picks the handler for a request by its leading type id, and keeps the sessions and the index of
 * watched nodes that the handlers work on. Handle passes the body's reader on to the handler,
 * which takes the session lock itself where it needs it. FindSession, RemoveSession, Watch and
 * Unwatch take no lock and rely on the caller holding it, while ChannelClosed locks for itself.
 */
#include "server/ServerCore.h"

#include <iostream>

#include "server/ServiceCall.h"
#include "services/ServerStatusTypes.h"

namespace opcua {
namespace {

struct Route {
    uint32_t requestId;
    ServiceHandler handler;
};

// Searched from front to back, so the order is free: a body that starts with numeric id 631 in
// namespace 0 goes to HandleRead.
constexpr Route kRoutes[] = {
    {428, HandleGetEndpoints},        {422, HandleFindServers},           {461, HandleCreateSession},
    {467, HandleActivateSession},     {473, HandleCloseSession},          {527, HandleBrowse},
    {533, HandleBrowseNext},          {554, HandleTranslateBrowsePaths},  {560, HandleRegisterNodes},
    {566, HandleUnregisterNodes},     {631, HandleRead},                  {673, HandleWrite},
    {787, HandleCreateSubscription},  {793, HandleModifySubscription},    {847, HandleDeleteSubscriptions},
    {799, HandleSetPublishingMode},   {751, HandleCreateMonitoredItems},  {763, HandleModifyMonitoredItems},
    {781, HandleDeleteMonitoredItems}, {769, HandleSetMonitoringMode},    {826, HandlePublish},
    {832, HandleRepublish},           {664, HandleHistoryRead},
};

ServiceHandler FindRoute(const NodeId& type) {
    if (type.ns != 0 || type.kind != NodeId::Kind::Numeric) return nullptr;
    for (const auto& r : kRoutes)
        if (r.requestId == type.numeric) return r.handler;
    return nullptr;
}

}  // namespace

ServerCore::ServerCore(ServerConfig config) : config_(std::move(config)) {}

// Session handlers log while holding the session lock, so a log callback must not call back into
// anything that takes it: the mutex is not recursive.
void ServerCore::Log(const std::string& line) const {
    if (config_.log)
        config_.log(line);
    else
        std::cerr << "opcua: " << line << '\n';
}

uint32_t ServerCore::NextChannelId() {
    std::lock_guard lock(channelIdMutex_);
    return ++lastChannelId_;
}

std::optional<std::vector<uint8_t>> ServerCore::Handle(const std::shared_ptr<ResponseSink>& sink,
                                                       uint32_t requestId, std::span<const uint8_t> body) {
    BinaryReader reader(body);
    // Must be read first: this moves the reader to the request header, where the handler or the
    // fault path goes on decoding.
    NodeId type = DecodeValue<NodeId>(reader);
    ServiceHandler handler = FindRoute(type);
    ServiceCall call{*this, sink, requestId, reader};
    if (handler) return handler(call);
    // Answer unknown services with a fault that keeps their request handle.
    RequestHeader header;
    Decode(reader, header);
    return FaultBody(header, status::BadServiceUnsupported);
}

const ByteString& ServerCore::Certificate() const {
    static const ByteString none;
    return keys_ ? keys_->CertificateDer() : none;
}

std::string ServerCore::EndpointUrl() const {
    // The bound port wins once it is set: with port 0 configured and 49152 bound, the URL carries
    // 49152.
    return "opc.tcp://" + config_.endpointHost + ":" + std::to_string(boundPort_ ? boundPort_ : config_.port);
}

ApplicationDescription ServerCore::Description() const {
    ApplicationDescription d;
    d.applicationUri = config_.applicationUri;
    d.productUri = config_.productUri;
    d.applicationName = LocalizedText{"", config_.applicationName};
    d.applicationType = ApplicationType::Server;
    d.discoveryUrls = {EndpointUrl()};
    return d;
}

Session* ServerCore::FindSession(const NodeId& authenticationToken) {
    auto it = sessions_.find(authenticationToken);
    return it == sessions_.end() ? nullptr : it->second.get();
}

void ServerCore::RemoveSession(Session& session) {
    // The index holds raw item pointers, so its entries must go before erase destroys the session
    // with its subscriptions and items.
    for (auto& [id, sub] : session.subscriptions)
        for (auto& [itemId, item] : sub->items) Unwatch(item.get());
    sessions_.erase(session.authenticationToken);
}

void ServerCore::Watch(const NodeId& node, Subscription* s, MonitoredItem* item) {
    watchers_.emplace(node, Watcher{s, item});
}

void ServerCore::Unwatch(MonitoredItem* item) {
    auto range = watchers_.equal_range(item->item.nodeId);
    for (auto it = range.first; it != range.second; ++it) {
        // Several items may watch one node, so the address tells them apart; the loop must end
        // here because erase invalidates the iterator.
        if (it->second.item == item) {
            watchers_.erase(it);
            return;
        }
    }
}

void ServerCore::ChannelClosed(uint32_t channelId) {
    std::lock_guard lock(sessionMutex_);
    for (auto& [token, session] : sessions_) {
        if (session->channelId != channelId) continue;
        // The session keeps its old channelId, so LockedSession refuses requests from another
        // channel until an activation there; the queued request ids had meaning only on the closed
        // one.
        session->sink.reset();
        session->publishQueue.clear();
    }
}

}  // namespace opcua
