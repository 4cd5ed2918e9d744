/*
 * Creates a kit client object for each COM client and decides when new ones are refused.
 * CreateInstance takes a reference, creates the client under the value lock and gives the kit a
 * ticket; when the client object goes, ClientReleased uses the ticket to return that reference.
 * StartServing opens the factory, and the release that brings a count to zero closes it until
 * StartServing runs again.
 */
#include "serving/da/DAClassFactory.h"

#include <cstdio>

#include "core/CoreContext.h"
#include "serving/da/DAServerContext.h"

namespace qrv::serving {

using namespace com;

namespace {

constexpr const char* kVendor = "Kavro Plurex SDK Tandil Server";

// What the kit gives back when a client object goes: the factory and the
// client's name.
struct TClientTicket {
    myClassFactory* Factory;
    std::u16string Name;
};

// Runs as a callback from the kit, so no exception may leave it; the ticket is freed here because
// the kit holds just a raw pointer to it.
void ClientReleased(void* argument, lightopc::loService*, lightopc::loClient*) {
    auto* ticket = static_cast<TClientTicket*>(argument);
    try {
        ticket->Factory->ReleaseReference();
    } catch (...) {
    }
    delete ticket;
}

}  // namespace

HRESULT myClassFactory::QueryInterface(REFIID riid, void** object) {
    if (!object) return E_INVALIDARG;
    if (riid == IID_IUnknown || riid == IID_IClassFactory) {
        *object = static_cast<IClassFactory*>(this);
        // Does not count: AddRef and Release return a constant 1, and the factory lives as long as
        // the context that owns it.
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

// A lock counts like a client, so it also shows in References() and keeps the factory serving
// until it is undone.
HRESULT myClassFactory::LockServer(BOOL lock) {
    if (lock)
        TakeReference();
    else
        ReleaseReference();
    return S_OK;
}

void myClassFactory::StartServing() {
    std::lock_guard guard(lock_);
    counting_ = true;
    serving_ = true;
}

void myClassFactory::TakeReference() {
    std::lock_guard guard(lock_);
    if (counting_) ++context_.ModuleLocks;
    ++references_;
}

// With the thread and one client the count is 2. The client leaving makes it 1 and serving goes
// on; the thread leaving makes it 0 and new clients are refused.
void myClassFactory::ReleaseReference() {
    std::lock_guard guard(lock_);
    if (counting_ && --context_.ModuleLocks == 0) serving_ = false;
    if (--references_ == 0 && serving_) serving_ = false;
}

// Polls every 100 ms on the caller's thread with no time limit; only run mode or the refusal flag
// ends it.
bool myClassFactory::WaitForRunMode() {
    while (!context_.Core.Shell.RunModeActive) {
        if (context_.RefuseNewClients) return false;
        win::Sleep(100);
    }
    return true;
}

HRESULT myClassFactory::CreateInstance(IUnknown* outer, REFIID riid, void** object) {
    if (!object) return E_INVALIDARG;
    *object = nullptr;
    if (context_.RefuseNewClients) return E_FAIL;
    if (context_.StartedByCom && !context_.DAStoppedFlag && !WaitForRunMode()) return E_FAIL;
    char number[32];
    std::snprintf(number, sizeof number, "#%ld ", long(++context_.ClientNumber));
    std::string name = std::string(number) + "Rira!";
    // COM rule: an aggregating outer object may ask for nothing but IUnknown at creation.
    if (outer && !(riid == IID_IUnknown)) return CLASS_E_NOAGGREGATION;
    // Taken before serving_ is read, so that the count cannot fall to zero between the check and
    // the creation of the client.
    TakeReference();
    bool serving;
    {
        std::lock_guard guard(lock_);
        serving = serving_;
    }
    if (!serving) {
        ReleaseReference();
        return E_FAIL;
    }
    lightopc::loVendorInfo vendor{4, 3, 2, 1, kVendor};
    auto* ticket = new TClientTicket{this, std::u16string(name.begin(), name.end())};
    lightopc::loClient* client = nullptr;
    IUnknown* inner = nullptr;
    lightopc::loService* service;
    {
        // ValueLock guards Service, so the service cannot be replaced while the client is being
        // created on it.
        win::CriticalSectionLock lock(context_.ValueLock);
        service = context_.Service;
        if (!service || lightopc::loClientCreate_agg(service, &client, outer, &inner, 0, &vendor, ClientReleased,
                                                     ticket) != 0)
            inner = nullptr;
    }
    if (!inner) {
        // No client exists to bring the ticket back, so the ticket and the reference are given up
        // here.
        delete ticket;
        ReleaseReference();
        return E_OUTOFMEMORY;
    }
    HRESULT hr = S_OK;
    if (outer) {
        *object = inner;
    } else {
        hr = inner->QueryInterface(riid, object);
        // Drops the creation reference: after a successful query the caller's is the one left,
        // after a failed one the client is let go.
        inner->Release();
    }
    if (SUCCEEDED(hr)) {
        win::CriticalSectionLock lock(context_.ValueLock);
        // The lock was left in between, so the state is set only if the same service is still in
        // place.
        if (context_.Service == service)
            lightopc::loSetState(service, client, lightopc::loOP_STATE,
                                 context_.DAStoppedFlag ? OPC_STATUS_SUSPENDED : OPC_STATUS_RUNNING,
                                 "Finished by client");
    }
    return hr;
}

}  // namespace qrv::serving
