#pragma once
// A client session with its continuation points, queued publish requests
// and subscriptions. Guarded by the server core's session lock.
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "server/ResponseSink.h"
#include "server/Subscription.h"
#include "services/ViewServices.h"

namespace opcua {

struct PendingPublish {
    uint32_t requestId = 0;
    uint32_t requestHandle = 0;
    uint64_t deadlineMs = 0;  // 0: none
    std::vector<StatusCode> ackResults;
};

struct Session {
    NodeId sessionId;
    NodeId authenticationToken;
    std::string name;
    double timeoutMs = 0;
    uint64_t lastActivityMs = 0;
    bool activated = false;
    uint32_t channelId = 0;
    std::weak_ptr<ResponseSink> sink;
    ByteString serverNonce;

    std::map<ByteString, std::vector<ReferenceDescription>> browseContinuations;
    std::map<ByteString, std::string> historyContinuations;
    std::deque<PendingPublish> publishQueue;
    std::map<uint32_t, std::unique_ptr<Subscription>> subscriptions;
};

}  // namespace opcua
