#pragma once
// A named lock that one process holds at a time, standing in for a named
// kernel object such as "Global\name": a lock file in a folder, locked with
// an open file description lock. The kernel drops the lock when the holder
// dies, however it dies; the descriptor is close-on-exec and the lock is not
// shared with programs the holder starts, so they never keep it alive.
// The lock file itself stays; only the lock on it matters.
#include <string>
#include <string_view>

#include "win/UniqueFd.h"

namespace win {

enum class InstanceLockResult { Acquired, AlreadyHeld, Inaccessible };

class TInstanceLock {
public:
    // Takes the lock `name` in `folder`, which must exist. AlreadyHeld when
    // someone else holds it, another object of this process included;
    // Inaccessible when the lock file cannot be opened or locked (Error()
    // gives the errno value). A lock held before is released first.
    InstanceLockResult Acquire(const std::string& folder, std::string_view name);
    void Release() { fd_.Reset(); }
    bool Held() const { return fd_.Valid(); }
    int Error() const { return error_; }

    // Letters, digits, ".", "_" and "-" stay, every other byte becomes %XX,
    // and ".lock" follows: no name reaches outside the folder, and different
    // names never share a file.
    static std::string FileNameFor(std::string_view name);

private:
    TUniqueFd fd_;
    int error_ = 0;
};

}  // namespace win
