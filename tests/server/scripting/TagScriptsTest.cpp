/*
 * Follows the read and write scripts of a tag from init through reads or writes to close, and
 * checks which readings reach the history. Each test sets the tag's flags and source text first,
 * then builds TTagScripts over the fixture's context and tag and fires events by hand. An event
 * returns an empty text when it succeeded or was skipped, otherwise the error. The scripts note
 * their calls in the global `calls`, which tells a skipped event from one that ran.
 */
#include "ObjectScriptFixture.h"
#include "scripting/ScriptBinding.h"
#include "scripting/TagScripts.h"

namespace {

using TagScripts = ObjectScriptTest;
namespace Event = qrv::TagScriptEvent;

// Gives the fixture's tag a history, so that the tests can count which events add a record.
class TagScriptsHistory : public TagScripts {
protected:
    void SetUp() override {
        // The flag is set before the request record is created, so that the record comes with a
        // history; HistorySize follows that pointer without a test.
        tag_.IsHDA = true;
        tag_.CreateRequestRecord().Quality = 192;
        ASSERT_NE(tag_.RequestRecord->History, nullptr);
    }
    size_t HistorySize() const { return tag_.RequestRecord->History->Records.size(); }
    // A new reading one second after the last, so it gets its own record.
    void NextReading() {
        // One second is added in FILETIME ticks to the tag's own stamp, so the tests need no clock
        // and no waiting.
        const uint64_t next = win::FileTimeToUInt64(tag_.RequestRecord->TimeStamp) + win::kFileTimeTicksPerSecond;
        tag_.RequestRecord->TimeStamp = win::UInt64ToFileTime(next);
    }
};

TEST_F(TagScripts, ReadScriptEvents) {
    tag_.EnableProgramAfterTagRead = true;
    tag_.SourceCodeRead = kRecordingScript;
    qrv::TTagScripts scripts(context_, tag_);
    for (int event : {Event::OnInit, Event::OnReadOrWrite, Event::OnReadOrWrite, Event::OnClose})
        EXPECT_EQ(scripts.RunReadScript(event), "") << event;
    // One letter per call, in order: init, two reads, close.
    EXPECT_EQ(Calls(scripts.Read.Lua()), "irrc");
    EXPECT_EQ(scripts.Read.Step, "OnClose(Read)");
    EXPECT_EQ(scripts.RunReadScript(1), "");
}

TEST_F(TagScripts, MissingReadFunctionBlocksEveryLaterEvent) {
    tag_.EnableProgramAfterTagRead = true;
    // OnRead is left out on purpose, while OnInit and OnClose would work.
    tag_.SourceCodeRead = "calls = '' function OnInit() calls = calls .. 'i' end "
                          "function OnClose() calls = calls .. 'c' end";
    qrv::TTagScripts scripts(context_, tag_);
    EXPECT_EQ(scripts.RunReadScript(Event::OnInit), "");
    EXPECT_EQ(scripts.RunReadScript(Event::OnReadOrWrite), "Function OnRead not found:T1");
    // The close reports nothing, yet OnClose did not run: `calls` stays "i". After a failed event
    // the read script is shut off altogether.
    EXPECT_EQ(scripts.RunReadScript(Event::OnClose), "");
    EXPECT_EQ(Calls(scripts.Read.Lua()), "i");
}

TEST_F(TagScripts, WriteScriptStillClosesAfterAFailedWrite) {
    tag_.EnableProgramBeforeTagWrite = true;
    tag_.SourceCodeWrite = "calls = '' function OnInit() calls = calls .. 'i' end "
                           "function OnWrite() error('bad value', 0) end "
                           "function OnClose() calls = calls .. 'c' end";
    qrv::TTagScripts scripts(context_, tag_);
    EXPECT_EQ(scripts.RunWriteScript(Event::OnInit), "");
    EXPECT_EQ(scripts.RunWriteScript(Event::OnReadOrWrite), "bad value");
    // The second write is skipped and does not repeat the error, but unlike in the read script
    // OnClose still runs, which gives "ic".
    EXPECT_EQ(scripts.RunWriteScript(Event::OnReadOrWrite), "");
    EXPECT_EQ(scripts.RunWriteScript(Event::OnClose), "");
    EXPECT_EQ(Calls(scripts.Write.Lua()), "ic");
}

TEST_F(TagScripts, WriteScriptTexts) {
    tag_.EnableProgramBeforeTagWrite = true;
    tag_.SourceCodeWrite = "function OnWrite() end";
    qrv::TTagScripts scripts(context_, tag_);
    // A missing OnInit is reported but does not block the script: the write that follows succeeds,
    // and the close then reports its own missing function.
    EXPECT_EQ(scripts.RunWriteScript(Event::OnInit), "Не найдена функция OnInit");
    EXPECT_EQ(scripts.Write.Step, "Script initialization(Write)");
    EXPECT_EQ(scripts.RunWriteScript(Event::OnReadOrWrite), "");
    EXPECT_EQ(scripts.RunWriteScript(Event::OnClose), "Function OnClose not found:T1");
}

TEST_F(TagScripts, CompileErrorOfTheWriteScriptIsCompiledAgainAtInitAndClose) {
    tag_.EnableProgramBeforeTagWrite = true;
    tag_.SourceCodeWrite = "function OnInit(";
    qrv::TTagScripts scripts(context_, tag_);
    // The wording of a syntax error comes from Lua, so the test asks just for some text. The write
    // in between stays silent, and the close reports an error again.
    EXPECT_NE(scripts.RunWriteScript(Event::OnInit), "");
    EXPECT_EQ(scripts.RunWriteScript(Event::OnReadOrWrite), "");
    EXPECT_NE(scripts.RunWriteScript(Event::OnClose), "");
}

TEST_F(TagScripts, StatesAreBoundToTheTag) {
    tag_.EnableProgramAfterTagRead = true;
    tag_.EnableProgramBeforeTagWrite = true;
    qrv::TTagScripts scripts(context_, tag_);
    // The two flags ask for the read and the write state; both are made here without firing an
    // event.
    ASSERT_TRUE(scripts.CreateScriptStates(true, true));
    for (qrv::TObjectScript* script : {&scripts.Read, &scripts.Write}) {
        lua_State* L = script->Lua();
        EXPECT_EQ(qrv::GetScriptNode(L), &node_);
        EXPECT_EQ(qrv::GetScriptDevice(L), &device_);
        EXPECT_EQ(qrv::GetScriptSubDevice(L), &subdevice_);
        EXPECT_EQ(qrv::GetScriptTag(L), &tag_);
        // Both states share the tag's bindings, but each is bound to the lock of its own script.
        EXPECT_EQ(qrv::GetScriptCritSection(L), &script->Lock);
    }
    // Separate states mean that the globals of one script are not seen by the other.
    EXPECT_NE(scripts.Read.Lua(), scripts.Write.Lua());
    scripts.FreeScriptStates();
    EXPECT_FALSE(scripts.Read.HasState());
    EXPECT_FALSE(scripts.Write.HasState());
}

TEST_F(TagScriptsHistory, EmptyReadScriptStillRecordsHistory) {
    tag_.EnableProgramAfterTagRead = true;
    qrv::TTagScripts scripts(context_, tag_);
    // With no source text there is no function to miss, so the event counts as successful and the
    // reading is recorded.
    EXPECT_EQ(scripts.RunReadScript(Event::OnReadOrWrite), "");
    EXPECT_EQ(HistorySize(), 1u);
}

TEST_F(TagScriptsHistory, HistoryOnlyAfterASuccessfulEvent) {
    tag_.EnableProgramAfterTagRead = true;
    // The counter makes just the second read fail, so a reading before, during and after the error
    // can be compared.
    tag_.SourceCodeRead = "n = 0 function OnRead() n = n + 1 if n == 2 then error('x') end end";
    qrv::TTagScripts scripts(context_, tag_);
    NextReading();
    EXPECT_EQ(scripts.RunReadScript(Event::OnReadOrWrite), "");
    EXPECT_EQ(HistorySize(), 1u);
    NextReading();
    EXPECT_NE(scripts.RunReadScript(Event::OnReadOrWrite), "");
    // The reading had a new time, so the unchanged count comes from the script error and not from
    // a repeated stamp.
    EXPECT_EQ(HistorySize(), 1u);
    // The failed script now only passes the readings on to the history.
    NextReading();
    EXPECT_EQ(scripts.RunReadScript(Event::OnReadOrWrite), "");
    EXPECT_EQ(HistorySize(), 2u);
}

TEST_F(TagScriptsHistory, DisabledScriptsPassEveryReadingAndWriteToTheHistory) {
    // Neither enable flag is set, so the events go past the scripts.
    qrv::TTagScripts scripts(context_, tag_);
    NextReading();
    EXPECT_EQ(scripts.RunWriteScript(Event::OnReadOrWrite), "");
    NextReading();
    EXPECT_EQ(scripts.RunReadScript(Event::OnReadOrWrite), "");
    // An init is no reading: it makes no state and adds no record, so the count of 2 comes from
    // the write and the read.
    EXPECT_EQ(scripts.RunReadScript(Event::OnInit), "");
    EXPECT_FALSE(scripts.Read.HasState());
    EXPECT_EQ(HistorySize(), 2u);
}

}  // namespace
