#pragma once
// CreateLuaState: every script state of the server is made here, with the
// engine's standard libraries, the system's libraries (`server`, `time`,
// `others`, `string.split`, `lfs`, `sqlite3`, `bit`, `odbc`, `json`), the
// quality constants, the folder globals and the panic handler. Nothing is
// bound yet.
#include <lua.hpp>

namespace qrv {

class TScriptContext;

// Null when the engine cannot make or fill a state (out of memory).
lua_State* CreateLuaState(TScriptContext& context);
// Closes the state and frees its binding block; null does nothing.
void CloseLuaState(lua_State* L);

}  // namespace qrv
