#pragma once
// TStateLockTable: who holds which script state lock through a cross-object
// call and which lock each node's thread is waiting for, under one mutex, so
// that a call that would close a circle of waits is refused instead of
// deadlocking. Threads are known by the node they serve; a lock held by no
// recorded call is held by its own object's node thread (its hooks).
#include <functional>
#include <map>
#include <mutex>

#include "core/CoreTypes.h"
#include "win/Sync.h"

namespace qrv {

// A state lock and the node whose thread runs the state's own hooks.
struct TStateLock {
    win::TCriticalSection* Section = nullptr;
    const TCommNode* Node = nullptr;
};

enum class TStateLockResult { Entered, WouldDeadlock, Terminated };

class TStateLockTable {
public:
    // Enters the lock for the caller's node thread. When the lock is busy
    // and the chain holder -> lock it waits for -> its holder ... comes back
    // to the caller, nothing is entered; else it waits until the lock is
    // free or `terminated` answers true (checked every millisecond).
    TStateLockResult Enter(const TStateLock& lock, const TCommNode* caller,
                           const std::function<bool()>& terminated);
    void Leave(const TStateLock& lock);

private:
    struct THolder {
        const TCommNode* Node = nullptr;
        int Depth = 0;
    };

    bool ClosesCircle(const TStateLock& lock, const TCommNode* caller) const;
    void RecordHolder(const TStateLock& lock, const TCommNode* caller);

    std::mutex mutex_;
    std::map<const win::TCriticalSection*, THolder> holders_;
    std::map<const TCommNode*, TStateLock> waits_;
};

}  // namespace qrv
