/*
 * Checks when a device is due for reading, using a clock that the tests set by hand. Device() sets
 * the creation time before it adds the device, and Run() then moves the clock through a list of
 * steps, comparing the decision and the next scan time at each. The steps are order-dependent,
 * because a decision leaves state behind that the following one builds on. Tests change a device's
 * flags between two runs to bring in requests, skipped cycles or a reconnection delay. Subdevices
 * are checked by counting calls instead of by time.
 */
#include <gtest/gtest.h>

#include <vector>

#include "DeviceFixture.h"

namespace qrv::test {
namespace {

constexpr uint32_t kMinute = 60000;
constexpr uint32_t kHour = 3600000;

// One decision: the clock setting and what is expected of it. dayMs starts again at midnight, so
// the day is needed to tell 00:00:01 today from the same time tomorrow.
struct TStep {
    uint32_t dayMs;
    int day;
    bool due;
    uint32_t nextScan;
};

class ScanTimingTest : public ::testing::Test {
protected:
    // A device made at `madeAt` (day 1) with the given timing.
    TDevice& Device(uint32_t madeAt, int32_t interval, int32_t startPhase, bool startNow) {
        // The clock comes first because the day of creation matters: a device made on day 1 treats
        // its first decision on day 2 as the start of a new day.
        fixture.clock.Set(madeAt, 1);
        TDevice& device = fixture.AddDevice("D" + std::to_string(++count));
        device.ReadingInterval = interval;
        device.BReadingInterval = startPhase;
        device.StartNow = startNow;
        return device;
    }

    void Run(TBaseDevice& device, const std::vector<TStep>& steps) {
        for (const TStep& step : steps) {
            SCOPED_TRACE(std::to_string(step.day) + " " + std::to_string(step.dayMs));
            fixture.clock.Set(step.dayMs, step.day);
            // Called exactly once per step, and before NextScan is read, since the call itself
            // moves the schedule.
            EXPECT_EQ(device.IsTimeToScan(), step.due);
            EXPECT_EQ(device.NextScan, step.nextScan);
        }
    }

    TDeviceFixture fixture;
    int count = 0;
};

TEST_F(ScanTimingTest, StartNowReadsAtTheFirstPass) {
    Run(Device(1000, 5000, 0, true), {{1000, 1, true, 6000}, {2000, 1, false, 6000}, {6000, 1, true, 11000}});
}

// The bound is inclusive: 1000 + 5000 = 6000 is not yet due at 5999 and is due at 6000.
TEST_F(ScanTimingTest, WithoutStartNowTheFirstReadingWaitsAFullInterval) {
    Run(Device(1000, 5000, 0, false), {{1000, 1, false, 6000}, {5999, 1, false, 6000}, {6000, 1, true, 11000}});
}

// With no interval NextScan stays at the time of the last reading, and passing it means nothing:
// 50000 is far beyond 1000 but not due. Each request yields a single reading.
TEST_F(ScanTimingTest, IntervalZeroReadsOnlyOnRequest) {
    TDevice& device = Device(1000, 0, 0, true);
    Run(device, {{1000, 1, true, 1000}, {50000, 1, false, 1000}});
    device.RequestPoll();
    Run(device, {{60000, 1, true, 60000}, {70000, 1, false, 60000}});
}

// The first schedule points to 86410000, which no time of day reaches as a day has 86400000 ms.
// The first decision of day 2 therefore starts over from its own time: 1000 + 20000 = 21000.
TEST_F(ScanTimingTest, AcrossMidnightTheScheduleIsLaidOutAgain) {
    const uint32_t beforeMidnight = 24 * kHour - 10000;
    Run(Device(beforeMidnight, 20000, 0, false),
        {{beforeMidnight, 1, false, beforeMidnight + 20000},
         {1000, 2, false, 21000},
         {20999, 2, false, 21000},
         {21000, 2, true, 41000}});
}

// Scans lie on a grid that starts at the phase. At 02:05, 65 minutes after 01:00, four intervals
// of 15 minutes have passed, so the fifth point, 02:15, is next. Each case takes a new device
// because a day has only one first decision.
TEST_F(ScanTimingTest, StartPhaseOfTheDay) {
    // First decision of a new day at 00:10: not due, next scan 01:00.
    Run(Device(23 * kHour + 50 * kMinute, 15 * kMinute, kHour, false),
        {{10 * kMinute, 2, false, kHour},
         {59 * kMinute, 2, false, kHour},
         {kHour, 2, true, kHour + 15 * kMinute}});
    // First decision of a new day exactly at 01:00 or one millisecond before.
    Run(Device(23 * kHour, 15 * kMinute, kHour, false),
        {{kHour, 2, false, kHour + 15 * kMinute}});
    Run(Device(23 * kHour, 15 * kMinute, kHour, false), {{kHour - 1, 2, false, kHour}});
    // First decision of a new day at 02:05: not due, next scan 02:15.
    Run(Device(23 * kHour, 15 * kMinute, kHour, false),
        {{2 * kHour + 5 * kMinute, 2, false, 2 * kHour + 15 * kMinute},
         {2 * kHour + 15 * kMinute, 2, true, 2 * kHour + 30 * kMinute}});
}

TEST_F(ScanTimingTest, SkippedCyclesWithoutStartPhase) {
    TDevice& device = Device(1000, 1000, 0, true);
    Run(device, {{1000, 1, true, 2000}});
    device.SkipNextCycles = 2;
    // Each skipped cycle still moves NextScan by one interval and uses up one count, so 2000 and
    // 3000 pass unread and 4000 reads.
    Run(device, {{2000, 1, false, 3000}, {3000, 1, false, 4000}, {4000, 1, true, 5000}});
    EXPECT_EQ(device.SkipNextCycles, 0);
}

TEST_F(ScanTimingTest, SkippedCyclesHaveNoEffectWithAStartPhase) {
    TDevice& device = Device(1000, kMinute, kHour, false);
    device.SkipNextCycles = 2;
    Run(device, {{kHour - 1, 1, false, kHour}, {kHour, 1, true, kHour + kMinute}});
    EXPECT_EQ(device.SkipNextCycles, 2);
}

TEST_F(ScanTimingTest, ReconnectionDelay) {
    TDevice& device = Device(1000, 1000, 0, true);
    Run(device, {{1000, 1, true, 2000}});
    // The driver after RepeatCount failed transactions, RepeatConnection 10.
    device.ReconnectDelay = device.RepeatConnection;
    device.ReconnectPending = true;
    // The delay is counted from the decision at 2000, giving 12000, and later passes don't push it
    // further. The reading at 12000 clears the pending flag and the normal interval resumes.
    Run(device, {{2000, 1, false, 12000}, {3000, 1, false, 12000}, {11999, 1, false, 12000},
                 {12000, 1, true, 13000}});
    EXPECT_FALSE(device.ReconnectPending);
}

// The clock stands still here; only the number of calls counts.
TEST_F(ScanTimingTest, SubdeviceTakt) {
    TDevice& device = Device(1000, 1000, 0, false);
    TSubDevice& sub = fixture.AddSubDevice(device, "S1");
    sub.ReadingIntervalTakt = 3;
    sub.StartNow = false;
    std::vector<int> read;
    for (int i = 1; i <= 9; ++i)
        if (sub.IsTimeToScanByTakt()) read.push_back(i);
    EXPECT_EQ(read, (std::vector<int>{3, 6, 9}));

    TSubDevice& eager = fixture.AddSubDevice(device, "S2");
    eager.ReadingIntervalTakt = 3;
    read.clear();
    for (int i = 1; i <= 8; ++i) {
        if (i == 6) eager.RequestPoll();
        if (eager.IsTimeToScanByTakt()) read.push_back(i);
    }
    // The request before call 6 also restarts the count. Otherwise call 7 would read as well,
    // three after call 4.
    EXPECT_EQ(read, (std::vector<int>{1, 4, 6}));
}

TEST_F(ScanTimingTest, DecisionsAreTracedToTheServerDebugLog) {
    fixture.core.Shell.DebugLogEnabled = true;
    fixture.core.DebugServerLog.OpenDebugServerLog();
    Run(Device(1000, 5000, 0, true), {{1000, 1, true, 6000}, {2000, 1, false, 6000}});
    // Closed before reading, so that the file is complete when it is searched.
    fixture.core.DebugServerLog.CloseDebugServerLog();
    const std::string log = ReadWholeFile(fixture.folder.Logs() + "/DebugServer.log");
    EXPECT_NE(log.find("N1.D1 StartNow"), std::string::npos) << log;
    EXPECT_NE(log.find("N1.D1 T < NextScan"), std::string::npos) << log;
}

}  // namespace
}  // namespace qrv::test
