#pragma once
// The script side of the byte masks: reading mask tables, filling value
// tables, and `DecodeStringByMask` of the table `server`.
#include <lua.hpp>

#include <optional>
#include <string>
#include <vector>

#include "scripting/MaskCodec.h"

namespace qrv {

// The texts at keys 1 .. count (count < 0: the table's length) of the table
// at `index`, up to the first element that is not a text; none when the
// first element is not a text.
std::optional<std::vector<std::string>> ReadMaskTable(lua_State* L, int index, int count);

// Pushes a new table of the values under keys 1, 2, ...
void PushMaskValues(lua_State* L, const std::vector<TMaskValue>& values);
// Pushes a new table of the bytes as signed values -128..127.
void PushSignedBytes(lua_State* L, const uint8_t* bytes, int length);
// Pushes a new table of the bytes as values 0..255.
void PushUnsignedBytes(lua_State* L, const uint8_t* bytes, int length);

// The values table by the mask, or the signed bytes without one; returns
// the number of values.
int PushAnswerValues(lua_State* L, uint8_t* bytes, int length,
                     const std::optional<std::vector<std::string>>& mask);

const luaL_Reg* MaskFunctionsOfServer();

}  // namespace qrv
