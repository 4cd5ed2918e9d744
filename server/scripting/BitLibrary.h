#pragma once
// The script table `bit`: operations on 32-bit patterns, `bits`, and
// BitToData and BitFromData. The entries are added to the engine's own
// `bit` table, whose other entries stay.
#include <lua.hpp>

#include <cstdint>

namespace qrv {

// Raises engine errors only (out of memory).
void OpenBitLibrary(lua_State* L);

// The 32-bit pattern of a number: rounded half away from zero, low 32 bits.
int32_t BitPattern(double value);

}  // namespace qrv
