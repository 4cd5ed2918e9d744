/*
 * Compiles a script in a fresh Lua state and reports the outcome without running the loaded chunk.
 * Both checks hand a loader to Compile, which makes the state, turns the loader's status into an
 * outcome and closes the state on return.
 */
#include "editors/core/SyntaxCheck.h"

#include <lua.hpp>

#include <functional>
#include <memory>

#include "scripting/ProtectedCall.h"

namespace qrv::editors {

namespace {

struct StateCloser {
    void operator()(lua_State* L) const { lua_close(L); }
};
using BareState = std::unique_ptr<lua_State, StateCloser>;

BareState MakeBareState() {
    BareState state(luaL_newstate());
    if (!state) return state;
    auto open = [](lua_State* L) {
        const luaL_Reg libraries[] = {{"", luaopen_base},
                                      {LUA_TABLIBNAME, luaopen_table},
                                      {LUA_STRLIBNAME, luaopen_string},
                                      {LUA_MATHLIBNAME, luaopen_math}};
        for (const luaL_Reg& library : libraries) {
            lua_pushcfunction(L, library.func);
            lua_pushstring(L, library.name);
            lua_call(L, 1, 0);
        }
    };
    // Opening a library can raise a Lua error, for example when memory runs out, and outside a
    // protected call that would abort the program. A failure here gives a null state instead.
    if (RunProtected(state.get(), open) != 0) state.reset();
    return state;
}

// Runs the loader (which leaves the engine's status) in a bare state.
TSyntaxCheck Compile(const std::function<int(lua_State*)>& load) {
    BareState state = MakeBareState();
    if (!state) return {};
    lua_State* L = state.get();
    const int status = load(L);
    if (status == 0) return {TSyntaxOutcome::Compiled, {}};
    if (status == LUA_ERRMEM) return {};
    return {TSyntaxOutcome::Error, PopErrorMessage(L)};
}

}  // namespace

TSyntaxCheck CheckScriptSyntax(std::string_view text) {
    // The copy supplies the terminating zero the chunk name needs, which a string_view does not
    // promise.
    const std::string source(text);
    return Compile([&](lua_State* L) {
        return luaL_loadbufferx(L, source.data(), source.size(), source.c_str(), "t");
    });
}

TSyntaxCheck CheckScriptFileSyntax(const std::string& path) {
    return Compile([&](lua_State* L) { return luaL_loadfilex(L, path.c_str(), "t"); });
}

}  // namespace qrv::editors
