#include "scripting/LuaScriptState.h"

#include "scripting/LuaStateFactory.h"
#include "scripting/PanicHandler.h"
#include "scripting/ProtectedCall.h"

namespace qrv {

namespace {

// "<chunk>:<line>: text" becomes "<chunk> <event>:<line>: text"; the engine
// shows at most LUA_IDSIZE - 1 characters of a chunk's name.
void NameEvent(std::string& message, const std::string& chunk, const std::string& event) {
    const std::string shown = chunk.substr(0, LUA_IDSIZE - 1);
    if (shown.empty() || message.compare(0, shown.size(), shown) != 0 || message[shown.size()] != ':') return;
    message.insert(shown.size(), " " + event);
}

}  // namespace

TLuaScriptState::~TLuaScriptState() { CloseLuaState(L_); }

TScriptResult TLuaScriptState::Outcome(int status) {
    if (status == 0) return {};
    std::string message = PopErrorMessage(L_);
    if (status == LUA_ERRMEM) {
        ReportPanic(L_, message);
        return {TScriptOutcome::Panic, message};
    }
    return {TScriptOutcome::Error, message};
}

TScriptResult TLuaScriptState::LoadChunk(const std::string& source, const std::string& chunkName) {
    chunkName_ = chunkName;
    const std::string name = chunkName.empty() ? source : "=" + chunkName;
    int compiled = 0;
    auto load = [&](lua_State* L) {
        compiled = luaL_loadbufferx(L, source.data(), source.size(), name.c_str(), "t");
        if (compiled != 0) lua_error(L);
        luaL_unref(L, LUA_REGISTRYINDEX, chunkRef_);
        chunkRef_ = luaL_ref(L, LUA_REGISTRYINDEX);
    };
    const int status = RunProtected(L_, load);
    if (status == 0) lua_rawgeti(L_, LUA_REGISTRYINDEX, chunkRef_);
    return Outcome(compiled == LUA_ERRMEM ? LUA_ERRMEM : status);
}

TScriptResult TLuaScriptState::RunChunk() {
    lua_settop(L_, 0);
    auto run = [&](lua_State* L) {
        lua_rawgeti(L, LUA_REGISTRYINDEX, chunkRef_);
        lua_call(L, 0, 0);
    };
    return Outcome(RunProtected(L_, run));
}

void TLuaScriptState::CollectGarbage() {
    auto collect = [](lua_State* L) { lua_gc(L, LUA_GCCOLLECT, 0); };
    if (RunProtected(L_, collect) != 0) lua_pop(L_, 1);
}

bool TLuaScriptState::HasFunction(const std::string& name) {
    bool found = false;
    auto look = [&](lua_State* L) {
        lua_getglobal(L, name.c_str());
        found = lua_isfunction(L, -1);
    };
    if (RunProtected(L_, look) != 0) lua_pop(L_, 1);
    return found;
}

TScriptResult TLuaScriptState::CallFunction(const std::string& name, const std::string& event) {
    auto call = [&](lua_State* L) {
        lua_getglobal(L, name.c_str());
        lua_call(L, 0, 0);
    };
    TScriptResult result = Outcome(RunProtected(L_, call));
    if (result.Outcome == TScriptOutcome::Error) NameEvent(result.Message, chunkName_, event.empty() ? name : event);
    return result;
}

}  // namespace qrv
