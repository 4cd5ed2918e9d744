#pragma once
// Settings of one server instance, with the limits that guard it against
// peers. Every limit is a setting with a sane default.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/Types.h"

namespace opcua {

struct ServerLimits {
    uint32_t receiveBufferSize = 65536;
    uint32_t sendBufferSize = 65536;
    uint32_t maxMessageSize = 16u << 20;
    uint32_t maxChunkCount = 512;
    uint32_t maxConnections = 64;
    uint32_t maxSessions = 50;
    uint32_t maxSubscriptionsPerSession = 20;
    uint32_t maxMonitoredItemsPerSubscription = 100000;
    uint32_t maxPublishRequestsPerSession = 20;
    uint32_t maxReferencesPerBrowse = 1000;
    uint32_t maxContinuationPointsPerSession = 20;
    uint32_t maxNodesPerRequest = 100000;
    uint32_t maxRetransmissionQueue = 20;
    uint32_t maxQueueSizePerItem = 1000;
    uint32_t helloTimeoutMs = 10000;
    uint32_t minSessionTimeoutMs = 10000;
    uint32_t maxSessionTimeoutMs = 3600000;
    uint32_t minChannelLifetimeMs = 10000;
    uint32_t maxChannelLifetimeMs = 3600000;
    double minPublishingIntervalMs = 10;
    double minSamplingIntervalMs = 0;
};

// Called by the server on its own threads; the name is the full dotted tag
// name, the value its text. Returns non-zero when the write was taken.
// The answer of a write callback: taken, or the status it is refused with
// (any other value: BadInvalidState).
constexpr int kWriteTaken = 1;
constexpr int kWriteNotWritable = -1;
constexpr int kWriteOutOfRange = -2;
using WriteCallback = std::function<int(const std::string& name, const std::string& value)>;
using LogSink = std::function<void(const std::string& line)>;

// One raw history value as the library's caller hands it over.
struct HistoryRecord {
    std::string value;     // value text
    uint64_t fileTime = 0;  // UTC
    uint32_t quality = 0;   // OPC quality
    uint32_t typeCode = 0;  // the caller's data-type code
};

// Reads raw history of a tag (full dotted name): null times mean "not
// given". continuation holds the previous read's continuation text on entry
// and the new one on return. False when the tag keeps no history.
using HistoryReader = std::function<bool(const std::string& name, const DateTime* start, const DateTime* end,
                                         bool bounds, uint32_t maximum, std::string& continuation,
                                         std::vector<HistoryRecord>& records)>;

struct ServerConfig {
    std::string listenHost;  // empty: all addresses
    uint16_t port = 4840;    // 0 picks a free port
    std::string endpointHost = "localhost";
    std::string applicationUri = "urn:qrv:QXUAServer";
    std::string productUri = "urn:qrv:qxopcua";
    std::string applicationName = "QXUAServer";
    bool authentication = false;
    std::string userName;
    std::string password;
    ServerLimits limits;
    WriteCallback onWrite;
    HistoryReader onHistoryRead;
    LogSink log;
};

}  // namespace opcua
