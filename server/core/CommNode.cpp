#include "core/CommNode.h"

#include <cstring>

#include "core/Commands.h"
#include "core/CoreContext.h"
#include "core/ObjectLog.h"

namespace qrv {

namespace {

bool IsEvent(int event) { return event >= ScriptEvent::OnInit && event <= ScriptEvent::OnClose; }

const char* EventFunction(int event) {
    static const char* const kNames[] = {"OnInit", "OnBeforeReading", "OnAfterReading", "OnClose"};
    return kNames[event];
}

const char* NotFoundText(int event) {
    static const char* const kTexts[] = {
        "Function OnInit not found:", "Function OnBeforeReading not found:",
        "Function OnAfterReading not found:", "Function OnClose not found:"};
    return kTexts[event];
}

const char* PanicText(int event) {
    static const char* const kTexts[] = {"LUA at panic (OnInit)", "Lua at panic (OnBeforeReading)",
                                         "Lua at panic (OnAfterReading)", "LUA at panic (OnClose)"};
    return kTexts[event];
}

}  // namespace

TCommNode::TCommNode(TCoreContext& context) : Context(context) {}

TCommNode::~TCommNode() {
    CloseLuaState();
    Devices.clear();
    CreateLogFile = 0;
}

bool TCommNode::SetOnOff(bool on) {
    TCommands* thread = Thread;
    if (Enabled && !on && thread) thread->ResetCommands();
    Enabled = on;
    return on;
}

void TCommNode::OpenConnection() {
    if (TCommands* thread = Thread) thread->OpenConnection();
}

void TCommNode::CloseConnection() {
    if (TCommands* thread = Thread) thread->CloseConnection();
}

void TCommNode::InitLuaState() {
    if (!Context.ScriptEngine) return;
    LuaState = Context.ScriptEngine->CreateNodeState(*this, ScriptLock);
    RunScriptEvent(ScriptEvent::LoadOnly);
}

void TCommNode::CloseLuaState() { LuaState.reset(); }

std::string TCommNode::RunScriptEvent(int event) {
    OnInit = event == ScriptEvent::OnInit;
    OnBeforeReading = event == ScriptEvent::OnBeforeReading;
    OnAfterReading = event == ScriptEvent::OnAfterReading;
    OnClose = event == ScriptEvent::OnClose;
    if (SourceCodeScript.empty() || ScriptFailed || !LuaState) return {};
    try {
        if (!ScriptLoaded) {
            std::string error = LoadScript(event);
            if (ScriptFailed || !IsEvent(event)) return error;
        } else if (!IsEvent(event)) {
            return {};
        }
        LuaState->CollectGarbage();
        return CallEvent(event);
    } catch (...) {
        return {};
    }
}

// Compiles the script and runs its chunk: unguarded for a load-only call,
// under the panic guard for an event.
std::string TCommNode::LoadScript(int event) {
    LuaState->BindNode(*this);
    TScriptResult result = LuaState->LoadChunk(SourceCodeScript, NameInTree);
    if (!result.Ok()) {
        ScriptFailed = true;
        return result.Message;
    }
    ScriptLoaded = true;
    if (IsEvent(event)) ScriptPhase = "Script initialization";
    result = LuaState->RunChunk(IsEvent(event));
    if (result.Ok()) return {};
    ScriptFailed = true;
    if (result.Outcome == TScriptOutcome::Panic) return "LUA at panic (Script initialization)";
    return result.Message;
}

std::string TCommNode::CallEvent(int event) {
    win::CriticalSectionLock lock(ScriptLock);
    const std::string function = EventFunction(event);
    if (!LuaState->HasFunction(function)) {
        ScriptFailed = true;
        LuaState->ClearStack();
        return NotFoundText(event) + NameInTree;
    }
    ScriptPhase = function;
    const TScriptResult result = LuaState->CallFunction(function);
    if (result.Ok()) return {};
    ScriptFailed = true;
    LuaState->ClearStack();
    return result.Outcome == TScriptOutcome::Panic ? PanicText(event) : result.Message;
}

bool TCommNode::WriteLog(int level, const std::string& text) {
    return WriteObjectLog(Context, Log, CreateLogFile, NameInTree, level, text);
}

void TCommNode::AddActiveTag(TTeg*) { ++ActiveTags; }

void TCommNode::RemoveActiveTag(TTeg*) { --ActiveTags; }

int TCommNode::SendToBuffer(const uint8_t* bytes, int n) {
    win::CriticalSectionLock hold(CommandBufferLock);
    if (n == 0) {
        CommandBuffer.Clear();
        return 0;
    }
    if (!bytes || n == INT32_MIN) return 0;
    if (n > 0) return CommandBuffer.Append(bytes, n) == 0 ? CommandBuffer.Length() : 0;
    const int count = -n;
    if (CommandBuffer.MakeRoomAtFront(count) != 0) return 0;
    std::memcpy(CommandBuffer.Data(), bytes, size_t(count));
    return count;
}

int TCommNode::GetFromBuffer(uint8_t* destination, int n) {
    win::CriticalSectionLock hold(CommandBufferLock);
    const int length = CommandBuffer.Length();
    if (n == 0) return length;
    if (n < 0 || length == 0 || !destination) return 0;
    if (n > length) {
        std::memcpy(destination, CommandBuffer.Data(), size_t(length));
        return length;
    }
    std::memcpy(destination, CommandBuffer.Data(), size_t(n));
    CommandBuffer.DropFromFront(n);
    return n;
}

}  // namespace qrv
