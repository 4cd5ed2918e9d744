#pragma once
// string.split (text, separator): the parts of the text as a table.
#include <lua.hpp>

namespace qrv {

int StringSplitEntry(lua_State* L);

}  // namespace qrv
