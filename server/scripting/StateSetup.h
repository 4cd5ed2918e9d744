#pragma once
// The pieces both script hosts, the server's and the design tool's, fill a
// new state with: the allocation function over the state's binding block,
// function tables, modules opened in place, the quality numbers and the
// folder globals below a data folder.
#include <lua.hpp>

#include <cstddef>
#include <string>

namespace qrv {

// The engine's allocation function; data is the state's TLuaStateData.
void* AllocateInStateData(void* data, void* block, size_t oldSize, size_t newSize);
// The global table `name` with the functions added (created when missing).
void RegisterFunctions(lua_State* L, const char* name, const luaL_Reg* functions);
// Runs a library's opening function and publishes its table under the name,
// also for require. The function is called in place, so the state keeps no
// function value of it.
void OpenModule(lua_State* L, lua_CFunction open, const char* name);
void SetGlobalNumber(lua_State* L, const char* name, double value);
void SetGlobalText(lua_State* L, const char* name, const std::string& value);
// OPC_QUALITY_BAD and the other OPC quality numbers.
void SetQualityConstants(lua_State* L);
// DOLUAFILESPATH, GLOBALPROGRAMDATAFOLDER, LUA_MODULES and C_MODULES below
// data; APPLICATIONDIR too when an application folder is given (null: none).
void SetFolderGlobals(lua_State* L, const std::string& data, const std::string* applicationDir);

}  // namespace qrv
