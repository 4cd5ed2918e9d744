#include "ServerList.h"

#include <algorithm>
#include <chrono>
#include <new>

namespace hda {

using namespace com;
using win::CriticalSectionLock;

CServerList::CServerList(TTickEvent& tick, const CHostNotifications& notifications)
    : tick_(tick), notifications_(notifications) {}

HRESULT CServerList::AddServerObject(REFIID riid, void** object) {
    std::shared_ptr<CHDAServer> server;
    std::unique_ptr<CServerWorker> worker;
    try {
        server = std::make_shared<CHDAServer>();
        worker = std::make_unique<CServerWorker>(server, tick_);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    HRESULT result = server->QueryInterface(riid, object);
    if (FAILED(result)) return result;
    {
        CriticalSectionLock lock(serverListLock_);
        servers_.push_back(server);
    }
    ReapFinishedWorkers();
    worker->Resume();
    std::lock_guard lock(workersMutex_);
    workers_.push_back(std::move(worker));
    return result;
}

bool CServerList::RemoveServer(CHDAServer& server) {
    std::shared_ptr<CHDAServer> removed;
    size_t left = 0;
    {
        CriticalSectionLock lock(serverListLock_);
        auto found = std::find_if(servers_.begin(), servers_.end(),
                                  [&](const auto& s) { return s.get() == &server; });
        if (found != servers_.end()) {
            removed = std::move(*found);
            servers_.erase(found);
            left = servers_.size();
        }
    }
    server.Deactivate();
    if (!removed) return false;
    notifications_.NotifyDisconnect(DWORD(left));
    return true;
}

int CServerList::Count() const {
    CriticalSectionLock lock(serverListLock_);
    return int(servers_.size());
}

std::vector<std::shared_ptr<CHDAServer>> CServerList::Snapshot() const {
    CriticalSectionLock lock(serverListLock_);
    return servers_;
}

int CServerList::RequestDisconnect() {
    auto servers = Snapshot();
    for (const auto& server : servers) server->RequestClientShutdown();
    return int(servers.size());
}

void CServerList::RemoveAll() {
    std::vector<std::shared_ptr<CHDAServer>> servers;
    {
        CriticalSectionLock lock(serverListLock_);
        servers.swap(servers_);
    }
    for (const auto& server : servers) server->RequestClientShutdown();
}

void CServerList::ReapFinishedWorkers() {
    std::lock_guard lock(workersMutex_);
    std::erase_if(workers_, [](const auto& worker) { return worker->Finished() && worker->WaitForEnd(0); });
}

void CServerList::StopWorkers(uint32_t budgetMs) {
    std::vector<std::unique_ptr<CServerWorker>> workers;
    {
        std::lock_guard lock(workersMutex_);
        workers.swap(workers_);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(budgetMs);
    for (auto& worker : workers) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (!worker->WaitForEnd(uint32_t(std::max<int64_t>(left.count(), 0))))
            win::TThread::Abandon(std::move(worker));
    }
}

}  // namespace hda
