#include "scripting/LuaStateFactory.h"

#include <lfs.h>

#include <algorithm>
#include <string>
#include <vector>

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
#include "scripting/StateSetup.h"
#include "scripting/StringSplit.h"
#include "scripting/TagAttributes.h"
#include "scripting/TagReadWriteFunctions.h"
#include "scripting/TagsByNumber.h"
#include "scripting/TableLibrary.h"
#include "scripting/TimeLibrary.h"
#include "scripting/TransactionFunctions.h"

namespace qrv {

namespace {

// Room for a whole new state while none has been made yet, so that the
// first state's figure counts no chunk ends.
constexpr size_t kFirstStateChunk = 64 * 1024;

// The functions of `server` but those of `time`, in one list, so that the
// table is made at its full size at once. Made once for the process.
const luaL_Reg* OwnFunctionsOfServer() {
    static const std::vector<luaL_Reg> kFunctions = [] {
        std::vector<luaL_Reg> all;
        for (const luaL_Reg* list : {TableFunctions(), BitDataFunctionsOfServer(), TagReadWriteFunctions(),
                                     TagsByNumberFunctions(), TagAttributeFunctions(), DeviceControlFunctions(),
                                     CrossObjectFunctions(), TransactionFunctionsOfServer(),
                                     MaskFunctionsOfServer(), ProcessFunctionsOfServer()})
            for (; list->name; ++list) all.push_back(*list);
        all.push_back({nullptr, nullptr});
        return all;
    }();
    return kFunctions.data();
}

// The same function values in the global table `to` as in `from`.
void ShareFunctions(lua_State* L, const char* from, const char* to, const char* const* names) {
    lua_getglobal(L, to);
    lua_getglobal(L, from);
    for (; *names; ++names) {
        lua_getfield(L, -1, *names);
        lua_setfield(L, -3, *names);
    }
    lua_pop(L, 2);
}

void OpenSystemTables(lua_State* L) {
    RegisterFunctions(L, "server", OwnFunctionsOfServer());
    RegisterFunctions(L, "time", TimeFunctions());
    ShareFunctions(L, "time", "server", TimeFunctionsOfServer());
    RegisterFunctions(L, "others", OwnFunctionsOfOthers());
    ShareFunctions(L, "server", "others", ServerFunctionsOfOthers());
    lua_getglobal(L, "string");
    lua_pushcfunction(L, StringSplitEntry);
    lua_setfield(L, -2, "split");
    lua_pop(L, 1);
}

void SetConstants(lua_State* L, const TScriptContext& context) {
    SetQualityConstants(L);
    const std::string applicationDir = context.ProgramFolder() + "/";
    SetFolderGlobals(L, context.DataFolder(), &applicationDir);
}

std::string SlashForm(std::string pattern) {
    std::replace(pattern.begin(), pattern.end(), '\\', '/');
    return pattern;
}

// package[field] = package[field] .. ";" .. pattern, done through the API so
// that no folder name is ever read as script text, and joined here so that
// the state keeps no pieces of it.
void AppendSearchPath(lua_State* L, const char* field, const std::string& pattern) {
    lua_getglobal(L, "package");
    lua_getfield(L, -1, field);
    size_t length = 0;
    const char* current = luaL_checklstring(L, -1, &length);
    const std::string path = std::string(current, length) + ";" + pattern;
    lua_pushlstring(L, path.data(), path.size());
    lua_setfield(L, -3, field);
    lua_pop(L, 2);
}

void AppendSearchPathProtected(lua_State* L, const char* field, const std::string& pattern) {
    auto append = [&](lua_State* state) { AppendSearchPath(state, field, pattern); };
    if (RunProtected(L, append) != 0) lua_pop(L, 1);
}

// The largest state made so far sizes the next ones.
void LearnFreshStateBytes(TScriptContext& context, size_t bytes) {
    size_t known = context.FreshStateBytes.load();
    while (known < bytes && !context.FreshStateBytes.compare_exchange_weak(known, bytes)) {
    }
}

}  // namespace

lua_State* CreateLuaState(TScriptContext& context) {
    const size_t known = context.FreshStateBytes.load();
    auto* data = new TLuaStateData(context, known ? known : kFirstStateChunk);
    lua_State* L = lua_newstate(AllocateInStateData, data);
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
    LearnFreshStateBytes(context, data->Allocator.CutBytes());
    return L;
}

void CloseLuaState(lua_State* L) {
    if (!L) return;
    TLuaStateData* data = &StateData(L);
    lua_close(L);
    delete data;
}

}  // namespace qrv
