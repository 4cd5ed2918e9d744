/*
 * Checks when a tag adds a reading to its history, how it detects a change, how the tag table
 * finds tags and what a tag needs to write its log. Read() plays one reading: it converts the
 * text, sets the quality and calls StoreHistory(), which decides about the record and remembers
 * the reading for the next comparison. The order of the readings in a test therefore matters.
 */
#include <gtest/gtest.h>

#include "DeviceFixture.h"
#include "core/TagValueConversion.h"

namespace qrv::test {
namespace {

class TegTest : public ::testing::Test {
protected:
    TTeg& HdaTag(int type, bool ifChange) {
        TTeg& tag = fixture.AddTag(device, "T" + std::to_string(++count), type, true);
        tag.HDASaveIfChange = ifChange;
        return tag;
    }

    // One reading: value text, quality, then the history step.
    void Read(TTeg& tag, const std::string& text, int32_t quality = 192) {
        tag.RequestRecord->ValueText = text;
        now.dwLowDateTime += 10000000;  // a second later each time
        SetTagValueFromText(tag, 6, now);
        // Has to come after the conversion, which sets the quality itself, and before
        // StoreHistory(), which looks at it.
        tag.RequestRecord->Quality = quality;
        tag.StoreHistory();
    }

    size_t HistorySize(const TTeg& tag) { return tag.RequestRecord->History->Records.size(); }

    TDeviceFixture fixture;
    TDevice& device = fixture.AddDevice("D1");
    win::FILETIME now{0, 0x01DA0000u};
    int count = 0;
};

TEST_F(TegTest, SaveIfChangeRecordsChangesOfValueOrQuality) {
    TTeg& tag = HdaTag(6, true);
    Read(tag, "5");
    Read(tag, "5");
    EXPECT_EQ(HistorySize(tag), 1u);
    // The value is still 5; the change of quality from 192 to 0 is enough for a record.
    Read(tag, "5", 0);
    EXPECT_EQ(HistorySize(tag), 2u);
    Read(tag, "6", 0);
    EXPECT_EQ(HistorySize(tag), 3u);
}

TEST_F(TegTest, FirstReadingCountsAsChangedAndNeverReadRecordsNothing) {
    TTeg& tag = HdaTag(11, true);
    EXPECT_TRUE(tag.NothingRemembered);
    EXPECT_TRUE(tag.IsValueChanged());
    Read(tag, "1", kQualityNeverRead);
    EXPECT_EQ(HistorySize(tag), 0u);
    // The reading left no record but was remembered, so the next one is recorded because its
    // quality differs, not because it is the first.
    EXPECT_FALSE(tag.NothingRemembered);
    Read(tag, "1");
    EXPECT_EQ(HistorySize(tag), 1u);
    // A first reading of 0 with quality 0 is a change too.
    TTeg& zero = HdaTag(6, true);
    Read(zero, "0", 0);
    EXPECT_EQ(HistorySize(zero), 1u);
}

TEST_F(TegTest, WithoutSaveIfChangeEveryReadingWithAQualityIsRecorded) {
    TTeg& tag = HdaTag(12, false);
    Read(tag, "a");
    Read(tag, "a");
    Read(tag, "a", kQualityNeverRead);
    EXPECT_EQ(HistorySize(tag), 2u);
}

TEST_F(TegTest, WithoutAutomaticSavingNothingIsRecordedOrRemembered) {
    TTeg& tag = HdaTag(6, false);
    tag.HDASaveAutomatic = false;
    Read(tag, "1");
    EXPECT_EQ(HistorySize(tag), 0u);
    EXPECT_TRUE(tag.NothingRemembered);
    // With automatic saving still off, a direct call returns 1: the switch holds back
    // StoreHistory(), not AddHDARecord().
    EXPECT_EQ(AddHDARecord(*tag.RequestRecord), 1);
}

TEST_F(TegTest, FloatsCompareInSinglePrecision) {
    TTeg& tag = HdaTag(10, true);
    Read(tag, "0.1");
    // Bypasses Read(), so StoreHistory() does not run and the comparison stays against 0.1. The
    // difference of 1e-11 is below the spacing of floats near 0.1, about 7e-9, so both texts give
    // the same float.
    tag.RequestRecord->ValueText = "0.10000000001";
    SetTagValueFromText(tag, 6, now);
    EXPECT_FALSE(tag.IsValueChanged());
    tag.RequestRecord->ValueText = "0.2";
    SetTagValueFromText(tag, 6, now);
    EXPECT_TRUE(tag.IsValueChanged());
}

TEST_F(TegTest, TagTableFindsLiveTagsOnly) {
    TTeg& tag = HdaTag(6, false);
    TTagTable& table = fixture.devices.Tags;
    EXPECT_EQ(table.Find(tag.TableIndex), &tag);
    EXPECT_EQ(table.Find(-1), nullptr);
    EXPECT_EQ(table.Find(1000000), nullptr);
    // Copied first, because clearing the device's tags destroys the tag that the reference names.
    // The index must then find nothing, and the next tag must not get it again.
    const int32_t index = tag.TableIndex;
    device.Tags.clear();
    EXPECT_EQ(table.Find(index), nullptr);
    TTeg& later = HdaTag(6, false);
    EXPECT_NE(later.TableIndex, index);
}

TEST_F(TegTest, SetEnabledAndLog) {
    TTeg& tag = HdaTag(6, false);
    EXPECT_FALSE(tag.SetEnabled(false));
    EXPECT_FALSE(tag.Enabled);
    // Refused until the tag's own CreateLogFile and the settings below are switched on.
    EXPECT_FALSE(tag.WriteLog(1, "x"));
    tag.CreateLogFile = 1;
    fixture.core.Settings.CreateLogFile = true;
    fixture.core.Settings.LogInfo = true;
    EXPECT_TRUE(tag.WriteLog(1, "hello"));
    // Lets go of the log before its file is read.
    tag.Log.reset();
    EXPECT_NE(ReadWholeFile(fixture.folder.Logs() + "/N1.D1.T1.log").find("Information : hello"),
              std::string::npos);
}

}  // namespace
}  // namespace qrv::test
