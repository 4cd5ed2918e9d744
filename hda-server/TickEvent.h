#pragma once
// The pulse that drives the workers: a generation counter, so a pulse
// releases exactly the threads waiting at that moment and a thread busy
// then waits for the next one. Closing releases every waiter for good.
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace hda {

class TTickEvent {
public:
    uint64_t Generation() const;
    void Pulse();
    void Close();
    // Waits for a pulse after generation `seen`; false once closed.
    bool WaitAfter(uint64_t seen);

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    uint64_t generation_ = 0;
    bool closed_ = false;
};

}  // namespace hda
