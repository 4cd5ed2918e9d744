#pragma once
// string.find, string.match, string.gmatch and string.gsub of a state with
// a budget (scripting/InstructionBudget.h): the Lua 5.1 pattern language,
// matched by a matcher of our own that counts its steps against the state's
// budget, so that a search whose backtracking would never end fails with the
// budget's error like any script that runs too long.
#include <lua.hpp>

namespace qrv {

// Replaces the four functions in the state's `string` table (which is also
// the strings' method table).
void OpenBudgetedPatterns(lua_State* L);

}  // namespace qrv
