#pragma once
// All state of the library, one object per process: made when the library
// is loaded and never destroyed, so a thread that outlives the unload
// still finds it; unloading takes the service down.
#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "ClassFactory.h"
#include "HDATables.h"
#include "HostCallbacks.h"
#include "HostNotifications.h"
#include "ServerList.h"
#include "TickEvent.h"
#include "TickThread.h"

namespace hda {

class CWtHDAsvrApp {
public:
    static constexpr uint32_t kMinimumTickRateMs = 10;
    static constexpr uint32_t kUnloadBudgetMs = 2000;

    CWtHDAsvrApp();
    CWtHDAsvrApp(const CWtHDAsvrApp&) = delete;
    CWtHDAsvrApp& operator=(const CWtHDAsvrApp&) = delete;

    // Registers the class object and starts the tick; 0 when already
    // started.
    int Start(const com::CLSID& classId, com::DWORD tickRateMs);
    // Clients asked to shut down, the tick stopped, the workers ended
    // within the budget, the tables emptied, the class object revoked.
    void Unload();
    // Forgets every client and every definition.
    void RemoveAll();

    com::DWORD ServerStatus() const { return status_.load(); }
    void SetServerStatus(com::DWORD status) { status_ = status; }
    std::string VendorInfo() const;
    void SetVendorInfo(std::string vendor);
    com::FILETIME StartTime() const { return win::UInt64ToFileTime(startTime_.load()); }
    com::DWORD TickRate() const { return tickRate_.load(); }
    void LockServer(bool lock) { lockCount_ += lock ? 1 : -1; }

    CHDATables& Tables() { return tables_; }
    CHostCallbacks& Callbacks() { return callbacks_; }
    const CHostNotifications& Notifications() const { return notifications_; }
    CHostNotifications& Notifications() { return notifications_; }
    CServerList& Servers() { return servers_; }
    TTickEvent& Tick() { return tick_; }

private:
    std::mutex startMutex_;
    bool started_ = false;
    std::atomic<com::DWORD> status_{com::OPCHDA_UP};
    mutable std::mutex vendorMutex_;
    std::string vendor_ = "Kavro OPC HDA Server";
    std::atomic<uint64_t> startTime_{0};
    std::atomic<com::DWORD> tickRate_{0};
    std::atomic<int> lockCount_{0};
    CHDATables tables_;
    CHostCallbacks callbacks_;
    CHostNotifications notifications_;
    TTickEvent tick_;
    CServerList servers_{tick_, notifications_};
    HDAClassFactory factory_;
    com::DWORD factoryCookie_ = 0;
    std::unique_ptr<CTickThread> tickThread_;
};

// The library's application object.
CWtHDAsvrApp& App();

}  // namespace hda
