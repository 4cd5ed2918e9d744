#include "scripting/LuaStateFactory.h"

#include <lfs.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "scripting/lsqlite/Sqlite3Module.h"
#include "scripting/BitDataFunctions.h"
#include "scripting/BitLibrary.h"
#include "scripting/CrossObjectCalls.h"
#include "scripting/DeviceControlFunctions.h"
#include "scripting/JsonModule.h"
#include "scripting/MaskFunctions.h"
#include "scripting/OdbcModule.h"
#include "scripting/PanicHandler.h"
#include "scripting/ProcessFunctions.h"
#include "scripting/ProtectedCall.h"
#include "scripting/ScriptBinding.h"
#include "scripting/ScriptContext.h"
#include "scripting/StringSplit.h"
#include "scripting/TagAttributes.h"
#include "scripting/TagReadWriteFunctions.h"
#include "scripting/TagsByNumber.h"
#include "scripting/TableLibrary.h"
#include "scripting/TimeLibrary.h"
#include "scripting/TransactionFunctions.h"

namespace qrv {

namespace {

void* Allocate(void*, void* block, size_t, size_t size) {
    if (size == 0) {
        std::free(block);
        return nullptr;
    }
    return std::realloc(block, size);
}

void SetGlobalText(lua_State* L, const char* name, const std::string& value) {
    lua_pushlstring(L, value.data(), value.size());
    lua_setglobal(L, name);
}

void SetGlobalNumber(lua_State* L, const char* name, double value) {
    lua_pushnumber(L, value);
    lua_setglobal(L, name);
}

// The global table `name` with the functions added (created when missing).
void RegisterFunctions(lua_State* L, const char* name, const luaL_Reg* functions) {
    luaL_register(L, name, functions);
    lua_pop(L, 1);
}

// The same function values in `server` as in `time`.
void ShareTimeFunctionsWithServer(lua_State* L) {
    lua_getglobal(L, "server");
    lua_getglobal(L, "time");
    for (const char* const* name = TimeFunctionsOfServer(); *name; ++name) {
        lua_getfield(L, -1, *name);
        lua_setfield(L, -3, *name);
    }
    lua_pop(L, 2);
}

void OpenSystemTables(lua_State* L) {
    static const luaL_Reg kNone[] = {{nullptr, nullptr}};
    RegisterFunctions(L, "server", TableFunctions());
    RegisterFunctions(L, "server", BitDataFunctionsOfServer());
    RegisterFunctions(L, "server", TagReadWriteFunctions());
    RegisterFunctions(L, "server", TagsByNumberFunctions());
    RegisterFunctions(L, "server", TagAttributeFunctions());
    RegisterFunctions(L, "server", DeviceControlFunctions());
    RegisterFunctions(L, "server", CrossObjectFunctions());
    RegisterFunctions(L, "server", TransactionFunctionsOfServer());
    RegisterFunctions(L, "server", MaskFunctionsOfServer());
    RegisterFunctions(L, "server", ProcessFunctionsOfServer());
    RegisterFunctions(L, "time", TimeFunctions());
    ShareTimeFunctionsWithServer(L);
    RegisterFunctions(L, "others", kNone);
    RegisterFunctions(L, "others", ProcessFunctionsOfOthers());
    lua_getglobal(L, "others");
    lua_pushcfunction(L, SleepEntry);
    lua_setfield(L, -2, "Sleep");
    lua_pop(L, 1);
    lua_getglobal(L, "string");
    lua_pushcfunction(L, StringSplitEntry);
    lua_setfield(L, -2, "split");
    lua_pop(L, 1);
}

// Runs a library's opening function and publishes its table under the name,
// also for require.
void OpenModule(lua_State* L, lua_CFunction open, const char* name) {
    lua_pushcfunction(L, open);
    lua_call(L, 0, 1);
    lua_pushvalue(L, -1);
    lua_setglobal(L, name);
    lua_getglobal(L, "package");
    lua_getfield(L, -1, "loaded");
    lua_pushvalue(L, -3);
    lua_setfield(L, -2, name);
    lua_pop(L, 3);
}

void SetConstants(lua_State* L, const TScriptContext& context) {
    SetGlobalNumber(L, "OPC_QUALITY_BAD", 0);
    SetGlobalNumber(L, "OPC_QUALITY_UNCERTAIN", 64);
    SetGlobalNumber(L, "OPC_QUALITY_GOOD", 192);
    SetGlobalNumber(L, "OPC_QUALITY_COMM_FAILURE", 24);
    SetGlobalNumber(L, "OPC_QUALITY_OUT_OF_SERVICE", 28);
    SetGlobalNumber(L, "OPC_QUALITY_DEVICE_FAILURE", 12);
    SetGlobalNumber(L, "OPC_QUALITY_SENSOR_FAILURE", 16);
    SetGlobalNumber(L, "OPC_QUALITY_LAST_KNOWN", 20);
    const std::string& data = context.DataFolder();
    SetGlobalText(L, "DOLUAFILESPATH", data + "/MODULES/");
    SetGlobalText(L, "GLOBALPROGRAMDATAFOLDER", data);
    SetGlobalText(L, "APPLICATIONDIR", context.ProgramFolder() + "/");
    SetGlobalText(L, "LUA_MODULES", data + "/MODULES");
    SetGlobalText(L, "C_MODULES", data + "/CMODULES");
}

std::string SlashForm(std::string pattern) {
    std::replace(pattern.begin(), pattern.end(), '\\', '/');
    return pattern;
}

// package[field] = package[field] .. ";" .. pattern, done through the API so
// that no folder name is ever read as script text.
void AppendSearchPath(lua_State* L, const char* field, const std::string& pattern) {
    lua_getglobal(L, "package");
    lua_getfield(L, -1, field);
    lua_pushstring(L, ";");
    lua_pushlstring(L, pattern.data(), pattern.size());
    lua_concat(L, 3);
    lua_setfield(L, -2, field);
    lua_pop(L, 1);
}

void AppendSearchPathProtected(lua_State* L, const char* field, const std::string& pattern) {
    auto append = [&](lua_State* state) { AppendSearchPath(state, field, pattern); };
    if (RunProtected(L, append) != 0) lua_pop(L, 1);
}

}  // namespace

lua_State* CreateLuaState(TScriptContext& context) {
    auto* data = new TLuaStateData(context);
    lua_State* L = lua_newstate(Allocate, data);
    if (!L) {
        delete data;
        return nullptr;
    }
    auto fill = [&](lua_State* state) {
        luaL_openlibs(state);
        OpenSystemTables(state);
        OpenModule(state, luaopen_lfs, "lfs");
        OpenModule(state, OpenSqlite3Module, "sqlite3");
        OpenBitLibrary(state);
        OpenOdbcModule(state);
        OpenJsonModule(state);
        SetConstants(state, context);
    };
    if (RunProtected(L, fill) != 0) {
        CloseLuaState(L);
        return nullptr;
    }
    lua_atpanic(L, PanicHandler);
    AppendSearchPathProtected(L, "path", SlashForm(context.LuaPathPattern()));
    AppendSearchPathProtected(L, "cpath", SlashForm(context.LuaCPathPattern()));
    lua_settop(L, 0);
    return L;
}

void CloseLuaState(lua_State* L) {
    if (!L) return;
    TLuaStateData* data = &StateData(L);
    lua_close(L);
    delete data;
}

}  // namespace qrv
