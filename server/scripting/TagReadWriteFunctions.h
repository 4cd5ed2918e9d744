#pragma once
// The tag functions of `server` that reach a tag by its full dotted name or
// as the current tag of a tag script: reads, the three kinds of write, the
// undo of a local write, the from-script flag and the history read.
#include <lua.hpp>

namespace qrv {

const luaL_Reg* TagReadWriteFunctions();

}  // namespace qrv
