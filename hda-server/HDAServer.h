#pragma once
// One client connection: its reference count, its item handles, its
// pending asynchronous requests and the interface objects it asked for,
// each made on first request and kept for the object's life. The count,
// the handles, the client's name and the interface fields are guarded by
// the object's own lock, the requests by their list's. A count falling to
// zero takes the object out of service; its worker frees it at its next
// wake-up (the server list, the worker and the client's browsers share
// its ownership).
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "ConnectionPoint.h"
#include "KavroHDAsvr.h"
#include "RequestList.h"

namespace hda {

class CIHDAServer;
class CIHDACommon;
class CIHDA_SyncRead;
class CIHDA_ASyncRead;
class CIHDA_SyncUpdate;
class CIHDA_AsyncUpdate;
class CIHDASvrConnectionContainer;

// A client's handle of an item, with the rights it was given then.
struct CHDACrossRef {
    com::OPCHANDLE ClientHandle = 0;
    HDAItemHandle ServerHandle = 0;
    bool ReadAllowed = false;
    bool WriteAllowed = false;
    std::string UserName;
};

class CHDAServer final : public com::IUnknown, public std::enable_shared_from_this<CHDAServer> {
public:
    CHDAServer();
    ~CHDAServer();
    CHDAServer(const CHDAServer&) = delete;
    CHDAServer& operator=(const CHDAServer&) = delete;

    com::HRESULT QueryInterface(com::REFIID riid, void** object) override;
    com::ULONG AddRef() override;
    // At zero the object leaves service; it is not freed here.
    com::ULONG Release() override;

    bool Active() const { return active_.load(); }
    void Deactivate() { active_ = false; }

    void AddCrossRef(CHDACrossRef entry);
    // The first entry of the server handle. One whose client handle is
    // 0xFFFFFFFF reads as none: that number stands for "no entry".
    std::optional<CHDACrossRef> LookupServerHandle(HDAItemHandle serverHandle) const;
    // Removes the first entry of the server handle.
    bool ReleaseCrossRef(HDAItemHandle serverHandle);
    // Sends the client's shutdown sink, if advised, an empty reason.
    void RequestClientShutdown();

    std::string ClientName() const;
    void SetClientName(std::string name);

    // The data-callback point once the client has asked for the container;
    // it lives as long as the server object.
    CHDACallbackConnectionPoint* FindDataCallbackPoint() const;
    bool HasDataCallbackPoint() const { return FindDataCallbackPoint() != nullptr; }

    void QueueRequest(std::unique_ptr<CHDAAsyncRequest> request) { requests_.QueueRequest(std::move(request)); }
    bool CancelRequest(com::DWORD cancelId) { return requests_.CancelRequest(cancelId); }
    // One pass over the pending requests at `now`, on the object's worker.
    void ServeRequests(com::FILETIME now) { requests_.ServeRequests(now); }
    size_t PendingRequests() const { return requests_.Count(); }
    com::DWORD TakeCancelId() { return requests_.TakeCancelId(); }
    void GiveBackCancelId(com::DWORD cancelId) { requests_.GiveBackCancelId(cancelId); }

private:
    void* UnknownObject();
    void* ServerObject();
    void* CommonObject();
    void* SyncReadObject();
    void* AsyncReadObject();
    void* SyncUpdateObject();
    void* AsyncUpdateObject();
    void* ContainerObject();

    struct TInterfaceRow;
    static const TInterfaceRow kInterfaces[];

    mutable std::mutex mutex_;
    com::ULONG count_ = 0;
    std::string clientName_;
    std::vector<CHDACrossRef> handleTable_;
    std::atomic<bool> active_{true};
    CHDARequestList requests_;
    std::unique_ptr<CIHDAServer> server_;
    std::unique_ptr<CIHDACommon> common_;
    std::unique_ptr<CIHDASvrConnectionContainer> container_;
    std::unique_ptr<CIHDA_SyncRead> syncRead_;
    std::unique_ptr<CIHDA_ASyncRead> asyncRead_;
    std::unique_ptr<CIHDA_SyncUpdate> syncUpdate_;
    std::unique_ptr<CIHDA_AsyncUpdate> asyncUpdate_;
};

}  // namespace hda
