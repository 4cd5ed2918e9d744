// Asynchronous updates: refused items, the account the host hears, the
// times of a delete as the client gave them, and cancels before the tick.
#include <gtest/gtest.h>

#include "AsyncFixture.h"

using namespace com;
using namespace hdatest;

namespace {

using Errors = std::vector<HRESULT>;

// Records each update as its kind and time.
class TUpdatingHost : public TTestHost {
public:
    HRESULT Replace(const char*, HDAItemHandle, FILETIME time, VARIANT*, DWORD) override {
        return Note("replace", time);
    }
    HRESULT InsertReplace(const char*, HDAItemHandle, FILETIME time, VARIANT*, DWORD) override {
        return Note("insertreplace", time);
    }
    HRESULT DeleteAtTime(const char*, HDAItemHandle, FILETIME time) override { return Note("delete", time); }
    std::vector<std::string> Kinds() const {
        std::lock_guard lock(mutex_);
        return kinds_;
    }

private:
    HRESULT Note(const char* kind, FILETIME time) {
        std::lock_guard lock(mutex_);
        kinds_.push_back(std::string(kind) + "@" + std::to_string(Ticks(time)));
        return S_OK;
    }
    mutable std::mutex mutex_;
    std::vector<std::string> kinds_;
};

class AsyncUpdateTest : public AsyncTest {
protected:
    // Insert of one value per handle at time 60; the call's result.
    HRESULT Insert(IOPCHDA_AsyncUpdate& updates, std::vector<OPCHANDLE> items, Errors* errors = nullptr,
                   DWORD* cancel = nullptr) {
        std::vector<FILETIME> times(items.size(), Time(60));
        std::vector<VARIANT> values(items.size());
        for (auto& v : values) v.vt = VT_R8, v.dblVal = 2.5;
        std::vector<DWORD> qualities(items.size(), kGoodQuality);
        DWORD id = 0;
        HRESULT* results = nullptr;
        HRESULT result = updates.Insert(3, DWORD(items.size()), items.data(), times.data(), values.data(),
                                        qualities.data(), &id, &results);
        if (results && errors) errors->assign(results, results + items.size());
        CoTaskMemFree(results);
        if (cancel) *cancel = id;
        return result;
    }
};

}  // namespace

TEST_F(AsyncUpdateTest, ItemsWithoutWriteRightNeverReachTheHost) {
    HDAItemHandle secure = DefineSecureHDAItem("Secure", 0x00010000, 0x00020000);
    DefineHDAUser("Viewers", "bob", 0x00010000);
    EnableHDASecurity(1, 0);
    TCallContextScope caller({"bob", RPC_C_AUTHN_LEVEL_PKT_PRIVACY});
    THdaClient viewer(kServerClass);
    const OPCHANDLE handle = viewer.Handle(u"Secure");
    ASSERT_EQ(handle, secure);
    auto updates = viewer.Interface<IOPCHDA_AsyncUpdate>();
    auto viewerSink = TComPtr<THdaDataSink>::Attach(new THdaDataSink);
    ASSERT_TRUE(viewer.AdviseData(viewerSink.Get()));

    Errors errors;
    EXPECT_EQ(Insert(*updates.Get(), {handle, handle}, &errors), S_FALSE);
    EXPECT_EQ(errors, (Errors{OPC_E_BADRIGHTS, OPC_E_BADRIGHTS}));
    OPCHDA_TIME start = AbsoluteTime(0), end = AbsoluteTime(100);
    DWORD cancel = 0;
    HRESULT* results = nullptr;
    EXPECT_EQ(updates->DeleteRaw(4, &start, &end, 1, const_cast<OPCHANDLE*>(&handle), &cancel, &results), S_FALSE);
    EXPECT_EQ(results[0], OPC_E_BADRIGHTS);
    CoTaskMemFree(results);
    ASSERT_TRUE(viewerSink->WaitFor(2));
    const auto events = viewerSink->Events();
    EXPECT_EQ(events[0].Kind, "update");
    EXPECT_EQ(events[0].Status, S_FALSE);
    EXPECT_EQ(events[0].Errors, (Errors{OPC_E_INVALIDHANDLE, OPC_E_INVALIDHANDLE}));
    EXPECT_EQ(events[0].Handles, (std::vector<OPCHANDLE>{0xFFFFFFFF, 0xFFFFFFFF}));
    EXPECT_EQ(events[1].Errors, Errors{OPC_E_INVALIDHANDLE});
    EXPECT_TRUE(host.Updates().empty());
    EXPECT_TRUE(host.Deletes().empty());
    updates.Reset();
    viewer.Disconnect();
    EnableHDASecurity(0, 0);
}

TEST_F(AsyncUpdateTest, EachKindReachesTheHostUnderTheAccountUnknown) {
    TUpdatingHost updating;
    SetHDAServerCallback(&updating);
    Errors errors;
    EXPECT_EQ(Insert(*update.Get(), {handles[0], 0x7777}, &errors), S_FALSE);
    EXPECT_EQ(errors, (Errors{S_OK, OPC_E_INVALIDHANDLE}));
    FILETIME times[] = {Time(70)};
    VARIANT values[1];
    DWORD qualities[] = {kGoodQuality}, cancel = 0;
    HRESULT* results = nullptr;
    OPCHANDLE one[] = {handles[1]};
    ASSERT_EQ(update->Replace(5, 1, one, times, values, qualities, &cancel, &results), S_OK);
    CoTaskMemFree(results);
    ASSERT_EQ(update->InsertReplace(6, 1, one, times, values, qualities, &cancel, &results), S_OK);
    CoTaskMemFree(results);
    ASSERT_EQ(update->DeleteAtTime(7, 1, one, times, &cancel, &results), S_OK);
    CoTaskMemFree(results);
    ASSERT_TRUE(sink->WaitFor(4));
    const auto events = sink->Events();
    EXPECT_EQ(events[0].Handles, (std::vector<OPCHANDLE>{1, 0xFFFFFFFF}));
    EXPECT_EQ(events[0].Errors, (Errors{OPC_S_INSERTED, OPC_E_INVALIDHANDLE}));
    EXPECT_EQ(events[1].Transaction, 5u);
    EXPECT_EQ(events[1].Status, S_OK);
    EXPECT_EQ(events[1].Handles, std::vector<OPCHANDLE>{2});
    ASSERT_EQ(updating.Updates().size(), 1u);
    EXPECT_EQ(updating.Updates()[0].User, "Unknown");
    EXPECT_DOUBLE_EQ(updating.Updates()[0].Value, 2.5);
    EXPECT_EQ(updating.Kinds(), (std::vector<std::string>{"replace@70", "insertreplace@70", "delete@70"}));

    OPCHDA_UPDATECAPABILITIES capabilities = OPCHDA_UPDATECAPABILITIES(0);
    EXPECT_EQ(update->QueryCapabilities(&capabilities), S_OK);
    EXPECT_EQ(capabilities, OPCHDA_INSERTCAP);
    SetHDAServerCallback(&host);
}

TEST_F(AsyncUpdateTest, ADeleteHandsTheHostTheTimesAsGiven) {
    OPCHDA_TIME start = TextTime(u"SOMETIME"), end = AbsoluteTime(100);
    DWORD cancel = 0;
    HRESULT* results = nullptr;
    ASSERT_EQ(update->DeleteRaw(8, &start, &end, 1, handles.data(), &cancel, &results), S_OK);
    CoTaskMemFree(results);
    ASSERT_TRUE(sink->WaitFor(1));
    const auto deletes = host.Deletes();
    ASSERT_EQ(deletes.size(), 1u);
    EXPECT_EQ(deletes[0].Start, u"SOMETIME");
    EXPECT_EQ(deletes[0].User, "Unknown");
    EXPECT_EQ(sink->Events()[0].Errors, Errors{S_OK});
    EXPECT_EQ(update->DeleteRaw(8, nullptr, &end, 1, handles.data(), &cancel, &results), E_INVALIDARG);
}

TEST_F(AsyncUpdateTest, ACancelledUpdateNeverReachesTheHost) {
    TGatedHost gated;
    SetHDAServerCallback(&gated);
    FILETIME stamp = Time(10);
    DWORD reading = 0, updating = 0;
    HRESULT* errors = nullptr;
    ASSERT_EQ(read->ReadAtTime(1, 1, &stamp, 1, handles.data(), &reading, &errors), S_OK);
    CoTaskMemFree(errors);
    ASSERT_TRUE(gated.WaitEntered());
    ASSERT_EQ(Insert(*update.Get(), {handles[0]}, nullptr, &updating), S_OK);
    EXPECT_EQ(update->Cancel(updating), S_OK);
    gated.Open();
    ASSERT_TRUE(sink->WaitFor(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(sink->Events().size(), 1u) << "only the read";
    EXPECT_TRUE(gated.Updates().empty());
    SetHDAServerCallback(&host);
}
