#include "win/StopWait.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

namespace win {
namespace {

thread_local int stopFdOfThread = -1;

}  // namespace

int CurrentStopFd() { return stopFdOfThread; }

TStopScope::TStopScope(int stopFd) : previous_(stopFdOfThread) { stopFdOfThread = stopFd; }

TStopScope::~TStopScope() { stopFdOfThread = previous_; }

TWaitEnd WaitForAny(std::vector<pollfd>& entries, int timeoutMs, int stopFd) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
    entries.push_back({stopFd, POLLIN, 0});
    int ready = -1;
    int wait = timeoutMs < 0 ? -1 : timeoutMs;
    // A signal cuts a wait short: it goes on to the same deadline.
    while ((ready = ::poll(entries.data(), entries.size(), wait)) < 0 && errno == EINTR) {
        if (timeoutMs < 0) continue;
        wait = int(std::max<int64_t>(
            std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count(), 0));
    }
    const bool stopped = entries.back().revents != 0;
    entries.pop_back();
    if (ready < 0) return TWaitEnd::Failed;
    if (stopped) return TWaitEnd::Stopped;
    return ready == 0 ? TWaitEnd::TimedOut : TWaitEnd::Ready;
}

TWaitEnd WaitForDescriptor(int fd, short events, int timeoutMs, int stopFd) {
    std::vector<pollfd> entries{{fd, events, 0}};
    return WaitForAny(entries, timeoutMs, stopFd);
}

bool PauseUnlessStopped(uint32_t ms, int stopFd) {
    std::vector<pollfd> none;
    return WaitForAny(none, int(ms), stopFd) == TWaitEnd::Stopped;
}

namespace detail {

TCallDone::TCallDone() : Fd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

TCallDone::~TCallDone() {
    if (Fd >= 0) ::close(Fd);
}

void TCallDone::Done() {
    const uint64_t one = 1;
    (void)!::write(Fd, &one, sizeof one);
}

}  // namespace detail
}  // namespace win
