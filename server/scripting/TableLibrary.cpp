/*
 * Checks the single argument of each script function, gets the Lua function that does the work
 * from the table-packing chunk and calls it with that argument. The chunk runs on the first use in
 * a state; later calls find its globals in place.
 */
#include "scripting/TableLibrary.h"

#include <string>

#include "scripting/ScriptBinding.h"
#include "scripting/ScriptContext.h"
#include "scripting/ScriptFunction.h"
#include "scripting/TablePackChunk.h"

namespace qrv {

namespace {

const TScriptMessages& Messages(lua_State* L) { return ScriptContextOf(L).Messages; }

// Expects the Lua function on top of the stack and its argument at index 1. When the call fails,
// the error value has taken the function's place on the stack and -1 is returned.
int CallWithArgument(lua_State* L) {
    lua_pushvalue(L, 1);
    // One result is asked for, so a tablefromString that returns nothing, as for a text that does
    // not compile, gives the script nil.
    if (lua_pcall(L, 1, 1, 0) != 0) return -1;
    return 1;
}

int TableToString(lua_State* L) {
    if (lua_gettop(L) != 1)
        return FailWith(L, "TableToString : " + Messages(L).Text(TScriptMessage::ParameterCount));
    if (!lua_istable(L, 1))
        return FailWith(L, "TableToString : " + Messages(L).Text(TScriptMessage::FirstArgument) + " table");
    if (!PushChunkFunction(L, "tabletoString", TablePackChunk(), kTablePackChunkName))
        return FailWith(L, "TableToString : Function  not found");
    return CallWithArgument(L);
}

int StringToTable(lua_State* L) {
    if (lua_gettop(L) != 1)
        return FailWith(L, "StringToTable : " + Messages(L).Text(TScriptMessage::ParameterCount));
    if (lua_type(L, 1) != LUA_TSTRING)
        return FailWith(L, "StringToTable : " + Messages(L).ArgumentMust(1, TScriptMessage::String));
    if (!PushChunkFunction(L, "tablefromString", TablePackChunk(), kTablePackChunkName))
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
