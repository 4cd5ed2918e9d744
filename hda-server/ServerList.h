#pragma once
// The server objects in service, in order of creation, each with its
// worker. The list is changed and walked under its lock; no client sink
// and no host function is called while it is held.
#include <memory>
#include <mutex>
#include <vector>

#include "HDAServer.h"
#include "HostNotifications.h"
#include "ServerWorker.h"
#include "TickEvent.h"
#include "win/Sync.h"

namespace hda {

class CServerList {
public:
    CServerList(TTickEvent& tick, const CHostNotifications& notifications);

    // A new server object answering the interface, in the list with its
    // worker running.
    com::HRESULT AddServerObject(com::REFIID riid, void** object);
    // Takes a released object out of service; true when it was in the
    // list (then the host hears how many are left).
    bool RemoveServer(CHDAServer& server);
    int Count() const;
    // Sends every client the shutdown request; the number sent.
    int RequestDisconnect();
    // Empties the list, sending every client the shutdown request.
    void RemoveAll();
    // Waits for the workers (the tick must be closed) for at most the
    // budget; those still running are let go.
    void StopWorkers(uint32_t budgetMs);

private:
    std::vector<std::shared_ptr<CHDAServer>> Snapshot() const;
    void ReapFinishedWorkers();

    TTickEvent& tick_;
    const CHostNotifications& notifications_;
    mutable win::TCriticalSection serverListLock_;
    std::vector<std::shared_ptr<CHDAServer>> servers_;
    std::mutex workersMutex_;
    std::vector<std::unique_ptr<CServerWorker>> workers_;
};

}  // namespace hda
