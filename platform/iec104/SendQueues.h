#pragma once
// The two bounded send queues of one connection. High priority holds the
// answers of the handlers: a push waits for room. Low priority holds
// spontaneous data: a push never waits; when full the oldest entry goes
// and is counted.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

namespace iec104 {

using EncodedAsdu = std::shared_ptr<const std::vector<uint8_t>>;

class SendQueues {
public:
    SendQueues(size_t lowCapacity, size_t highCapacity);

    void pushLow(EncodedAsdu asdu);
    // False when no room came within the timeout or the queues were closed.
    bool pushHigh(EncodedAsdu asdu, std::chrono::milliseconds timeout);
    // High priority first; nullptr when both are empty.
    EncodedAsdu pop();
    // Drops counted since the last call.
    uint64_t takeDropped();
    // Wakes waiting pushes and refuses further ones.
    void close();

private:
    const size_t lowCapacity_;
    const size_t highCapacity_;
    std::mutex mutex_;  // guards everything below
    std::condition_variable room_;
    std::deque<EncodedAsdu> low_;
    std::deque<EncodedAsdu> high_;
    uint64_t dropped_ = 0;
    bool closed_ = false;
};

}  // namespace iec104
