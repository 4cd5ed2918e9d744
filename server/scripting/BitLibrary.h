#pragma once
// The script table `bit`: operations on 32-bit patterns, `bits`, and
// BitToData and BitFromData. The entries are added to the engine's own
// `bit` table, whose other entries stay.
#include <lua.hpp>

#include <cstdint>

namespace qrv {

// Raises engine errors only (out of memory).
void OpenBitLibrary(lua_State* L);
// The same table by the design tool's rules: a value is cut toward zero
// (ToolBitPattern), and a right shift takes the low 8 bits of its count, so
// counts of 32 to 255 shift every bit out.
void OpenToolBitLibrary(lua_State* L);

// The 32-bit pattern of a number: rounded half away from zero, low 32 bits.
int32_t BitPattern(double value);
// The remainder of the value divided by 2^32 (with the value's sign), moved
// into the signed 32-bit range and cut toward zero.
int32_t ToolBitPattern(double value);

}  // namespace qrv
