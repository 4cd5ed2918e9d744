#pragma once
// Critical sections and events with the meaning the Windows calls have.
// Events never lose a wake-up: a Set before the wait is seen by the wait.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace win {

constexpr uint32_t INFINITE = 0xFFFFFFFFu;

// Recursive lock, as a Windows critical section.
class TCriticalSection {
public:
    void Enter() { mutex_.lock(); }
    void Leave() { mutex_.unlock(); }
    bool TryEnter() { return mutex_.try_lock(); }

    // BasicLockable, so std::lock_guard and std::unique_lock work.
    void lock() { Enter(); }
    void unlock() { Leave(); }
    bool try_lock() { return TryEnter(); }

private:
    std::recursive_mutex mutex_;
};

using CriticalSectionLock = std::lock_guard<TCriticalSection>;

class TEvent;

// Result of a wait on one or more events.
enum class WaitResult { Signaled, Timeout };

// A manual-reset event stays set until Reset; an auto-reset event releases
// one waiter and clears itself.
class TEvent {
public:
    explicit TEvent(bool manualReset, bool initialState = false)
        : manualReset_(manualReset), signaled_(initialState) {}
    TEvent(const TEvent&) = delete;
    TEvent& operator=(const TEvent&) = delete;

    void Set();
    void Reset();
    bool IsSet() const;
    bool ManualReset() const { return manualReset_; }

    WaitResult Wait(uint32_t timeoutMs = INFINITE);

private:
    friend int WaitForAny(std::initializer_list<TEvent*> events, uint32_t timeoutMs);
    struct Waiter;

    // Under mutex_: takes the signal if set (clearing it when auto-reset).
    bool TryConsumeLocked();

    const bool manualReset_;
    bool signaled_;
    mutable std::mutex mutex_;
    std::vector<Waiter*> waiters_;
};

// Waits until one of the events is signaled. Returns the index of the event
// that released the wait (the lowest signaled one), or -1 on time-out.
int WaitForAny(std::initializer_list<TEvent*> events, uint32_t timeoutMs);

// Named events shared inside one process: the same name gives the same event
// while anyone holds it. Returns null when the name exists with the other
// reset kind.
std::shared_ptr<TEvent> CreateNamedEvent(const std::string& name, bool manualReset,
                                         bool initialState = false);

}  // namespace win
