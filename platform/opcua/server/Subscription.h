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

// What makes a data change of a monitored value (the data-change filter's
// trigger); without a filter, status and value.
enum class DataChangeTrigger : int32_t { Status = 0, StatusValue = 1, StatusValueTimestamp = 2 };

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
    DataChangeTrigger trigger = DataChangeTrigger::StatusValue;
    DataValue last;  // the value last taken into the queue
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
