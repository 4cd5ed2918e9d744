#pragma once
// The cross-object functions of `server`: the six RunFunctionFrom functions
// that call a global function in the script state of a node, device or
// subdevice (the caller's own or another object's), and the reads of a
// device's or subdevice's extended properties.
#include <lua.hpp>

namespace qrv {

const luaL_Reg* CrossObjectFunctions();

}  // namespace qrv
