#pragma once
// Where a response goes: the secure channel a request came in on. Publish
// responses are sent later, from the publishing thread, through it.
#include <cstdint>
#include <vector>

namespace opcua {

class ResponseSink {
public:
    virtual ~ResponseSink() = default;
    virtual uint32_t ChannelId() const = 0;
    // Sends an encoded response body (type id first) for a request id.
    virtual void SendResponse(uint32_t requestId, const std::vector<uint8_t>& body) = 0;
};

}  // namespace opcua
