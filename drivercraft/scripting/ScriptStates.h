#pragma once
// The script states of the tool's conversion scripts: the engine's standard
// libraries, `server` (53 entries, eleven of them working), `time`,
// `others`, `lfs`, `sqlite3` and `bit`, the OPC quality numbers and the
// folder globals below the host's data folder. A state is bound to nothing,
// serves one conversion and is closed again; the C locale is fixed once at
// program start, not here.
#include <lua.hpp>

#include <vector>

namespace qrv::drivercraft {

class TToolScriptHost;

// Null when the engine cannot make a state (nothing is shown) or cannot
// fill it (the error goes to the host's message port). The stack is empty.
lua_State* CreateScriptState(TToolScriptHost& host);
// Null does nothing; open files and databases of the state go with it.
void CloseScriptState(lua_State* L);
// Shows "[Скрипт] At panic -> " and the message on the top of the stack.
int ScriptPanicHandler(lua_State* L);

// The host a state made by CreateScriptState serves.
TToolScriptHost& ToolHostOf(lua_State* L);

// The names of `server`, `time` and `others`, in the order of their tables.
std::vector<const char*> ServerFunctionNames();
std::vector<const char*> TimeFunctionNames();
std::vector<const char*> OthersFunctionNames();

}  // namespace qrv::drivercraft
