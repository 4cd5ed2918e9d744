/*
 * Keeps each thread's COM initialisation count and the process's table of class objects, and turns
 * activation requests into objects. CoCreateInstance wraps CoCreateInstanceEx, which makes the OPC
 * server list itself, uses a factory found through CoGetClassObject, or passes the request to the
 * transport when the class is not registered here. References leave the table already counted, so
 * an object found stays valid once the mutex is released. A thread must call CoInitializeEx before
 * it registers or activates a class.
 */
#include "com/ClassObjects.h"

#include <unistd.h>

#include <mutex>
#include <string>
#include <vector>

#include "com/ServerList.h"
#include "com/Transport.h"
#include "win/TextCodec.h"

namespace com {

namespace {

struct TThreadInit {
    int Count = 0;
    DWORD Model = 0;
};
thread_local TThreadInit threadInit;

struct TClassEntry {
    CLSID Clsid;
    IUnknown* Object;
    DWORD Context;
    DWORD Flags;
    DWORD Cookie;
    bool Used = false;
};

// The process's class objects; each entry holds a reference.
class TClassTable {
public:
    DWORD Add(REFCLSID clsid, IUnknown* object, DWORD context, DWORD flags) {
        // The table's own reference, taken before the lock so that the object's code does not run
        // while mutex_ is held.
        object->AddRef();
        std::lock_guard lock(mutex_);
        // The first cookie is 1, so the 0 that CoRegisterClassObject stores on failure does not
        // name an early entry.
        DWORD cookie = ++lastCookie_;
        entries_.push_back({clsid, object, context, flags, cookie});
        return cookie;
    }

    bool Remove(DWORD cookie) {
        IUnknown* object = nullptr;
        {
            std::lock_guard lock(mutex_);
            for (auto it = entries_.begin(); it != entries_.end(); ++it) {
                if (it->Cookie != cookie) continue;
                object = it->Object;
                entries_.erase(it);
                break;
            }
        }
        if (!object) return false;
        // Called after the lock is left: a last Release may run code that comes back to this
        // table, and mutex_ is not recursive.
        object->Release();
        return true;
    }

    // Ignores context and single use, unlike Find. CoCreateInstanceEx can thus tell a class that
    // is absent here from one that is present but does not match, and goes to another process only
    // for the first.
    bool Registered(REFCLSID clsid) {
        std::lock_guard lock(mutex_);
        for (auto& entry : entries_)
            if (entry.Clsid == clsid) return true;
        return false;
    }

    // A new reference to the class object, or null.
    IUnknown* Find(REFCLSID clsid, DWORD context) {
        std::lock_guard lock(mutex_);
        for (auto& entry : entries_) {
            // One shared context bit is enough: an entry for 0x4 matches a request for CLSCTX_ALL
            // (0x17) but not one for 0x1.
            if (!(entry.Clsid == clsid) || !(entry.Context & context)) continue;
            // A single-use entry serves one Find; after that the search goes on to a later entry
            // of the same class.
            if (entry.Flags == REGCLS_SINGLEUSE && entry.Used) continue;
            entry.Used = true;
            // Counted while the lock is held, so a Remove on another thread cannot drop the last
            // reference before the caller has its own.
            entry.Object->AddRef();
            return entry.Object;
        }
        return nullptr;
    }

private:
    std::mutex mutex_;
    std::vector<TClassEntry> entries_;
    DWORD lastCookie_ = 0;
};

// Never destroyed: class objects are revoked by other libraries' unload
// code, which may run after this library's static objects are gone.
TClassTable& ClassTable() {
    static TClassTable* const table = new TClassTable;
    return *table;
}

bool IsThisMachine(const COSERVERINFO* server) {
    if (!server || !server->pwszName || !server->pwszName[0]) return true;
    std::u16string name(server->pwszName);
    if (name == u"localhost" || name == u"127.0.0.1") return true;
    char host[256] = {};
    // The last byte stays zero because gethostname need not terminate a name it cuts short.
    if (gethostname(host, sizeof host - 1) != 0 || !host[0]) return false;
    std::string mine = host, asked = win::Utf16ToUtf8(name);
    auto fold = [](std::string t) {
        for (char& c : t)
            if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        return t;
    };
    return fold(mine) == fold(asked);
}

}  // namespace

HRESULT CoInitializeEx(void*, DWORD coinit) {
    // The model is compared only while the count is above zero; after the last CoUninitialize the
    // thread may choose another.
    if (threadInit.Count > 0 && threadInit.Model != coinit) return RPC_E_CHANGED_MODE;
    threadInit.Model = coinit;
    return threadInit.Count++ == 0 ? S_OK : S_FALSE;
}

void CoUninitialize() {
    if (threadInit.Count > 0) --threadInit.Count;
}

int CoInitializeCount() { return threadInit.Count; }

HRESULT CoRegisterClassObject(REFCLSID clsid, IUnknown* object, DWORD clsctx, DWORD flags,
                              DWORD* cookie) {
    if (!cookie) return E_INVALIDARG;
    *cookie = 0;
    if (!object) return E_INVALIDARG;
    if (threadInit.Count == 0) return CO_E_NOTINITIALIZED;
    *cookie = ClassTable().Add(clsid, object, clsctx, flags);
    // Other processes reach a local server through its socket; a socket
    // that cannot be made is logged and the class still serves in process.
    if (clsctx & CLSCTX_LOCAL_SERVER) transport::StartListening(clsid, *cookie);
    return S_OK;
}

HRESULT CoRevokeClassObject(DWORD cookie) {
    // Listening is stopped while the class is still in the table, before its entry and reference
    // go.
    transport::StopListening(cookie);
    return ClassTable().Remove(cookie) ? S_OK : CO_E_OBJNOTREG;
}

HRESULT CoGetClassObject(REFCLSID clsid, DWORD clsctx, COSERVERINFO* server, REFIID riid,
                         void** object) {
    if (!object) return E_INVALIDARG;
    *object = nullptr;
    if (threadInit.Count == 0) return CO_E_NOTINITIALIZED;
    if (!IsThisMachine(server)) return RPC_S_SERVER_UNAVAILABLE;
    IUnknown* classObject = ClassTable().Find(clsid, clsctx);
    if (!classObject) return REGDB_E_CLASSNOTREG;
    HRESULT hr = classObject->QueryInterface(riid, object);
    // Gives back the reference from Find; on success the caller holds the one QueryInterface
    // added.
    classObject->Release();
    return hr;
}

HRESULT CoCreateInstanceEx(REFCLSID clsid, IUnknown* outer, DWORD clsctx, COSERVERINFO* server,
                           DWORD count, MULTI_QI* results) {
    if (count == 0 || !results) return E_INVALIDARG;
    for (DWORD i = 0; i < count; ++i) {
        if (!results[i].pIID) return E_INVALIDARG;
        // Results are reset before any activation, so a later failure leaves null pointers and not
        // the caller's old values.
        results[i].pItf = nullptr;
        results[i].hr = E_NOINTERFACE;
    }
    // This class is built in: it needs no entry in the table, and clsctx is not looked at.
    if (clsid == CLSID_OpcServerList) {
        if (threadInit.Count == 0) return CO_E_NOTINITIALIZED;
        if (!IsThisMachine(server)) return RPC_S_SERVER_UNAVAILABLE;
        if (outer) return CLASS_E_NOAGGREGATION;
        IUnknown* list = nullptr;
        HRESULT hr = CreateServerList(IID_IUnknown, reinterpret_cast<void**>(&list));
        if (FAILED(hr)) return hr;
        DWORD found = 0;
        for (DWORD i = 0; i < count; ++i) {
            results[i].hr = list->QueryInterface(*results[i].pIID, reinterpret_cast<void**>(&results[i].pItf));
            if (SUCCEEDED(results[i].hr)) ++found;
        }
        list->Release();
        // Of three interfaces asked for, three found give S_OK, two give CO_S_NOTALLINTERFACES and
        // none gives E_NOINTERFACE.
        return found == count ? S_OK : found ? CO_S_NOTALLINTERFACES : E_NOINTERFACE;
    }
    TComPtr<IClassFactory> factory;
    HRESULT hr = CoGetClassObject(clsid, clsctx, server, IID_IClassFactory, factory.OutVoid());
    // Not in this process: the process that serves the class, if any.
    if (hr == REGDB_E_CLASSNOTREG && (clsctx & (CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER)) &&
        !ClassTable().Registered(clsid)) {
        if (outer) return CLASS_E_NOAGGREGATION;
        return transport::CreateRemoteInstance(clsid, count, results);
    }
    if (FAILED(hr)) return hr;
    IUnknown* first = nullptr;
    // The object is created directly as the first interface asked for. If that fails, the others
    // are not tried and each result carries the same error.
    hr = factory->CreateInstance(outer, *results[0].pIID, reinterpret_cast<void**>(&first));
    if (FAILED(hr)) {
        for (DWORD i = 0; i < count; ++i) results[i].hr = hr;
        return hr;
    }
    results[0].pItf = first;
    results[0].hr = S_OK;
    // Starts at 1 because results[0] has already succeeded, so the call cannot end with none
    // found.
    DWORD found = 1;
    for (DWORD i = 1; i < count; ++i) {
        results[i].hr = first->QueryInterface(*results[i].pIID, reinterpret_cast<void**>(&results[i].pItf));
        if (SUCCEEDED(results[i].hr)) ++found;
    }
    return found == count ? S_OK : CO_S_NOTALLINTERFACES;
}

HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD clsctx, REFIID riid,
                         void** object) {
    if (!object) return E_INVALIDARG;
    *object = nullptr;
    MULTI_QI result;
    result.pIID = &riid;
    HRESULT hr = CoCreateInstanceEx(clsid, outer, clsctx, nullptr, 1, &result);
    if (FAILED(hr)) return hr;
    *object = result.pItf;
    return result.hr;
}

}  // namespace com
