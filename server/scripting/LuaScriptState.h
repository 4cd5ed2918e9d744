#pragma once
// A script state owned by one object's script: made by CreateLuaState,
// closed with its owner, and entered only through protected calls.
#include <lua.hpp>

#include <string>

#include "core/NodeScript.h"

namespace qrv {

class TScriptContext;

class TLuaScriptState {
public:
    explicit TLuaScriptState(lua_State* L) : L_(L) {}
    ~TLuaScriptState();
    TLuaScriptState(const TLuaScriptState&) = delete;
    TLuaScriptState& operator=(const TLuaScriptState&) = delete;

    lua_State* State() const { return L_; }

    // Compiles the text (text mode only) as one chunk and keeps it in the
    // registry. Its messages name it by `chunkName` (the script's element)
    // when one is given, else by the text's start.
    TScriptResult LoadChunk(const std::string& source, const std::string& chunkName = {});
    // Runs the kept chunk with no arguments and no results.
    TScriptResult RunChunk();
    void CollectGarbage();
    bool HasFunction(const std::string& name);
    // Calls the global function with no arguments and no results. A
    // message that names the chunk names the event too ("<chunk> <event>:
    // <line>: ..."): `event`, else the function's name.
    TScriptResult CallFunction(const std::string& name, const std::string& event = {});
    void ClearStack() { lua_settop(L_, 0); }

private:
    // The result of a protected call's status; an out-of-memory error is a
    // panic, reported as the panic handler would.
    TScriptResult Outcome(int status);

    lua_State* L_;
    int chunkRef_ = LUA_NOREF;
    std::string chunkName_;
};

}  // namespace qrv
