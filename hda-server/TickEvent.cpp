#include "TickEvent.h"

namespace hda {

uint64_t TTickEvent::Generation() const {
    std::lock_guard lock(mutex_);
    return generation_;
}

void TTickEvent::Pulse() {
    {
        std::lock_guard lock(mutex_);
        ++generation_;
    }
    changed_.notify_all();
}

void TTickEvent::Close() {
    {
        std::lock_guard lock(mutex_);
        closed_ = true;
    }
    changed_.notify_all();
}

bool TTickEvent::WaitAfter(uint64_t seen) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return closed_ || generation_ != seen; });
    return !closed_;
}

}  // namespace hda
