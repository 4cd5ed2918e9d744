#pragma once
// The table-packing chunk: run once in a state it defines the globals
// tabletoString and tablefromString.
#include <lua.hpp>

#include <string_view>

namespace qrv {

inline constexpr const char* kTablePackChunkName = "tablepack.luac";

std::string_view TablePackChunk();

// Pushes the global function `name`, running the chunk (a compiled or text
// chunk called chunkName) when the function is missing; a failing chunk is
// dropped. False, with nothing pushed, when the function is still missing.
bool PushChunkFunction(lua_State* L, const char* name, std::string_view chunk, const char* chunkName);

}  // namespace qrv
