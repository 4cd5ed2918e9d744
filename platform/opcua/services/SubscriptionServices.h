/*
 * Defines how clients subscribe to value changes and receive them. A client creates a
 * subscription, adds monitored items to it, and then keeps Publish requests outstanding for the
 * server to answer when there is something to report. Notifications travel as ExtensionObjects
 * inside a numbered NotificationMessage, which the client acknowledges in a later Publish or asks
 * for again with Republish. Subscription ids, item ids, client handles and sequence numbers link
 * these messages, so they must be carried through unchanged. Several requests reuse ReadValueId
 * and TimestampsToReturn from the attribute services.
 */
#pragma once
// Subscriptions, monitored items, Publish and Republish.
#include "services/AttributeServices.h"

namespace opcua {

// Sampling fills the item's queue without reporting it, Reporting does both, and Disabled does
// neither.
enum class MonitoringMode : int32_t { Disabled = 0, Sampling = 1, Reporting = 2 };

struct CreateSubscriptionRequest {
    static constexpr uint32_t kBinaryEncodingId = 787;
    RequestHeader requestHeader;
    // Milliseconds between publishing cycles; the two counts below are measured in these cycles.
    double requestedPublishingInterval = 0;
    // Cycles without a Publish request from the client before the subscription is dropped. At an
    // interval of 500 ms, a count of 30 gives 15 seconds. It should be at least three times the
    // keep-alive count.
    uint32_t requestedLifetimeCount = 0;
    // Quiet cycles before an empty message shows that the subscription is alive: 10 cycles at 500
    // ms make 5 seconds.
    uint32_t requestedMaxKeepAliveCount = 0;
    // 0 means the client sets no limit.
    uint32_t maxNotificationsPerPublish = 0;
    bool publishingEnabled = true;
    uint8_t priority = 0;
    template <typename V>
    void Visit(V& v) {
        v(requestHeader), v(requestedPublishingInterval), v(requestedLifetimeCount), v(requestedMaxKeepAliveCount),
            v(maxNotificationsPerPublish), v(publishingEnabled), v(priority);
    }
};

struct CreateSubscriptionResponse {
    static constexpr uint32_t kBinaryEncodingId = 790;
    ResponseHeader responseHeader;
    uint32_t subscriptionId = 0;
    // The server may adjust the requested figures, so clients must compute their timeouts from the
    // revised ones.
    double revisedPublishingInterval = 0;
    uint32_t revisedLifetimeCount = 0;
    uint32_t revisedMaxKeepAliveCount = 0;
    template <typename V>
    void Visit(V& v) {
        v(responseHeader), v(subscriptionId), v(revisedPublishingInterval), v(revisedLifetimeCount),
            v(revisedMaxKeepAliveCount);
    }
};

// Carries the settings of the create request except publishingEnabled, which is changed through
// SetPublishingModeRequest.
struct ModifySubscriptionRequest {
    static constexpr uint32_t kBinaryEncodingId = 793;
    RequestHeader requestHeader;
    uint32_t subscriptionId = 0;
    double requestedPublishingInterval = 0;
    uint32_t requestedLifetimeCount = 0;
    uint32_t requestedMaxKeepAliveCount = 0;
    uint32_t maxNotificationsPerPublish = 0;
    uint8_t priority = 0;
    template <typename V>
    void Visit(V& v) {
        v(requestHeader), v(subscriptionId), v(requestedPublishingInterval), v(requestedLifetimeCount),
            v(requestedMaxKeepAliveCount), v(maxNotificationsPerPublish), v(priority);
    }
};

struct ModifySubscriptionResponse {
    static constexpr uint32_t kBinaryEncodingId = 796;
    ResponseHeader responseHeader;
    double revisedPublishingInterval = 0;
    uint32_t revisedLifetimeCount = 0;
    uint32_t revisedMaxKeepAliveCount = 0;
    template <typename V>
    void Visit(V& v) {
        v(responseHeader), v(revisedPublishingInterval), v(revisedLifetimeCount), v(revisedMaxKeepAliveCount);
    }
};

// Requests that carry a list of subscription ids (and an optional flag).
struct SetPublishingModeRequest {
    static constexpr uint32_t kBinaryEncodingId = 799;
    RequestHeader requestHeader;
    // One flag applies to the whole list; the response gives a status per id.
    bool publishingEnabled = true;
    std::vector<uint32_t> subscriptionIds;
    template <typename V>
    void Visit(V& v) {
        v(requestHeader), v(publishingEnabled), v(subscriptionIds);
    }
};

struct DeleteSubscriptionsRequest {
    static constexpr uint32_t kBinaryEncodingId = 847;
    RequestHeader requestHeader;
    std::vector<uint32_t> subscriptionIds;
    template <typename V>
    void Visit(V& v) {
        v(requestHeader), v(subscriptionIds);
    }
};

// The answer of every service that returns one status per operation.
template <uint32_t EncodingId>
struct StatusListResponse {
    // Taking the id as a template argument makes every alias below a distinct type with its own
    // message id, although the fields are the same. StatusListResponse<802>, for instance, starts
    // its body with id 802.
    static constexpr uint32_t kBinaryEncodingId = EncodingId;
    ResponseHeader responseHeader;
    // In the order of the ids in the request, which is the one way to tell which operation failed.
    std::vector<StatusCode> results;
    std::vector<DiagnosticInfo> diagnosticInfos;
    template <typename V>
    void Visit(V& v) {
        v(responseHeader), v(results), v(diagnosticInfos);
    }
};
using SetPublishingModeResponse = StatusListResponse<802>;
using DeleteSubscriptionsResponse = StatusListResponse<850>;
using SetMonitoringModeResponse = StatusListResponse<772>;
using DeleteMonitoredItemsResponse = StatusListResponse<784>;

// Shared by the create and modify requests, so a change to this layout affects both.
struct MonitoringParameters {
    // Chosen by the client and returned in MonitoredItemNotification, so notifications need not
    // repeat the node id. The server's own monitoredItemId is a separate number.
    uint32_t clientHandle = 0;
    // Milliseconds; 0 asks for the fastest rate, and a negative value for the subscription's
    // publishing interval.
    double samplingInterval = 0;
    ExtensionObject filter;
    uint32_t queueSize = 1;
    // Decides what is lost when the queue is full. With size 3 holding 1, 2, 3, a new 4 leaves 2,
    // 3, 4 when true, and 1, 2, 4 when false.
    bool discardOldest = true;
    template <typename V>
    void Visit(V& v) {
        v(clientHandle), v(samplingInterval), v(filter), v(queueSize), v(discardOldest);
    }
};

struct MonitoredItemCreateRequest {
    // Addresses an attribute in the same way as a Read does, including the index range.
    ReadValueId itemToMonitor;
    MonitoringMode monitoringMode = MonitoringMode::Reporting;
    MonitoringParameters requestedParameters;
    template <typename V>
    void Visit(V& v) {
        v(itemToMonitor), v(monitoringMode), v(requestedParameters);
    }
};

struct MonitoredItemCreateResult {
    StatusCode statusCode = 0;
    // Needed for later modify, mode and delete requests; it has meaning only if statusCode is
    // good.
    uint32_t monitoredItemId = 0;
    double revisedSamplingInterval = 0;
    uint32_t revisedQueueSize = 0;
    ExtensionObject filterResult;
    template <typename V>
    void Visit(V& v) {
        v(statusCode), v(monitoredItemId), v(revisedSamplingInterval), v(revisedQueueSize), v(filterResult);
    }
};

struct CreateMonitoredItemsRequest {
    static constexpr uint32_t kBinaryEncodingId = 751;
    RequestHeader requestHeader;
    uint32_t subscriptionId = 0;
    // One choice for the whole request; items that need another setting go into a separate
    // request.
    TimestampsToReturn timestampsToReturn = TimestampsToReturn::Both;
    std::vector<MonitoredItemCreateRequest> itemsToCreate;
    template <typename V>
    void Visit(V& v) {
        v(requestHeader), v(subscriptionId), v(timestampsToReturn), v(itemsToCreate);
    }
};

struct CreateMonitoredItemsResponse {
    static constexpr uint32_t kBinaryEncodingId = 754;
    ResponseHeader responseHeader;
    std::vector<MonitoredItemCreateResult> results;
    std::vector<DiagnosticInfo> diagnosticInfos;
    template <typename V>
    void Visit(V& v) {
        v(responseHeader), v(results), v(diagnosticInfos);
    }
};

// Replaces the parameters of an existing item; its node and monitoring mode cannot be changed
// here.
struct MonitoredItemModifyRequest {
    uint32_t monitoredItemId = 0;
    MonitoringParameters requestedParameters;
    template <typename V>
    void Visit(V& v) {
        v(monitoredItemId), v(requestedParameters);
    }
};

// Holds no item id, so results are paired with itemsToModify by position.
struct MonitoredItemModifyResult {
    StatusCode statusCode = 0;
    double revisedSamplingInterval = 0;
    uint32_t revisedQueueSize = 0;
    ExtensionObject filterResult;
    template <typename V>
    void Visit(V& v) {
        v(statusCode), v(revisedSamplingInterval), v(revisedQueueSize), v(filterResult);
    }
};

struct ModifyMonitoredItemsRequest {
    static constexpr uint32_t kBinaryEncodingId = 763;
    RequestHeader requestHeader;
    uint32_t subscriptionId = 0;
    TimestampsToReturn timestampsToReturn = TimestampsToReturn::Both;
    std::vector<MonitoredItemModifyRequest> itemsToModify;
    template <typename V>
    void Visit(V& v) {
        v(requestHeader), v(subscriptionId), v(timestampsToReturn), v(itemsToModify);
    }
};

struct ModifyMonitoredItemsResponse {
    static constexpr uint32_t kBinaryEncodingId = 766;
    ResponseHeader responseHeader;
    std::vector<MonitoredItemModifyResult> results;
    std::vector<DiagnosticInfo> diagnosticInfos;
    template <typename V>
    void Visit(V& v) {
        v(responseHeader), v(results), v(diagnosticInfos);
    }
};

struct SetMonitoringModeRequest {
    static constexpr uint32_t kBinaryEncodingId = 769;
    RequestHeader requestHeader;
    uint32_t subscriptionId = 0;
    // One mode for the listed items, which must belong to the subscription named above.
    MonitoringMode monitoringMode = MonitoringMode::Reporting;
    std::vector<uint32_t> monitoredItemIds;
    template <typename V>
    void Visit(V& v) {
        v(requestHeader), v(subscriptionId), v(monitoringMode), v(monitoredItemIds);
    }
};

struct DeleteMonitoredItemsRequest {
    static constexpr uint32_t kBinaryEncodingId = 781;
    RequestHeader requestHeader;
    uint32_t subscriptionId = 0;
    std::vector<uint32_t> monitoredItemIds;
    template <typename V>
    void Visit(V& v) {
        v(requestHeader), v(subscriptionId), v(monitoredItemIds);
    }
};

// Needs both numbers because sequence numbers are counted separately in each subscription.
struct SubscriptionAcknowledgement {
    uint32_t subscriptionId = 0;
    uint32_t sequenceNumber = 0;
    template <typename V>
    void Visit(V& v) {
        v(subscriptionId), v(sequenceNumber);
    }
};

// The unit that is numbered, acknowledged and resent. An empty notificationData marks a
// keep-alive, whose sequence number is the one the next real message will use.
struct NotificationMessage {
    uint32_t sequenceNumber = 0;
    DateTime publishTime = 0;
    // Holds wrapped notifications such as DataChangeNotification and StatusChangeNotification; the
    // receiver tells them apart by typeId.
    std::vector<ExtensionObject> notificationData;
    template <typename V>
    void Visit(V& v) {
        v(sequenceNumber), v(publishTime), v(notificationData);
    }
};

struct MonitoredItemNotification {
    uint32_t clientHandle = 0;
    DataValue value;
    template <typename V>
    void Visit(V& v) {
        v(clientHandle), v(value);
    }
};

// Has no response header, since it is placed in notificationData through ToExtensionObject.
struct DataChangeNotification {
    static constexpr uint32_t kBinaryEncodingId = 811;
    std::vector<MonitoredItemNotification> monitoredItems;
    std::vector<DiagnosticInfo> diagnosticInfos;
    template <typename V>
    void Visit(V& v) {
        v(monitoredItems), v(diagnosticInfos);
    }
};

// Reports a change of the subscription itself, such as its end after a timeout, and not of an
// item's value.
struct StatusChangeNotification {
    static constexpr uint32_t kBinaryEncodingId = 820;
    StatusCode status = 0;
    DiagnosticInfo diagnosticInfo;
    template <typename V>
    void Visit(V& v) {
        v(status), v(diagnosticInfo);
    }
};

struct PublishRequest {
    static constexpr uint32_t kBinaryEncodingId = 826;
    RequestHeader requestHeader;
    // Confirms messages from earlier responses, which lets the server drop its stored copies. The
    // list may be empty.
    std::vector<SubscriptionAcknowledgement> subscriptionAcknowledgements;
    template <typename V>
    void Visit(V& v) {
        v(requestHeader), v(subscriptionAcknowledgements);
    }
};

struct PublishResponse {
    static constexpr uint32_t kBinaryEncodingId = 829;
    ResponseHeader responseHeader;
    // The request names no subscription to serve, so the response has to say whose message it
    // brings.
    uint32_t subscriptionId = 0;
    // Messages still held for Republish; a gap in the received numbers can be filled if the
    // missing one is listed here.
    std::vector<uint32_t> availableSequenceNumbers;
    // True when notifications were left over, for example because of maxNotificationsPerPublish,
    // and will follow in further responses.
    bool moreNotifications = false;
    NotificationMessage notificationMessage;
    // Statuses of the acknowledgements sent in the PublishRequest, in their order; they say
    // nothing about the notifications in this response.
    std::vector<StatusCode> results;
    std::vector<DiagnosticInfo> diagnosticInfos;
    template <typename V>
    void Visit(V& v) {
        v(responseHeader), v(subscriptionId), v(availableSequenceNumbers), v(moreNotifications),
            v(notificationMessage), v(results), v(diagnosticInfos);
    }
};

struct RepublishRequest {
    static constexpr uint32_t kBinaryEncodingId = 832;
    RequestHeader requestHeader;
    uint32_t subscriptionId = 0;
    // The number of the missed message. Once acknowledged it may be gone, so a client should ask
    // before acknowledging.
    uint32_t retransmitSequenceNumber = 0;
    template <typename V>
    void Visit(V& v) {
        v(requestHeader), v(subscriptionId), v(retransmitSequenceNumber);
    }
};

struct RepublishResponse {
    static constexpr uint32_t kBinaryEncodingId = 835;
    ResponseHeader responseHeader;
    // The stored message with its original sequence number; it still has to be acknowledged
    // through a Publish request.
    NotificationMessage notificationMessage;
    template <typename V>
    void Visit(V& v) {
        v(responseHeader), v(notificationMessage);
    }
};

}  // namespace opcua
