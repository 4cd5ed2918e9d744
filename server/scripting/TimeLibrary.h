#pragma once
// The script table `time`: times (seconds since 1970 UTC, as os.time()
// gives), 8-byte time stamps, calendar fields and texts, and additions of
// calendar units.
#include <lua.hpp>

namespace qrv {

// The 17 functions of `time`.
const luaL_Reg* TimeFunctions();
// The names of those that `server` holds too (the same functions).
const char* const* TimeFunctionsOfServer();

}  // namespace qrv
