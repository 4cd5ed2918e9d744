#pragma once
// The attribute functions of `server`: a tag's configuration attributes as
// one table, for a tag found by full name, as the current tag, by number or
// by relative name.
#include <lua.hpp>

namespace qrv {

const luaL_Reg* TagAttributeFunctions();

}  // namespace qrv
