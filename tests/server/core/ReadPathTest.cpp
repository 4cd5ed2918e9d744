// The read of a due plug-in device through the paths test plug-in: read
// lists, the copy pass with its skips and its two distributions, the OnRead
// steps, the after-read scripts, termination, and the copy pass that a
// plug-in starts from a thread of its own.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "PathsFixture.h"
#include "ScriptNotes.h"
#include "core/PluginCallbacks.h"
#include "core/ScriptFailure.h"
#include "core/ScriptWriteQueueing.h"
#include "win/TextCodec.h"

namespace qrv::test {
namespace {

using ::testing::ElementsAre;

// Keeps the publication's order, so the ElementsAre checks below test order as well as content.
std::vector<std::string> Names(const TPublication& publication) {
    std::vector<std::string> names;
    for (const auto& record : publication.Records) names.push_back(record.Name);
    return names;
}

class ReadPathTest : public ::testing::Test {
protected:
    TPathsFixture f;
    // Refers to an object made by `f`, which must therefore be declared before it.
    TDevice& device = f.AddDevice("D1");
};

// The same model with the real script runners; every script notes its
// events as "device <name> <event>" and "read <tag full name> <event>".
class ScriptedReadPathTest : public ReadPathTest {
protected:
    // Replaces the target's whole script text, as NoteInitAndClose does, so a device can note
    // either its reading events or its init and close, not both.
    void NoteReadingEvents(TBaseDevice& target) {
        const std::string name = win::Utf16ToUtf8(target.Name);
        target.EnableScript = true;
        target.ScriptText = scripts.Script("function OnBeforeReading() Note('device " + name +
                                           " 1') end function OnAfterReading() Note('device " + name +
                                           " 2') end");
    }
    // OnInit and OnClose note events 0 and 3.
    static std::string InitAndClose(const std::string& label) {
        return "function OnInit() Note('" + label + " 0') end function OnClose() Note('" + label + " 3') end";
    }
    void NoteInitAndClose(TBaseDevice& target) {
        target.EnableScript = true;
        target.ScriptText = scripts.Script(InitAndClose("device " + win::Utf16ToUtf8(target.Name)));
    }
    // Sets the same source text as NoteOnRead; the later of the two calls wins for a tag.
    void NoteReadInitAndClose(TTeg& tag) {
        tag.EnableProgramAfterTagRead = true;
        tag.SourceCodeRead = scripts.Script(InitAndClose("read " + win::Utf16ToUtf8(tag.FullName)));
    }
    void NoteWriteInitAndClose(TTeg& tag) {
        tag.EnableProgramBeforeTagWrite = true;
        tag.SourceCodeWrite = scripts.Script(InitAndClose("write " + win::Utf16ToUtf8(tag.FullName)));
    }
    // `before` is put in front of the note inside OnRead, so it needs its own trailing space, and
    // the event is noted only after that code has run.
    void NoteOnRead(TTeg& tag, const std::string& before = {}) {
        tag.EnableProgramAfterTagRead = true;
        tag.SourceCodeRead = scripts.Script("function OnRead() " + before + "Note('read " +
                                            win::Utf16ToUtf8(tag.FullName) + " 4') end");
    }

    // Built on `f`, which exists by then because it belongs to the base class.
    TScriptNotes scripts{f};
};

// Each tag takes a different way through one read: T1 is copied, T2 skipped, T3 left unread, T4
// marked unread by its own script, T5 write-only and T6 disabled. S1T1 and S1T2 repeat the copied
// and the disabled case in a subdevice.
TEST_F(ScriptedReadPathTest, DueDeviceIsReadCopiedAndDistributedUnreadFirst) {
    TTeg& value = f.AddTag(device, "T1", OPCQX_TYPE_DOUBLE);
    value.IsHDA = true;
    TTeg& skipped = f.AddTag(device, "T2", OPCQX_TYPE_INT32, "skipT2");
    TTeg& leftUnread = f.AddTag(device, "T3", OPCQX_TYPE_INT32, "unreadT3");
    TTeg& markedUnread = f.AddTag(device, "T4", OPCQX_TYPE_INT32);
    TTeg& writeOnly = f.AddTag(device, "T5", OPCQX_TYPE_INT32);
    writeOnly.Access = TagAccess::WriteOnly;
    TTeg& disabled = f.AddTag(device, "T6", OPCQX_TYPE_INT32);
    TSubDevice& sub = f.AddSubDevice(device, "S1");
    TTeg& subTag = f.AddTag(sub, "S1T1", OPCQX_TYPE_INT32);
    TTeg& subDisabled = f.AddTag(sub, "S1T2", OPCQX_TYPE_INT32);
    NoteReadingEvents(device);
    NoteReadingEvents(sub);
    // T4 is left out of the loop because it gets a script of its own below.
    for (TTeg* tag : {&value, &skipped, &leftUnread, &writeOnly, &disabled, &subTag, &subDisabled})
        NoteOnRead(*tag);
    // OnRead of T4 writes it locally as never read.
    NoteOnRead(markedUnread, "server.WriteCurrentTag(0, 65534) ");
    f.Start();
    // Disabled only after Start, so both tags are registered and have request records; the read
    // itself has to pass them over.
    disabled.SetEnabled(false);
    subDisabled.SetEnabled(false);
    // Quality 192 is set here on purpose: the records must end with the 64 that the plug-in gives
    // during its read.
    qrv_setTagAsDouble(value.PluginRecord, 1.23456789, 192, nullptr);
    qrv_setTagAsInt(skipped.PluginRecord, 99, 192, nullptr);
    qrv_setTagAsInt(subTag.PluginRecord, 17, 192, nullptr);
    qrv_setTagAsInt(subDisabled.PluginRecord, 18, 192, nullptr);
    // The request record differs from the plug-in's 99, so a copy that should have been skipped
    // would show as a changed value.
    skipped.RequestRecord->ValueInt32 = 7;
    skipped.RequestRecord->Quality = 192;
    f.state.readQuality = 64;

    EXPECT_EQ(f.driver->GetDataFromController(), 0);

    // T5 and T6 never reach the plug-in. S1T2 does although it is disabled, and it is held back
    // only later, in the copy pass.
    EXPECT_THAT(f.PluginLines(),
                ElementsAre("read N1.D1.T1", "read N1.D1.T2", "read N1.D1.T3", "read N1.D1.T4",
                            "read N1.D1.S1.S1T1", "read N1.D1.S1.S1T2"));
    // The subdevice's second OnRead comes with its own after-read step.
    EXPECT_THAT(scripts.Notes(),
                ElementsAre("device D1 1", "device S1 1", "read N1.D1.T1 4", "read N1.D1.T3 4",
                            "read N1.D1.T4 4", "read N1.D1.S1.S1T1 4", "device D1 2",
                            "read N1.D1.S1.S1T1 4", "device S1 2"));
    EXPECT_THAT(f.TraceWith("device script"), ElementsAre());
    EXPECT_THAT(f.TraceWith("tag script"), ElementsAre());
    // The script's own write of T4 is published at once, before the pass's two.
    ASSERT_EQ(f.distribution.publications.size(), 3u);
    const TPublication& scriptWrite = f.distribution.publications[0];
    EXPECT_FALSE(scriptWrite.OutOfService);
    EXPECT_THAT(Names(scriptWrite), ElementsAre("N1.D1.T4"));
    EXPECT_EQ(scriptWrite.Records.at(0).Quality, kQualityNeverRead);
    const TPublication& unread = f.distribution.publications[1];
    // The unread tags go out first and flagged out of service. T4 is among them because the
    // quality is judged after OnRead: the plug-in gave it 64, but its script replaced that with
    // 65534.
    EXPECT_TRUE(unread.OutOfService);
    EXPECT_THAT(Names(unread), ElementsAre("N1.D1.T3", "N1.D1.T4"));
    const TPublication& updated = f.distribution.publications[2];
    EXPECT_FALSE(updated.OutOfService);
    EXPECT_THAT(Names(updated), ElementsAre("N1.D1.T1", "N1.D1.S1.S1T1"));

    const _ZaprosFT& r = *value.RequestRecord;
    // Rounded to six decimals, 1.23456789 becomes 1.234568, and the numeric value below is rounded
    // along with the text.
    EXPECT_EQ(r.ValueText, "1.234568");
    EXPECT_DOUBLE_EQ(r.ValueDouble, 1.234568);
    EXPECT_EQ(r.Quality, 64);
    EXPECT_EQ(r.TimeStamp.dwHighDateTime, 30000000u);
    EXPECT_EQ(r.TimeStamp.dwLowDateTime, 1000u);
    EXPECT_TRUE(r.StampSupplied);
    EXPECT_EQ(r.SuppliedQuality, 64);
    EXPECT_TRUE(r.TimeStampSet) << "the distribution must keep the plug-in's time stamp";
    // T1 is the tag with IsHDA set, and one read adds one history record.
    EXPECT_EQ(r.History->Records.size(), 1u);
    EXPECT_EQ(subTag.RequestRecord->ValueInt32, 17);
    // The plug-in record held 18, so the 0 shows that the copy pass left out the disabled
    // subdevice tag.
    EXPECT_EQ(subDisabled.RequestRecord->ValueInt32, 0);
    EXPECT_TRUE(qrv_getTagNeedScan(value.PluginRecord));
    EXPECT_TRUE(qrv_getTagNeedScan(subTag.PluginRecord));
    // A write-only tag is not marked for scanning, which is why it is missing from the plug-in's
    // lines.
    EXPECT_FALSE(qrv_getTagNeedScan(writeOnly.PluginRecord));
    EXPECT_EQ(skipped.RequestRecord->ValueInt32, 7);
    EXPECT_EQ(skipped.RequestRecord->Quality, 192);
}

// Each copy by type: value, quality and time stamp of the tag record.
TEST_F(ReadPathTest, CopyTakesEveryTypeWithThePluginsQualityAndTime) {
    TTeg& text = f.AddTag(device, "Str", OPCQX_TYPE_STRING);
    TTeg& empty = f.AddTag(device, "Empty", OPCQX_TYPE_STRING);
    TTeg& date = f.AddTag(device, "Date", OPCQX_TYPE_DATETIME);
    TTeg& flag = f.AddTag(device, "Flag", OPCQX_TYPE_BOOL);
    TTeg& scaled = f.AddTag(device, "Scaled", OPCQX_TYPE_INT32);
    // The copy applies A * value + B: the 10 set below becomes 2 * 10 + 1 = 21.
    scaled.TegCalculation = true;
    scaled.KoffA = 2;
    scaled.KoffB = 1;
    TTeg& real = f.AddTag(device, "Real", OPCQX_TYPE_FLOAT);
    f.Start();
    qrv_setTagAsString(text.PluginRecord, "abc", 192, nullptr);
    const win::FILETIME noon = FileTimeOf(2023, 3, 15, 12, 0, 0);
    // The FILETIME members are stored low part first, so the order of these two initialisers
    // matters.
    const OpcQX_FILETIME noonStamp{noon.dwLowDateTime, noon.dwHighDateTime};
    qrv_setTagAsDateTime(date.PluginRecord, &noonStamp, 192, nullptr);
    qrv_setTagAsBoolean(flag.PluginRecord, true, 192, nullptr);
    qrv_setTagAsInt(scaled.PluginRecord, 10, 192, nullptr);
    qrv_setTagAsFloat(real.PluginRecord, 2.5f, 192, nullptr);
    f.state.readQuality = 24;
    const win::FILETIME before{5, 6};
    // The record gets a recognisable earlier time, value and text, so that the Prev fields can be
    // told from defaults after the copy.
    date.RequestRecord->TimeStamp = before;
    date.RequestRecord->ValueDate = 1.5;
    date.RequestRecord->ValueDateText = u"earlier";

    f.driver->HandlePluginDevice(device);

    EXPECT_EQ(text.RequestRecord->ValueString, u"abc");
    EXPECT_EQ(empty.RequestRecord->ValueString, u"");
    EXPECT_EQ(date.RequestRecord->ValueDateText, u"2023-03-15 12:00:00.000");
    // Dates are counted in days from 30 December 1899: 15 March 2023 is day 45000, and noon adds
    // half a day.
    EXPECT_DOUBLE_EQ(date.RequestRecord->ValueDate, 45000.5);
    // The copy has to save the old time, value and text before it overwrites them.
    EXPECT_EQ(win::FileTimeToUInt64(date.RequestRecord->PrevTimeStamp), win::FileTimeToUInt64(before));
    EXPECT_DOUBLE_EQ(date.RequestRecord->PrevDate, 1.5);
    EXPECT_EQ(date.RequestRecord->PrevDateText, u"earlier");
    EXPECT_EQ(flag.RequestRecord->ValueBool, 1);
    EXPECT_EQ(scaled.RequestRecord->ValueInt32, 21);
    EXPECT_FLOAT_EQ(real.RequestRecord->ValueFloat, 2.5f);
    // Every type must take the same quality and time, including the text tag that was given no
    // value here.
    for (TTeg* tag : {&text, &empty, &date, &flag, &scaled, &real}) {
        SCOPED_TRACE(win::Utf16ToUtf8(tag->Name));
        EXPECT_EQ(tag->RequestRecord->Quality, 24);
        EXPECT_EQ(tag->RequestRecord->TimeStamp.dwHighDateTime, 30000000u);
        EXPECT_EQ(tag->RequestRecord->SuppliedTime.dwHighDateTime, 30000000u);
    }
}

// A tag record that the plug-in never set has no time of its own (its 0
// would be shown as 1601): the tag keeps the time it had, while a tag the
// plug-in stamped takes the plug-in's time.
TEST_F(ReadPathTest, ATagRecordThePluginNeverSetLeavesTheTagItsTime) {
    TTeg& untouched = f.AddTag(device, "Untouched", OPCQX_TYPE_INT32, "keepUntouched");
    TTeg& stamped = f.AddTag(device, "Stamped", OPCQX_TYPE_INT32);
    f.Start();
    const win::FILETIME built = FileTimeOf(2024, 3, 1, 10, 0, 0);
    // Both tags start from the same time, so a difference afterwards comes from the copy alone.
    for (TTeg* tag : {&untouched, &stamped}) tag->RequestRecord->TimeStamp = built;

    f.driver->HandlePluginDevice(device);

    // The quality is still taken over as never read; only the time is kept.
    EXPECT_EQ(untouched.RequestRecord->Quality, kQualityNeverRead);
    EXPECT_EQ(win::FileTimeToUInt64(untouched.RequestRecord->TimeStamp), win::FileTimeToUInt64(built));
    EXPECT_EQ(stamped.RequestRecord->TimeStamp.dwHighDateTime, 30000000u);
}

TEST_F(ScriptedReadPathTest, SubDeviceWhoseTaktIsNotDueIsLeftOut) {
    NoteOnRead(f.AddTag(device, "T1", OPCQX_TYPE_INT32));
    TSubDevice& sub = f.AddSubDevice(device, "S1");
    NoteOnRead(f.AddTag(sub, "S1T1", OPCQX_TYPE_INT32));
    NoteReadingEvents(sub);
    sub.ReadingIntervalTakt = 2;
    // StartNow makes a subdevice due whatever its takt is: the next test leaves it alone, and
    // there S1 takes part in the first read.
    sub.StartNow = false;
    f.Start();

    f.driver->HandlePluginDevice(device);

    // The flag tells the plug-in which subdevices to read. With it cleared, S1 gets no read, no
    // before-read or after-read script and no OnRead.
    EXPECT_FALSE(qrv_getPluginNeedScan(sub.PluginRecord));
    EXPECT_THAT(f.PluginLines(), ElementsAre("read N1.D1.T1"));
    EXPECT_THAT(scripts.Notes(), ElementsAre("read N1.D1.T1 4"));
}

TEST_F(ScriptedReadPathTest, ASubdeviceReadOnceIsLeftOutWhenItsTaktIsNotDue) {
    TSubDevice& sub = f.AddSubDevice(device, "S1");
    NoteOnRead(f.AddTag(sub, "S1T1", OPCQX_TYPE_INT32));
    NoteReadingEvents(sub);
    sub.ReadingIntervalTakt = 2;
    f.Start();
    f.driver->HandlePluginDevice(device);
    // Asserted so that the false after the second read is known to be a change made by that read.
    ASSERT_TRUE(qrv_getPluginNeedScan(sub.PluginRecord));
    scripts.ClearNotes();
    // Empties the plug-in's notes, so the check below sees the second read only.
    f.state.lineCount = 0;

    f.driver->HandlePluginDevice(device);

    EXPECT_FALSE(qrv_getPluginNeedScan(sub.PluginRecord));
    EXPECT_THAT(f.PluginLines(), ElementsAre());
    EXPECT_THAT(scripts.Notes(), ElementsAre());
}

TEST_F(ScriptedReadPathTest, ADisabledSubdeviceIsNeitherReadNorFinished) {
    NoteOnRead(f.AddTag(device, "T1", OPCQX_TYPE_INT32));
    TSubDevice& sub = f.AddSubDevice(device, "S1");
    NoteOnRead(f.AddTag(sub, "S1T1", OPCQX_TYPE_INT32));
    NoteReadingEvents(sub);
    f.Start();
    sub.Enabled = false;
    // Set by hand, as an earlier read could have left it: a disabled subdevice must stay out even
    // when its flag still asks for a scan.
    qrv_setPluginNeedScan(sub.PluginRecord, true);

    f.driver->HandlePluginDevice(device);

    EXPECT_THAT(f.PluginLines(), ElementsAre("read N1.D1.T1"));
    // T1's note shows that the device's own read went on normally without the subdevice.
    EXPECT_THAT(scripts.Notes(), ElementsAre("read N1.D1.T1 4"));
}

// Termination inside a subdevice's before-read script: no plug-in read and
// nothing distributed; inside a subdevice tag's second OnRead: the
// subdevice's after-read script does not run.
TEST_F(ReadPathTest, TerminationInsideTheSubdeviceStepsEndsTheRead) {
    TSubDevice& sub = f.AddSubDevice(device, "S1");
    TTeg& subTag = f.AddTag(sub, "S1T1", OPCQX_TYPE_INT32);
    subTag.EnableProgramAfterTagRead = true;
    sub.EnableScript = true;
    device.EnableScript = true;
    f.Start();
    f.scripts.onDeviceEvent = [&](TBaseDevice& d, int event) {
        // Terminates from inside the script call, at a point where both before-read scripts have
        // run but the plug-in has not been entered.
        if (&d == &sub && event == ScriptEvent::OnBeforeReading) f.driver->Terminate();
    };
    EXPECT_EQ(f.driver->HandlePluginDevice(device), -1);
    EXPECT_EQ(f.state.reads, 0);
    EXPECT_TRUE(f.distribution.publications.empty());
    // The prefix also matches "device script" log lines, so this exact list shows as well that no
    // script failure was logged and no after-read event ran.
    EXPECT_THAT(f.TraceWith("device "), ElementsAre("device D1 1", "device S1 1"));
}

TEST_F(ReadPathTest, TerminationInsideTheSubdeviceFinishingStopsBeforeTheNextTag) {
    TSubDevice& sub = f.AddSubDevice(device, "S1");
    for (const char* name : {"S1T1", "S1T2"})
        f.AddTag(sub, name, OPCQX_TYPE_INT32).EnableProgramAfterTagRead = true;
    sub.EnableScript = true;
    f.Start();
    int reads = 0;
    f.scripts.onRead = [&](TTeg&) {
        // The first two calls come from the copy pass, S1T1 and S1T2. The third is S1T1 again, in
        // the subdevice's finishing step, so the stop falls between the two tags of that step.
        if (++reads == 3) f.driver->Terminate();
    };
    EXPECT_EQ(f.driver->HandlePluginDevice(device), -1);
    EXPECT_THAT(f.TraceWith("read "),
                ElementsAre("read N1.D1.S1.S1T1 4", "read N1.D1.S1.S1T2 4", "read N1.D1.S1.S1T1 4"));
    // Only the before-read event of S1: its after-read script comes after the tags' second OnRead
    // and is not reached. D1 has no script enabled here, so it leaves no line.
    EXPECT_THAT(f.TraceWith("device "), ElementsAre("device S1 1"));
}

TEST_F(ReadPathTest, TerminationDuringTheCopyPassDistributesNothing) {
    f.AddTag(device, "T1", OPCQX_TYPE_INT32);
    f.AddTag(device, "T2", OPCQX_TYPE_INT32);
    device.EnableScript = true;
    f.Start();
    // The tags enable no read program, yet the copy pass still calls the runner for a copied tag;
    // the history step hangs on that call too.
    f.scripts.onRead = [&](TTeg&) { f.driver->Terminate(); };

    EXPECT_EQ(f.driver->HandlePluginDevice(device), -1);

    // Distribution comes after the loop over the tags, so T1, although already copied, is not sent
    // either.
    EXPECT_TRUE(f.distribution.publications.empty());
    EXPECT_THAT(f.TraceWith("read "), ElementsAre("read N1.D1.T1 4"));
    EXPECT_THAT(f.TraceWith("device "), ElementsAre("device D1 1"));
}

TEST_F(ReadPathTest, ScriptFailuresAreLoggedAndTheReadGoesOn) {
    f.AddTag(device, "T1", OPCQX_TYPE_INT32);
    device.EnableScript = true;
    f.Start();
    // The keys are the runner's own call lines, so each of the three steps fails with its own
    // text.
    f.scripts.errors = {{"device D1 1", "before"}, {"device D1 2", "after"},
                        {"read N1.D1.T1 4", "onread"}};

    f.driver->HandlePluginDevice(device);

    // The after-read failure carries the device's name in front of its text, while the before-read
    // failure is logged as it is.
    EXPECT_THAT(f.TraceWith("device script"),
                ElementsAre("device script N1.D1: before", "device script N1.D1: D1 >> after"));
    EXPECT_THAT(f.TraceWith("tag script"), ElementsAre("tag script T1: N1.D1.T1 >> onread"));
    // None of the three failures stops the values from going out.
    ASSERT_EQ(f.distribution.publications.size(), 1u);
}

// In record order, to be read alongside Names().
std::vector<int32_t> Qualities(const TPublication& publication) {
    std::vector<int32_t> qualities;
    for (const auto& record : publication.Records) qualities.push_back(record.Quality);
    return qualities;
}

// The failed script is not run again, so its tags and those of its
// subdevices are served as bad from the failure on, in the publication
// that the failure makes, and the system messages say so once.
TEST_F(ReadPathTest, AFailedDeviceScriptServesItsTagsAsBadAndTellsTheSystemMessagesOnce) {
    f.AddTag(device, "T1", OPCQX_TYPE_INT32);
    f.AddTag(f.AddSubDevice(device, "S1"), "S1T1", OPCQX_TYPE_INT32);
    device.EnableScript = true;
    f.Start();
    f.driver->HandlePluginDevice(device);
    ASSERT_EQ(f.distribution.publications.size(), 1u);
    ASSERT_THAT(Qualities(f.distribution.publications[0]), ElementsAre(192, 192));

    // The after-read script runs once the values have gone out, so this read publishes twice: its
    // normal values at index 1, and the same tags as bad at index 2.
    f.scripts.errors = {{"device D1 2", "after"}};
    f.driver->HandlePluginDevice(device);
    ASSERT_EQ(f.distribution.publications.size(), 3u);
    EXPECT_THAT(Names(f.distribution.publications[2]), ElementsAre("N1.D1.T1", "N1.D1.S1.S1T1"));
    EXPECT_THAT(Qualities(f.distribution.publications[2]),
                ElementsAre(kQualityConfigError, kQualityConfigError));
    EXPECT_TRUE(device.ScriptFailed);
    EXPECT_THAT(f.TraceWith("device err"), ElementsAre("device err N1.D1: D1 >> after"));
    // The runner would still return the error, but the message list must not grow with another
    // read.
    f.driver->HandlePluginDevice(device);
    EXPECT_THAT(f.TraceWith("device err"), ElementsAre("device err N1.D1: D1 >> after"));
}

// A failed node script serves the tags of the node's devices as bad from
// then on, and the system messages say so once.
TEST_F(ReadPathTest, AFailedNodeScriptServesTheTagsOfItsDevicesAsBadAndTellsTheSystemMessagesOnce) {
    f.AddTag(device, "T1", OPCQX_TYPE_INT32);
    f.AddTag(f.AddSubDevice(device, "S1"), "S1T1", OPCQX_TYPE_INT32);
    f.Start();
    f.driver->HandlePluginDevice(device);
    ASSERT_EQ(f.distribution.publications.size(), 1u);
    ASSERT_THAT(Qualities(f.distribution.publications[0]), ElementsAre(192, 192));

    ShowFailedNodeScript(f.node, "node failed");
    // The repeated call must add neither a publication nor a second system message.
    ShowFailedNodeScript(f.node, "node failed");
    ASSERT_EQ(f.distribution.publications.size(), 2u);
    EXPECT_THAT(Names(f.distribution.publications[1]), ElementsAre("N1.D1.T1", "N1.D1.S1.S1T1"));
    EXPECT_THAT(Qualities(f.distribution.publications[1]),
                ElementsAre(kQualityConfigError, kQualityConfigError));
    // The tag reports the failure of its node's script, although no script of the device itself
    // has failed.
    EXPECT_TRUE(device.Tags.front()->FedByFailedScript());
    EXPECT_THAT(f.TraceWith("node err"), ElementsAre("node err N1: node failed"));
}

// A script's write went out with the write step; the read that follows
// finds the tag record as the write left it and does not send it again.
// A read that renews the record, and the reads after it, distribute as ever.
TEST_F(ReadPathTest, AValueAScriptWroteIsDistributedOnceAndRepeatedByLaterReads) {
    // The plug-in leaves T1's record as it finds it and renews T2's, so the same write can be
    // followed by both kinds of read.
    TTeg& kept = f.AddTag(device, "T1", OPCQX_TYPE_INT32, "keepT1");
    TTeg& renewed = f.AddTag(device, "T2", OPCQX_TYPE_INT32);
    f.Start();
    for (TTeg* tag : {&kept, &renewed}) {
        TWriteEntry entry;
        entry.ValueText = "5";
        entry.Stamped = true;
        entry.TimeStamp = FileTimeOf(2024, 3, 1, 10, 0, 0);
        // Marks the value as written by a script, the case whose repetition the next read has to
        // leave out.
        entry.FromScript = true;
        SetWriteTags(*tag, entry);
    }
    // Carries out both queued writes in one step, which makes a single publication.
    f.driver->SetDataToController();
    ASSERT_EQ(f.distribution.publications.size(), 1u);
    EXPECT_THAT(Names(f.distribution.publications[0]), ElementsAre("N1.D1.T1", "N1.D1.T2"));

    // Expected names per read: the first leaves out T1, whose record is still as the write left
    // it, and the second sends both tags again.
    const std::vector<std::vector<std::string>> reads{{"N1.D1.T2"}, {"N1.D1.T1", "N1.D1.T2"}};
    for (size_t i = 0; i < reads.size(); ++i) {
        f.driver->HandlePluginDevice(device);
        // The write step made the first publication, so read 1 brings the count to 2 and read 2 to
        // 3.
        ASSERT_EQ(f.distribution.publications.size(), i + 2) << "read " << i + 1;
        const TPublication& publication = f.distribution.publications.back();
        EXPECT_EQ(Names(publication), reads[i]) << "read " << i + 1;
        // The first record is T2 after read 1 and T1 after read 2; both were written as 5.
        EXPECT_EQ(publication.Records.at(0).ValueInt32, 5);
    }
}

TEST_F(ReadPathTest, AnEscapedExceptionRemovesTheReadEntryButRunsTheAfterReadScript) {
    f.AddTag(device, "T1", OPCQX_TYPE_INT32);
    device.EnableScript = true;
    f.Start();
    // The exception is raised in the host's read call, outside the plug-in, so the plug-in's own
    // read count stays at 0.
    f.host.throwOnRead = true;

    f.driver->HandlePluginDevice(device);
    // The error is logged between the two script events: the after-read script still runs, while
    // nothing is distributed.
    EXPECT_THAT(f.TraceWith("device "),
                ElementsAre("device D1 1", "device script N1.D1: error plugin read ", "device D1 2"));
    EXPECT_TRUE(f.distribution.publications.empty());

    // The failed read took the entry point out of the record, so this one finds none and logs that
    // instead of calling the plug-in.
    f.driver->HandlePluginDevice(device);
    EXPECT_TRUE(f.trace.Contains("QRV read function == NULL"));
    EXPECT_EQ(f.state.reads, 0);
}

TEST_F(ReadPathTest, CopyPassFromAPluginThreadWaitsForTheDevicePass) {
    TTeg& tag = f.AddTag(device, "T1", OPCQX_TYPE_INT32);
    f.Start();
    qrv_setTagAsInt(tag.PluginRecord, 5, 192, nullptr);
    OpcQX_tag_t* records[] = {tag.PluginRecord};
    std::atomic<bool> started{false};
    std::atomic<bool> done{false};
    // Declared outside the block so that it can be joined after the lock is released; joining
    // while the lock is held would wait forever, because the thread needs that lock to finish.
    std::thread plugin;
    {
        // Stands in for a device pass that is under way on the node thread.
        win::CriticalSectionLock pass(device.PassLock);
        plugin = std::thread([&] {
            started = true;
            // Fetched from the plug-in record, the way a plug-in gets its callbacks.
            EXPECT_TRUE(qrv_getPluginMethodSyncDriverData(device.PluginRecord)(device.PluginRecord,
                                                                               records, 1));
            done = true;
        });
        EXPECT_TRUE(WaitUntil([&] { return started.load(); }));
        // `started` is set before the call and does not show that the call has reached the lock,
        // so the thread gets 50 ms in which it would finish if nothing held it.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_FALSE(done);
        EXPECT_TRUE(f.distribution.publications.empty());
    }
    plugin.join();
    ASSERT_EQ(f.distribution.publications.size(), 1u);
    EXPECT_EQ(tag.RequestRecord->ValueInt32, 5);
    // A missing array is an error even with a count of 0.
    EXPECT_EQ(f.driver->HandleReadFromDevice(device, nullptr, 0), -1) << "no array";
}

TEST_F(ReadPathTest, SwitchedOffNodeMarksItsTagsNeverRead) {
    TTeg& first = f.AddTag(device, "T1", OPCQX_TYPE_INT32);
    TSubDevice& sub = f.AddSubDevice(device, "S1");
    TTeg& second = f.AddTag(sub, "S1T1", OPCQX_TYPE_INT32);
    f.Start();
    // Good quality to begin with, so the never-read quality below must come from the marking.
    first.RequestRecord->Quality = 192;
    second.RequestRecord->Quality = 192;

    f.driver->MarkNodeTagsUnread();

    ASSERT_EQ(f.distribution.publications.size(), 1u);
    const TPublication& published = f.distribution.publications[0];
    // Unlike the unread tags of a normal read, these go out without the out-of-service flag, in
    // one publication together with the subdevice's tags.
    EXPECT_FALSE(published.OutOfService);
    EXPECT_THAT(Names(published), ElementsAre("N1.D1.T1", "N1.D1.S1.S1T1"));
    for (const auto& record : published.Records) EXPECT_EQ(record.Quality, kQualityNeverRead);
}

TEST_F(ScriptedReadPathTest, ScriptDeviceInitialisesAndClosesItsScriptsOnce) {
    // This protocol name is what makes InitDeviceScripts act; a device without it is covered by
    // the last test.
    device.ProtocolName = "SCRIPT";
    NoteInitAndClose(device);
    TTeg& tag = f.AddTag(device, "T1", OPCQX_TYPE_INT32);
    NoteReadInitAndClose(tag);
    NoteWriteInitAndClose(tag);
    TSubDevice& sub = f.AddSubDevice(device, "S1");
    NoteInitAndClose(sub);
    NoteReadInitAndClose(f.AddTag(sub, "S1T1", OPCQX_TYPE_INT32));
    TTeg& disabledTag = f.AddTag(device, "T2", OPCQX_TYPE_INT32);
    NoteReadInitAndClose(disabledTag);
    TSubDevice& disabledSub = f.AddSubDevice(device, "S2");
    NoteInitAndClose(disabledSub);
    f.Start();
    // Disabled after Start and before the init step, so T2 and S2 are registered but must show up
    // in neither the init notes nor the close notes.
    disabledTag.SetEnabled(false);
    disabledSub.Enabled = false;

    f.driver->InitDeviceScripts(device);
    f.driver->CloseDeviceScripts(device);
    // The second close must add no notes, because the scripts are already closed.
    f.driver->CloseDeviceScripts(device);

    EXPECT_THAT(f.trace.Calls(), ElementsAre());
    // Init goes through the tags and then the enabled subdevice with its tag. D1 itself has no
    // event 0 in this list, while closing does begin with its event 3. For a tag, the read script
    // comes before the write script.
    EXPECT_THAT(scripts.Notes(),
                ElementsAre("read N1.D1.T1 0", "write N1.D1.T1 0", "device S1 0",
                            "read N1.D1.S1.S1T1 0", "device D1 3", "read N1.D1.T1 3",
                            "write N1.D1.T1 3", "device S1 3", "read N1.D1.S1.S1T1 3"));
}

TEST_F(ScriptedReadPathTest, SwitchingAScriptDeviceOnInitialisesItsScriptsThroughItsNodeThread) {
    device.ProtocolName = "SCRIPT";
    NoteReadInitAndClose(f.AddTag(device, "T1", OPCQX_TYPE_INT32));
    f.Start();
    device.SetOnOff(false);
    // Drops whatever switching off noted, so only the events of switching on remain.
    scripts.ClearNotes();

    device.SetOnOff(true);

    // Switching on is enough: the test makes no InitDeviceScripts call of its own, and the device
    // is linked to the driver by Start.
    EXPECT_THAT(scripts.Notes(), ElementsAre("read N1.D1.T1 0"));
    EXPECT_TRUE(device.ScriptsInitialised);
}

TEST_F(ScriptedReadPathTest, OtherDevicesInitialiseNoScripts) {
    NoteReadInitAndClose(f.AddTag(device, "T1", OPCQX_TYPE_INT32));
    f.Start();
    // The device keeps its default protocol, so the call must leave the flag unset, run no script
    // and log nothing, even though T1 has an OnInit.
    f.driver->InitDeviceScripts(device);
    EXPECT_FALSE(device.ScriptsInitialised);
    EXPECT_TRUE(scripts.Notes().empty());
    EXPECT_TRUE(f.trace.Calls().empty());
}

}  // namespace
}  // namespace qrv::test
