#pragma once
// An in-process OPC DA client for tests: a server object's interfaces, its
// groups with a data-callback sink that records what arrives, and a
// shutdown sink. Everything the server hands out is freed here.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "com/Bstr.h"
#include "com/OpcDa.h"
#include "com/TaskAllocator.h"
#include "support/ShutdownSink.h"

namespace datest {

using namespace com;

// One value as a client received it.
struct TReceived {
    OPCHANDLE Client = 0;
    VARIANT Value;
    WORD Quality = 0;
    FILETIME Time;
    HRESULT Error = S_OK;
};

// Copies of what the data callback got, by kind.
class TDataSink : public TComObject<IOPCDataCallback> {
public:
    ~TDataSink() override {
        for (auto& [handle, values] : latest_) VariantClear(&values.Value);
    }
    HRESULT OnDataChange(DWORD transactionId, OPCHANDLE, HRESULT, HRESULT, DWORD count, OPCHANDLE* clients,
                         VARIANT* values, WORD* qualities, FILETIME* times, HRESULT* errors) override {
        Record(transactionId == 0 ? changes_ : refreshes_, count, clients, values, qualities, times, errors);
        return S_OK;
    }
    HRESULT OnReadComplete(DWORD, OPCHANDLE, HRESULT, HRESULT, DWORD count, OPCHANDLE* clients, VARIANT* values,
                           WORD* qualities, FILETIME* times, HRESULT* errors) override {
        Record(reads_, count, clients, values, qualities, times, errors);
        return S_OK;
    }
    HRESULT OnWriteComplete(DWORD transactionId, OPCHANDLE, HRESULT masterError, DWORD count, OPCHANDLE*,
                            HRESULT* errors) override {
        std::lock_guard lock(mutex_);
        writes_.push_back({transactionId, masterError, std::vector<HRESULT>(errors, errors + count)});
        changed_.notify_all();
        return S_OK;
    }
    HRESULT OnCancelComplete(DWORD transactionId, OPCHANDLE) override {
        std::lock_guard lock(mutex_);
        cancels_.push_back(transactionId);
        changed_.notify_all();
        return S_OK;
    }

    struct TWrite {
        DWORD Transaction;
        HRESULT Master;
        std::vector<HRESULT> Errors;
    };
    int Changes() const { return Count(changes_); }
    int Refreshes() const { return Count(refreshes_); }
    int Reads() const { return Count(reads_); }
    // Values of every data change, per client handle, in arrival order.
    std::vector<std::u16string> TextsOf(OPCHANDLE client) const {
        std::lock_guard lock(mutex_);
        auto it = texts_.find(client);
        return it == texts_.end() ? std::vector<std::u16string>{} : it->second;
    }
    // The last value received for a client handle (VT_EMPTY when none).
    TReceived Latest(OPCHANDLE client) const {
        std::lock_guard lock(mutex_);
        TReceived copy;
        auto it = latest_.find(client);
        if (it == latest_.end()) return copy;
        copy = it->second;
        copy.Value = VARIANT();
        VariantCopy(&copy.Value, &it->second.Value);
        return copy;
    }
    std::vector<TWrite> Writes() const {
        std::lock_guard lock(mutex_);
        return writes_;
    }
    std::vector<DWORD> Cancels() const {
        std::lock_guard lock(mutex_);
        return cancels_;
    }
    // Waits until the condition on this sink holds; false after the time.
    template <class Condition>
    bool WaitFor(Condition condition, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, limit, [&] {
            lock.unlock();
            bool met = condition();
            lock.lock();
            return met;
        });
    }

private:
    int Count(const int& counter) const {
        std::lock_guard lock(mutex_);
        return counter;
    }
    void Record(int& counter, DWORD count, OPCHANDLE* clients, VARIANT* values, WORD* qualities, FILETIME* times,
                HRESULT* errors) {
        std::lock_guard lock(mutex_);
        ++counter;
        for (DWORD k = 0; k < count; ++k) {
            auto& last = latest_[clients[k]];
            last.Client = clients[k];
            VariantCopy(&last.Value, &values[k]);
            last.Quality = qualities[k];
            last.Time = times[k];
            last.Error = errors[k];
            texts_[clients[k]].push_back(TextOf(values[k]));
        }
        changed_.notify_all();
    }
    static std::u16string TextOf(const VARIANT& v) {
        VARIANT text;
        if (VariantChangeType(&text, &v, VT_BSTR) != S_OK) return u"?";
        std::u16string result(text.bstrVal, SysStringLen(text.bstrVal));
        VariantClear(&text);
        return result;
    }

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    int changes_ = 0, refreshes_ = 0, reads_ = 0;
    std::map<OPCHANDLE, TReceived> latest_;
    std::map<OPCHANDLE, std::vector<std::u16string>> texts_;
    std::vector<TWrite> writes_;
    std::vector<DWORD> cancels_;
};

using comtest::TShutdownSink;

// Takes ownership of a task-allocator array and frees it.
template <class T>
struct TTaskArray {
    T* Data = nullptr;
    ~TTaskArray() { CoTaskMemFree(Data); }
    T** Out() { return &Data; }
    T& operator[](size_t i) const { return Data[i]; }
};

// One value read back synchronously.
struct TReadValue {
    VARIANT Value;
    WORD Quality = 0;
    FILETIME Time;
    HRESULT Error = S_OK;
    ~TReadValue() { VariantClear(&Value); }
    TReadValue() = default;
    TReadValue(const TReadValue& o) : Quality(o.Quality), Time(o.Time), Error(o.Error) { VariantCopy(&Value, &o.Value); }
};

class TDaGroupClient {
public:
    explicit TDaGroupClient(IUnknown* group) {
        group->QueryInterface(IOPCItemMgt::Iid, items.OutVoid());
        group->QueryInterface(IOPCSyncIO::Iid, sync.OutVoid());
        group->QueryInterface(IOPCAsyncIO2::Iid, async.OutVoid());
        group->QueryInterface(IOPCGroupStateMgt::Iid, state.OutVoid());
    }
    ~TDaGroupClient() { Unadvise(); }

    // Adds the items (client handle = position + 1); their server handles,
    // 0 for a refused one, whose error is kept in LastErrors.
    std::vector<OPCHANDLE> Add(const std::vector<std::u16string>& names, bool active = true,
                               VARTYPE requested = VT_EMPTY) {
        std::vector<OPCITEMDEF> defs(names.size());
        for (size_t i = 0; i < names.size(); ++i) {
            defs[i].szItemID = const_cast<char16_t*>(names[i].c_str());
            defs[i].bActive = active;
            defs[i].hClient = OPCHANDLE(i + 1);
            defs[i].vtRequestedDataType = requested;
        }
        TTaskArray<OPCITEMRESULT> results;
        TTaskArray<HRESULT> errors;
        LastResult = items->AddItems(DWORD(defs.size()), defs.data(), results.Out(), errors.Out());
        std::vector<OPCHANDLE> handles(names.size(), 0);
        LastErrors.assign(names.size(), LastResult);
        if (FAILED(LastResult)) return handles;
        for (size_t i = 0; i < names.size(); ++i) {
            LastErrors[i] = errors[i];
            if (errors[i] == S_OK) handles[i] = results[i].hServer;
            Canonical.push_back(results[i].vtCanonicalDataType);
        }
        return handles;
    }

    std::vector<TReadValue> Read(const std::vector<OPCHANDLE>& handles, OPCDATASOURCE source = OPC_DS_CACHE) {
        TTaskArray<OPCITEMSTATE> states;
        TTaskArray<HRESULT> errors;
        std::vector<OPCHANDLE> h = handles;
        LastResult = sync->Read(source, DWORD(h.size()), h.data(), states.Out(), errors.Out());
        std::vector<TReadValue> values(h.size());
        if (FAILED(LastResult)) return values;
        for (size_t i = 0; i < h.size(); ++i) {
            values[i].Value = states[i].vDataValue;
            values[i].Quality = states[i].wQuality;
            values[i].Time = states[i].ftTimeStamp;
            values[i].Error = errors[i];
        }
        return values;
    }

    // The item errors of a synchronous write; the call's result in LastResult.
    std::vector<HRESULT> Write(const std::vector<OPCHANDLE>& handles, std::vector<VARIANT> values) {
        TTaskArray<HRESULT> errors;
        std::vector<OPCHANDLE> h = handles;
        LastResult = sync->Write(DWORD(h.size()), h.data(), values.data(), errors.Out());
        for (auto& v : values) VariantClear(&v);
        if (FAILED(LastResult)) return std::vector<HRESULT>(h.size(), LastResult);
        return std::vector<HRESULT>(errors.Data, errors.Data + h.size());
    }

    HRESULT SetItemsActive(const std::vector<OPCHANDLE>& handles, bool active) {
        TTaskArray<HRESULT> errors;
        std::vector<OPCHANDLE> h = handles;
        return items->SetActiveState(DWORD(h.size()), h.data(), active, errors.Out());
    }
    HRESULT SetActive(bool active) {
        BOOL flag = active;
        DWORD revised = 0;
        return state->SetState(nullptr, &revised, &flag, nullptr, nullptr, nullptr, nullptr);
    }

    TDataSink& Advise() {
        EXPECT_EQ(TryAdvise(), S_OK);
        return *sink.Get();
    }
    // Advise's answer, for a client that may reach the server through its
    // socket, where no sink crosses.
    HRESULT TryAdvise() {
        sink = TComPtr<TDataSink>::Attach(new TDataSink);
        TComPtr<IConnectionPointContainer> container;
        if (FAILED(items->QueryInterface(IConnectionPointContainer::Iid, container.OutVoid())) || !container)
            return E_NOINTERFACE;
        const HRESULT found = container->FindConnectionPoint(IOPCDataCallback::Iid, point.Out());
        if (FAILED(found) || !point) return FAILED(found) ? found : E_FAIL;
        return point->Advise(static_cast<IOPCDataCallback*>(sink.Get()), &cookie);
    }
    void Unadvise() {
        if (point) point->Unadvise(cookie);
        point.Reset();
    }

    TComPtr<IOPCItemMgt> items;
    TComPtr<IOPCSyncIO> sync;
    TComPtr<IOPCAsyncIO2> async;
    TComPtr<IOPCGroupStateMgt> state;
    TComPtr<TDataSink> sink;
    TComPtr<IConnectionPoint> point;
    DWORD cookie = 0;
    HRESULT LastResult = S_OK;
    std::vector<HRESULT> LastErrors;
    std::vector<VARTYPE> Canonical;
};

class TDaClient {
public:
    // Takes over one reference to the server object.
    explicit TDaClient(IUnknown* object) {
        object->QueryInterface(IOPCServer::Iid, server.OutVoid());
        object->QueryInterface(IOPCBrowseServerAddressSpace::Iid, browse.OutVoid());
        object->QueryInterface(IOPCItemProperties::Iid, properties.OutVoid());
        object->QueryInterface(IOPCCommon::Iid, common.OutVoid());
        object->Release();
    }

    OPCSERVERSTATE State() {
        TTaskArray<OPCSERVERSTATUS> status;
        if (server->GetStatus(status.Out()) != S_OK) return OPCSERVERSTATE(0);
        CoTaskMemFree(status[0].szVendorInfo);
        return status[0].dwServerState;
    }

    std::unique_ptr<TDaGroupClient> AddGroup(DWORD rate = 10, bool active = true, const std::u16string& name = u"") {
        OPCHANDLE handle = 0;
        DWORD revised = 0;
        TComPtr<IUnknown> group;
        LastResult = server->AddGroup(name.empty() ? nullptr : name.c_str(), active, rate, 77, nullptr, nullptr, 0,
                                      &handle, &revised, IID_IUnknown, group.Out());
        if (FAILED(LastResult)) return nullptr;
        LastGroup = handle;
        RevisedRate = revised;
        return std::make_unique<TDaGroupClient>(group.Get());
    }

    // Names of a browse at the current position.
    std::vector<std::u16string> Browse(OPCBROWSETYPE type, const std::u16string& filter = u"",
                                       VARTYPE typeFilter = VT_EMPTY, DWORD rights = 0) {
        TComPtr<IEnumString> names;
        LastResult = browse->BrowseOPCItemIDs(type, filter.c_str(), typeFilter, rights, names.Out());
        if (FAILED(LastResult)) return {};
        return Texts(names.Get());
    }

    // Names of the client's groups, as the server enumerates them.
    std::vector<std::u16string> GroupNames() {
        TComPtr<IEnumString> names;
        LastResult = server->CreateGroupEnumerator(OPC_ENUM_ALL, IEnumString::Iid,
                                                   reinterpret_cast<IUnknown**>(names.Out()));
        if (FAILED(LastResult) || !names) return {};
        return Texts(names.Get());
    }

    static std::vector<std::u16string> Texts(IEnumString* names) {
        std::vector<std::u16string> result;
        LPOLESTR text = nullptr;
        ULONG fetched = 0;
        while (names->Next(1, &text, &fetched) == S_OK) {
            result.push_back(text);
            CoTaskMemFree(text);
        }
        return result;
    }

    TShutdownSink& AdviseShutdown() {
        shutdownSink = TComPtr<TShutdownSink>::Attach(new TShutdownSink);
        TComPtr<IConnectionPointContainer> container;
        server->QueryInterface(IConnectionPointContainer::Iid, container.OutVoid());
        TComPtr<IConnectionPoint> point;
        container->FindConnectionPoint(IOPCShutdown::Iid, point.Out());
        DWORD cookie = 0;
        EXPECT_EQ(point->Advise(static_cast<IOPCShutdown*>(shutdownSink.Get()), &cookie), S_OK);
        return *shutdownSink.Get();
    }

    TComPtr<IOPCServer> server;
    TComPtr<IOPCBrowseServerAddressSpace> browse;
    TComPtr<IOPCItemProperties> properties;
    TComPtr<IOPCCommon> common;
    TComPtr<TShutdownSink> shutdownSink;
    HRESULT LastResult = S_OK;
    OPCHANDLE LastGroup = 0;
    DWORD RevisedRate = 0;
};

inline VARIANT MakeVariant(VARTYPE type, int64_t value) {
    VARIANT v;
    v.vt = type;
    v.llVal = value;
    if (type == VT_BOOL) v.ullVal = 0, v.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
    if (type == VT_I4) v.ullVal = 0, v.lVal = int32_t(value);
    return v;
}

inline VARIANT MakeText(const std::u16string& text) {
    VARIANT v;
    v.vt = VT_BSTR;
    v.bstrVal = SysAllocString(text);
    return v;
}

}  // namespace datest
