#pragma once
// TMyProcessMessagesThread: while run mode is on, asks the shell every
// 50 ms to process its pending window messages, so that timers and window
// updates go on while the main thread waits in long run-mode operations.
// It touches no data of the run.
#include <memory>
#include <vector>

#include "win/Thread.h"

namespace qrv {

class IShellServices;

class TMyProcessMessagesThread : public win::TThread {
public:
    explicit TMyProcessMessagesThread(IShellServices* shell) : TThread(true), shell_(shell) {}
    ~TMyProcessMessagesThread() override;

protected:
    void Execute() override;

private:
    IShellServices* const shell_;
};

// The run's thread: Start makes one (higher priority); Stop tells it to end
// without waiting, so a new start right after is independent of it. Ended
// threads are joined at the next start and at destruction.
class TProcessMessagesPump {
public:
    explicit TProcessMessagesPump(IShellServices*& shell) : shell_(shell) {}
    ~TProcessMessagesPump();
    TProcessMessagesPump(const TProcessMessagesPump&) = delete;
    TProcessMessagesPump& operator=(const TProcessMessagesPump&) = delete;

    void StartProcessMessagesThread();
    void StopProcessMessagesThread();
    bool Running() const { return current_ != nullptr; }

private:
    IShellServices*& shell_;
    std::unique_ptr<TMyProcessMessagesThread> current_;
    std::vector<std::unique_ptr<TMyProcessMessagesThread>> ending_;
};

}  // namespace qrv
