/*
 * Lends a state's critical section to a node thread, or refuses it when waiting would close a
 * circle of waits. Enter tries the section, then checks the chain and records its wait, then polls
 * until it gets in or is told to stop. The two maps are touched only under mutex_, while the
 * sections are tried and left outside it. Each Enter that answers Entered needs one Leave.
 */
#include "scripting/StateLockChain.h"

#include <chrono>
#include <thread>

namespace qrv {

bool TStateLockTable::ClosesCircle(const TStateLock& lock, const TCommNode* caller) const {
    TStateLock current = lock;
    // Each node waits for at most one lock, so a chain longer than the
    // table of waits is already a circle that does not reach the caller.
    for (size_t step = 0; step <= waits_.size(); ++step) {
        // If A holds lock 1 and waits for lock 2, and B, the holder of lock 2, asks for lock 1,
        // the walk goes from A to lock 2 to B, which is the caller.
        const auto holder = holders_.find(current.Section);
        const TCommNode* owner = holder != holders_.end() ? holder->second.Node : current.Node;
        if (owner == caller) return true;
        const auto wait = waits_.find(owner);
        if (wait == waits_.end()) return false;
        current = wait->second;
    }
    return false;
}

void TStateLockTable::RecordHolder(const TStateLock& lock, const TCommNode* caller) {
    std::lock_guard guard(mutex_);
    THolder& holder = holders_[lock.Section];
    holder.Node = caller;
    ++holder.Depth;
}

TStateLockResult TStateLockTable::Enter(const TStateLock& lock, const TCommNode* caller,
                                        const std::function<bool()>& terminated) {
    if (lock.Section->TryEnter()) {
        RecordHolder(lock, caller);
        return TStateLockResult::Entered;
    }
    {
        std::lock_guard guard(mutex_);
        // Check and record share one hold of the mutex, so of two nodes about to wait for each
        // other the second finds the first one's wait.
        if (caller && ClosesCircle(lock, caller)) return TStateLockResult::WouldDeadlock;
        if (caller) waits_[caller] = lock;
    }
    while (!lock.Section->TryEnter()) {
        if (terminated()) {
            std::lock_guard guard(mutex_);
            waits_.erase(caller);
            return TStateLockResult::Terminated;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    {
        std::lock_guard guard(mutex_);
        waits_.erase(caller);
    }
    RecordHolder(lock, caller);
    return TStateLockResult::Entered;
}

void TStateLockTable::Leave(const TStateLock& lock) {
    {
        // The record goes before the section is left, so this count cannot fall on the next
        // thread's record.
        std::lock_guard guard(mutex_);
        const auto holder = holders_.find(lock.Section);
        if (holder != holders_.end() && --holder->second.Depth <= 0) holders_.erase(holder);
    }
    lock.Section->Leave();
}

}  // namespace qrv
