#include "scripting/InstructionBudget.h"

#include <luajit.h>

#include "scripting/BudgetedPatterns.h"

namespace qrv {

namespace {

// Instructions between two looks at the budget; the time is also looked at
// before every call, since one call of a library can take long.
constexpr int kHookInterval = 10'000;
constexpr int kHookEvents = LUA_MASKCOUNT | LUA_MASKCALL;

// Its address is the registry key of the state's budget.
const char kBudgetKey = 0;

void BudgetHook(lua_State* L, lua_Debug* event) {
    TScriptBudget* budget = TScriptBudget::Of(L);
    if (!budget || budget->Charge(event->event == LUA_HOOKCOUNT ? kHookInterval : 0)) return;
    RaiseBudgetSpent(L);
}

// xpcall whose handler runs once the error has unwound: run at the error's
// point, as the engine does, it would run inside the hook that raised the
// error, where no hook counts.
int Xpcall(lua_State* L) {
    luaL_checkany(L, 2);
    const int args = lua_gettop(L) - 2;
    lua_pushvalue(L, 1);
    for (int i = 3; i < 3 + args; ++i) lua_pushvalue(L, i);
    const int base = lua_gettop(L) - args;
    if (lua_pcall(L, args, LUA_MULTRET, 0) == 0) {
        lua_pushboolean(L, 1);
        lua_insert(L, base);
        return lua_gettop(L) - base + 1;
    }
    lua_pushvalue(L, 2);
    lua_insert(L, -2);
    lua_pcall(L, 1, 1, 0);  // the handler's value, or its own error
    lua_pushboolean(L, 0);
    lua_insert(L, -2);
    return 2;
}

// What would let a script escape the count: the compiler (compiled code
// runs no hook), the foreign-function library, the hook's own setter, and
// finalizers (newproxy), which the engine runs without hooks.
void RemoveEscapes(lua_State* L) {
    lua_pushnil(L);
    lua_setglobal(L, "jit");
    lua_pushnil(L);
    lua_setglobal(L, "newproxy");
    lua_pushcfunction(L, Xpcall);
    lua_setglobal(L, "xpcall");
    lua_getglobal(L, "package");
    if (lua_istable(L, -1)) {
        for (const char* table : {"loaded", "preload"}) {
            lua_getfield(L, -1, table);
            if (lua_istable(L, -1)) {
                for (const char* name : {"jit", "ffi"}) {
                    lua_pushnil(L);
                    lua_setfield(L, -2, name);
                }
            }
            lua_pop(L, 1);
        }
    }
    lua_pop(L, 1);
    lua_getglobal(L, "debug");
    if (lua_istable(L, -1)) {
        lua_pushnil(L);
        lua_setfield(L, -2, "sethook");
    }
    lua_pop(L, 1);
}

int PrepareState(lua_State* L) {
    lua_pushlightuserdata(L, const_cast<char*>(&kBudgetKey));
    lua_pushvalue(L, 1);
    lua_rawset(L, LUA_REGISTRYINDEX);
    RemoveEscapes(L);
    OpenBudgetedPatterns(L);
    return 0;
}

}  // namespace

TScriptBudget::TScriptBudget(lua_State* L, int64_t instructions, std::chrono::milliseconds time)
    : state_(L), instructions_(instructions), deadline_(std::chrono::steady_clock::now() + time) {
    luaJIT_setmode(L, 0, LUAJIT_MODE_ENGINE | LUAJIT_MODE_OFF);
    // Protected: a state short of memory fails here, not in its panic.
    lua_cpcall(L, PrepareState, this);
    lua_sethook(L, BudgetHook, kHookEvents, kHookInterval);
}

TScriptBudget::~TScriptBudget() {
    lua_sethook(state_, nullptr, 0, 0);
    lua_pushlightuserdata(state_, const_cast<char*>(&kBudgetKey));
    lua_pushnil(state_);
    lua_rawset(state_, LUA_REGISTRYINDEX);
}

bool TScriptBudget::Charge(int64_t steps) {
    if (spent_) return false;
    used_ += steps;
    spent_ = used_ > instructions_ || std::chrono::steady_clock::now() > deadline_;
    // From now on every instruction fails: a script that caught the error
    // fails again at its next one.
    if (spent_) lua_sethook(state_, BudgetHook, kHookEvents, 1);
    return !spent_;
}

TScriptBudget* TScriptBudget::Of(lua_State* L) {
    lua_pushlightuserdata(L, const_cast<char*>(&kBudgetKey));
    lua_rawget(L, LUA_REGISTRYINDEX);
    auto* budget = static_cast<TScriptBudget*>(lua_touserdata(L, -1));
    lua_pop(L, 1);
    return budget;
}

int RaiseBudgetSpent(lua_State* L) { return luaL_error(L, kBudgetSpentMessage); }

}  // namespace qrv
