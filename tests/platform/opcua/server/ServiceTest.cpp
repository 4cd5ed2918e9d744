// Services of our server driven through our own client, for what the
// node-opcua tests do not reach.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <thread>
#include <tuple>

#include "TestServer.h"
#include "client/UaClient.h"
#include "server/Namespace0.h"
#include "services/AttributeServices.h"
#include "services/Structure.h"
#include "services/SubscriptionServices.h"

using namespace opcua;

namespace {

// Each test has a server and a connected client with an anonymous session. The client is declared
// last and so is destroyed first, while its server still runs.
class ServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(client_.Connect(server_.Url()), status::Good);
        ASSERT_EQ(client_.OpenSession(nullptr, nullptr), status::Good);
    }
    // A monitored item of the value of tag T1.
    static MonitoredItemCreateRequest ValueOfT1(uint32_t clientHandle, uint32_t queueSize) {
        // Attribute, mode, filter and discard rule keep the defaults of the request; tests that
        // need others change the returned copy.
        MonitoredItemCreateRequest item;
        item.itemToMonitor.nodeId = NodeId(1, std::string("Node1.Dev1.T1"));
        item.requestedParameters.clientHandle = clientHandle;
        item.requestedParameters.queueSize = queueSize;
        return item;
    }

    // Publishing every 20 ms, for 100 cycles without a publish request.
    StatusCode FastSubscription(CreateSubscriptionResponse& created) {
        // 100 cycles of 20 ms allow about two seconds without a publish request, or longer if the
        // default keep-alive count raises the lifetime.
        CreateSubscriptionRequest create;
        create.requestedPublishingInterval = 20;
        create.requestedLifetimeCount = 100;
        return client_.Call(create, created);
    }

    TestServer server_;
    UaClient client_;
};

// One call mixes good and bad reads. The results come in request order, each with its own status,
// and a bad one does not spoil its neighbours.
TEST_F(ServiceTest, ReadGivesPerNodeStatusesInsideAGoodAnswer) {
    ReadRequest req;
    req.nodesToRead = {{NodeId(1, std::string("Node1.Dev1.T1")), AttrValue, "", {}},
                       {NodeId(1, std::string("No.Such")), AttrValue, "", {}},
                       {NodeId(1, std::string("Node1.Dev1.T1")), AttrIsAbstract, "", {}},
                       {NodeId(1, std::string("Node1.Dev1.T1")), AttrAccessLevel, "", {}},
                       {NodeId(0, ids::ServerStatus), AttrValue, "", {}},
                       {NodeId(0, ids::NamespaceArray), AttrValue, "1", {}}};
    ReadResponse resp;
    ASSERT_EQ(client_.Call(req, resp), status::Good);
    ASSERT_EQ(resp.results.size(), 6u);
    // T1 has not been set yet, so this is the value the tag starts with.
    EXPECT_EQ(resp.results[0].value.As<double>(), 0.0);
    EXPECT_EQ(resp.results[1].status, status::BadNodeIdUnknown);
    // The node exists, but a variable has no such attribute.
    EXPECT_EQ(resp.results[2].status, status::BadAttributeIdInvalid);
    EXPECT_EQ(resp.results[3].value.As<uint8_t>(), kAccessRead | kAccessWrite);
    EXPECT_EQ(resp.results[4].value.type, VariantType::ExtensionObject);
    // The index range "1" picks the second element, counted from 0. The result is still an array,
    // now with one element.
    ASSERT_EQ(resp.results[5].value.elements.size(), 1u);
    EXPECT_EQ(resp.results[5].value.As<std::string>(), "urn:qrv:test");
}

// Goes through the four choices with one value read and one display name read each, then a choice
// outside them.
TEST_F(ServiceTest, ReadGivesTheTimestampsAskedFor) {
    constexpr DateTime kSource = 133500000000000000;
    server_.SetValue("T1", Variant::Scalar(VariantType::Double, 5.0), 0, kSource);
    struct Case {
        TimestampsToReturn asked;
        bool source;
        bool server;
    };
    for (const Case& c : {Case{TimestampsToReturn::Source, true, false},
                          Case{TimestampsToReturn::Server, false, true},
                          Case{TimestampsToReturn::Both, true, true},
                          Case{TimestampsToReturn::Neither, false, false}}) {
        // Adds the choice to failure messages, which would otherwise all point to the same lines.
        SCOPED_TRACE(int(c.asked));
        ReadRequest req;
        req.timestampsToReturn = c.asked;
        req.nodesToRead = {{NodeId(1, std::string("Node1.Dev1.T1")), AttrValue, "", {}},
                           {NodeId(1, std::string("Node1.Dev1.T1")), AttrDisplayName, "", {}}};
        ReadResponse resp;
        ASSERT_EQ(client_.Call(req, resp), status::Good);
        ASSERT_EQ(resp.results.size(), 2u);
        // The source time was set by the test and can be compared exactly. The server time comes
        // from the clock, so only its presence is checked.
        EXPECT_EQ(resp.results[0].sourceTimestamp, c.source ? kSource : 0);
        EXPECT_EQ(resp.results[0].serverTimestamp != 0, c.server);
        EXPECT_EQ(resp.results[1].sourceTimestamp, 0) << "only values have a source time";
    }
    // This fault concerns the whole request: the call itself fails, not the single node's result.
    ReadRequest invalid;
    invalid.timestampsToReturn = TimestampsToReturn::Invalid;
    invalid.nodesToRead = {{NodeId(1, std::string("Node1.Dev1.T1")), AttrValue, "", {}}};
    ReadResponse refused;
    EXPECT_EQ(client_.Call(invalid, refused), status::BadTimestampsToReturnInvalid);
}

// With no node there is no result to carry a status, so the call's own status has to tell.
TEST_F(ServiceTest, EmptyRequestsAreNothingToDo) {
    ReadRequest req;
    ReadResponse resp;
    EXPECT_EQ(client_.Call(req, resp), status::BadNothingToDo);
}

TEST_F(ServiceTest, BrowseNextPagesAndReleases) {
    BrowseRequest req;
    // One reference per answer forces paging: T1 comes with the browse, RO and S with the calls
    // after it.
    req.requestedMaxReferencesPerNode = 1;
    BrowseDescription d;
    d.nodeId = NodeId(1, 3);  // Dev1: T1, RO, S and its type definition
    // The type definition is not a hierarchical reference, which leaves three names to page
    // through.
    d.referenceTypeId = NodeId(0, ids::HierarchicalReferences);
    req.nodesToBrowse = {d};
    BrowseResponse resp;
    ASSERT_EQ(client_.Call(req, resp), status::Good);
    // at() throws on an empty first page, where an index would read past the end.
    std::vector<std::string> names = {resp.results[0].references.at(0).browseName.name};
    ByteString cp = resp.results[0].continuationPoint;
    // Each answer brings the point for the next call, and an empty one marks the last page. Going
    // on with the old point instead of cp would not move forward.
    while (!cp.empty()) {
        BrowseNextRequest next;
        next.continuationPoints = {cp};
        BrowseNextResponse nextResp;
        ASSERT_EQ(client_.Call(next, nextResp), status::Good);
        for (const auto& r : nextResp.results[0].references) names.push_back(r.browseName.name);
        cp = nextResp.results[0].continuationPoint;
    }
    EXPECT_EQ(names, (std::vector<std::string>{"T1", "RO", "S"}));

    // The loop above has used up its points, so a new browse makes one that can be released
    // unread.
    ASSERT_EQ(client_.Call(req, resp), status::Good);
    BrowseNextRequest release;
    release.releaseContinuationPoints = true;
    // The second point is made up. It must fail alone, while the real one is released with Good
    // and without references.
    release.continuationPoints = {resp.results[0].continuationPoint, ByteString{1, 2, 3}};
    BrowseNextResponse released;
    ASSERT_EQ(client_.Call(release, released), status::Good);
    EXPECT_EQ(released.results[0].statusCode, status::Good);
    EXPECT_TRUE(released.results[0].references.empty());
    EXPECT_EQ(released.results[1].statusCode, status::BadContinuationPointInvalid);
}

TEST_F(ServiceTest, BrowseOfUnknownNodesAndReferenceTypes) {
    BrowseRequest req;
    BrowseDescription unknown;
    unknown.nodeId = NodeId(1, 999);
    BrowseDescription badType;
    badType.nodeId = NodeId(0, ids::RootFolder);
    // The root folder exists but is no reference type, so this tells a wrong kind of node from an
    // unknown one.
    badType.referenceTypeId = NodeId(0, ids::RootFolder);
    req.nodesToBrowse = {unknown, badType};
    BrowseResponse resp;
    ASSERT_EQ(client_.Call(req, resp), status::Good);
    EXPECT_EQ(resp.results[0].statusCode, status::BadNodeIdUnknown);
    EXPECT_EQ(resp.results[1].statusCode, status::BadReferenceTypeIdInvalid);
}

TEST_F(ServiceTest, TranslateBrowsePathsFindsTheTag) {
    TranslateBrowsePathsToNodeIdsRequest req;
    BrowsePath path;
    path.startingNode = NodeId(0, ids::ObjectsFolder);
    // The namespace is part of each name: the folders have theirs in 0, the tag in 1. The elements
    // give no reference type and go forward.
    for (auto [ns, name] : std::vector<std::pair<uint16_t, const char*>>{{0, "Data"}, {0, "Node1"}, {0, "Dev1"}, {1, "T1"}})
        path.relativePath.elements.push_back({NodeId(), false, true, QualifiedName{ns, name}});
    // Differs from the good path in its last name only, so the search fails at the final step.
    BrowsePath missing = path;
    missing.relativePath.elements.back().targetName.name = "Nope";
    req.browsePaths = {path, missing};
    TranslateBrowsePathsToNodeIdsResponse resp;
    ASSERT_EQ(client_.Call(req, resp), status::Good);
    ASSERT_EQ(resp.results[0].targets.size(), 1u);
    EXPECT_EQ(resp.results[0].targets[0].targetId.nodeId, NodeId(1, std::string("Node1.Dev1.T1")));
    EXPECT_EQ(resp.results[1].statusCode, status::BadNoMatch);
}

TEST_F(ServiceTest, RegisterNodesHandsTheIdsBack) {
    RegisterNodesRequest req;
    req.nodesToRegister = {NodeId(1, std::string("Node1.Dev1.T1"))};
    RegisterNodesResponse resp;
    ASSERT_EQ(client_.Call(req, resp), status::Good);
    // The server gives no short ids of its own: a client can go on using the ids it sent.
    EXPECT_EQ(resp.registeredNodeIds, req.nodesToRegister);
}

// One subscription is taken through its whole life. The steps build on each other through the
// subscription id, the item id and the first message's sequence number, so they cannot be
// reordered freely.
TEST_F(ServiceTest, SubscriptionLifecycle) {
    CreateSubscriptionRequest create;
    create.requestedPublishingInterval = 20;
    // With nothing to report, an empty answer is due after about 5 cycles of 20 ms. The keep-alive
    // step below waits for it.
    create.requestedMaxKeepAliveCount = 5;
    create.requestedLifetimeCount = 100;
    CreateSubscriptionResponse created;
    ASSERT_EQ(client_.Call(create, created), status::Good);
    EXPECT_EQ(created.revisedPublishingInterval, 20.0);

    CreateMonitoredItemsRequest items;
    items.subscriptionId = created.subscriptionId;
    MonitoredItemCreateRequest item = ValueOfT1(7, 5);
    MonitoredItemCreateRequest unknown = item;
    unknown.itemToMonitor.nodeId = NodeId(1, std::string("No.Such"));
    // The same item with a deadband filter, which the server does not support. Neither this item
    // nor the unknown node keeps the first item from being created.
    MonitoredItemCreateRequest deadband = item;
    deadband.requestedParameters.filter = ExtensionObject{NodeId(0, 724), ExtensionObject::Encoding::Binary,
                                                          {1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F}};
    items.itemsToCreate = {item, unknown, deadband};
    CreateMonitoredItemsResponse made;
    ASSERT_EQ(client_.Call(items, made), status::Good);
    ASSERT_EQ(made.results.size(), 3u);
    EXPECT_EQ(made.results[0].statusCode, status::Good);
    EXPECT_EQ(made.results[0].revisedQueueSize, 5u);
    EXPECT_EQ(made.results[1].statusCode, status::BadNodeIdUnknown);
    EXPECT_EQ(made.results[2].statusCode, status::BadMonitoredItemFilterUnsupported);

    PublishRequest publish;
    PublishResponse first;
    ASSERT_EQ(client_.Call(publish, first), status::Good);
    EXPECT_EQ(first.subscriptionId, created.subscriptionId);
    // T1 has not changed since the item was made: a new item reports its current value without
    // waiting for a change.
    ASSERT_EQ(first.notificationMessage.notificationData.size(), 1u) << "the initial value";

    // A sent message is kept until it is acknowledged. The first publish is not acknowledged yet,
    // so the same message can be fetched again.
    RepublishRequest again;
    again.subscriptionId = created.subscriptionId;
    again.retransmitSequenceNumber = first.notificationMessage.sequenceNumber;
    RepublishResponse republished;
    ASSERT_EQ(client_.Call(again, republished), status::Good);
    EXPECT_EQ(republished.notificationMessage.sequenceNumber, first.notificationMessage.sequenceNumber);

    // Must come before the SetValue below, or the new value would be queued and the next answer
    // would not be empty.
    SetMonitoringModeRequest disable;
    disable.subscriptionId = created.subscriptionId;
    disable.monitoringMode = MonitoringMode::Disabled;
    disable.monitoredItemIds = {made.results[0].monitoredItemId, 999};
    SetMonitoringModeResponse disabled;
    ASSERT_EQ(client_.Call(disable, disabled), status::Good);
    EXPECT_EQ(disabled.results, (std::vector<StatusCode>{status::Good, status::BadMonitoredItemIdInvalid}));
    server_.SetValue("T1", Variant::Scalar(VariantType::Double, 9.0));

    // Acknowledges the first message and one that was never sent. The results have one status for
    // each, in the same order.
    publish.subscriptionAcknowledgements = {{created.subscriptionId, first.notificationMessage.sequenceNumber},
                                            {created.subscriptionId, 12345}};
    PublishResponse keepAlive;
    ASSERT_EQ(client_.Call(publish, keepAlive), status::Good);
    EXPECT_TRUE(keepAlive.notificationMessage.notificationData.empty()) << "a disabled item reports nothing";
    EXPECT_EQ(keepAlive.results, (std::vector<StatusCode>{status::Good, status::BadSequenceNumberUnknown}));
    again.retransmitSequenceNumber = first.notificationMessage.sequenceNumber;
    // The request is the same as the one that worked above. Only the acknowledgement in between
    // makes the difference.
    EXPECT_EQ(client_.Call(again, republished), status::BadMessageNotAvailable) << "acknowledged";

    // Both values lie below the limits: 0.5 ms becomes 10 ms and a keep-alive count of 0 becomes
    // 1.
    ModifySubscriptionRequest modify;
    modify.subscriptionId = created.subscriptionId;
    modify.requestedPublishingInterval = 0.5;
    modify.requestedMaxKeepAliveCount = 0;
    ModifySubscriptionResponse modified;
    ASSERT_EQ(client_.Call(modify, modified), status::Good);
    EXPECT_EQ(modified.revisedPublishingInterval, 10.0);
    EXPECT_EQ(modified.revisedMaxKeepAliveCount, 1u);

    DeleteMonitoredItemsRequest drop;
    drop.subscriptionId = created.subscriptionId;
    drop.monitoredItemIds = {made.results[0].monitoredItemId};
    DeleteMonitoredItemsResponse dropped;
    ASSERT_EQ(client_.Call(drop, dropped), status::Good);
    EXPECT_EQ(dropped.results, std::vector<StatusCode>{status::Good});
    // Zero also shows that the two refused items left nothing behind.
    EXPECT_EQ(server_.Core().MonitoredItemCount(), 0u);

    SetPublishingModeRequest mode;
    // The second id does not exist and must fail on its own, next to the Good of the first.
    mode.subscriptionIds = {created.subscriptionId, 4242};
    SetPublishingModeResponse moded;
    ASSERT_EQ(client_.Call(mode, moded), status::Good);
    EXPECT_EQ(moded.results, (std::vector<StatusCode>{status::Good, status::BadSubscriptionIdInvalid}));

    DeleteSubscriptionsRequest del;
    del.subscriptionIds = {created.subscriptionId};
    DeleteSubscriptionsResponse deleted;
    ASSERT_EQ(client_.Call(del, deleted), status::Good);
    PublishResponse none;
    // With no subscription left the publish request is refused at once; nothing could ever answer
    // it.
    EXPECT_EQ(client_.Call(publish, none), status::BadNoSubscription);
}

// Interval, keep-alive count and lifetime as asked and as revised, the same
// for a new subscription and a modified one: the interval between the
// server's minimum (10 ms) and an hour, the keep-alive count between 1 and
// 10000, and the lifetime at least three keep-alive counts.
TEST_F(ServiceTest, SubscriptionTimingIsRevisedIntoItsBounds) {
    // The first three rows sit around the lifetime's lower bound for a keep-alive count of 5: 14
    // is raised to 3 x 5 = 15, while 15 and 16 stay.
    const struct {
        // Not-a-number compares false with everything and could slip through a simple range check;
        // it has to come out as the minimum.
        double Interval;
        uint32_t KeepAlive, Lifetime;
        double RevisedInterval;
        // The lifetime's bound uses the revised keep-alive count, not the requested one: a request
        // of 0 and 0 becomes 1 and so 3. The largest lifetime is left as it is.
        uint32_t RevisedKeepAlive, RevisedLifetime;
    } cases[] = {
        {20, 5, 14, 20, 5, 15},
        {20, 5, 15, 20, 5, 15},
        {20, 5, 16, 20, 5, 16},
        {0, 0, 0, 10, 1, 3},
        {9.5, 1, 3, 10, 1, 3},
        {10, 1, 2, 10, 1, 3},
        {std::nan(""), 10000, 29999, 10, 10000, 30000},
        {3600000, 10001, 0xFFFFFFFF, 3600000, 10000, 0xFFFFFFFF},
        {3600001, 7, 0, 3600000, 7, 21},
    };
    // The request with the case's timing; interval, keep-alive count and
    // lifetime of the answer.
    auto revised = [&](auto request, auto& response, const auto& c) {
        // The request is a copy, and both request types share these field names, so one lambda
        // serves creating and modifying.
        request.requestedPublishingInterval = c.Interval;
        request.requestedMaxKeepAliveCount = c.KeepAlive;
        request.requestedLifetimeCount = c.Lifetime;
        EXPECT_EQ(client_.Call(request, response), status::Good);
        return std::make_tuple(response.revisedPublishingInterval, response.revisedMaxKeepAliveCount,
                               response.revisedLifetimeCount);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.Interval) + " " + std::to_string(c.KeepAlive) + " " + std::to_string(c.Lifetime));
        const auto expected = std::make_tuple(c.RevisedInterval, c.RevisedKeepAlive, c.RevisedLifetime);
        CreateSubscriptionResponse created;
        // Fills created as well, whose id the modify request below needs, so this call has to come
        // first.
        EXPECT_EQ(revised(CreateSubscriptionRequest{}, created, c), expected);
        ModifySubscriptionRequest modify;
        modify.subscriptionId = created.subscriptionId;
        ModifySubscriptionResponse modified;
        EXPECT_EQ(revised(modify, modified, c), expected);

        // Keeps the nine cases from piling up subscriptions in the one session.
        DeleteSubscriptionsRequest del;
        del.subscriptionIds = {created.subscriptionId};
        DeleteSubscriptionsResponse deleted;
        ASSERT_EQ(client_.Call(del, deleted), status::Good);
    }
}

// "handle:value" of each notification of a publish answer, joined by blanks.
std::string Notified(const PublishResponse& answer) {
    std::string text;
    for (const ExtensionObject& data : answer.notificationMessage.notificationData) {
        DataChangeNotification change;
        // The text never equals an expected list, so the caller's comparison fails and shows the
        // reason.
        if (!FromExtensionObject(data, change)) return "not a data change";
        // Values are cut to whole numbers, so 4.5 would read as 4; the tests that use this set
        // whole values only.
        for (const MonitoredItemNotification& n : change.monitoredItems) {
            text += (text.empty() ? "" : " ") + std::to_string(n.clientHandle) + ":" +
                    std::to_string(int(n.value.value.As<double>()));
            if (n.value.serverTimestamp != 0) text += " with a server time";
        }
    }
    return text;
}

// The two items watch the same tag with room for two values each and differ only in which value
// gives way.
TEST_F(ServiceTest, AFullItemQueueDropsItsOldestOrNewestValue) {
    CreateSubscriptionResponse created;
    ASSERT_EQ(FastSubscription(created), status::Good);
    CreateMonitoredItemsRequest items;
    items.subscriptionId = created.subscriptionId;
    MonitoredItemCreateRequest oldest = ValueOfT1(1, 2);
    MonitoredItemCreateRequest newest = ValueOfT1(2, 2);
    newest.requestedParameters.discardOldest = false;
    items.itemsToCreate = {oldest, newest};
    // Without server times the text below has plain pairs only.
    items.timestampsToReturn = TimestampsToReturn::Source;
    CreateMonitoredItemsResponse made;
    ASSERT_EQ(client_.Call(items, made), status::Good);
    server_.SetValue("T1", Variant::Scalar(VariantType::Double, 1.0));
    PublishRequest publish;
    PublishResponse first;
    // Takes what is queued so far, so that the second answer holds the three new values alone.
    ASSERT_EQ(client_.Call(publish, first), status::Good);
    ASSERT_EQ(first.notificationMessage.notificationData.size(), 1u);

    // No publish request is waiting here, so the values pile up. Item 1 holds 2 and 3, then drops
    // 2 for 4 and keeps 3 and 4. Item 2 holds 2 and 3, then gives up 3 for 4 and keeps 2 and 4.
    for (double value : {2.0, 3.0, 4.0}) server_.SetValue("T1", Variant::Scalar(VariantType::Double, value));
    publish.subscriptionAcknowledgements = {{created.subscriptionId, first.notificationMessage.sequenceNumber}};
    PublishResponse second;
    ASSERT_EQ(client_.Call(publish, second), status::Good);
    EXPECT_EQ(Notified(second), "1:3 1:4 2:2 2:4");
}

// A write of the same value and status is no data change unless the
// item's trigger asks for time stamps; a status-only trigger ignores values.
TEST_F(ServiceTest, OnlyWhatTheTriggerNamesIsADataChange) {
    CreateSubscriptionResponse created;
    ASSERT_EQ(FastSubscription(created), status::Good);
    // The trigger is the first byte of the filter's body; the rest is zero, so no deadband is
    // asked for.
    auto withTrigger = [](uint32_t handle, uint8_t trigger) {
        MonitoredItemCreateRequest item = ValueOfT1(handle, 5);
        item.requestedParameters.filter = ExtensionObject{
            NodeId(0, 724), ExtensionObject::Encoding::Binary, {trigger, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}};
        return item;
    };
    CreateMonitoredItemsRequest items;
    items.subscriptionId = created.subscriptionId;
    // Item 1 has no filter and gets the default, which is status and value. Item 2 reacts to the
    // status only, item 3 to time stamps as well, and item 4 has a trigger that does not exist.
    items.itemsToCreate = {ValueOfT1(1, 5), withTrigger(2, 0), withTrigger(3, 2), withTrigger(4, 3)};
    CreateMonitoredItemsResponse made;
    ASSERT_EQ(client_.Call(items, made), status::Good);
    ASSERT_EQ(made.results.size(), 4u);
    EXPECT_EQ(made.results[3].statusCode, status::BadMonitoredItemFilterUnsupported);
    PublishRequest publish;
    PublishResponse first;
    ASSERT_EQ(client_.Call(publish, first), status::Good);
    // The first value is reported whatever the trigger. The server time appears because this
    // request keeps the default choice of time stamps.
    EXPECT_EQ(Notified(first), "1:0 with a server time 2:0 with a server time 3:0 with a server time");

    constexpr DateTime kSource = 133500000000000000;
    // The first two writes change the source time only and reach item 3. The third changes the
    // value, for items 1 and 3. The fourth changes the status, for all three.
    server_.SetValue("T1", Variant::Scalar(VariantType::Double, 0.0), 0, kSource);
    server_.SetValue("T1", Variant::Scalar(VariantType::Double, 0.0), 0, kSource + 10000);
    server_.SetValue("T1", Variant::Scalar(VariantType::Double, 5.0), 0, kSource + 10000);
    server_.SetValue("T1", Variant::Scalar(VariantType::Double, 5.0), status::BadTypeMismatch, kSource + 10000);
    publish.subscriptionAcknowledgements = {{created.subscriptionId, first.notificationMessage.sequenceNumber}};
    PublishResponse second;
    ASSERT_EQ(client_.Call(publish, second), status::Good);
    std::string changes = Notified(second);
    // 19 is the length of the removed text; the two must be changed together.
    for (size_t at; (at = changes.find(" with a server time")) != std::string::npos;) changes.erase(at, 19);
    // The answer is grouped by item, in the order in which the items first changed: 3 at the first
    // write, 1 at the third, 2 at the fourth.
    EXPECT_EQ(changes, "3:0 3:0 3:5 3:5 1:5 1:5 2:5");
}

// A tag that keeps holding not-a-number is served so once, not with every
// update; a number after it is a change again.
TEST_F(ServiceTest, TheSameNotANumberAgainIsNoDataChange) {
    CreateSubscriptionResponse created;
    ASSERT_EQ(FastSubscription(created), status::Good);
    CreateMonitoredItemsRequest items;
    items.subscriptionId = created.subscriptionId;
    // Room for 10 values, more than are written, so a missing value cannot come from a full queue.
    items.itemsToCreate = {ValueOfT1(1, 10)};
    CreateMonitoredItemsResponse made;
    ASSERT_EQ(client_.Call(items, made), status::Good);
    PublishRequest publish;
    PublishResponse first;
    ASSERT_EQ(client_.Call(publish, first), status::Good);

    // Not-a-number is unequal even to itself, so a plain comparison would report each write. From
    // 0 the first one is a change, the second and the one with the other sign are not, and 1 is:
    // two values in all.
    for (double value : {std::nan(""), std::nan(""), -std::nan(""), 1.0})
        server_.SetValue("T1", Variant::Scalar(VariantType::Double, value));
    publish.subscriptionAcknowledgements = {{created.subscriptionId, first.notificationMessage.sequenceNumber}};
    PublishResponse second;
    ASSERT_EQ(client_.Call(publish, second), status::Good);
    // Collected as doubles, because the text helper above casts to int, which is undefined for
    // not-a-number.
    std::vector<double> values;
    for (const ExtensionObject& data : second.notificationMessage.notificationData) {
        DataChangeNotification change;
        ASSERT_TRUE(FromExtensionObject(data, change));
        for (const MonitoredItemNotification& n : change.monitoredItems) values.push_back(n.value.value.As<double>());
    }
    ASSERT_EQ(values.size(), 2u);
    EXPECT_TRUE(std::isnan(values[0]));
    EXPECT_EQ(values[1], 1.0);
}

TEST_F(ServiceTest, SessionLimitIsASetting) {
    // Keeps the clients and so their sessions alive; a client destroyed in each round would not
    // add up to the limit.
    std::vector<std::unique_ptr<UaClient>> clients;
    StatusCode last = status::Good;
    // The fixture's client already holds one session, so with a limit of N the N-th client here is
    // refused. The loop stops at the first bad status, which keeps that status in last.
    for (uint32_t i = 0; i < server_.Core().Config().limits.maxSessions + 1 && !status::IsBad(last); ++i) {
        clients.push_back(std::make_unique<UaClient>());
        last = clients.back()->Connect(server_.Url());
        if (!status::IsBad(last)) last = clients.back()->OpenSession(nullptr, nullptr);
    }
    EXPECT_EQ(last, status::BadTooManySessions);
}

}  // namespace

namespace {

TEST(ChannelRenewal, ClientRenewsAndTheServerKeepsTheChannel) {
    ServerConfig cfg;
    cfg.listenHost = "127.0.0.1";
    cfg.port = 0;
    // The server's minimum has to come down as well, or it could raise the client's short lifetime
    // and no renewal would fall into the test.
    cfg.limits.minChannelLifetimeMs = 200;
    cfg.log = [](const std::string&) {};
    UaServer server(cfg);
    // A server built directly has to be given the standard nodes; the read below needs one of
    // them.
    BuildNamespace0(server.Core().Space(), ServerIdentity{});
    server.Start();
    UaClient client;
    client.SetChannelLifetime(200);
    ASSERT_EQ(client.Connect("opc.tcp://127.0.0.1:" + std::to_string(server.Port())), status::Good);
    ASSERT_EQ(client.OpenSession(nullptr, nullptr), status::Good);
    uint32_t firstToken = client.TokenId();
    // Eight rounds of 100 ms span four lifetimes of 200 ms, so calls happen before, during and
    // after renewals, and none may fail.
    for (int i = 0; i < 8; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        ReadRequest read;
        read.nodesToRead = {{NodeId(0, ids::ServerStatusState), AttrValue, "", {}}};
        ReadResponse resp;
        ASSERT_EQ(client.Call(read, resp), status::Good) << "round " << i;
    }
    // The reads would also succeed if the channel simply never expired. A higher token id shows
    // that it was renewed.
    EXPECT_GT(client.TokenId(), firstToken);
}

TEST(ChannelRenewal, ServerDropsAChannelThatIsNotRenewed) {
    ServerConfig cfg;
    cfg.listenHost = "127.0.0.1";
    cfg.port = 0;
    cfg.limits.minChannelLifetimeMs = 200;
    // The log callback holds references to these two, so they are declared before the server and
    // outlive it.
    std::vector<std::string> log;
    std::mutex m;
    cfg.log = [&](const std::string& l) {
        std::lock_guard lock(m);
        log.push_back(l);
    };
    UaServer server(cfg);
    BuildNamespace0(server.Core().Space(), ServerIdentity{});
    server.Start();
    UaClient client;
    client.SetChannelLifetime(200);
    ASSERT_EQ(client.Connect("opc.tcp://127.0.0.1:" + std::to_string(server.Port())), status::Good);
    // The client makes no call for four lifetimes, so nothing renews its channel.
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    // Stop comes before the lock: a line logged while stopping needs the mutex too, and would wait
    // forever if this thread held it.
    server.Stop();
    std::lock_guard lock(m);
    bool dropped = false;
    for (const auto& l : log) dropped |= l.find("not renewed") != std::string::npos;
    EXPECT_TRUE(dropped);
}

}  // namespace
