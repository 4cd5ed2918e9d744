/*
 * Runs a loop on its own thread that probes the OPC UA port, restarts the library after a bad
 * verdict, then sleeps until a period, a wake or a stop. The binding does the probing, stopping
 * and starting; the code here decides when. Wake and Stop may come from other threads, so the wake
 * count sits under a mutex and the stop flag is atomic, while the failure count and the reachable
 * flag belong to the checking thread alone.
 */
#include "serving/ua/CHECKOPCUATHREAD.h"

#include <algorithm>
#include <chrono>

#include "runtime/RuntimeContext.h"
#include "serving/ua/OPCUABinding.h"

namespace qrv::serving {

namespace {

constexpr uint32_t kMinimumPeriod = 60000;
constexpr int kMaximumWakes = 256;
constexpr uint32_t kRestarts = 3;
constexpr const char* kSource = "OPC UA SERVER";

}  // namespace

// A setting of 5000 gives 60000; 90000 stays as it is.
uint32_t OPCUAWatchdogPeriod(uint32_t setting) { return std::max(setting, kMinimumPeriod); }

CHECKOPCUATHREAD::CHECKOPCUATHREAD(bool createSuspended, uint32_t periodMs, TOPCUABinding& binding)
    : win::TThread(createSuspended), period_(OPCUAWatchdogPeriod(periodMs)), binding_(binding) {}

CHECKOPCUATHREAD::~CHECKOPCUATHREAD() {
    // The thread uses this object's members and the binding, so it has to end before they go.
    Stop();
    WaitForEnd();
}

void CHECKOPCUATHREAD::Wake() {
    {
        std::lock_guard lock(wakeMutex_);
        if (wakes_ < kMaximumWakes) ++wakes_;
    }
    wakeCondition_.notify_one();
}

void CHECKOPCUATHREAD::Stop() {
    Terminate();
    {
        // Setting the flag under the mutex keeps the notification from falling between the
        // waiter's test and its sleep, which would cost a whole period.
        std::lock_guard lock(wakeMutex_);
        stop_ = true;
    }
    wakeCondition_.notify_one();
}

void CHECKOPCUATHREAD::Execute() {
    while (!stop_) {
        Check();
        if (stop_) break;
        WaitForNextCheck();
    }
}

void CHECKOPCUATHREAD::Check() {
    TRuntimeContext& runtime = binding_.Runtime();
    const int port = runtime.Services.OPCUA.Port;
    const int verdict = binding_.ProbeOPCUAServer(port, stop_);
    if (stop_) return;
    // Only 0 counts as a loss; 1 and -1 both clear the count.
    if (verdict != 0) {
        badCount_ = 0;
        reachable_ = true;
    } else if (runtime.OPCUAConfigured) {
        binding_.LogServerMessage(reachable_ ? std::string("break connection with opc ua server")
                                           : "Server does not connect. The network port " + std::to_string(port) +
                                                 " is probably not available",
                                Level::Info, kSource);
        reachable_ = false;
        // Counts 0, 1 and 2 restart; from the fourth loss in a row on, the loss is only logged.
        if (badCount_ < kRestarts) {
            // A stop of the shell that came first wins; one that comes later
            // waits for the restart.
            const auto restart = binding_.LockServerForRestart();
            if (stop_) return;
            binding_.LogServerMessage("begin delete opc ua server", Level::Info, kSource);
            binding_.StopOpcUaLibrary();
            binding_.LogServerMessage("end delete opc ua server", Level::Info, kSource);
            binding_.LogServerMessage("begin start opc ua server", Level::Info, kSource);
            binding_.StartOpcUaServer();
            binding_.LogServerMessage("end start opc ua server", Level::Info, kSource);
        }
        ++badCount_;
    }
    ++checks_;
}

void CHECKOPCUATHREAD::WaitForNextCheck() {
    std::unique_lock lock(wakeMutex_);
    wakeCondition_.wait_for(lock, std::chrono::milliseconds(period_), [&] { return stop_ || wakes_ > 0; });
    // One wake pays for one check, so two wakes during a running check bring two more.
    if (wakes_ > 0) --wakes_;
}

}  // namespace qrv::serving
