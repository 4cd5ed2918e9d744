#pragma once
// A subscription and its monitored items. Guarded by the server core's
// session lock; never touched without it.
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <vector>

#include "services/SubscriptionServices.h"

namespace opcua {

struct MonitoredItem {
    uint32_t id = 0;
    uint32_t clientHandle = 0;
    ReadValueId item;
    MonitoringMode mode = MonitoringMode::Reporting;
    TimestampsToReturn timestamps = TimestampsToReturn::Both;
    double samplingInterval = 0;
    uint32_t queueSize = 1;
    bool discardOldest = true;
    std::deque<DataValue> queue;
    bool queued = false;  // listed in the subscription's ready list
};

struct Subscription {
    uint32_t id = 0;
    double publishingInterval = 1000;
    uint32_t lifetimeCount = 60;
    uint32_t maxKeepAliveCount = 10;
    uint32_t maxNotificationsPerPublish = 0;
    bool publishingEnabled = true;
    uint8_t priority = 0;

    uint64_t nextCycleMs = 0;
    uint32_t keepAliveCounter = 0;
    uint32_t lifetimeCounter = 0;
    uint32_t nextSequenceNumber = 1;
    std::map<uint32_t, std::unique_ptr<MonitoredItem>> items;
    std::vector<uint32_t> ready;  // ids of items with queued values
    std::deque<NotificationMessage> retransmission;
};

}  // namespace opcua
