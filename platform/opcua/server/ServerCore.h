#pragma once
// State shared by every connection of one server: configuration, address
// space, sessions with their subscriptions, and the service dispatch.
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "server/AddressSpace.h"
#include "server/ServerConfig.h"
#include "server/ServerKeyPair.h"
#include "server/Session.h"
#include "services/DiscoveryServices.h"

namespace opcua {

class ServerCore {
public:
    explicit ServerCore(ServerConfig config);

    const ServerConfig& Config() const { return config_; }
    AddressSpace& Space() { return space_; }
    void Log(const std::string& line) const;

    // Handles one request body (type id first). Returns the response body,
    // or nothing when the answer comes later (Publish).
    std::optional<std::vector<uint8_t>> Handle(const std::shared_ptr<ResponseSink>& sink, uint32_t requestId,
                                               std::span<const uint8_t> body);
    // Runs due publishing cycles and time-outs; called by the publisher.
    void Tick(uint64_t nowMs);
    // Stores a new value and queues it for the items that watch the node.
    void UpdateValue(UaNode& node, DataValue value);
    // Detaches the sessions of a closed channel (they live on until their
    // time-out, so a client can reconnect).
    void ChannelClosed(uint32_t channelId);

    uint32_t NextChannelId();
    std::vector<EndpointDescription> Endpoints(const std::string& requestedUrl) const;
    ApplicationDescription Description() const;
    std::string EndpointUrl() const;
    void SetBoundPort(uint16_t port) { boundPort_ = port; }
    // Key and certificate for the user-name token policy; the certificate is
    // sent in the endpoints.
    void SetKeyPair(std::shared_ptr<const ServerKeyPair> keys) { keys_ = std::move(keys); }
    const ServerKeyPair* KeyPair() const { return keys_.get(); }
    const ByteString& Certificate() const;

    // The session lock guards sessions_, every session's content and the
    // watcher index; value locks are taken inside it, never around it.
    std::mutex& SessionLock() { return sessionMutex_; }
    std::map<NodeId, std::unique_ptr<Session>>& Sessions() { return sessions_; }
    Session* FindSession(const NodeId& authenticationToken);
    void RemoveSession(Session& session);
    void Watch(const NodeId& node, Subscription* s, MonitoredItem* item);
    void Unwatch(MonitoredItem* item);
    uint32_t NextSubscriptionId() { return ++lastSubscriptionId_; }
    uint32_t NextMonitoredItemId() { return ++lastMonitoredItemId_; }
    size_t MonitoredItemCount() const { return watchers_.size(); }

private:
    struct Watcher {
        Subscription* subscription;
        MonitoredItem* item;
    };
    struct Outgoing {
        std::shared_ptr<ResponseSink> sink;
        uint32_t requestId;
        std::vector<uint8_t> body;
    };

    void PublishCycle(Session& session, Subscription& s, uint64_t nowMs, std::vector<Outgoing>& out);
    void ExpireSessions(uint64_t nowMs);
    void ExpirePublishRequests(Session& session, uint64_t nowMs, std::vector<Outgoing>& out);

    ServerConfig config_;
    AddressSpace space_;
    uint16_t boundPort_ = 0;
    std::shared_ptr<const ServerKeyPair> keys_;
    std::mutex channelIdMutex_;
    uint32_t lastChannelId_ = 0;

    std::mutex sessionMutex_;
    std::map<NodeId, std::unique_ptr<Session>> sessions_;  // by authentication token
    std::multimap<NodeId, Watcher> watchers_;
    uint32_t lastSubscriptionId_ = 0;
    uint32_t lastMonitoredItemId_ = 0;
};

}  // namespace opcua
