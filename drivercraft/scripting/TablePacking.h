#pragma once
// TableToString and StringToTable of the tool's `server`: a table of
// booleans, numbers, strings and nested tables to a text and back, through
// the chunk "tablepack.luac", which the first call in a state runs and which
// defines pack_array_to_string and unpack_array_from_string.
#include <lua.hpp>

#include <string_view>

namespace qrv::drivercraft {

inline constexpr const char* kToolTablePackChunkName = "tablepack.luac";

std::string_view ToolTablePackChunk();

int TableToStringFunction(lua_State* L);
int StringToTableFunction(lua_State* L);

}  // namespace qrv::drivercraft
