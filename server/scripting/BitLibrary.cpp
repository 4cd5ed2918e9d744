#include "scripting/BitLibrary.h"

#include <cmath>
#include <cstdint>

#include "scripting/BitDataFunctions.h"

namespace qrv {

namespace {

int32_t Pattern(lua_State* L, int index) { return BitPattern(luaL_checknumber(L, index)); }

// The whole part of a shift count, cut toward zero.
int64_t ShiftCount(lua_State* L, int index) {
    const double count = std::trunc(luaL_checknumber(L, index));
    if (!std::isfinite(count)) return 0;
    return int64_t(std::fmod(count, 4294967296.0));
}

int Push(lua_State* L, int32_t pattern) {
    lua_pushnumber(L, pattern);
    return 1;
}

int BitCast(lua_State* L) { return Push(L, Pattern(L, 1)); }

int BitNot(lua_State* L) { return Push(L, ~Pattern(L, 1)); }

template <class Combine>
int Fold(lua_State* L, Combine combine) {
    int32_t result = Pattern(L, 1);
    for (int i = 2, n = lua_gettop(L); i <= n; ++i) result = combine(result, Pattern(L, i));
    return Push(L, result);
}

int BitAnd(lua_State* L) { return Fold(L, [](int32_t a, int32_t b) { return a & b; }); }
int BitOr(lua_State* L) { return Fold(L, [](int32_t a, int32_t b) { return a | b; }); }
int BitXor(lua_State* L) { return Fold(L, [](int32_t a, int32_t b) { return a ^ b; }); }

int ModuloBits(int64_t count) { return int(((count % 32) + 32) % 32); }

int BitLshift(lua_State* L) {
    const uint32_t x = uint32_t(Pattern(L, 1));
    return Push(L, int32_t(x << ModuloBits(ShiftCount(L, 2))));
}

// Reads the count before the value; counts outside 0 to 31 shift every bit
// out.
int BitRshift(lua_State* L) {
    const int64_t count = ShiftCount(L, 2);
    const uint32_t x = uint32_t(Pattern(L, 1));
    return Push(L, count >= 0 && count < 32 ? int32_t(x >> count) : 0);
}

int BitArshift(lua_State* L) {
    const int32_t x = Pattern(L, 1);
    return Push(L, x >> ModuloBits(ShiftCount(L, 2)));
}

const luaL_Reg kBitFunctions[] = {
    {"BitToData", BitToDataOfBit},
    {"BitFromData", BitFromDataOfBit},
    {"BitCast", BitCast},
    {"BitNot", BitNot},
    {"BitAnd", BitAnd},
    {"BitOr", BitOr},
    {"BitXor", BitXor},
    {"BitLshift", BitLshift},
    {"BitRshift", BitRshift},
    {"BitArshift", BitArshift},
    {nullptr, nullptr},
};

}  // namespace

int32_t BitPattern(double value) {
    if (!std::isfinite(value)) return 0;
    const double whole = value >= 0 ? std::trunc(value + 0.5) : std::trunc(value - 0.5);
    return int32_t(uint32_t(int64_t(std::fmod(whole, 4294967296.0))));
}

void OpenBitLibrary(lua_State* L) {
    luaL_register(L, "bit", kBitFunctions);
    lua_pushnumber(L, 32);
    lua_setfield(L, -2, "bits");
    lua_pop(L, 1);
}

}  // namespace qrv
