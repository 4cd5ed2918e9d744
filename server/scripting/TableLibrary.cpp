#include "scripting/TableLibrary.h"

#include <string>

#include "scripting/ScriptBinding.h"
#include "scripting/ScriptContext.h"
#include "scripting/ScriptFunction.h"
#include "scripting/TablePackChunk.h"

namespace qrv {

namespace {

const TScriptMessages& Messages(lua_State* L) { return ScriptContextOf(L).Messages; }

// Compiles and runs the chunk; a failure is dropped, so the caller finds the
// function missing.
void LoadTablePackChunk(lua_State* L) {
    const std::string_view chunk = TablePackChunk();
    if (luaL_loadbuffer(L, chunk.data(), chunk.size(), kTablePackChunkName) != 0 ||
        lua_pcall(L, 0, 0, 0) != 0)
        lua_pop(L, 1);
}

// Pushes the global function, loading the chunk when it is missing; false
// (nothing pushed) when it is still missing.
bool PushChunkFunction(lua_State* L, const char* name) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        lua_getglobal(L, name);
        if (lua_isfunction(L, -1)) return true;
        lua_pop(L, 1);
        if (attempt == 0) LoadTablePackChunk(L);
    }
    return false;
}

int CallWithArgument(lua_State* L) {
    lua_pushvalue(L, 1);
    if (lua_pcall(L, 1, 1, 0) != 0) return -1;
    return 1;
}

int TableToString(lua_State* L) {
    if (lua_gettop(L) != 1)
        return FailWith(L, "TableToString : " + Messages(L).Text(TScriptMessage::ParameterCount));
    if (!lua_istable(L, 1))
        return FailWith(L, "TableToString : " + Messages(L).Text(TScriptMessage::FirstArgument) + " table");
    if (!PushChunkFunction(L, "tabletoString")) return FailWith(L, "TableToString : Function  not found");
    return CallWithArgument(L);
}

int StringToTable(lua_State* L) {
    if (lua_gettop(L) != 1)
        return FailWith(L, "StringToTable : " + Messages(L).Text(TScriptMessage::ParameterCount));
    if (lua_type(L, 1) != LUA_TSTRING)
        return FailWith(L, "StringToTable : " + Messages(L).ArgumentMust(1, TScriptMessage::String));
    if (!PushChunkFunction(L, "tablefromString"))
        return FailWith(L, "StringToTable : Function unpack not found");
    return CallWithArgument(L);
}

const luaL_Reg kTableFunctions[] = {
    {"TableToString", ScriptEntry<TableToString>},
    {"StringToTable", ScriptEntry<StringToTable>},
    {nullptr, nullptr},
};

}  // namespace

const luaL_Reg* TableFunctions() { return kTableFunctions; }

}  // namespace qrv
