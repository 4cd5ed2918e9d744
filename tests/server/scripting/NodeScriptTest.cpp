/*
 * Tests how a communication node loads its Lua script and runs the script's event functions.
 * MakeNode fills in the node and loads the source through InitLuaState, then the tests fire events
 * with RunScriptEvent, which returns an error text or "" when there is nothing to report. After a
 * failure the node is marked failed and later events return "".
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/CommNode.h"
#include "core/CoreContext.h"
#include "scripting/NodeScriptEngine.h"
#include "scripting/ScriptContext.h"

namespace {

class NodeScript : public ::testing::Test {
protected:
    NodeScript() : context_(core_), engine_(context_) { core_.ScriptEngine = &engine_; }

    // The name and source must be set before InitLuaState, which compiles the source and runs its
    // top level. Errors there do not reach the caller but show in ScriptFailed.
    std::unique_ptr<qrv::TCommNode> MakeNode(const std::string& script) {
        auto node = std::make_unique<qrv::TCommNode>(core_);
        node->NameInTree = "N1";
        node->EnableScript = true;
        node->SourceCodeScript = script;
        node->InitLuaState();
        return node;
    }

    // The order matters: each member is built from the one before it, and members are destroyed in
    // reverse, so the engine goes before the context it uses.
    qrv::TCoreContext core_;
    qrv::TScriptContext context_;
    qrv::TLuaScriptEngine engine_;
};

constexpr const char* kCounting =
    "calls = '' "
    "function OnInit() calls = calls .. 'i' end "
    "function OnBeforeReading() calls = calls .. 'b' end "
    "function OnAfterReading() calls = calls .. 'a' end "
    "function OnClose() calls = calls .. 'c' end "
    "function Calls() return calls end";

TEST_F(NodeScript, EventsRunTheirFunctions) {
    auto node = MakeNode(kCounting);
    ASSERT_NE(node->LuaState, nullptr);
    EXPECT_TRUE(node->ScriptLoaded);
    // The numbers 0 to 3 stand for OnInit, OnBeforeReading, OnAfterReading and OnClose, so two
    // reading rounds record "ibabac".
    for (int event : {0, 1, 2, 1, 2, 3}) EXPECT_EQ(node->RunScriptEvent(event), "") << event;
    node->SourceCodeScript = "assert(calls == 'ibabac')";
    // The new chunk runs in the same Lua state and so sees the global the events filled; a failed
    // assert would make RunChunk return an error.
    EXPECT_TRUE(node->LuaState->LoadChunk(node->SourceCodeScript, node->NameInTree).Ok());
    EXPECT_TRUE(node->LuaState->RunChunk(true).Ok());
    EXPECT_EQ(node->ScriptPhase, "OnClose");
}

TEST_F(NodeScript, MissingOnInitIsReportedOnceThenNothingRuns) {
    auto node = MakeNode("function OnBeforeReading() error('must not run') end");
    EXPECT_EQ(node->RunScriptEvent(qrv::ScriptEvent::OnInit), "Function OnInit not found:N1");
    EXPECT_TRUE(node->ScriptFailed);
    EXPECT_EQ(node->RunScriptEvent(qrv::ScriptEvent::OnBeforeReading), "");
    EXPECT_EQ(node->RunScriptEvent(qrv::ScriptEvent::OnInit), "");
}

TEST_F(NodeScript, CompileErrorAtCreationOnlyMarksFailed) {
    auto node = MakeNode("function OnInit( end");
    EXPECT_TRUE(node->ScriptFailed);
    EXPECT_FALSE(node->ScriptLoaded);
    EXPECT_EQ(node->RunScriptEvent(qrv::ScriptEvent::OnInit), "");
}

TEST_F(NodeScript, RunErrorIsReturnedAndFails) {
    // Level 0 keeps Lua from putting the chunk name and line before the message, so the text can
    // be compared exactly.
    auto node = MakeNode("function OnInit() error('no device', 0) end function OnClose() end");
    EXPECT_EQ(node->RunScriptEvent(qrv::ScriptEvent::OnInit), "no device");
    EXPECT_EQ(node->RunScriptEvent(qrv::ScriptEvent::OnClose), "");
}

TEST_F(NodeScript, ErrorInTheChunkItself) {
    auto node = MakeNode("local x = nil; x.y = 1");
    EXPECT_TRUE(node->ScriptFailed);
    EXPECT_EQ(node->RunScriptEvent(qrv::ScriptEvent::OnInit), "");
}

TEST_F(NodeScript, BytecodeScriptIsRefused) {
    auto node = std::make_unique<qrv::TCommNode>(core_);
    node->NameInTree = "N1";
    node->SourceCodeScript = "x";
    node->InitLuaState();
    // The leading escape byte marks a precompiled chunk. Loading refuses it as a result with a
    // message, before anything runs.
    const qrv::TScriptResult result = node->LuaState->LoadChunk("\x1bLJ\x02\x00", node->NameInTree);
    EXPECT_EQ(result.Outcome, qrv::TScriptOutcome::Error);
    EXPECT_NE(result.Message.find("wrong mode"), std::string::npos) << result.Message;
}

TEST_F(NodeScript, AGlobalsMetatableCannotEscapeTheProtection) {
    // Looking up the missing OnInit calls this __index function, which raises an error. Outside a
    // protected call, such an error would reach Lua's panic handler and end the process.
    auto node = MakeNode("setmetatable(_G, {__index = function(_, k) error('trap ' .. k, 0) end})");
    EXPECT_FALSE(node->ScriptFailed);
    // The trap's error stays inside the look-up: the function counts as
    // missing.
    EXPECT_EQ(node->RunScriptEvent(qrv::ScriptEvent::OnInit), "Function OnInit not found:N1");
}

}  // namespace
