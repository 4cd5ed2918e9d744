#pragma once
// The OPC UA side of the server: the node set of each build (TOPCUANodeSet),
// the server library loaded from the program folder and started with it,
// every served value of a distribution pass handed to the library, the
// library's write and history callbacks, and the watchdog that restarts a
// lost server. One per process: the library's callbacks carry no context
// and reach the binding that exists.
//
// Threads: the build calls come from the builder's thread; start and stop
// from the shell's thread or the watchdog. The shell stops the watchdog
// first, and a restart the watchdog still runs (one it had to leave behind)
// holds the server lock, which the shell's stop waits for. WriteTagToOPCUA runs inside the distribution
// pass under DistributionLock; it holds the update lock shared, which every
// stop takes exclusively once the started flag is clear, so no update is
// inside the library when it is stopped and unloaded. The callbacks come on
// the library's threads, one at a time each.
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <thread>

#include "runtime/RunModeService.h"
#include "runtime/ServingBindings.h"
#include "serving/ServingOutputs.h"
#include "serving/ua/OPCUANodeSet.h"
#include "serving/ua/OPCUAServingShell.h"

namespace qrv {
class TRuntimeContext;
}

namespace qrv::config {
class MainWindowCalls;
}

namespace qrv::serving {

class TServing;
class TOPCUALibrary;
class CHECKOPCUATHREAD;

class TOPCUABinding : public IOPCUABindings,
                      public IOPCUAOutputs,
                      public IOPCUAServingShell,
                      public IRunModeService {
public:
    static constexpr const char* kLibraryName = "libQXOPCUA.so";

    // Sets itself as the serving's OPC UA side and joins the run-mode
    // services.
    explicit TOPCUABinding(TServing& serving);
    ~TOPCUABinding() override;
    TOPCUABinding(const TOPCUABinding&) = delete;
    TOPCUABinding& operator=(const TOPCUABinding&) = delete;

    // The main window that shows failures in a box; the calling thread
    // becomes the one that may show it. Elsewhere, or without a window, a
    // failure is posted at level "err".
    void SetMainWindow(config::MainWindowCalls* window);
    // The pause between stopping the library and unloading it, and after a
    // start; 500 ms unless a test shortens it.
    void SetPause(std::chrono::milliseconds pause) { pause_ = pause; }

    // IOPCUABindings
    void StopOpcUaServer() override;
    bool WriteOPCUAConfig(const std::string& port) override;
    void InitOPCUATagLists() override;
    int AddOPCUARootFolderNode(const std::string& name, const std::string& comment) override;
    int AddOPCUAFolderNode(int parent, const std::string& name, const std::string& comment) override;
    std::string AddOPCUAVariableNode(const TUAVariable& variable) override;
    void FreeOPCUAUpdateLists() override;

    // IOPCUAOutputs
    void BeginOPCUAUpdate() override;
    int32_t WriteTagToOPCUA(int32_t handle, const std::string& nodeText, const std::string& valueText,
                            int32_t quality, uint32_t timeLow, uint32_t timeHigh) override;

    // IOPCUAServingShell
    void StartOpcUaServer() override;
    void StartOPCUAWatchdog() override;
    void StopOPCUAWatchdog() override;

    // IRunModeService: while the build configured OPC UA, the server and
    // its watchdog start with run mode and stop once the node threads have
    // ended.
    void StartWithRunMode() override;
    void StopAfterNodeThreads() override;

    // Stops and unloads the library but keeps the node lists for the next
    // start (the watchdog's restart).
    void StopOpcUaLibrary();
    // Held by the watchdog across a restart; StopOpcUaServer takes it.
    std::unique_lock<std::mutex> LockServerForRestart() { return std::unique_lock(serverLock_); }
    // 1 "OK", 0 "BAD", -1 no verdict: runs the probe program against the
    // port and waits for it, or for `stop` to be set.
    int ProbeOPCUAServer(int port, const std::atomic<bool>& stop);
    // The watchdog's wait ends at once for one more check; the number of
    // checks it has finished.
    void WakeOPCUAWatchdog();
    int OPCUAWatchdogChecks() const;

    // The library's callbacks; 1 or 0.
    int OnOPCUAWrite(const char* nodeName, const char* value);
    int OnOPCUAHistoryRead(const char* nodeName, win::FILETIME* start, win::FILETIME* end, uint8_t bounds,
                           uint32_t maximum, char* continuation, USStringList** result);

    // Through the core's message router.
    void LogServerMessage(const std::string& text, const char* level, const char* source);

    TRuntimeContext& Runtime() { return runtime_; }
    bool Loaded() const { return loaded_; }
    bool Started() const { return started_; }
    const TOPCUANodeSet& NodeSet() const { return nodeSet_; }

private:
    bool LoadLibrary();
    bool CallServerStart();
    void LogListening();
    void BindHandles();
    void StopLibrary();
    void ShowMessage(const std::string& text);
    void ClearUpdateList();

    TServing& serving_;
    TRuntimeContext& runtime_;
    TOPCUANodeSet nodeSet_;
    std::unique_ptr<TOPCUALibrary> library_;
    std::atomic<bool> loaded_{false};
    std::atomic<bool> started_{false};
    std::chrono::milliseconds pause_{500};
    config::MainWindowCalls* window_ = nullptr;
    std::thread::id windowThread_;
    // Client writes one at a time; lives as long as the binding.
    std::mutex writeLock_;
    std::shared_mutex updateLock_;
    std::mutex serverLock_;
    // Guarded by the pass's DistributionLock.
    USStringList* updateList_ = nullptr;
    // Handed to the library by the last history read.
    USStringList* historyList_ = nullptr;
    std::unique_ptr<CHECKOPCUATHREAD> watchdog_;
};

}  // namespace qrv::serving
