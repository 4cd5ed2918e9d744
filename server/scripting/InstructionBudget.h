#pragma once
// A budget of Lua instructions for scripts that must end by themselves (a
// conversion script runs once per imported value): past it the script is
// stopped with an error, which its protected call reports like any other.
#include <lua.hpp>

namespace qrv {

// Generous for any conversion; a script that never ends stops within a
// fraction of a second.
inline constexpr int kConvertInstructionBudget = 50'000'000;

// Sets the budget for everything the state runs from now on. The state
// runs interpreted: compiled loops would not count.
void LimitInstructions(lua_State* L, int instructions);

}  // namespace qrv
