// Writes through the node thread's write step to the paths test plug-in:
// conversion into the device's units, confirmation and read-back, failed
// attempts counted and queued again, refused values, one distribution per
// pass, and the add-or-replace of queued writes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "PathsFixture.h"
#include "ScriptNotes.h"
#include "core/TagValueFromWrite.h"
#include "core/ScriptWriteQueueing.h"
#include "core/TagWriteQueueing.h"
#include "win/TextCodec.h"

namespace qrv::test {
namespace {

using ::testing::ElementsAre;

// Every test gets a fresh model with one device D1, and reaches the write path through
// QueueOperatorWrite, QueueTagWrite or SetWriteTags. Most then run a whole pass with WriteStep; a
// few call its stages one by one to look at the state in between.
class WritePathTest : public ::testing::Test {
protected:
    // The device's value and the engineering value are related by engineering = raw * KoffA +
    // KoffB, here raw * 2 + 10. A write of "30" therefore reaches the plug-in as (30 - 10) / 2 =
    // 10. The tag is always named T1, while id is the name the plug-in sees, such as "refuseT1".
    TTeg& ScaledFloat(const std::string& id) {
        TTeg& tag = f.AddTag(device, "T1", OPCQX_TYPE_FLOAT, id);
        tag.TegCalculation = true;
        tag.KoffA = 2;
        tag.KoffB = 10;
        return tag;
    }
    // Runs one whole pass synchronously on the test's own thread, so its results can be checked as
    // soon as it returns.
    void WriteStep() { f.driver->SetDataToController(); }
    // Drops what earlier passes recorded, so that the next expectations see one pass alone. Queued
    // entries, tag records and the count in f.state.writes are left as they are.
    void NextStep() {
        f.trace.Clear();
        f.distribution.publications.clear();
        f.state.lineCount = 0;
    }

    // Must stay above device, whose initializer already calls f.AddDevice; members are initialized
    // in the order of their declaration.
    TPathsFixture f;
    TDevice& device = f.AddDevice("D1");
};

// The same model with the real script runners; OnWrite notes
// "write <tag full name> 4".
class ScriptedWritePathTest : public WritePathTest {
protected:
    // Call this once the tag has been added, because its full name is copied into the script text
    // here. The name is converted to UTF-8 since the script is a narrow string while FullName is
    // UTF-16.
    void NoteOnWrite(TTeg& tag) {
        tag.EnableProgramBeforeTagWrite = true;
        tag.SourceCodeWrite =
            scripts.Script("function OnWrite() Note('write " + win::Utf16ToUtf8(tag.FullName) + " 4') end");
    }

    // Built after the base class, so f already exists when the script runners are attached to it.
    TScriptNotes scripts{f};
};

// Follows one write through the whole pass: "30" is converted to 10 for the device, confirmed, and
// read back as 10 * 2 + 10 = 30.
TEST_F(WritePathTest, ConfirmedWriteReachesThePluginInDeviceUnitsAndReadsBack) {
    TTeg& tag = ScaledFloat("T1");
    f.Start();
    ASSERT_TRUE(QueueOperatorWrite(tag, "30"));
    EXPECT_TRUE(f.driver->HasWrites);

    WriteStep();

    EXPECT_THAT(f.PluginLines(), ElementsAre("write T1 10.000000"));
    EXPECT_FLOAT_EQ(tag.RequestRecord->ValueFloat, 30);
    // The record's text holds the raw value, while ValueFloat above holds the engineering value
    // calculated from it.
    EXPECT_EQ(tag.RequestRecord->ValueText, "10");
    // The message of a successful write names the value in the device's units, 10; a failed write
    // names the queued text instead.
    EXPECT_THAT(f.TraceWith("tag write"), ElementsAre("tag write T1: Запись в N1.D1.T1 значения 10"));
    ASSERT_EQ(f.distribution.publications.size(), 1u);
    const TPublishedRecord& published = f.distribution.publications[0].Records.at(0);
    EXPECT_EQ(published.Quality, 192);
    EXPECT_FLOAT_EQ(published.ValueFloat, 30);
    // Nothing may stay pending after a confirmed write: a flag or a list entry left here would
    // make a later pass handle the tag again.
    EXPECT_FALSE(device.HasWrites);
    EXPECT_TRUE(device.WriteList.Empty());
    EXPECT_FALSE(f.driver->HasWrites);
}

// With a limit of 3, attempts 1 and 2 leave the counter at 1 and 2 and put the entry back in the
// queue. Attempt 3 resets the counter to 0, queues nothing and publishes quality 0.
TEST_F(WritePathTest, RefusedAttemptsAreQueuedAgainUntilTheLimit) {
    TTeg& tag = ScaledFloat("refuseT1");
    // The loop below is written for exactly three attempts, so a different default has to stop the
    // test here.
    ASSERT_EQ(device.RepeatCountForWrite, 3);
    f.Start();
    ASSERT_TRUE(QueueOperatorWrite(tag, "30"));
    // Taken before the first pass, as the lower limit for the stamp that the final failure sets.
    const win::FILETIME started = win::GetSystemTimeAsFileTime();
    for (int attempt = 1; attempt <= 3; ++attempt) {
        SCOPED_TRACE(attempt);
        NextStep();
        WriteStep();
        const bool last = attempt == 3;
        EXPECT_THAT(f.PluginLines(), ElementsAre("write refuseT1 10.000000"));
        EXPECT_THAT(f.TraceWith("tag write"),
                    ElementsAre("tag write T1: Ошибка в процедуре записи N1.D1.T1 значения 30"));
        EXPECT_EQ(qrv_getTagRepeatCountForWrite(tag.PluginRecord), last ? 0 : attempt);
        ASSERT_EQ(f.distribution.publications.size(), 1u);
        const TPublishedRecord& published = f.distribution.publications[0].Records.at(0);
        // While attempts remain the value is still published with its own quality; only the last
        // failure takes it down to 0.
        EXPECT_EQ(published.Quality, last ? 0 : 192);
        EXPECT_FLOAT_EQ(published.ValueFloat, 30);
        // An assertion rather than an expectation, since entry 0 is read below when the write is
        // queued again.
        ASSERT_EQ(f.driver->IncomingWrites.Size(), last ? 0u : 1u);
        EXPECT_EQ(f.driver->HasWrites, !last);
        if (!last) {
            // The engineering text goes back into the queue, not the converted 10. Were it 10, the
            // next attempt would convert it once more, to (10 - 10) / 2 = 0.
            EXPECT_EQ(f.driver->IncomingWrites[0].ValueText, "30");
        }
    }
    // The final failure is stamped now, and the next conversion keeps quality 0.
    const _ZaprosFT& r = *tag.RequestRecord;
    EXPECT_GE(win::FileTimeToUInt64(r.TimeStamp), win::FileTimeToUInt64(started));
    EXPECT_EQ(win::FileTimeToUInt64(r.SuppliedTime), win::FileTimeToUInt64(r.TimeStamp));
    EXPECT_TRUE(r.StampSupplied);
    EXPECT_EQ(r.SuppliedQuality, 0);
}

// One pass with three outcomes: T1 is confirmed, T2 is refused by the plug-in and T3 is stopped by
// its bound before the plug-in is called. All three must share a single distribution, placed after
// the last message.
TEST_F(WritePathTest, EveryOutcomeOfAPassIsDistributedAtOnceAfterItsMessages) {
    TTeg& written = f.AddTag(device, "T1", OPCQX_TYPE_INT16);
    TTeg& refused = f.AddTag(device, "T2", OPCQX_TYPE_INT32, "refuseT2");
    TTeg& bounded = f.AddTag(device, "T3", OPCQX_TYPE_INT32);
    bounded.IsBoundMax = true;
    bounded.BoundMax = 100;
    f.Start();
    const OpcQX_FILETIME stamp{77, 88};
    // Gives T3's tag record a known value and an unmistakable time before the pass, so that the
    // checks can tell the restored value from the refused 100.5.
    qrv_setTagAsInt(bounded.PluginRecord, 42, 192, &stamp);
    QueueOperatorWrite(written, "12.7");
    QueueOperatorWrite(refused, "6");
    QueueOperatorWrite(bounded, "100.5");

    WriteStep();

    // The fraction of 12.7 is cut for the INT16 tag, and T3 is missing because 100.5 exceeds its
    // bound of 100.
    EXPECT_THAT(f.PluginLines(), ElementsAre("write T1 12", "write refuseT2 6"));
    EXPECT_THAT(f.TraceWith("tag write"),
                ElementsAre("tag write T1: Запись в N1.D1.T1 значения 12",
                            "tag write T2: Ошибка в процедуре записи N1.D1.T2 значения 6",
                            "tag write T3: Ошибка в процедуре записи N1.D1.T3 значения 100.5"));
    const auto calls = f.trace.Calls();
    // The last recorded call carries all 3 records, which proves both that there was one
    // distribution and that it came after the messages.
    ASSERT_EQ(calls.back(), "Distribute 3");
    ASSERT_EQ(f.distribution.publications.size(), 1u);
    const auto& records = f.distribution.publications[0].Records;
    // The refused value is never published: the tag record's value comes back.
    EXPECT_EQ(records.at(2).ValueInt32, 42);
    EXPECT_EQ(records.at(2).Quality, 192);
    EXPECT_EQ(records.at(2).TimeStamp.dwLowDateTime, 77u);
    EXPECT_EQ(records.at(2).TimeStamp.dwHighDateTime, 88u);
    // A value stopped by its bound does not count as an attempt, so it is not tried again, unlike
    // the refusal of T2.
    EXPECT_EQ(qrv_getTagRepeatCountForWrite(bounded.PluginRecord), 0);
    // Only the refused attempt of T2 is queued again.
    ASSERT_EQ(f.driver->IncomingWrites.Size(), 1u);
    EXPECT_EQ(f.driver->IncomingWrites[0].Tag, &refused);
}

// The plug-in sees the queued quality and time in the tag record while it
// writes; an unconfirmed record keeps them afterwards.
TEST_F(WritePathTest, TheTagRecordCarriesTheQueuedQualityTimeAndDate) {
    // The plug-in refuses this tag, so no read-back replaces the queued quality and time before
    // they are checked.
    TTeg& stamped = f.AddTag(device, "T1", OPCQX_TYPE_INT32, "refuseT1");
    TTeg& date = f.AddTag(device, "T2", OPCQX_TYPE_DATETIME);
    f.Start();
    TWriteEntry entry;
    entry.ValueText = "5";
    entry.Stamped = true;
    entry.Quality = 24;
    entry.TimeStamp = win::FILETIME{1000, 30000000};
    {
        // Direct calls of QueueTagWrite are made under WriteTagsLock. The block releases the lock
        // before the write step runs.
        win::CriticalSectionLock lock(f.core.WriteTagsLock);
        ASSERT_TRUE(QueueTagWrite(stamped, entry));
    }
    const win::FILETIME noon = FileTimeOf(2023, 3, 15, 12, 0, 0);
    // A date is queued as the two halves of its FILETIME in decimal, the high word first, with a
    // comma between them.
    ASSERT_TRUE(QueueOperatorWrite(
        date, std::to_string(noon.dwHighDateTime) + "," + std::to_string(noon.dwLowDateTime)));

    WriteStep();

    EXPECT_THAT(f.PluginLines(),
                ElementsAre("write refuseT1 5", "write T2 2023-03-15 12:00:00.000"));
    // The queued 24 is still in the tag record although the attempt failed.
    EXPECT_EQ(qrv_getTagQwality(stamped.PluginRecord), 24);
    OpcQX_FILETIME time{};
    ASSERT_TRUE(qrv_getTagTimeStamp(stamped.PluginRecord, &time));
    EXPECT_EQ(time.dwLowDateTime, 1000u);
    EXPECT_EQ(time.dwHighDateTime, 30000000u);
}

// The value and quality come back from the tag record, the time stays the
// written one, and the next conversion takes that quality once.
TEST_F(WritePathTest, AConfirmedTagShowsWhatTheDeviceKeptAtTheWrittenTime) {
    // For this id the test plug-in keeps 99 with quality 216 when 150 is written, so the value
    // read back differs from the value sent.
    TTeg& tag = f.AddTag(device, "T1", OPCQX_TYPE_INT32, "clampT1");
    f.Start();
    TWriteEntry entry;
    entry.ValueText = "150";
    entry.Stamped = true;
    // The stamp is given without a quality; the 216 expected below can then come only from the
    // read-back.
    entry.TimeStamp = win::FILETIME{1000, 30000000};
    {
        win::CriticalSectionLock lock(f.core.WriteTagsLock);
        ASSERT_TRUE(QueueTagWrite(tag, entry));
    }
    WriteStep();
    EXPECT_THAT(f.PluginLines(), ElementsAre("write clampT1 150"));
    const _ZaprosFT& r = *tag.RequestRecord;
    EXPECT_EQ(r.ValueInt32, 99);
    EXPECT_EQ(r.Quality, 216);
    // Only the value and the quality are taken from the read-back; the time is still the one
    // queued with the entry.
    EXPECT_EQ(win::FileTimeToUInt64(r.TimeStamp), win::FileTimeToUInt64(entry.TimeStamp));
    EXPECT_TRUE(r.StampSupplied);
    // The quality read back is kept here for the next conversion, which would otherwise not know
    // about it.
    EXPECT_EQ(r.SuppliedQuality, 216);
    ASSERT_EQ(f.distribution.publications.size(), 1u);
    EXPECT_EQ(f.distribution.publications[0].Records.at(0).ValueInt32, 99);
    EXPECT_EQ(f.distribution.publications[0].Records.at(0).Quality, 216);
}

// A subdevice whose one tag is out of bounds still writes its other tag.
TEST_F(WritePathTest, ARefusedValueLeavesTheOtherTagsOfItsSubdeviceToBeWritten) {
    TSubDevice& sub = f.AddSubDevice(device, "S1");
    TTeg& bounded = f.AddTag(sub, "T1", OPCQX_TYPE_INT32, "T1");
    // T1 is refused because 50 exceeds 10, while T2 in the same subdevice has no bound and must go
    // through.
    bounded.IsBoundMax = true;
    bounded.BoundMax = 10;
    TTeg& plain = f.AddTag(sub, "T2", OPCQX_TYPE_INT32, "T2");
    f.Start();
    QueueOperatorWrite(bounded, "50");
    QueueOperatorWrite(plain, "5");
    WriteStep();
    EXPECT_THAT(f.PluginLines(), ElementsAre("write T2 5"));
    // The refusal must not take the write mark off the subdevice: the test plug-in skips unmarked
    // subdevices, and T2 would then be lost.
    EXPECT_TRUE(qrv_getPluginNeedWrite(sub.PluginRecord));
}

// Texts that give no value in the device's terms are never handed over.
TEST_F(WritePathTest, ValuesThatCannotBeWrittenFailForGood) {
    struct TCase {
        const char* name;
        int type;
        const char* text;
    };
    // A is no number, B is empty, C is not finite, D lacks a numeric second word, and E is a
    // proper number that lies below the minimum of 10 set further down.
    const TCase cases[] = {{"A", OPCQX_TYPE_INT32, "abc"}, {"B", OPCQX_TYPE_INT32, ""},
                           {"C", OPCQX_TYPE_INT32, "inf"}, {"D", OPCQX_TYPE_DATETIME, "12,x"},
                           {"E", OPCQX_TYPE_INT32, "9.5"}};
    std::vector<TTeg*> tags;
    for (const TCase& c : cases) tags.push_back(&f.AddTag(device, c.name, c.type));
    tags.back()->IsBoundMin = true;
    tags.back()->BoundMin = 10;
    // The counterpart of the refused values: 100 is exactly on the bound, and bounds are
    // inclusive.
    TTeg& fine = f.AddTag(device, "F", OPCQX_TYPE_INT32);
    fine.IsBoundMax = true;
    fine.BoundMax = 100;
    f.Start();
    // Puts 42 into E's record, so that the last check can show the refused 9.5 did not replace it.
    qrv_setTagAsInt(tags.back()->PluginRecord, 42, 192, nullptr);
    for (size_t i = 0; i < tags.size(); ++i) QueueOperatorWrite(*tags[i], cases[i].text);
    QueueOperatorWrite(fine, "100");

    WriteStep();

    EXPECT_THAT(f.PluginLines(), ElementsAre("write F 100"));
    std::vector<std::string> expected;
    // Failure messages quote the text as it was queued, so case B expects a message ending in a
    // blank.
    for (const TCase& c : cases)
        expected.push_back(std::string("tag write ") + c.name + ": Ошибка в процедуре записи N1.D1." +
                           c.name + " значения " + c.text);
    expected.push_back("tag write F: Запись в N1.D1.F значения 100");
    EXPECT_EQ(f.TraceWith("tag write"), expected);
    // None of the failures is queued again: the same text would fail the same way in every later
    // pass.
    EXPECT_TRUE(f.driver->IncomingWrites.Empty());
    EXPECT_EQ(tags.back()->RequestRecord->ValueInt32, 42);
}

// The device gets the value the write check tested: a scaled tag's raw
// value within its type, 64-bit whole numbers exact. A script's write, which
// no side checks, is not handed over when it does not fit, and the tag keeps
// what the device holds.
TEST_F(WritePathTest, TheDeviceGetsTheRawValueTheCheckTested) {
    struct TCase {
        const char* name;
        int type;
        double koffA;  // 0: not scaled
        const char* text;
        const char* handedOver;  // null: refused
    };
    // Raw values are text / koffA. A gives 3000 / 0.1 = 30000, which fits INT16, while B gives
    // 40000, which exceeds 32767. C is 40000 / 100 = 400. D is 2^53 + 1, the first whole number a
    // double cannot hold, and G is one more than the largest UINT64.
    const TCase cases[] = {
        {"A", OPCQX_TYPE_INT16, 0.1, "3000", "30000"},
        {"B", OPCQX_TYPE_INT16, 0.1, "4000", nullptr},
        {"C", OPCQX_TYPE_INT16, 100, "40000", "400"},
        {"D", OPCQX_TYPE_INT64, 0, "9007199254740993", "9007199254740993"},
        {"E", OPCQX_TYPE_INT64, 0, "-9223372036854775808", "-9223372036854775808"},
        {"F", OPCQX_TYPE_UINT64, 0, "18446744073709551615", "18446744073709551615"},
        {"G", OPCQX_TYPE_UINT64, 0, "18446744073709551616", nullptr},
    };
    std::vector<TTeg*> tags;
    for (const TCase& c : cases) {
        TTeg& tag = f.AddTag(device, c.name, c.type);
        tag.TegCalculation = c.koffA != 0;
        tag.KoffA = c.koffA;
        tags.push_back(&tag);
    }
    f.Start();
    // B is refused, so its tag falls back to this raw 1234, which reads as 1234 * 0.1 = 123.4 and
    // is cut to 123.
    qrv_setTagAsInt(tags[1]->PluginRecord, 1234, 192, nullptr);
    for (size_t i = 0; i < tags.size(); ++i) {
        TWriteEntry entry;
        entry.ValueText = cases[i].text;
        entry.FromScript = true;
        // Script writes enter the queue through SetWriteTags, so the range check under test is the
        // one in the write step itself.
        SetWriteTags(*tags[i], entry);
    }

    WriteStep();

    std::vector<std::string> handedOver, messages;
    for (const TCase& c : cases) {
        if (c.handedOver) handedOver.push_back(std::string("write ") + c.name + " " + c.handedOver);
        // Successful writes name the raw value and refused ones the queued text, hence the two
        // sources for the last part of the message.
        messages.push_back(std::string("tag write ") + c.name + ": " +
                           (c.handedOver ? "Запись в" : "Ошибка в процедуре записи") + " N1.D1." + c.name +
                           " значения " + (c.handedOver ? c.handedOver : c.text));
    }
    EXPECT_EQ(f.PluginLines(), handedOver);
    EXPECT_EQ(f.TraceWith("tag write"), messages);
    EXPECT_EQ(tags[0]->RequestRecord->ValueInt16, 3000);
    EXPECT_EQ(tags[1]->RequestRecord->ValueInt16, 123);
    // The engineering value may exceed the range of INT16 as long as the raw 400 fits; the
    // record's field is wide enough to hold 40000.
    EXPECT_EQ(tags[2]->RequestRecord->ValueInt16, 40000);
    EXPECT_EQ(tags[3]->RequestRecord->ValueInt64, 9007199254740993);
    EXPECT_EQ(tags[4]->RequestRecord->ValueInt64, INT64_MIN);
    EXPECT_EQ(tags[5]->RequestRecord->ValueUInt64, UINT64_MAX);
    // G's record was never set and its write was refused, so the value is still 0.
    EXPECT_EQ(tags[6]->RequestRecord->ValueUInt64, 0u);
}

// A script's value that is not handed over, on a tag record the plug-in
// never set: the tag keeps the time the write gave it, not the record's 0.
TEST_F(WritePathTest, AValueNotHandedOverToANeverSetRecordKeepsTheWritesTime) {
    TTeg& tag = f.AddTag(device, "T1", OPCQX_TYPE_INT16);
    f.Start();
    TWriteEntry entry;
    // Exceeds 32767, the largest INT16, so the value is refused before the plug-in is called.
    entry.ValueText = "40000";
    entry.Stamped = true;
    entry.Quality = kQualityGood;
    entry.TimeStamp = FileTimeOf(2024, 3, 1, 10, 0, 0);
    entry.FromScript = true;
    SetWriteTags(tag, entry);

    WriteStep();

    EXPECT_THAT(f.PluginLines(), ElementsAre());
    EXPECT_EQ(win::FileTimeToUInt64(tag.RequestRecord->TimeStamp), win::FileTimeToUInt64(entry.TimeStamp));
}

// The refusal is still published, but with no tag left to write the plug-in's write function must
// not be called at all.
TEST_F(WritePathTest, NothingHandedOverCallsNoPlugin) {
    TTeg& tag = f.AddTag(device, "T1", OPCQX_TYPE_INT32);
    tag.IsBoundMax = true;
    tag.BoundMax = 1;
    f.Start();
    QueueOperatorWrite(tag, "2");
    WriteStep();
    EXPECT_EQ(f.state.writes, 0);
    // The plug-in's own count of tags to write must agree, since it is kept apart from the
    // server's write list.
    EXPECT_EQ(qrv_getPluginNumberWriteTags(device.PluginRecord), 0);
    EXPECT_EQ(f.distribution.publications.size(), 1u);
}

TEST_F(WritePathTest, TwoQueuedWritesOfATagLeaveOneEntryAndOneWrite) {
    TTeg& tag = f.AddTag(device, "T1", OPCQX_TYPE_INT32);
    f.Start();
    QueueOperatorWrite(tag, "5");
    // The second write replaces the first entry while it is still waiting, so the device never
    // gets the 5.
    QueueOperatorWrite(tag, "7");
    ASSERT_EQ(f.driver->IncomingWrites.Size(), 1u);
    EXPECT_EQ(f.driver->IncomingWrites[0].ValueText, "7");

    WriteStep();

    EXPECT_EQ(f.state.writes, 1);
    EXPECT_THAT(f.PluginLines(), ElementsAre("write T1 7"));
}

// Runs the stages by hand to look at the records between applying the queue and calling the
// plug-in, before any read-back could change them.
TEST_F(ScriptedWritePathTest, QueuedStampIsTheWritersAndNeverComesFromTheText) {
    TTeg& number = f.AddTag(device, "N", OPCQX_TYPE_INT32);
    TTeg& text = f.AddTag(device, "S", OPCQX_TYPE_STRING);
    NoteOnWrite(number);
    NoteOnWrite(text);
    f.Start();
    {
        win::CriticalSectionLock lock(f.core.WriteTagsLock);
        TWriteEntry entry;
        entry.ValueText = "12";
        entry.Stamped = true;
        entry.Quality = 24;
        entry.TimeStamp = win::FILETIME{1000, 30000000};
        entry.FromScript = true;
        ASSERT_TRUE(QueueTagWrite(number, entry));
    }
    // The text contains the "{:}" marks and numbers that resemble a quality and a time. It has to
    // stay an ordinary string value, with nothing split off.
    QueueOperatorWrite(text, "5{:}0{:}1,2{:}1");
    {
        win::CriticalSectionLock lock(f.core.WriteTagsLock);
        // Taking the queue needs the lock because other writers add to it; the entries are then
        // processed without the lock, as they already belong to the driver.
        f.driver->TakeWriteQueue();
    }
    f.driver->ProcessWriteQueue();

    const _ZaprosFT& n = *number.RequestRecord;
    EXPECT_EQ(n.ValueInt32, 12);
    EXPECT_EQ(n.Quality, 24);
    EXPECT_EQ(n.TimeStamp.dwHighDateTime, 30000000u);
    EXPECT_EQ(n.TimeStamp.dwLowDateTime, 1000u);
    EXPECT_TRUE(n.TimeStampSet);
    // Follows the entry's FromScript flag, which is set for the number and left unset for the
    // operator's write of the text.
    EXPECT_TRUE(number.WrittenByScript);
    const _ZaprosFT& s = *text.RequestRecord;
    EXPECT_EQ(s.ValueString, u"5{:}0{:}1,2{:}1");
    // An entry without a stamp gets 192, not some number out of its text.
    EXPECT_EQ(s.Quality, 192);
    EXPECT_FALSE(text.WrittenByScript);
    // Both scripts have already run at this point, although the plug-in has not been called yet.
    EXPECT_THAT(scripts.Notes(), ElementsAre("write N1.D1.N 4", "write N1.D1.S 4"));
    EXPECT_THAT(f.TraceWith("tag script"), ElementsAre());

    f.driver->HandleDeviceForWrite(device);
    EXPECT_THAT(f.PluginLines(), ElementsAre("write N 12", "write S 5{:}0{:}1,2{:}1"));
}

// A subdevice's tag is queued on the device's WriteList, but the plug-in's count and write mark
// are set on the subdevice's own record.
TEST_F(WritePathTest, SubDeviceTagIsListedOnItsDeviceAndWrittenThroughItsOwnRecord) {
    TSubDevice& sub = f.AddSubDevice(device, "S1");
    TTeg& tag = f.AddTag(sub, "S1T1", OPCQX_TYPE_INT32);
    f.Start();
    QueueOperatorWrite(tag, "3");
    {
        win::CriticalSectionLock lock(f.core.WriteTagsLock);
        f.driver->TakeWriteQueue();
    }
    f.driver->ProcessWriteQueue();

    EXPECT_TRUE(sub.HasWrites);
    EXPECT_TRUE(device.HasWrites);
    ASSERT_EQ(device.WriteList.Size(), 1u);
    EXPECT_EQ(device.WriteList[0].Tag, &tag);
    // The device's record counts only its own tags; the one write is counted on the subdevice's
    // record in the next check.
    EXPECT_EQ(qrv_getPluginNumberWriteTags(device.PluginRecord), 0);
    EXPECT_EQ(qrv_getPluginNumberWriteTags(sub.PluginRecord), 1);
    EXPECT_TRUE(qrv_getPluginNeedWrite(sub.PluginRecord));

    f.driver->HandleDeviceForWrite(device);
    EXPECT_THAT(f.PluginLines(), ElementsAre("write S1T1 3"));
    EXPECT_THAT(f.TraceWith("tag write"),
                ElementsAre("tag write S1T1: Запись в N1.D1.S1.S1T1 значения 3"));
}

TEST_F(WritePathTest, EmptyWriteListCallsNothingAndClearsTheFlag) {
    f.AddTag(device, "T1", OPCQX_TYPE_INT32);
    f.Start();
    // Sets the flag by hand with no entry behind it. The call must return 0, skip the plug-in and
    // clear the flag, or each later pass would stop at this device again.
    device.HasWrites = true;
    EXPECT_EQ(f.driver->HandleDeviceForWrite(device), 0);
    EXPECT_EQ(f.state.writes, 0);
    EXPECT_TRUE(f.distribution.publications.empty());
    EXPECT_FALSE(device.HasWrites);
}

TEST_F(WritePathTest, WritesOfSwitchedOffOrReadOnlyTagsAreNotQueued) {
    struct TCase {
        const char* what;
        bool tagOn, readOnly, scriptDevice, writeScript, deviceOn, nodeOn, thread;
        bool queued;
    };
    // A script device lifts the read-only rule, and a write script lifts the need for device and
    // node to be on. Being on a script device without a write script does not lift the latter. A
    // tag that is off and a node without a thread both prevent queueing.
    const TCase cases[] = {
        {"plain", true, false, false, false, true, true, true, true},
        {"tag off", false, false, false, false, true, true, true, false},
        {"read-only", true, true, false, false, true, true, true, false},
        {"read-only of a script device", true, true, true, false, true, true, true, true},
        {"device off", true, false, false, false, false, true, true, false},
        {"node off", true, false, false, false, true, false, true, false},
        {"script device without write script, device off", true, false, true, false, false, true,
         true, false},
        {"written by script, device and node off", true, false, true, true, false, false, true,
         true},
        {"node without a thread", true, false, false, false, true, true, false, false},
    };
    TTeg& tag = f.AddTag(device, "T1", OPCQX_TYPE_INT32);
    f.Start();
    // Kept because the loop takes the thread off the node in one case; its queue is still examined
    // through this pointer.
    TCommands* thread = f.node.Thread.load();
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        tag.Enabled = c.tagOn;
        tag.Access = c.readOnly ? TagAccess::ReadOnly : TagAccess::ReadWrite;
        tag.OnScriptDevice = c.scriptDevice;
        tag.EnableProgramBeforeTagWrite = c.writeScript;
        device.Enabled = c.deviceOn;
        f.node.Enabled = c.nodeOn;
        f.node.Thread = c.thread ? thread : nullptr;
        EXPECT_EQ(QueueOperatorWrite(tag, "1"), c.queued);
        EXPECT_EQ(thread->IncomingWrites.Size(), c.queued ? 1u : 0u);
        // Empties the queue so that the size seen in the next case comes from that case alone.
        thread->IncomingWrites.Clear();
    }
    // Puts the real thread back, so the model is whole again when the fixture is taken down.
    f.node.Thread = thread;
}

TEST_F(WritePathTest, ANewWriteStepStartsWithEveryDeviceLevelClear) {
    TSubDevice& sub = f.AddSubDevice(device, "S1");
    TSubDevice& nested = f.AddSubDevice(sub, "S2");
    TTeg& deep = f.AddTag(nested, "T1", OPCQX_TYPE_INT32, "T1");
    TTeg& own = f.AddTag(device, "T2", OPCQX_TYPE_INT32, "T2");
    f.Start();
    QueueOperatorWrite(deep, "1");
    WriteStep();
    // Proves that the first step left a flag behind; without it, the final checks would pass even
    // if nothing were cleared.
    ASSERT_TRUE(nested.HasWrites);
    // The test plug-in walks only subdevices marked for writing, so the
    // nested write comes back as failed: leave it out of the next step.
    f.driver->IncomingWrites.Clear();
    QueueOperatorWrite(own, "2");
    NextStep();
    WriteStep();
    EXPECT_THAT(f.PluginLines(), ElementsAre("write T2 2"));
    // The second step writes only the device's own tag, so flags from the first step must be gone
    // on both levels, in the server's objects and in the plug-in's record.
    EXPECT_FALSE(sub.HasWrites);
    EXPECT_FALSE(nested.HasWrites);
    EXPECT_FALSE(qrv_getPluginNeedWrite(nested.PluginRecord));
}

// Queue entries are applied in engineering units; the scripts' local writes
// keep the read-direction scaling.
TEST_F(WritePathTest, WrittenValueIsAppliedUnscaledWithItsBounds) {
    TTeg& tag = ScaledFloat("T1");
    tag.IsBoundMax = true;
    tag.BoundMax = 50;
    f.Start();
    const win::FILETIME now = win::GetSystemTimeAsFileTime();
    SetTagValueFromWrite(tag, "30", 192, now, false, TWriteScaling::Unscaled);
    EXPECT_FLOAT_EQ(tag.RequestRecord->ValueFloat, 30);
    // Here a value past the bound is brought down to it, 60 to 50, while the write step refuses
    // such a value.
    SetTagValueFromWrite(tag, "60", 192, now, false, TWriteScaling::Unscaled);
    EXPECT_FLOAT_EQ(tag.RequestRecord->ValueFloat, 50);
    // With scaling the text counts as a raw value: 15 * 2 + 10 = 40, which is within the bound of
    // 50.
    SetTagValueFromWrite(tag, "15", 192, now, true, TWriteScaling::Scaled);
    EXPECT_FLOAT_EQ(tag.RequestRecord->ValueFloat, 40);
    // The fifth argument sets this mark; the two calls before passed false.
    EXPECT_TRUE(tag.WrittenByScript);
}

TEST_F(WritePathTest, AWrittenValueKeepsThePreviousQualityAndTimeAndTakesItsOwn) {
    TTeg& tag = ScaledFloat("T1");
    f.Start();
    _ZaprosFT& r = *tag.RequestRecord;
    const win::FILETIME first{1000, 30000000};
    const win::FILETIME second{2000, 30000000};
    SetTagValueFromWrite(tag, "1", 24, first, false, TWriteScaling::Unscaled);
    // Set by hand to stand for an earlier read that supplied its own stamp; the second write has
    // to clear it.
    r.StampSupplied = true;
    SetTagValueFromWrite(tag, "2", 192, second, false, TWriteScaling::Unscaled);
    EXPECT_EQ(r.Quality, 192);
    // The previous quality and time are saved before the new ones overwrite them, so 24 and the
    // first time move here.
    EXPECT_EQ(r.PrevQuality, 24);
    EXPECT_EQ(win::FileTimeToUInt64(r.TimeStamp), win::FileTimeToUInt64(second));
    EXPECT_EQ(win::FileTimeToUInt64(r.PrevTimeStamp), win::FileTimeToUInt64(first));
    EXPECT_FALSE(r.StampSupplied) << "a supplied stamp of an earlier read must not outlive the write";
    EXPECT_TRUE(r.TimeStampSet);
}

}  // namespace
}  // namespace qrv::test
