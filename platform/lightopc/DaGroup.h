#pragma once
// A client's group: its items, its state, the IOPCDataCallback connection
// point, synchronous and asynchronous reads and writes, and the data
// changes the update thread sends it.
#include <chrono>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "lightopc/ServiceCore.h"

namespace lightopc {

struct TGroupItem {
    loTagId Ti = 0;
    com::OPCHANDLE Client = 0;
    bool Active = false;
    VARTYPE Requested = com::VT_EMPTY;
    uint64_t SentSerial = 0;
    bool Removed = false;
};

// "Group" and the handle, for a group added without a name.
std::u16string DefaultGroupName(com::OPCHANDLE handle);

struct TGroupSettings {
    std::u16string Name;
    com::DWORD Rate = 0;
    bool Active = false;
    com::LONG TimeBias = 0;
    float Deadband = 0;
    LCID Locale = 0;
    com::OPCHANDLE ClientHandle = 0;
};

class TDaGroup : public com::TComObject<com::IOPCItemMgt, com::IOPCGroupStateMgt, com::IOPCSyncIO,
                                        com::IOPCAsyncIO2, com::IConnectionPointContainer> {
public:
    TDaGroup(std::shared_ptr<TServiceCore> core, std::shared_ptr<loClient> client, com::OPCHANDLE handle,
             TGroupSettings settings);
    ~TDaGroup() override;

    // Under the core mutex: whether the update thread calls Tick now; lowers
    // `next` to this group's next due time.
    bool DueLocked(std::chrono::steady_clock::time_point now, std::chrono::steady_clock::time_point& next);
    // On the update thread, without the mutex.
    void Tick();
    // The client is gone: every item inactive, every call E_FAIL.
    void Kill();

    // Under the core mutex: takes the maker's interface of a new group and
    // lists the group with its client in the same hold, so no end of the
    // client comes between the two. A group without that interface is not
    // listed; its maker releases it once the mutex is free.
    HRESULT ListLocked(com::REFIID riid, com::IUnknown** group);

    const TGroupSettings& SettingsLocked() const { return settings_; }
    void RenameLocked(std::u16string name) { settings_.Name = std::move(name); }

    // IOPCItemMgt
    HRESULT AddItems(com::DWORD count, com::OPCITEMDEF* items, com::OPCITEMRESULT** results, HRESULT** errors) override;
    HRESULT ValidateItems(com::DWORD count, com::OPCITEMDEF* items, com::BOOL blobUpdate,
                          com::OPCITEMRESULT** results, HRESULT** errors) override;
    HRESULT RemoveItems(com::DWORD count, com::OPCHANDLE* items, HRESULT** errors) override;
    HRESULT SetActiveState(com::DWORD count, com::OPCHANDLE* items, com::BOOL active, HRESULT** errors) override;
    HRESULT SetClientHandles(com::DWORD count, com::OPCHANDLE* items, com::OPCHANDLE* clients,
                             HRESULT** errors) override;
    HRESULT SetDatatypes(com::DWORD count, com::OPCHANDLE* items, VARTYPE* types, HRESULT** errors) override;
    HRESULT CreateEnumerator(com::REFIID riid, com::IUnknown** enumerator) override;
    // IOPCGroupStateMgt
    HRESULT GetState(com::DWORD* rate, com::BOOL* active, com::LPWSTR* name, com::LONG* timeBias, float* deadband,
                     LCID* lcid, com::OPCHANDLE* clientGroup, com::OPCHANDLE* serverGroup) override;
    HRESULT SetState(com::DWORD* requestedRate, com::DWORD* revisedRate, com::BOOL* active, com::LONG* timeBias,
                     float* deadband, LCID* lcid, com::OPCHANDLE* clientGroup) override;
    HRESULT SetName(com::LPCWSTR name) override;
    HRESULT CloneGroup(com::LPCWSTR name, com::REFIID riid, com::IUnknown** group) override;
    // IOPCSyncIO
    HRESULT Read(com::OPCDATASOURCE source, com::DWORD count, com::OPCHANDLE* items, com::OPCITEMSTATE** values,
                 HRESULT** errors) override;
    HRESULT Write(com::DWORD count, com::OPCHANDLE* items, VARIANT* values, HRESULT** errors) override;
    // IOPCAsyncIO2
    HRESULT Read(com::DWORD count, com::OPCHANDLE* items, com::DWORD transactionId, com::DWORD* cancelId,
                 HRESULT** errors) override;
    HRESULT Write(com::DWORD count, com::OPCHANDLE* items, VARIANT* values, com::DWORD transactionId,
                  com::DWORD* cancelId, HRESULT** errors) override;
    HRESULT Refresh2(com::OPCDATASOURCE source, com::DWORD transactionId, com::DWORD* cancelId) override;
    HRESULT Cancel2(com::DWORD cancelId) override;
    HRESULT SetEnable(com::BOOL enable) override;
    HRESULT GetEnable(com::BOOL* enable) override;
    // IConnectionPointContainer
    HRESULT EnumConnectionPoints(com::IEnumConnectionPoints** points) override;
    HRESULT FindConnectionPoint(com::REFIID riid, com::IConnectionPoint** point) override;

private:
    enum class TRequestKind { Read, Write, Refresh, Cancelled };
    struct TRequest {
        TRequest(TRequestKind kind, com::DWORD transactionId, com::OPCDATASOURCE source = com::OPC_DS_CACHE)
            : Kind(kind), TransactionId(transactionId), Source(source) {}
        TRequestKind Kind;
        com::DWORD TransactionId;
        com::DWORD CancelId = 0;
        com::OPCDATASOURCE Source;
        std::vector<com::OPCHANDLE> Items;
        std::vector<VARIANT> Values;
        std::string Account;
    };
    // Values of items, as a client gets them.
    struct TItemValues {
        std::vector<com::OPCHANDLE> Clients;
        std::vector<VARIANT> Values;
        std::vector<WORD> Qualities;
        std::vector<FILETIME> Times;
        std::vector<HRESULT> Errors;
        ~TItemValues();
        HRESULT MasterQuality() const;
        HRESULT MasterError() const;
    };

    bool ValidItemLocked(com::OPCHANDLE handle) const;
    bool ItemCountsLocked(const TGroupItem& item) const { return item.Active && settings_.Active && !dead_; }
    HRESULT CheckItemDef(const com::OPCITEMDEF& def, loTagId& ti, com::OPCITEMRESULT& result);
    HRESULT ItemResults(com::DWORD count, com::OPCITEMDEF* items, bool add, com::OPCITEMRESULT** results,
                        HRESULT** errors);
    // Under the mutex: the value of an item for its client.
    void AppendValueLocked(const TGroupItem& item, bool fromCache, TItemValues& out);
    // The writes of a call: rights checked first, then the write callback.
    std::vector<HRESULT> WriteItems(const std::vector<com::OPCHANDLE>& items, const VARIANT* values,
                                    const std::string& account, HRESULT& master);
    void DeviceRead(const std::vector<com::OPCHANDLE>& items, const std::string& account);
    HRESULT Queue(TRequest request, com::DWORD* cancelId);
    void Serve(TRequest& request, com::OPCHANDLE group, com::IOPCDataCallback& sink);
    void SendChanges(com::OPCHANDLE group, com::IOPCDataCallback& sink);
    void SetActivityLocked(TGroupItem& item, bool active, std::vector<loTagPair>& on,
                           std::vector<loTagPair>& off);
    void SetGroupActivityLocked(bool active, std::vector<loTagPair>& on, std::vector<loTagPair>& off);
    void Notify(std::vector<loTagPair>& on, std::vector<loTagPair>& off);

    std::shared_ptr<TServiceCore> core_;
    std::shared_ptr<loClient> client_;
    const com::OPCHANDLE handle_;
    com::TConnectionPoint<com::IOPCDataCallback> callback_;

    // Under the core mutex.
    TGroupSettings settings_;
    std::vector<TGroupItem> items_;
    bool enabled_ = true;
    bool dead_ = false;
    bool tickDue_ = false;
    std::chrono::steady_clock::time_point nextDue_{};
    std::deque<TRequest> pending_;
};

}  // namespace lightopc
