#pragma once
// The tag functions of `server` that reach a tag by its number in a tag list
// of the script's context or by a name relative to that context, and count
// the context's tags.
#include <lua.hpp>

namespace qrv {

const luaL_Reg* TagsByNumberFunctions();

}  // namespace qrv
