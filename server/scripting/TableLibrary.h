#pragma once
// TableToString and StringToTable of `server`: a script table to a text and
// back, through the table-packing chunk.
#include <lua.hpp>

namespace qrv {

const luaL_Reg* TableFunctions();

}  // namespace qrv
