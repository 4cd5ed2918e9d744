#pragma once
// BitToData and BitFromData: set and test one bit (0 to 63) of a 64-bit
// value. The copies in `bit` raise fixed texts; the copies in `server`
// compose their messages from the catalogue and follow the error convention
// of the script functions.
#include <lua.hpp>

namespace qrv {

int BitToDataOfBit(lua_State* L);
int BitFromDataOfBit(lua_State* L);

const luaL_Reg* BitDataFunctionsOfServer();

}  // namespace qrv
