#include "HDAServer.h"

#include <algorithm>
#include <new>
#include <string>

#include "AsyncRead.h"
#include "AsyncUpdate.h"
#include "ConnectionContainer.h"
#include "HDACommon.h"
#include "IHDAServer.h"
#include "LibraryServices.h"
#include "SyncRead.h"
#include "SyncUpdate.h"
#include "WtHDAsvrApp.h"

namespace hda {

using namespace com;

// The interfaces a client may ask for, in the order they are compared. A
// row without an object answers E_NOINTERFACE.
struct CHDAServer::TInterfaceRow {
    const IID* Iid;
    const char* Trace;
    void* (CHDAServer::*Object)();
};

const CHDAServer::TInterfaceRow CHDAServer::kInterfaces[] = {
    {&IID_IUnknown, " IID_IUnknown", &CHDAServer::UnknownObject},
    {&IOPCHDA_Server::Iid, " IID_IOPCHDA_Server", &CHDAServer::ServerObject},
    {&IOPCHDA_SyncRead::Iid, " IID_IOPCHDA_SyncRead", &CHDAServer::SyncReadObject},
    {&IOPCHDA_AsyncRead::Iid, " IID_IOPCHDA_AsyncRead", &CHDAServer::AsyncReadObject},
    {&IOPCHDA_SyncUpdate::Iid, " IID_IOPCHDA_SyncUpdate", &CHDAServer::SyncUpdateObject},
    {&IOPCHDA_AsyncUpdate::Iid, " IID_IOPCHDA_AsyncUpdate", &CHDAServer::AsyncUpdateObject},
    {&IConnectionPointContainer::Iid, " IID_IConnectionPointContainer", &CHDAServer::ContainerObject},
    {&IOPCCommon::Iid, " IID_IOPCCommon", &CHDAServer::CommonObject},
};

namespace {

constexpr OPCHANDLE kNoEntry = 0xFFFFFFFF;

// The interface object in the field, made on first use; null when it
// cannot be made. Under the server object's lock.
template <class T, class I>
void* Ensure(std::unique_ptr<T>& field, CHDAServer& server) {
    if (!field) field.reset(new (std::nothrow) T(server));
    return field ? static_cast<I*>(field.get()) : nullptr;
}

}  // namespace

CHDAServer::CHDAServer() = default;

CHDAServer::~CHDAServer() {
    requests_.Clear();
    handleTable_.clear();
    server_.reset();
    common_.reset();
    container_.reset();
    syncRead_.reset();
    asyncRead_.reset();
    syncUpdate_.reset();
    asyncUpdate_.reset();
}

void* CHDAServer::UnknownObject() { return static_cast<IUnknown*>(this); }
void* CHDAServer::ServerObject() { return Ensure<CIHDAServer, IOPCHDA_Server>(server_, *this); }
void* CHDAServer::CommonObject() { return Ensure<CIHDACommon, IOPCCommon>(common_, *this); }
void* CHDAServer::SyncReadObject() { return Ensure<CIHDA_SyncRead, IOPCHDA_SyncRead>(syncRead_, *this); }
void* CHDAServer::AsyncReadObject() { return Ensure<CIHDA_ASyncRead, IOPCHDA_AsyncRead>(asyncRead_, *this); }
void* CHDAServer::SyncUpdateObject() { return Ensure<CIHDA_SyncUpdate, IOPCHDA_SyncUpdate>(syncUpdate_, *this); }
void* CHDAServer::AsyncUpdateObject() {
    return Ensure<CIHDA_AsyncUpdate, IOPCHDA_AsyncUpdate>(asyncUpdate_, *this);
}
void* CHDAServer::ContainerObject() {
    return Ensure<CIHDASvrConnectionContainer, IConnectionPointContainer>(container_, *this);
}

HRESULT CHDAServer::QueryInterface(REFIID riid, void** object) {
    std::string trace = "HDAServer::QueryInterface";
    if (!object) {
        SendEventMessage(trace + " E_INVALIDARG");
        return E_INVALIDARG;
    }
    *object = nullptr;
    const auto* row = std::find_if(std::begin(kInterfaces), std::end(kInterfaces),
                                   [&](const TInterfaceRow& r) { return *r.Iid == riid; });
    void* found = nullptr;
    if (row != std::end(kInterfaces) && row->Object) {
        std::lock_guard lock(mutex_);
        found = (this->*row->Object)();
    }
    SendEventMessage(trace + (row != std::end(kInterfaces) ? row->Trace : DescribeInterfaceId(riid)));
    if (!found) return E_NOINTERFACE;
    *object = found;
    AddRef();
    return S_OK;
}

ULONG CHDAServer::AddRef() {
    ULONG count;
    {
        std::lock_guard lock(mutex_);
        count = ++count_;
    }
    SendCountMessage("HDAServer::AddRef", long(count));
    return count;
}

ULONG CHDAServer::Release() {
    ULONG before, left;
    {
        std::lock_guard lock(mutex_);
        if (count_ == 0) return 0;
        before = count_;
        left = --count_;
    }
    SendCountMessage("HDAServer::Release", long(before));
    if (left == 0) App().Servers().RemoveServer(*this);
    return left;
}

void CHDAServer::AddCrossRef(CHDACrossRef entry) {
    std::lock_guard lock(mutex_);
    handleTable_.push_back(std::move(entry));
}

std::optional<CHDACrossRef> CHDAServer::LookupServerHandle(HDAItemHandle serverHandle) const {
    std::lock_guard lock(mutex_);
    for (const auto& entry : handleTable_) {
        if (entry.ServerHandle != serverHandle) continue;
        if (entry.ClientHandle == kNoEntry) break;
        return entry;
    }
    return std::nullopt;
}

bool CHDAServer::ReleaseCrossRef(HDAItemHandle serverHandle) {
    std::lock_guard lock(mutex_);
    auto entry = std::find_if(handleTable_.begin(), handleTable_.end(),
                              [&](const CHDACrossRef& e) { return e.ServerHandle == serverHandle; });
    if (entry == handleTable_.end()) return false;
    handleTable_.erase(entry);
    return true;
}

std::string CHDAServer::ClientName() const {
    std::lock_guard lock(mutex_);
    return clientName_;
}

void CHDAServer::SetClientName(std::string name) {
    std::lock_guard lock(mutex_);
    clientName_ = std::move(name);
}

CHDACallbackConnectionPoint* CHDAServer::FindDataCallbackPoint() const {
    std::lock_guard lock(mutex_);
    return container_ ? &container_->DataCallbackPoint() : nullptr;
}

void CHDAServer::RequestClientShutdown() {
    TComPtr<IOPCShutdown> sink;
    {
        std::lock_guard lock(mutex_);
        if (container_) sink = container_->ShutdownPoint().Sink();
    }
    if (sink) sink->ShutdownRequest(u"");
}

}  // namespace hda
