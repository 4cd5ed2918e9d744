// The communication node: switching, connection requests, its own script
// events, its log and its command buffer.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "Fakes.h"
#include "support/DataFolder.h"
#include "core/CommNode.h"
#include "core/CoreContext.h"

using namespace qrv;
using namespace qrv::test;
using Calls = std::vector<std::string>;

namespace {

class CommNode : public ::testing::Test {
protected:
    CommNode() {
        context.ScriptEngine = &engine;
        context.Shell.DataFolder = folder.Path();
        node.NameInTree = "N1";
    }

    // A script state whose answers the test sets before InitLuaState.
    TFakeScriptState& NextState() {
        engine.next = std::make_unique<TFakeScriptState>(trace);
        return *engine.next;
    }
    void InitScript(const std::string& source = "src") {
        node.EnableScript = true;
        node.SourceCodeScript = source;
        node.InitLuaState();
        trace.Clear();
    }

    TDataFolder folder;
    TCallTrace trace;
    TFakeScriptEngine engine{trace};
    TCoreContext context;
    TCommNode node{context};
};

TWriteEntry EntryFor(void* tag, INodeDevice* device) {
    TWriteEntry entry;
    entry.Tag = static_cast<TTeg*>(tag);
    entry.Device = device;
    entry.ValueText = "1";
    return entry;
}

}  // namespace

TEST_F(CommNode, SwitchingOffDropsOnlyThisNodesQueuedWritesAndOnlyWhenOn) {
    TCommNode other(context);
    TFakeDevice mine(trace, &node, "D1");
    TFakeDevice foreign(trace, &other, "D9");
    TFakeDriver driver(context, &node, trace);
    ASSERT_EQ(node.Thread, &driver);
    int a = 0, b = 0, c = 0;
    driver.IncomingWrites.AddOrReplace(EntryFor(&a, &mine));
    driver.IncomingWrites.AddOrReplace(EntryFor(&b, &foreign));
    driver.IncomingWrites.AddOrReplace(EntryFor(&c, nullptr));

    EXPECT_FALSE(node.SetOnOff(false));
    EXPECT_FALSE(node.Enabled);
    ASSERT_EQ(driver.IncomingWrites.Size(), 2u);
    EXPECT_EQ(driver.IncomingWrites[0].Device, &foreign);

    driver.IncomingWrites.AddOrReplace(EntryFor(&a, &mine));
    node.SetOnOff(false);  // already off: the queue stays
    EXPECT_EQ(driver.IncomingWrites.Size(), 3u);
    EXPECT_TRUE(node.SetOnOff(true));
    EXPECT_TRUE(node.Enabled);
}

TEST_F(CommNode, ConnectionRequestsRunTheThreadsStepsWhenThereIsOne) {
    node.OpenConnection();  // no thread yet: nothing happens
    {
        TFakeDriver driver(context, &node, trace);
        node.OpenConnection();
        node.CloseConnection();
    }
    EXPECT_EQ(node.Thread, nullptr);  // the thread cleared itself
    node.CloseConnection();
    EXPECT_EQ(trace.Calls(), (Calls{"OpenConnection", "CloseConnection"}));
}

TEST_F(CommNode, ActiveTagsCountUpAndDown) {
    node.AddActiveTag(nullptr);
    node.AddActiveTag(nullptr);
    node.RemoveActiveTag(nullptr);
    EXPECT_EQ(node.ActiveTags, 1);
}

TEST_F(CommNode, ScriptWithSyntaxErrorIsFailedSilentlyAndNeverRuns) {
    NextState().load = {TScriptOutcome::Error, "[string]:1: syntax error"};
    node.EnableScript = true;
    node.SourceCodeScript = "if";
    node.InitLuaState();
    EXPECT_EQ(trace.Calls(), (Calls{"CreateNodeState N1", "BindNode N1", "LoadChunk if"}));
    EXPECT_EQ(engine.boundLock, &node.ScriptLock);
    EXPECT_TRUE(node.ScriptFailed);
    trace.Clear();
    for (int event : {ScriptEvent::OnInit, ScriptEvent::OnBeforeReading, ScriptEvent::OnClose})
        EXPECT_EQ(node.RunScriptEvent(event), "");
    EXPECT_TRUE(trace.Calls().empty());
}

TEST_F(CommNode, LoadOnlyRunsTheChunkUnguardedOnce) {
    NextState();
    node.EnableScript = true;
    node.SourceCodeScript = "x = 1";
    node.InitLuaState();
    EXPECT_EQ(trace.Calls(), (Calls{"CreateNodeState N1", "BindNode N1", "LoadChunk x = 1", "RunChunk"}));
    EXPECT_TRUE(node.ScriptLoaded);
    trace.Clear();
    EXPECT_EQ(node.RunScriptEvent(ScriptEvent::LoadOnly), "");
    EXPECT_TRUE(trace.Calls().empty());
}

TEST_F(CommNode, MissingOnInitIsReportedOnceThenNothingRuns) {
    NextState().functions = {"OnBeforeReading"};
    InitScript();
    EXPECT_EQ(node.RunScriptEvent(ScriptEvent::OnInit), "Function OnInit not found:N1");
    EXPECT_EQ(trace.Calls(), (Calls{"CollectGarbage", "HasFunction OnInit", "ClearStack"}));
    EXPECT_TRUE(node.ScriptFailed);
    trace.Clear();
    EXPECT_EQ(node.RunScriptEvent(ScriptEvent::OnBeforeReading), "");
    EXPECT_TRUE(trace.Calls().empty());
}

TEST_F(CommNode, EventRunsItsFunctionWithItsFlagAndPhase) {
    NextState();
    InitScript();
    EXPECT_EQ(node.RunScriptEvent(ScriptEvent::OnBeforeReading), "");
    EXPECT_EQ(trace.Calls(),
              (Calls{"CollectGarbage", "HasFunction OnBeforeReading", "CallFunction OnBeforeReading"}));
    EXPECT_FALSE(node.OnInit);
    EXPECT_TRUE(node.OnBeforeReading);
    EXPECT_FALSE(node.OnAfterReading);
    EXPECT_FALSE(node.OnClose);
    EXPECT_EQ(node.ScriptPhase, "OnBeforeReading");
    EXPECT_FALSE(node.ScriptFailed);
    EXPECT_EQ(node.RunScriptEvent(ScriptEvent::OnAfterReading), "");
    EXPECT_TRUE(node.OnAfterReading);
    EXPECT_FALSE(node.OnBeforeReading);
}

TEST_F(CommNode, RunErrorIsReturnedAndFailsTheScript) {
    NextState().call = {TScriptOutcome::Error, "[string]:3: attempt to call a nil value"};
    InitScript();
    EXPECT_EQ(node.RunScriptEvent(ScriptEvent::OnInit), "[string]:3: attempt to call a nil value");
    EXPECT_TRUE(node.ScriptFailed);
    EXPECT_EQ(trace.Calls().back(), "ClearStack");
}

TEST_F(CommNode, PanicTextsKeepTheirSpelling) {
    const std::pair<int, const char*> cases[] = {
        {ScriptEvent::OnInit, "LUA at panic (OnInit)"},
        {ScriptEvent::OnBeforeReading, "Lua at panic (OnBeforeReading)"},
        {ScriptEvent::OnAfterReading, "Lua at panic (OnAfterReading)"},
        {ScriptEvent::OnClose, "LUA at panic (OnClose)"}};
    for (const auto& [event, text] : cases) {
        TCommNode fresh(context);
        fresh.NameInTree = "N2";
        fresh.SourceCodeScript = "src";
        NextState().call = {TScriptOutcome::Panic, ""};
        fresh.InitLuaState();
        EXPECT_EQ(fresh.RunScriptEvent(event), text);
        EXPECT_TRUE(fresh.ScriptFailed);
    }
}

TEST_F(CommNode, FirstEventLoadsAndRunsTheChunkUnderTheGuard) {
    node.SourceCodeScript = "src";
    node.LuaState = std::make_unique<TFakeScriptState>(trace);
    static_cast<TFakeScriptState&>(*node.LuaState).chunk = {TScriptOutcome::Panic, ""};
    EXPECT_EQ(node.RunScriptEvent(ScriptEvent::OnInit), "LUA at panic (Script initialization)");
    EXPECT_EQ(node.ScriptPhase, "Script initialization");
    EXPECT_EQ(trace.Calls(), (Calls{"BindNode N1", "LoadChunk src", "RunChunk guarded"}));
    EXPECT_TRUE(node.ScriptFailed);
}

TEST_F(CommNode, NoScriptRunsNothing) {
    EXPECT_EQ(node.RunScriptEvent(ScriptEvent::OnInit), "");
    EXPECT_TRUE(node.OnInit);
    node.SourceCodeScript = "src";  // a text but no state
    EXPECT_EQ(node.RunScriptEvent(ScriptEvent::OnClose), "");
    EXPECT_TRUE(trace.Calls().empty());
}

TEST_F(CommNode, LogOnlyWithItsBitAndServerLoggingThenByLevelSwitches) {
    const std::string path = folder.Logs() + "/N1.log";
    context.Settings.LogInfo = true;
    context.Settings.LogError = true;
    context.Settings.CreateLogFile = true;
    EXPECT_FALSE(node.WriteLog(1, "never"));
    EXPECT_FALSE(std::filesystem::exists(path));

    node.CreateLogFile = 1;
    context.Settings.CreateLogFile = false;
    EXPECT_FALSE(node.WriteLog(1, "never"));
    EXPECT_FALSE(std::filesystem::exists(path));

    context.Settings.CreateLogFile = true;
    for (int level = 0; level <= 9; ++level)
        EXPECT_TRUE(node.WriteLog(level, "level " + std::to_string(level)));
    const std::string text = ReadWholeFile(path);
    EXPECT_NE(text.find("] Information : level 1\n"), std::string::npos);
    EXPECT_NE(text.find("] Error : level 3\n"), std::string::npos);
    for (int level : {0, 2, 4, 5, 6, 7, 8, 9})
        EXPECT_EQ(text.find("level " + std::to_string(level) + "\n"), std::string::npos) << level;
}

TEST_F(CommNode, LogOfANodeNamedLikeAPathStaysInServerLogs) {
    node.NameInTree = "../../etc/N1";
    node.CreateLogFile = 1;
    context.Settings.CreateLogFile = true;
    context.Settings.LogInfo = true;
    EXPECT_TRUE(node.WriteLog(1, "x"));
    EXPECT_TRUE(std::filesystem::exists(folder.Logs() + "/%2E%2E%2F%2E%2E%2Fetc%2FN1.log"));
}

TEST_F(CommNode, BufferTakesWhatIsThereAndKeepsItWhenMoreIsAsked) {
    const uint8_t abcd[] = {1, 2, 3, 4};
    EXPECT_EQ(node.SendToBuffer(abcd, 4), 4);
    uint8_t out[10] = {};
    EXPECT_EQ(node.GetFromBuffer(out, 0), 4);
    EXPECT_EQ(node.GetFromBuffer(out, 10), 4);
    EXPECT_EQ(out[3], 4);
    EXPECT_EQ(node.CommandBuffer.Length(), 4);
    uint8_t two[2] = {};
    EXPECT_EQ(node.GetFromBuffer(two, 2), 2);
    EXPECT_EQ(two[1], 2);
    EXPECT_EQ(node.GetFromBuffer(out, 2), 2);
    EXPECT_EQ(out[0], 3);
    EXPECT_EQ(node.CommandBuffer.Length(), 0);
    EXPECT_EQ(node.GetFromBuffer(out, 4), 0);
}

TEST_F(CommNode, BufferPutsNegativeCountsInFrontAndEmptiesOnZero) {
    const uint8_t de[] = {'D', 'E'};
    const uint8_t abc[] = {'A', 'B', 'C'};
    EXPECT_EQ(node.SendToBuffer(de, 2), 2);
    EXPECT_EQ(node.SendToBuffer(abc, -3), 3);
    ASSERT_EQ(node.CommandBuffer.Length(), 5);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(node.CommandBuffer.Data()), 5), "ABCDE");
    EXPECT_EQ(node.SendToBuffer(nullptr, 0), 0);
    EXPECT_EQ(node.CommandBuffer.Length(), 0);
}

TEST_F(CommNode, BufferRefusesMissingBytesAndNegativeTakes) {
    const uint8_t ab[] = {'A', 'B'};
    node.SendToBuffer(ab, 2);
    uint8_t out[4] = {9, 9, 9, 9};
    const struct {
        const char* what;
        int result;
    } cases[] = {
        {"append without bytes", node.SendToBuffer(nullptr, 5)},
        {"front without bytes", node.SendToBuffer(nullptr, -3)},
        {"take without destination", node.GetFromBuffer(nullptr, 2)},
        {"negative take", node.GetFromBuffer(out, -1)},
        {"lowest count", node.SendToBuffer(ab, INT32_MIN)},
    };
    for (const auto& c : cases) EXPECT_EQ(c.result, 0) << c.what;
    EXPECT_EQ(node.CommandBuffer.Length(), 2);
    EXPECT_EQ(out[0], 9);
}

// A block too short is replaced by one of at least twice its size.
TEST(CommandsBuf, GrowsToAtLeastTwiceItsSize) {
    MyCommandsBuf buffer(4);
    const uint8_t bytes[] = {1, 2, 3};
    EXPECT_EQ(buffer.Append(bytes, 3), 0);
    EXPECT_EQ(buffer.Capacity(), 4);
    EXPECT_EQ(buffer.Append(bytes, 3), 0);
    EXPECT_EQ(buffer.Capacity(), 8);
    EXPECT_EQ(buffer.Length(), 6);
    EXPECT_EQ(buffer.Data()[5], 3);
    const uint8_t many[20] = {};
    EXPECT_EQ(buffer.Append(many, 20), 0);
    EXPECT_EQ(buffer.Capacity(), 26);
    EXPECT_EQ(buffer.Append(bytes, -1), -1);
    EXPECT_EQ(buffer.Length(), 26);
    for (int i = 0; i < 1000; ++i) buffer.MakeRoomAtFront(1);
    EXPECT_EQ(buffer.Length(), 1026);
    EXPECT_EQ(buffer.Capacity(), 26 << 6);
}

TEST(CommandsBuf, DefaultCapacityReserveRoomAndDrop) {
    EXPECT_EQ(MyCommandsBuf(0).Capacity(), 0x8000);
    EXPECT_EQ(MyCommandsBuf(-5).Capacity(), 0x8000);
    MyCommandsBuf buffer(3);
    const uint8_t bytes[] = {7, 8, 9};
    buffer.Append(bytes, 3);
    EXPECT_EQ(buffer.Reserve(3), -1);
    EXPECT_EQ(buffer.MakeRoomAtFront(1), 0);  // full: at least length + n + 1, twice the block
    EXPECT_EQ(buffer.Capacity(), 6);
    EXPECT_EQ(buffer.Length(), 4);
    EXPECT_EQ(buffer.Data()[1], 7);
    buffer.DropFromFront(2);
    EXPECT_EQ(buffer.Length(), 2);
    EXPECT_EQ(buffer.Data()[0], 8);
    buffer.DropFromFront(5);
    EXPECT_EQ(buffer.Length(), 0);
    buffer.Append(bytes, 2);
    buffer.Clear();
    EXPECT_EQ(buffer.Length(), 0);
    EXPECT_EQ(buffer.Data()[0], 0);
}
