#pragma once
// The one wait of a thread that must end on a stop: a wait on descriptors
// (a socket, a serial port, a timer, a child's pidfd) or a pause, each with
// its own deadline, that also ends as soon as the stop descriptor turns
// readable. A TThread's stop descriptor is its termination descriptor; a
// helper thread of its (a server's connection handler) takes its owner's
// through TStopScope. Blocking calls that have no descriptor (name
// resolution) run beside the caller through RunUnlessStopped.
#include <poll.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace win {

enum class TWaitEnd { Ready, TimedOut, Stopped, Failed };

// The calling thread's stop descriptor; -1 when it has none.
int CurrentStopFd();

// Gives the calling thread a stop descriptor until the scope ends.
class TStopScope {
public:
    explicit TStopScope(int stopFd);
    ~TStopScope();
    TStopScope(const TStopScope&) = delete;
    TStopScope& operator=(const TStopScope&) = delete;

private:
    const int previous_;
};

// Waits until one of the entries shows its events (their revents say
// which), the time passes (a negative time: no limit) or the stop
// descriptor turns readable. Stopped wins over Ready.
TWaitEnd WaitForAny(std::vector<pollfd>& entries, int timeoutMs, int stopFd = CurrentStopFd());
TWaitEnd WaitForDescriptor(int fd, short events, int timeoutMs, int stopFd = CurrentStopFd());
// True when the stop ended the pause.
bool PauseUnlessStopped(uint32_t ms, int stopFd = CurrentStopFd());

// Runs `call` on a thread of its own and waits for its result, or for the
// stop: then the call is left to end by itself and nothing is returned.
template <class T>
std::optional<T> RunUnlessStopped(std::function<T()> call, int stopFd = CurrentStopFd());

namespace detail {
// A descriptor that turns readable when Done is called; kept alive by both
// sides, so the side left alone closes it.
struct TCallDone {
    TCallDone();
    ~TCallDone();
    void Done();
    int Fd;
};
}  // namespace detail

template <class T>
std::optional<T> RunUnlessStopped(std::function<T()> call, int stopFd) {
    struct TShared : detail::TCallDone {
        std::mutex Lock;
        std::optional<T> Result;
    };
    auto shared = std::make_shared<TShared>();
    if (shared->Fd < 0) return call();
    std::thread([shared, call = std::move(call)] {
        T result = call();
        {
            std::lock_guard hold(shared->Lock);
            shared->Result = std::move(result);
        }
        shared->Done();
    }).detach();
    if (WaitForDescriptor(shared->Fd, POLLIN, -1, stopFd) != TWaitEnd::Ready) return std::nullopt;
    std::lock_guard hold(shared->Lock);
    return std::move(shared->Result);
}

}  // namespace win
