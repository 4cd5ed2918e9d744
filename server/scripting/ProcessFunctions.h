#pragma once
// The script functions that reach beyond their device, in the
// tables `server` (Message, SendSMS, CreateProcess, TerminateProcess,
// OpenConnection, CloseConnection) and `others` (CreateProcess,
// TerminateProcess, Ping, SendSMS and Sleep).
#include <lua.hpp>

namespace qrv {

const luaL_Reg* ProcessFunctionsOfServer();
// The function that only `others` holds (Ping), and the names of those it
// holds of `server` (the same functions).
const luaL_Reg* OwnFunctionsOfOthers();
const char* const* ServerFunctionsOfOthers();

// The implementations in their own files.
int CreateProcessFunction(lua_State* L);
int TerminateProcessFunction(lua_State* L);
int PingFunction(lua_State* L);
int SendSmsFunction(lua_State* L);
int MessageFunction(lua_State* L);
int OpenConnectionFunction(lua_State* L);
int CloseConnectionFunction(lua_State* L);

// Ends the started process the table at index 1 names by its first two
// entries (thread, process); false, ending nothing, when one of its first
// three entries is no number.
bool TerminateProcessOfTable(lua_State* L);

}  // namespace qrv
