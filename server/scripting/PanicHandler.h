#pragma once
// The panic handler of every script state, and the report it makes, which
// the owners also make for an out-of-memory error of a protected call.
#include <lua.hpp>

#include <string>

namespace qrv {

// Posts "At panic -> " and the message as a server message at the level
// "script", its source the objects the state is bound to.
void ReportPanic(lua_State* L, const std::string& message);

// Installed by CreateLuaState; logs the message on the top of the stack and
// returns (every call into a state is protected, so it only runs for faults
// outside any call).
int PanicHandler(lua_State* L);

}  // namespace qrv
