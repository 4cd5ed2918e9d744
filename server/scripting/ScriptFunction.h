#pragma once
// The error convention of the script functions of `server`, `time`,
// `others` and `string.split`: an implementation returns its result count,
// or pushes its message and returns -1; only the registered entry raises the
// script error.
#include <lua.hpp>

#include <string>

namespace qrv {

using ScriptImplementation = int (*)(lua_State*);

template <ScriptImplementation Implementation>
int ScriptEntry(lua_State* L) {
    const int results = Implementation(L);
    if (results < 0) return lua_error(L);
    return results;
}

// Pushes the message and returns the failure result.
inline int FailWith(lua_State* L, const std::string& message) {
    lua_pushlstring(L, message.data(), message.size());
    return -1;
}

}  // namespace qrv
