#pragma once
// The OPC UA watchdog: checks from time to time, through the probe program,
// that the server answers on its port, and on a "BAD" verdict logs the loss
// and restarts the library, at most three times in a row.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "win/Thread.h"

namespace qrv::serving {

class TOPCUABinding;

class CHECKOPCUATHREAD : public win::TThread {
public:
    // The period is at least 60000 ms.
    CHECKOPCUATHREAD(bool createSuspended, uint32_t periodMs, TOPCUABinding& binding);
    ~CHECKOPCUATHREAD() override;

    uint32_t Period() const { return period_; }
    // Ends the current wait for one more check.
    void Wake();
    // Asks the thread to end: its wait and a running probe end at once.
    void Stop();
    int Checks() const { return checks_; }

protected:
    void Execute() override;

private:
    void Check();
    // The wait between checks: a period, a wake or the stop.
    void WaitForNextCheck();

    const uint32_t period_;
    TOPCUABinding& binding_;
    std::atomic<bool> stop_{false};
    std::mutex wakeMutex_;
    std::condition_variable wakeCondition_;
    int wakes_ = 0;  // guarded by wakeMutex_; at most 256 pending
    std::atomic<int> checks_{0};
    // Consecutive "BAD" verdicts; no good verdict since the last "BAD".
    uint32_t badCount_ = 0;
    bool reachable_ = false;
};

// The watchdog's period for the setting: at least 60000 ms.
uint32_t OPCUAWatchdogPeriod(uint32_t setting);

}  // namespace qrv::serving
