#pragma once
// An in-process OPC HDA client for tests: it activates a server class
// through CoCreateInstanceEx and calls it as a client would, copying what
// the server hands out and freeing it.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "com/Bstr.h"
#include "com/ClassObjects.h"
#include "com/OpcHda.h"
#include "com/TaskAllocator.h"
#include "support/ShutdownSink.h"

namespace hdatest {

using namespace com;

// True once the condition holds, within 5 s.
template <class Condition>
bool Eventually(Condition condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

inline uint64_t Ticks(const FILETIME& time) { return win::FileTimeToUInt64(time); }
inline FILETIME Time(uint64_t ticks) { return win::UInt64ToFileTime(ticks); }

inline OPCHDA_TIME AbsoluteTime(uint64_t ticks) {
    OPCHDA_TIME time;
    time.ftTime = Time(ticks);
    return time;
}

// A relative time; the text must outlive the record.
inline OPCHDA_TIME TextTime(const char16_t* text) {
    OPCHDA_TIME time;
    time.bString = TRUE;
    time.szTime = const_cast<char16_t*>(text);
    return time;
}

// One value as the client received it.
struct TValue {
    uint64_t Time = 0;
    DWORD Quality = 0;
    VARTYPE Type = VT_EMPTY;
    double Number = 0;
};

struct TItemValues {
    OPCHANDLE Client = 0;
    DWORD Aggregate = 0;
    std::vector<TValue> Values;
};

struct TRead {
    HRESULT Result = E_FAIL;
    std::vector<HRESULT> Errors;
    std::vector<TItemValues> Items;
};

// Copies a value and clears the server's.
inline TValue TakeValue(uint64_t time, DWORD quality, VARIANT& value) {
    TValue copy{time, quality, value.vt, 0};
    VARIANT number;
    if (VariantChangeType(&number, &value, VT_R8) == S_OK) copy.Number = number.dblVal;
    VariantClear(&value);
    return copy;
}

// Copies and frees the records and errors a read handed out.
inline void TakeItems(TRead& read, OPCHDA_ITEM* items, HRESULT* errors, size_t count) {
    if (!items || !errors) {
        EXPECT_EQ(items, nullptr);
        EXPECT_EQ(errors, nullptr);
        return;
    }
    for (size_t i = 0; i < count; ++i) {
        auto& item = items[i];
        TItemValues copy{item.hClient, item.haAggregate, {}};
        for (DWORD k = 0; k < item.dwCount; ++k)
            copy.Values.push_back(TakeValue(Ticks(item.pftTimeStamps[k]), item.pdwQualities[k], item.pvDataValues[k]));
        CoTaskMemFree(item.pftTimeStamps);
        CoTaskMemFree(item.pdwQualities);
        CoTaskMemFree(item.pvDataValues);
        read.Items.push_back(std::move(copy));
        read.Errors.push_back(errors[i]);
    }
    CoTaskMemFree(items);
    CoTaskMemFree(errors);
}

struct TAttributeRead {
    HRESULT Result = E_FAIL;
    std::vector<HRESULT> Errors;
    std::vector<std::vector<TValue>> Values;  // per attribute
    std::vector<OPCHANDLE> Clients;
};

class THdaClient {
public:
    // Activates the class on this thread, asking for the server interface
    // first, then the read, update and connection interfaces.
    explicit THdaClient(const CLSID& classId) {
        CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        const IID* iids[] = {&IOPCHDA_Server::Iid, &IOPCHDA_SyncRead::Iid, &IOPCHDA_SyncUpdate::Iid,
                             &IConnectionPointContainer::Iid};
        MULTI_QI results[4];
        for (int i = 0; i < 4; ++i) results[i].pIID = iids[i];
        Activation = CoCreateInstanceEx(classId, nullptr, CLSCTX_LOCAL_SERVER, nullptr, 4, results);
        server = TComPtr<IOPCHDA_Server>::Attach(static_cast<IOPCHDA_Server*>(results[0].pItf));
        read = TComPtr<IOPCHDA_SyncRead>::Attach(static_cast<IOPCHDA_SyncRead*>(results[1].pItf));
        update = TComPtr<IOPCHDA_SyncUpdate>::Attach(static_cast<IOPCHDA_SyncUpdate*>(results[2].pItf));
        points = TComPtr<IConnectionPointContainer>::Attach(static_cast<IConnectionPointContainer*>(results[3].pItf));
    }
    ~THdaClient() {
        Disconnect();
        CoUninitialize();
    }
    THdaClient(const THdaClient&) = delete;
    THdaClient& operator=(const THdaClient&) = delete;

    // A new sink advised at the shutdown point.
    TComPtr<comtest::TShutdownSink> AdviseShutdown() {
        auto sink = TComPtr<comtest::TShutdownSink>::Attach(new comtest::TShutdownSink);
        TComPtr<IConnectionPoint> point;
        EXPECT_EQ(points->FindConnectionPoint(IOPCShutdown::Iid, point.Out()), S_OK);
        DWORD cookie = 0;
        EXPECT_EQ(point->Advise(static_cast<IOPCShutdown*>(sink.Get()), &cookie), S_OK);
        return sink;
    }
    // An interface of the server object, asked for through the server
    // interface; null when refused.
    template <class I>
    TComPtr<I> Interface() {
        TComPtr<I> found;
        EXPECT_EQ(server->QueryInterface(I::Iid, found.OutVoid()), S_OK);
        return found;
    }
    // Advises the sink at the data-callback point; false when refused.
    bool AdviseData(IOPCHDA_DataCallback* sink) {
        TComPtr<IConnectionPoint> point;
        if (points->FindConnectionPoint(IOPCHDA_DataCallback::Iid, point.Out()) != S_OK) return false;
        return point->Advise(sink, &DataCookie) == S_OK;
    }
    bool UnadviseData() {
        TComPtr<IConnectionPoint> point;
        if (points->FindConnectionPoint(IOPCHDA_DataCallback::Iid, point.Out()) != S_OK) return false;
        return point->Unadvise(DataCookie) == S_OK;
    }

    // Lets go of the interfaces without releasing them, as a client that
    // stays connected to the end.
    void Abandon() {
        points.Detach(), update.Detach(), read.Detach(), server.Detach();
    }

    // Releases every interface: the server object leaves service.
    void Disconnect() {
        points.Reset();
        update.Reset();
        read.Reset();
        server.Reset();
    }

    // Server handles of the names, client handles 1, 2, ...; the errors in
    // LastErrors, the result in LastResult.
    std::vector<OPCHANDLE> Handles(const std::vector<std::u16string>& names) {
        std::vector<LPWSTR> ids;
        std::vector<OPCHANDLE> clients;
        for (size_t i = 0; i < names.size(); ++i) {
            ids.push_back(const_cast<char16_t*>(names[i].c_str()));
            clients.push_back(OPCHANDLE(i + 1));
        }
        OPCHANDLE* handles = nullptr;
        HRESULT* errors = nullptr;
        LastResult = server->GetItemHandles(DWORD(names.size()), ids.data(), clients.data(), &handles, &errors);
        std::vector<OPCHANDLE> result(names.size(), 0);
        LastErrors.assign(names.size(), LastResult);
        if (FAILED(LastResult)) return result;
        for (size_t i = 0; i < names.size(); ++i) {
            result[i] = handles[i];
            LastErrors[i] = errors[i];
        }
        CoTaskMemFree(handles);
        CoTaskMemFree(errors);
        return result;
    }
    OPCHANDLE Handle(const std::u16string& name) { return Handles({name})[0]; }

    std::vector<HRESULT> Release(std::vector<OPCHANDLE> handles) {
        HRESULT* errors = nullptr;
        LastResult = server->ReleaseItemHandles(DWORD(handles.size()), handles.data(), &errors);
        return TakeErrors(errors, handles.size());
    }

    TRead ReadRaw(OPCHDA_TIME start, OPCHDA_TIME end, DWORD numValues, bool bounds, std::vector<OPCHANDLE> handles) {
        return ReadRawAt(&start, &end, numValues, bounds, std::move(handles));
    }
    TRead ReadRawAt(OPCHDA_TIME* start, OPCHDA_TIME* end, DWORD numValues, bool bounds,
                    std::vector<OPCHANDLE> handles) {
        TRead result;
        OPCHDA_ITEM* items = nullptr;
        HRESULT* errors = nullptr;
        result.Result = read->ReadRaw(start, end, numValues, bounds, DWORD(handles.size()), handles.data(), &items,
                                      &errors);
        TakeItems(result, items, errors, handles.size());
        return result;
    }
    TRead ReadProcessed(OPCHDA_TIME start, OPCHDA_TIME end, uint64_t interval, std::vector<OPCHANDLE> handles,
                        std::vector<DWORD> aggregates) {
        TRead result;
        OPCHDA_ITEM* items = nullptr;
        HRESULT* errors = nullptr;
        result.Result = read->ReadProcessed(&start, &end, Time(interval), DWORD(handles.size()), handles.data(),
                                            aggregates.data(), &items, &errors);
        TakeItems(result, items, errors, handles.size());
        return result;
    }
    TRead ReadAtTime(std::vector<uint64_t> times, std::vector<OPCHANDLE> handles) {
        std::vector<FILETIME> stamps;
        for (uint64_t t : times) stamps.push_back(Time(t));
        TRead result;
        OPCHDA_ITEM* items = nullptr;
        HRESULT* errors = nullptr;
        result.Result = read->ReadAtTime(DWORD(stamps.size()), stamps.data(), DWORD(handles.size()), handles.data(),
                                         &items, &errors);
        TakeItems(result, items, errors, handles.size());
        return result;
    }
    TAttributeRead ReadAttribute(OPCHDA_TIME* start, OPCHDA_TIME* end, OPCHANDLE handle, std::vector<DWORD> ids) {
        TAttributeRead result;
        OPCHDA_ATTRIBUTE* records = nullptr;
        HRESULT* errors = nullptr;
        result.Result = read->ReadAttribute(start, end, handle, DWORD(ids.size()), ids.data(), &records, &errors);
        if (!records || !errors) {
            EXPECT_EQ(records, nullptr);
            EXPECT_EQ(errors, nullptr);
            return result;
        }
        for (size_t i = 0; i < ids.size(); ++i) {
            std::vector<TValue> values;
            for (DWORD k = 0; k < records[i].dwNumValues; ++k)
                values.push_back(TakeValue(Ticks(records[i].ftTimeStamps[k]), 0, records[i].vAttributeValues[k]));
            CoTaskMemFree(records[i].ftTimeStamps);
            CoTaskMemFree(records[i].vAttributeValues);
            result.Values.push_back(std::move(values));
            result.Clients.push_back(records[i].hClient);
            result.Errors.push_back(errors[i]);
        }
        CoTaskMemFree(records);
        CoTaskMemFree(errors);
        return result;
    }

    // The item errors of an insert of one value per handle; LastResult
    // holds the call's result.
    std::vector<HRESULT> Insert(std::vector<OPCHANDLE> handles, uint64_t time, double value, DWORD quality) {
        std::vector<FILETIME> times(handles.size(), Time(time));
        std::vector<VARIANT> values(handles.size());
        for (auto& v : values) v.vt = VT_R8, v.dblVal = value;
        std::vector<DWORD> qualities(handles.size(), quality);
        HRESULT* errors = nullptr;
        LastResult = update->Insert(DWORD(handles.size()), handles.data(), times.data(), values.data(),
                                    qualities.data(), &errors);
        return TakeErrors(errors, handles.size());
    }

    HRESULT Activation = E_FAIL;
    TComPtr<IOPCHDA_Server> server;
    TComPtr<IOPCHDA_SyncRead> read;
    TComPtr<IOPCHDA_SyncUpdate> update;
    TComPtr<IConnectionPointContainer> points;
    HRESULT LastResult = S_OK;
    std::vector<HRESULT> LastErrors;
    DWORD DataCookie = 0;

private:
    std::vector<HRESULT> TakeErrors(HRESULT* errors, size_t count) {
        if (!errors) return std::vector<HRESULT>(count, LastResult);
        std::vector<HRESULT> copy(errors, errors + count);
        CoTaskMemFree(errors);
        return copy;
    }
};

}  // namespace hdatest
