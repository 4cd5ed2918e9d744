#include "iec104/SendQueues.h"

namespace iec104 {

SendQueues::SendQueues(size_t lowCapacity, size_t highCapacity)
    : lowCapacity_(lowCapacity), highCapacity_(highCapacity) {}

void SendQueues::pushLow(EncodedAsdu asdu) {
    std::lock_guard lock(mutex_);
    if (closed_) return;
    if (low_.size() >= lowCapacity_) {
        low_.pop_front();
        ++dropped_;
    }
    low_.push_back(std::move(asdu));
}

bool SendQueues::pushHigh(EncodedAsdu asdu, std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    if (!room_.wait_for(lock, timeout, [&] { return closed_ || high_.size() < highCapacity_; }))
        return false;
    if (closed_) return false;
    high_.push_back(std::move(asdu));
    return true;
}

EncodedAsdu SendQueues::pop() {
    std::lock_guard lock(mutex_);
    auto& queue = high_.empty() ? low_ : high_;
    if (queue.empty()) return nullptr;
    EncodedAsdu asdu = std::move(queue.front());
    queue.pop_front();
    room_.notify_all();
    return asdu;
}

uint64_t SendQueues::takeDropped() {
    std::lock_guard lock(mutex_);
    const uint64_t dropped = dropped_;
    dropped_ = 0;
    return dropped;
}

void SendQueues::close() {
    std::lock_guard lock(mutex_);
    closed_ = true;
    room_.notify_all();
}

}  // namespace iec104
