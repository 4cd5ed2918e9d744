#pragma once
// The served run-time model of ServingFixture with historized tags of four
// types, the HDA side on it, and the library started in this process with
// the HDA identity's class (tick 10 ms). History times are milliseconds
// after a fixed base.
#include <gtest/gtest.h>

#include <thread>

#include "server/serving/ServingFixture.h"
#include "serving/hda/HDAServing.h"
#include "support/HdaClient.h"

namespace qrv::serving::testing {

class HDATest : public ServingTest {
protected:
    static constexpr uint64_t kMs = 10000;

    HDATest() {
        config::TreeNode* device = Device();
        Tag(device, "T1", "double", {"IsHDA=true", "HDACountRecords=100", "Comment=Температура"});
        Tag(device, "B", "bool", {"IsHDA=true", "HDACountRecords=10"});
        Tag(device, "Byte", "byte", {"IsHDA=true", "HDACountRecords=10", "Comment=Счётчик"});
        Tag(device, "S", "string", {"IsHDA=true", "HDACountRecords=10"});
        Tag(device, "Plain", "int32");
    }

    // The library starts once per process, on a thread of its own: the
    // start initialises COM on its thread.
    void StartLibrary() {
        static const int started = [&] {
            int result = 0;
            std::thread([&] { result = InitWtHDAsvr(Identity.HDAServer().ClassId, 10); }).join();
            return result;
        }();
        EXPECT_EQ(started, 1);
    }

    // 2024-03-01 12:00:00 UTC plus `ms` milliseconds.
    static uint64_t At(uint64_t ms) {
        win::SYSTEMTIME base{};
        base.wYear = 2024, base.wMonth = 3, base.wDay = 1, base.wHour = 12;
        win::FILETIME time;
        win::SystemTimeToFileTime(base, time);
        return win::FileTimeToUInt64(time) + ms * kMs;
    }

    // A history record of the tag's current value at the time, as the node
    // thread adds one.
    template <class Set>
    void AddRecord(const std::string& name, uint64_t time, uint16_t quality, Set set) {
        _ZaprosFT& record = Record(name);
        {
            win::CriticalSectionLock lock(record.Lock);
            set(record);
            record.Quality = quality;
            record.TimeStamp = win::UInt64ToFileTime(time);
        }
        ASSERT_EQ(AddHDARecord(record), 1);
    }
    void AddDouble(const std::string& name, uint64_t time, double value, uint16_t quality = 192) {
        AddRecord(name, time, quality, [value](_ZaprosFT& r) { r.ValueDouble = value; });
    }

    // The handle the run set gave the tag.
    HDAItemHandle HandleOf(const std::string& name) {
        const auto& names = Hda.Items().DefinedNames();
        for (size_t j = 0; j < names.size(); ++j)
            if (names[j] == "N.D." + name) return Hda.Items().Handles()[j];
        return 0;
    }

    THDAServing Hda{Runtime, Identity};
};

}  // namespace qrv::serving::testing
