// The history callbacks of the run set, called as the library calls them,
// and the history read as texts of the OPC UA side.
#include <gtest/gtest.h>

#include <algorithm>

#include "HDAFixture.h"
#include "serving/hda/HDAHistoryCallbacks.h"
#include "serving/ua/HdaHistoryTexts.h"

namespace qrv::serving::testing {
namespace {

using namespace com;

class HDACallbacksTest : public HDATest {
protected:
    void SetUp() override {
        BuildRun();
        for (uint64_t ms : {10, 20, 30}) AddDouble("T1", At(ms), double(ms) / 10, uint16_t(ms == 20 ? 64 : 192));
        Hda.StartHDAServer();
        t1 = HandleOf("T1");
        ASSERT_NE(t1, 0u);
    }

    // The stamps from start to end in ms after the base, as the library
    // asks: first the count, then the stamps.
    std::vector<uint64_t> Stamps(std::optional<uint64_t> from, std::optional<uint64_t> to, int maximum = 0) {
        FILETIME start = win::UInt64ToFileTime(from ? At(*from) : 0), end = win::UInt64ToFileTime(to ? At(*to) : 0);
        int count = -1;
        OnHDAGetTimeStamps(t1, from ? &start : nullptr, to ? &end : nullptr, maximum, nullptr, &count);
        std::vector<FILETIME> stamps(size_t(std::max(count, 0)) + 3);
        int written = -1;
        OnHDAGetTimeStamps(t1, from ? &start : nullptr, to ? &end : nullptr, maximum, stamps.data(), &written);
        EXPECT_EQ(written, count);
        std::vector<uint64_t> found;
        for (int i = 0; i < written; ++i) found.push_back((win::FileTimeToUInt64(stamps[size_t(i)]) - At(0)) / kMs);
        return found;
    }
    // The stamp before or after `ms`; -1 with OPC_S_NODATA.
    int64_t Near(uint64_t ms, bool next) {
        const FILETIME time = win::UInt64ToFileTime(At(ms));
        FILETIME found{};
        HRESULT result = E_FAIL;
        (next ? OnHDAGetNextTimeStamp : OnHDAGetPreviousTimeStamp)(t1, time.dwLowDateTime, time.dwHighDateTime, &found,
                                                                  &result);
        if (result == OPC_S_NODATA) return -1;
        EXPECT_EQ(result, S_OK);
        return int64_t((win::FileTimeToUInt64(found) - At(0)) / kMs);
    }
    // ReadAt of the item at `time`; the value in `value`.
    HRESULT ReadAt(HDAItemHandle item, uint64_t time, VARIANT& value, DWORD& quality) {
        const FILETIME t = win::UInt64ToFileTime(time);
        HRESULT result = E_FAIL;
        OnHDAReadAt(item, t.dwLowDateTime, t.dwHighDateTime, &value, &quality, &result);
        return result;
    }

    HDAItemHandle t1 = 0;
};

using Ms = std::vector<uint64_t>;

}  // namespace

TEST_F(HDACallbacksTest, TimeStampsOfARangeLeaveItsEndOut) {
    EXPECT_EQ(Stamps(10, 30), (Ms{10, 20}));
    EXPECT_EQ(Stamps(30, 10), (Ms{30, 20})) << "backward, descending";
    EXPECT_EQ(Stamps(15, 25), Ms{20});
    EXPECT_EQ(Stamps(40, 50), Ms{});
    EXPECT_EQ(Stamps(0, 100, 2), (Ms{10, 20})) << "at most the maximum";
    EXPECT_EQ(Stamps(30, 0, 1), Ms{30});
    EXPECT_EQ(Stamps(std::nullopt, std::nullopt, 5), Ms{}) << "neither time";
    EXPECT_EQ(Stamps(10, std::nullopt), Ms{}) << "no end and no maximum";
    EXPECT_EQ(Stamps(std::nullopt, 30), Ms{});
    EXPECT_EQ(Stamps(15, std::nullopt, 5), Ms{20}) << "to the last record, which is the end";
    EXPECT_EQ(Stamps(std::nullopt, 30, 5), (Ms{10, 20})) << "from the first record";
}

TEST_F(HDACallbacksTest, NearestStampsOnEitherSide) {
    EXPECT_EQ(Near(20, false), 10);
    EXPECT_EQ(Near(10, false), -1);
    EXPECT_EQ(Near(20, true), 30);
    EXPECT_EQ(Near(30, true), -1);
    EXPECT_EQ(Near(25, false), 20);
    EXPECT_EQ(Near(0, true), 10);
}

TEST_F(HDACallbacksTest, AnItemIsFoundByItsNameWhereverItsLineIs) {
    auto& lines = Runtime.Lists.HDATagList;
    std::reverse(lines.begin(), lines.end());
    EXPECT_EQ(Stamps(0, 100), (Ms{10, 20, 30}));
    VARIANT value;
    DWORD quality = 0;
    EXPECT_EQ(ReadAt(t1, At(30), value, quality), S_OK);
    EXPECT_DOUBLE_EQ(value.dblVal, 3);
    lines.clear();
    EXPECT_EQ(Stamps(0, 100), Ms{}) << "no line of its name";
    EXPECT_EQ(ReadAt(t1, At(30), value, quality), S_OK);
    EXPECT_EQ(value.vt, VT_EMPTY);
}

TEST_F(HDACallbacksTest, ReadAtNeedsTheExactMillisecond) {
    VARIANT value;
    DWORD quality = 0;
    EXPECT_EQ(ReadAt(t1, At(20), value, quality), S_OK);
    EXPECT_EQ(value.vt, VT_R8);
    EXPECT_DOUBLE_EQ(value.dblVal, 2);
    EXPECT_EQ(quality, 64u);
    EXPECT_EQ(ReadAt(t1, At(21), value, quality), S_OK);
    EXPECT_EQ(value.vt, VT_EMPTY);
    EXPECT_EQ(quality, 32u);
    EXPECT_EQ(ReadAt(t1, At(19), value, quality), S_OK);
    EXPECT_EQ(value.vt, VT_EMPTY);
    EXPECT_EQ(ReadAt(0x7777, At(20), value, quality), S_OK) << "an unknown item";
    EXPECT_EQ(value.vt, VT_EMPTY);
    EXPECT_EQ(quality, 32u);
}

TEST_F(HDACallbacksTest, ValuesOfEveryKindOfRecord) {
    Hda.StopHDAServer();
    AddRecord("B", At(5), 192, [](_ZaprosFT& r) { r.ValueBool = 1; });
    AddRecord("Byte", At(5), 192, [](_ZaprosFT& r) { r.ValueByte = 0x1FE; });
    const std::u16string longText(300, u'Ж');
    AddRecord("S", At(5), 192, [&](_ZaprosFT& r) { r.ValueString = longText; });
    Hda.StartHDAServer();
    VARIANT value;
    DWORD quality = 0;
    ASSERT_EQ(ReadAt(HandleOf("B"), At(5), value, quality), S_OK);
    EXPECT_EQ(value.vt, VT_BOOL);
    EXPECT_EQ(value.boolVal, VARIANT_TRUE);
    ASSERT_EQ(ReadAt(HandleOf("Byte"), At(5), value, quality), S_OK);
    EXPECT_EQ(value.vt, VT_UI1);
    EXPECT_EQ(value.bVal, 0xFE) << "the low byte";
    ASSERT_EQ(ReadAt(HandleOf("S"), At(5), value, quality), S_OK);
    ASSERT_EQ(value.vt, VT_BSTR);
    EXPECT_EQ(std::u16string(value.bstrVal), longText) << "the whole text";
    VariantClear(&value);
}

TEST_F(HDACallbacksTest, AttributesOfTheItems) {
    VARIANT value;
    FILETIME stamp{};
    HRESULT result = E_FAIL;
    const uint64_t before = win::FileTimeToUInt64(win::GetSystemTimeAsFileTime());
    OnHDAReadCurrentAttribute(HandleOf("Byte"), 1, &stamp, &value, &result);
    EXPECT_EQ(result, S_OK);
    EXPECT_EQ(value.vt, VT_I2);
    EXPECT_EQ(value.iVal, 17);
    EXPECT_GE(win::FileTimeToUInt64(stamp), before) << "stamped now";
    OnHDAReadCurrentAttribute(HandleOf("Byte"), 5, &stamp, &value, &result);
    EXPECT_EQ(result, OPC_E_INVALIDATTRID);
    EXPECT_EQ(value.vt, VT_I2) << "left alone";

    OnHDAReadAttributeAt(HandleOf("Byte"), 2, 0, 0, &value, &result);
    EXPECT_EQ(result, OPC_S_CURRENTVALUE);
    ASSERT_EQ(value.vt, VT_BSTR);
    EXPECT_EQ(std::u16string(value.bstrVal), u"Счётчик");
    OnHDAReadAttributeAt(HandleOf("Byte"), 13, 0, 0, &value, &result);
    EXPECT_EQ(std::u16string(value.bstrVal), u"N.D.Byte");
    OnHDAReadCurrentAttribute(HandleOf("Byte"), 3, &stamp, &value, &result);
    EXPECT_EQ(std::u16string(value.bstrVal), u"...");

    OnHDAReadCurrentAttribute(0x7777, 1, &stamp, &value, &result);
    EXPECT_EQ(value.iVal, -1);
    OnHDAReadCurrentAttribute(0x7777, 2, &stamp, &value, &result);
    EXPECT_EQ(std::u16string(value.bstrVal), u"");
    OnHDAReadCurrentAttribute(0x7777, 13, &stamp, &value, &result);
    EXPECT_EQ(std::u16string(value.bstrVal), u"UNKNOWN Item");
    VariantClear(&value);
}

TEST_F(HDACallbacksTest, NoAggregateIsComputed) {
    for (DWORD aggregate : {0x80000000u, 0x80000001u, 0x80000002u, 1u}) {
        VARIANT value;
        DWORD quality = 7;
        FILETIME start = win::UInt64ToFileTime(At(0)), end = win::UInt64ToFileTime(At(100));
        HRESULT result = S_OK;
        OnHDAReadProcessed(t1, aggregate, &start, &end, &value, &quality, &result);
        EXPECT_EQ(result, OPC_E_NOT_AVAIL) << aggregate;
        EXPECT_EQ(value.vt, VT_EMPTY);
        EXPECT_EQ(quality, 7u);
    }
    HRESULT prepared = E_FAIL;
    OnHDAPrepareAggregates(t1, 1, 0, 0, 0, 0, 0, 0, &prepared);
    EXPECT_EQ(prepared, S_OK);
}

TEST_F(HDACallbacksTest, ClientsReadHistoryAndNoAggregates) {
    StartLibrary();
    hdatest::THdaClient client(Identity.HDAServer().ClassId);
    ASSERT_EQ(client.Activation, S_OK);
    const OPCHANDLE handle = client.Handle(u"N.D.T1");
    auto raw = client.ReadRaw(hdatest::AbsoluteTime(At(0)), hdatest::AbsoluteTime(At(100)), 0, false, {handle});
    ASSERT_EQ(raw.Items.size(), 1u);
    ASSERT_EQ(raw.Items[0].Values.size(), 3u);
    EXPECT_EQ(raw.Items[0].Values[1].Time, At(20));
    EXPECT_DOUBLE_EQ(raw.Items[0].Values[1].Number, 2);
    EXPECT_EQ(raw.Items[0].Values[1].Quality, 64u);
    auto processed = client.ReadProcessed(hdatest::AbsoluteTime(At(0)), hdatest::AbsoluteTime(At(100)), 50 * kMs,
                                          {handle}, {0x80000001});
    EXPECT_EQ(processed.Result, S_FALSE);
    EXPECT_EQ(processed.Errors, std::vector<HRESULT>{OPC_E_NOT_AVAIL});
    EXPECT_TRUE(processed.Items[0].Values.empty());
}

TEST_F(HDACallbacksTest, HistoryTextsForTheOPCUASide) {
    Hda.StopHDAServer();
    const uint64_t time = At(40);
    AddDouble("T1", time, 1.5, 192);
    USStringList list;
    std::string continuation;
    const win::FILETIME start = win::UInt64ToFileTime(time), end = win::UInt64ToFileTime(At(41));
    ASSERT_TRUE(ReadTagHistoryTexts(Core, "N.D.T1", &start, &end, false, 0, &continuation, list));
    ASSERT_EQ(list.Count, 5);
    const win::FILETIME stamp = win::UInt64ToFileTime(time);
    const std::vector<std::string> expected = {"1.5", std::to_string(stamp.dwHighDateTime),
                                               std::to_string(stamp.dwLowDateTime), "192", "11"};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(static_cast<const char*>(list.Get(i)), expected[size_t(i)]) << i;
    EXPECT_FALSE(ReadTagHistoryTexts(Core, "N.D.Plain", nullptr, nullptr, false, 0, &continuation, list));
    EXPECT_EQ(continuation, "");
}

// Records come with the node's 100-ns times; a read that goes on from the
// continuation of the last one gets the record added since, and only it.
TEST_F(HDACallbacksTest, AReadGoingOnFromItsContinuationGetsEachNewRecordOnce) {
    Hda.StopHDAServer();
    const win::FILETIME start = win::UInt64ToFileTime(At(40)), end = win::UInt64ToFileTime(At(1000));
    std::string continuation;
    std::vector<std::string> values;
    for (uint64_t time : {At(40) + 4321, At(41) + 2000, At(42) + 9999}) {
        AddDouble("T1", time, double(values.size()), 192);
        USStringList list;
        ASSERT_TRUE(ReadTagHistoryTexts(Core, "N.D.T1", &start, &end, false, 0, &continuation, list));
        for (int i = 0; i < list.Count; i += 5) values.push_back(static_cast<const char*>(list.Get(i)));
    }
    EXPECT_EQ(values, (std::vector<std::string>{"0", "1", "2"}));
}

}  // namespace qrv::serving::testing
