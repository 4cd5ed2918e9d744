#pragma once
// The script module `json` on lua-cjson: Encode and Decode that never raise,
// the library's settings under their script names, and `null`.
#include <lua.hpp>

namespace qrv {

// Opens lua-cjson with this state's own configuration, fills the global
// table `json` and the globals Json_Encode_Internal and
// Json_Decode_Internal. Raises engine errors only (out of memory).
void OpenJsonModule(lua_State* L);

}  // namespace qrv
