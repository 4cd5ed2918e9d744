#pragma once
// A client with the asynchronous interfaces and a data sink advised, over
// the test host: Plant.T1 with stamps 10 to 50, Plant.T2 with 100 and 200.
#include <gtest/gtest.h>

#include <condition_variable>
#include <memory>
#include <mutex>

#include "TestHost.h"
#include "support/HdaDataSink.h"

namespace hdatest {

// A host whose ReadAt waits at the gate while it is closed.
class TGatedHost : public TTestHost {
public:
    HRESULT ReadAt(HDAItemHandle item, FILETIME time, VARIANT* value, DWORD* quality, DWORD context) override {
        {
            std::unique_lock lock(mutex_);
            entered_ = true;
            changed_.notify_all();
            changed_.wait(lock, [&] { return open_; });
        }
        return TTestHost::ReadAt(item, time, value, quality, context);
    }
    bool WaitEntered() {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(5), [&] { return entered_; });
    }
    void Open() {
        std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool entered_ = false;
    bool open_ = false;
};

// References held by others than the caller's one.
inline ULONG Others(IUnknown* object) {
    object->AddRef();
    return object->Release() - 1;
}

class AsyncTest : public THdaTest {
protected:
    void SetUp() override {
        THdaTest::SetUp();
        t1 = DefineHDAItem("Plant.T1");
        t2 = DefineHDAItem("Plant.T2");
        DefineHDAAttribute(1, "Data Type", "", VT_I2, 0);
        DefineHDAAttribute(2, "Description", "", VT_BSTR, 0);
        DefineHDAAttribute(3, "Unit", "", VT_BSTR, 0);
        host.SetStamps(t1, {10, 20, 30, 40, 50});
        host.SetStamps(t2, {100, 200});
        for (DWORD id : {1, 2, 3}) host.SetAttribute(id, id * 10.0);
        SetHDAServerCallback(&host);
        client = std::make_unique<THdaClient>(kServerClass);
        handles = client->Handles({u"Plant.T1", u"Plant.T2"});
        read = client->Interface<IOPCHDA_AsyncRead>();
        update = client->Interface<IOPCHDA_AsyncUpdate>();
        ASSERT_TRUE(client->AdviseData(sink.Get()));
    }
    void TearDown() override {
        read.Reset();
        update.Reset();
        client.reset();
        // The worker lets the sink go when it frees the server object, after
        // its last call of the host.
        EXPECT_TRUE(Eventually([&] { return Others(sink.Get()) == 0; }));
        THdaTest::TearDown();
    }

    // ReadRaw of the handles from start to end; the call's result.
    HRESULT ReadRaw(DWORD transaction, uint64_t start, uint64_t end, DWORD numValues,
                    std::vector<OPCHANDLE> items, std::vector<HRESULT>* errors = nullptr, DWORD* cancel = nullptr) {
        OPCHDA_TIME from = AbsoluteTime(start), to = AbsoluteTime(end);
        DWORD id = 0;
        HRESULT* results = nullptr;
        HRESULT result = read->ReadRaw(transaction, &from, &to, numValues, FALSE, DWORD(items.size()), items.data(),
                                       &id, &results);
        if (results && errors) errors->assign(results, results + items.size());
        CoTaskMemFree(results);
        if (cancel) *cancel = id;
        return result;
    }

    TTestHost host;
    HDAItemHandle t1 = 0, t2 = 0;
    std::unique_ptr<THdaClient> client;
    std::vector<OPCHANDLE> handles;
    TComPtr<IOPCHDA_AsyncRead> read;
    TComPtr<IOPCHDA_AsyncUpdate> update;
    TComPtr<THdaDataSink> sink = TComPtr<THdaDataSink>::Attach(new THdaDataSink);
};

}  // namespace hdatest
