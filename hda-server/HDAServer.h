#pragma once
// One client connection: its reference count, its item handles and the
// interface objects it asked for, each made on first request and kept for
// the object's life. The count, the handles and the interface fields are
// guarded by the object's own lock. A count falling to zero takes the
// object out of service; its worker frees it at its next wake-up (the
// server list and the worker share its ownership).
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "KavroHDAsvr.h"

namespace hda {

class CIHDAServer;
class CIHDA_SyncRead;
class CIHDA_SyncUpdate;
class CIHDASvrConnectionContainer;

// A client's handle of an item, with the rights it was given then.
struct CHDACrossRef {
    com::OPCHANDLE ClientHandle = 0;
    HDAItemHandle ServerHandle = 0;
    bool ReadAllowed = false;
    bool WriteAllowed = false;
    std::string UserName;
};

class CHDAServer final : public com::IUnknown {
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

private:
    void* UnknownObject();
    void* ServerObject();
    void* SyncReadObject();
    void* SyncUpdateObject();
    void* ContainerObject();

    struct TInterfaceRow;
    static const TInterfaceRow kInterfaces[];

    mutable std::mutex mutex_;
    com::ULONG count_ = 0;
    std::vector<CHDACrossRef> handleTable_;
    std::atomic<bool> active_{true};
    std::unique_ptr<CIHDAServer> server_;
    std::unique_ptr<CIHDASvrConnectionContainer> container_;
    std::unique_ptr<CIHDA_SyncRead> syncRead_;
    std::unique_ptr<CIHDA_SyncUpdate> syncUpdate_;
};

}  // namespace hda
