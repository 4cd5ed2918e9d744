/*
 * Lets threads block on one or several events and wake when one of them is set. A wait keeps one
 * Waiter on its own stack and lists it in the events it watches; Set marks the event and then
 * kicks the listed waiters, which look at the events again themselves. A kick is therefore only a
 * hint: the signal is taken under the event's own mutex. The table of named events hands out
 * shared events without keeping them alive.
 */
#include "win/Sync.h"

#include <algorithm>
#include <map>

namespace win {

struct TEvent::Waiter {
    std::mutex mutex;
    std::condition_variable cv;
    bool kicked = false;

    void Kick() {
        std::lock_guard lock(mutex);
        kicked = true;
        cv.notify_one();
    }
};

void TEvent::Set() {
    std::lock_guard lock(mutex_);
    signaled_ = true;
    // Every listed waiter is kicked, even for an auto-reset event: the first to reach
    // TryConsumeLocked clears the signal and the others wait on. Kicking under mutex_ keeps each
    // Waiter alive, since its owner needs the same mutex to unregister before its stack frame
    // ends.
    for (Waiter* w : waiters_) w->Kick();
}

void TEvent::Reset() {
    std::lock_guard lock(mutex_);
    signaled_ = false;
}

bool TEvent::IsSet() const {
    std::lock_guard lock(mutex_);
    return signaled_;
}

bool TEvent::TryConsumeLocked() {
    if (!signaled_) return false;
    if (!manualReset_) signaled_ = false;
    return true;
}

WaitResult TEvent::Wait(uint32_t timeoutMs) {
    return WaitForAny({this}, timeoutMs) == 0 ? WaitResult::Signaled : WaitResult::Timeout;
}

int WaitForAny(std::initializer_list<TEvent*> events, uint32_t timeoutMs) {
    using Clock = std::chrono::steady_clock;
    const bool forever = timeoutMs == INFINITE;
    // Fixed once, so a kick that wins no signal does not lengthen the wait.
    const auto deadline = Clock::now() + std::chrono::milliseconds(forever ? 0 : timeoutMs);
    TEvent::Waiter waiter;

    auto unregister = [&](size_t count) {
        size_t i = 0;
        for (TEvent* e : events) {
            if (i++ == count) break;
            std::lock_guard lock(e->mutex_);
            auto& ws = e->waiters_;
            ws.erase(std::remove(ws.begin(), ws.end(), &waiter), ws.end());
        }
    };

    for (;;) {
        // Check each event and register with it under its own lock, so a Set
        // after the check always kicks this waiter.
        {
            std::lock_guard lock(waiter.mutex);
            // Must come before the events are checked; clearing it later could erase the kick of a
            // Set made in between.
            waiter.kicked = false;
        }
        int index = 0;
        for (TEvent* e : events) {
            std::lock_guard lock(e->mutex_);
            if (e->TryConsumeLocked()) {
                unregister(size_t(index));
                return index;
            }
            e->waiters_.push_back(&waiter);
            ++index;
        }
        bool timedOut = false;
        {
            std::unique_lock lock(waiter.mutex);
            if (forever) {
                waiter.cv.wait(lock, [&] { return waiter.kicked; });
            } else {
                timedOut = !waiter.cv.wait_until(lock, deadline, [&] { return waiter.kicked; });
            }
        }
        unregister(events.size());
        if (timedOut) {
            // A last look: a Set may have raced with the time-out.
            int i = 0;
            for (TEvent* e : events) {
                std::lock_guard lock(e->mutex_);
                if (e->TryConsumeLocked()) return i;
                ++i;
            }
            return -1;
        }
    }
}

namespace {

struct NamedEventTable {
    std::mutex mutex;
    std::map<std::string, std::weak_ptr<TEvent>> events;
};

NamedEventTable& namedEvents() {
    static NamedEventTable table;
    return table;
}

}  // namespace

std::shared_ptr<TEvent> CreateNamedEvent(const std::string& name, bool manualReset,
                                         bool initialState) {
    auto& table = namedEvents();
    std::lock_guard lock(table.mutex);
    auto& slot = table.events[name];
    // An event still held keeps its present state and initialState is ignored; an expired slot is
    // filled anew.
    if (auto existing = slot.lock()) {
        return existing->ManualReset() == manualReset ? existing : nullptr;
    }
    auto created = std::make_shared<TEvent>(manualReset, initialState);
    slot = created;
    return created;
}

}  // namespace win
