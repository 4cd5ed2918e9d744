/*
 * Fills a Lua state with functions, modules and globals through the C API. Each of the functions
 * that work on a state leaves its stack at the height it found. The package library has to be open
 * before OpenModule publishes any other module, since the module is also entered in
 * package.loaded.
 */
#include "scripting/StateSetup.h"

#include "scripting/ScriptBinding.h"

namespace qrv {

void* AllocateInStateData(void* data, void* block, size_t oldSize, size_t newSize) {
    return static_cast<TLuaStateData*>(data)->Allocator.Reallocate(block, oldSize, newSize);
}

void RegisterFunctions(lua_State* L, const char* name, const luaL_Reg* functions) {
    // luaL_register leaves the library table on the stack, hence the pop.
    luaL_register(L, name, functions);
    lua_pop(L, 1);
}

void OpenModule(lua_State* L, lua_CFunction open, const char* name) {
    const int top = lua_gettop(L);
    open(L);
    lua_pushvalue(L, -1);
    lua_setglobal(L, name);
    lua_getglobal(L, "package");
    lua_getfield(L, -1, "loaded");
    // The stack now ends in module, package, loaded, so -3 is the module's table.
    lua_pushvalue(L, -3);
    lua_setfield(L, -2, name);
    // Drops whatever the opening function left as well, however many values that was.
    lua_settop(L, top);
}

void SetGlobalNumber(lua_State* L, const char* name, double value) {
    lua_pushnumber(L, value);
    lua_setglobal(L, name);
}

void SetGlobalText(lua_State* L, const char* name, const std::string& value) {
    // The explicit length keeps zero bytes inside the text.
    lua_pushlstring(L, value.data(), value.size());
    lua_setglobal(L, name);
}

void SetQualityConstants(lua_State* L) {
    SetGlobalNumber(L, "OPC_QUALITY_BAD", 0);
    SetGlobalNumber(L, "OPC_QUALITY_UNCERTAIN", 64);
    SetGlobalNumber(L, "OPC_QUALITY_GOOD", 192);
    SetGlobalNumber(L, "OPC_QUALITY_COMM_FAILURE", 24);
    SetGlobalNumber(L, "OPC_QUALITY_OUT_OF_SERVICE", 28);
    SetGlobalNumber(L, "OPC_QUALITY_DEVICE_FAILURE", 12);
    SetGlobalNumber(L, "OPC_QUALITY_SENSOR_FAILURE", 16);
    SetGlobalNumber(L, "OPC_QUALITY_LAST_KNOWN", 20);
}

void SetFolderGlobals(lua_State* L, const std::string& data, const std::string* applicationDir) {
    SetGlobalText(L, "DOLUAFILESPATH", data + "/MODULES/");
    SetGlobalText(L, "GLOBALPROGRAMDATAFOLDER", data);
    if (applicationDir) SetGlobalText(L, "APPLICATIONDIR", *applicationDir);
    SetGlobalText(L, "LUA_MODULES", data + "/MODULES");
    SetGlobalText(L, "C_MODULES", data + "/CMODULES");
}

}  // namespace qrv
