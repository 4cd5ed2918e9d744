#include "core/ComPortTable.h"

#include <chrono>
#include <condition_variable>
#include <thread>

namespace qrv {

// A re-entrant lock whose waits give up when the waiter is terminating.
class TComPortLock {
public:
    bool Enter(const TComPortTable::TerminatedTest& terminated) {
        const std::thread::id self = std::this_thread::get_id();
        std::unique_lock lock(mutex_);
        while (depth_ > 0 && owner_ != self) {
            if (terminated && terminated()) return false;
            released_.wait_for(lock, std::chrono::milliseconds(20));
        }
        owner_ = self;
        ++depth_;
        return true;
    }
    void Leave() {
        std::lock_guard lock(mutex_);
        if (depth_ == 0 || owner_ != std::this_thread::get_id()) return;
        if (--depth_ == 0) {
            owner_ = {};
            released_.notify_one();
        }
    }

private:
    std::mutex mutex_;
    std::condition_variable released_;
    std::thread::id owner_;
    int depth_ = 0;
};

TComPortTable::~TComPortTable() = default;

void TComPortTable::StartRun() {
    std::lock_guard lock(mutex_);
    for (int port = 1; port <= MaxPort; ++port) locks_[size_t(port)] = std::make_shared<TComPortLock>();
    open_.fill(false);
}

void TComPortTable::StopRun() {
    std::lock_guard lock(mutex_);
    for (auto& entry : locks_) entry.reset();
}

bool TComPortTable::InRun() const {
    std::lock_guard lock(mutex_);
    return locks_[1] != nullptr;
}

std::shared_ptr<TComPortLock> TComPortTable::LockOf(int port) const {
    if (!ValidPort(port)) return nullptr;
    std::lock_guard lock(mutex_);
    return locks_[size_t(port)];
}

bool TComPortTable::Enter(int port, const TerminatedTest& terminated) {
    const std::shared_ptr<TComPortLock> lock = LockOf(port);
    return lock && lock->Enter(terminated);
}

void TComPortTable::Leave(int port) {
    if (const std::shared_ptr<TComPortLock> lock = LockOf(port)) lock->Leave();
}

bool TComPortTable::IsOpen(int port) const {
    if (!ValidPort(port)) return false;
    std::lock_guard lock(mutex_);
    return open_[size_t(port)];
}

void TComPortTable::SetOpen(int port, bool open) {
    if (!ValidPort(port)) return;
    std::lock_guard lock(mutex_);
    open_[size_t(port)] = open;
}

TComPortTable& ProcessComPorts() {
    static TComPortTable table(pcomm::Library());
    return table;
}

}  // namespace qrv
