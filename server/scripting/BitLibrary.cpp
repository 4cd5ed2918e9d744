/*
 * Fills the script table `bit` with operations on 32-bit patterns. One template holds the
 * operations and takes a rule set that decides how a number becomes a pattern and how far a right
 * shift goes, so the server's and the design tool's tables differ in those two points alone.
 * Arguments pass through Pattern or ShiftCount, and results go back through Push as signed
 * numbers.
 */
#include "scripting/BitLibrary.h"

#include <cmath>
#include <cstdint>

#include "scripting/BitDataFunctions.h"

namespace qrv {

namespace {

// The whole part of a shift count, cut toward zero.
int64_t ShiftCount(lua_State* L, int index) {
    const double count = std::trunc(luaL_checknumber(L, index));
    // NaN and infinity count as 0. The remainder on the next line keeps the sign and makes the
    // value fit int64_t; 2^32 is a multiple of 32 and of 256, so neither the modulo nor the low 8
    // bits change.
    if (!std::isfinite(count)) return 0;
    return int64_t(std::fmod(count, 4294967296.0));
}

int Push(lua_State* L, int32_t pattern) {
    lua_pushnumber(L, pattern);
    return 1;
}

// C++ remainders keep the sign, so 32 is added and the remainder taken again: -1 gives 31 and 33
// gives 1.
int ModuloBits(int64_t count) { return int(((count % 32) + 32) % 32); }

// The server's rules: values rounded, a right shift by 0 to 31 only.
struct ServerRules {
    static int32_t Pattern(double value) { return BitPattern(value); }
    // 32 stands for shifting every bit out, so a count of -1 gives 0.
    static int RightShift(int64_t count) { return count >= 0 && count < 32 ? int(count) : 32; }
};

// The design tool's rules: values cut, a right shift by the low 8 bits.
struct ToolRules {
    static int32_t Pattern(double value) { return ToolBitPattern(value); }
    // A count of -1 becomes 255 and gives 0, while 256 becomes 0 and leaves the pattern as it is.
    static int RightShift(int64_t count) { return int(count & 0xFF); }
};

template <class Rules>
struct BitOperations {
    static int32_t Pattern(lua_State* L, int index) { return Rules::Pattern(luaL_checknumber(L, index)); }

    static int BitCast(lua_State* L) { return Push(L, Pattern(L, 1)); }
    static int BitNot(lua_State* L) { return Push(L, ~Pattern(L, 1)); }

    template <class Combine>
    static int Fold(lua_State* L, Combine combine) {
        // The first argument is required and is the start value, so a call with one argument
        // returns its pattern.
        int32_t result = Pattern(L, 1);
        for (int i = 2, n = lua_gettop(L); i <= n; ++i) result = combine(result, Pattern(L, i));
        return Push(L, result);
    }

    static int BitAnd(lua_State* L) { return Fold(L, [](int32_t a, int32_t b) { return a & b; }); }
    static int BitOr(lua_State* L) { return Fold(L, [](int32_t a, int32_t b) { return a | b; }); }
    static int BitXor(lua_State* L) { return Fold(L, [](int32_t a, int32_t b) { return a ^ b; }); }

    static int BitLshift(lua_State* L) {
        // Shifted as unsigned so that bits may move into and past the sign bit.
        const uint32_t x = uint32_t(Pattern(L, 1));
        return Push(L, int32_t(x << ModuloBits(ShiftCount(L, 2))));
    }

    // Reads the count before the value; a count of 32 or more shifts every
    // bit out.
    static int BitRshift(lua_State* L) {
        const int count = Rules::RightShift(ShiftCount(L, 2));
        const uint32_t x = uint32_t(Pattern(L, 1));
        // C++ leaves a shift of a 32-bit value by 32 or more undefined, hence the test. Zeros come
        // in from the left: -1 shifted by 28 gives 15.
        return Push(L, count < 32 ? int32_t(x >> count) : 0);
    }

    static int BitArshift(lua_State* L) {
        const int32_t x = Pattern(L, 1);
        // The signed type brings in copies of the sign bit: -8 shifted by 1 gives -4. The count
        // wraps, so 32 changes nothing.
        return Push(L, x >> ModuloBits(ShiftCount(L, 2)));
    }

    static constexpr luaL_Reg kFunctions[] = {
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
};

void OpenBitTable(lua_State* L, const luaL_Reg* functions) {
    // Leaves the table on the stack for the field below; the final pop removes it.
    luaL_register(L, "bit", functions);
    lua_pushnumber(L, 32);
    lua_setfield(L, -2, "bits");
    lua_pop(L, 1);
}

}  // namespace

int32_t BitPattern(double value) {
    if (!std::isfinite(value)) return 0;
    const double whole = value >= 0 ? std::trunc(value + 0.5) : std::trunc(value - 0.5);
    // 2.5 gives 3 and -2.5 gives -3. The remainder fits int64_t, and the step through uint32_t
    // keeps the low 32 bits, so 4294967295 gives -1.
    return int32_t(uint32_t(int64_t(std::fmod(whole, 4294967296.0))));
}

int32_t ToolBitPattern(double value) {
    if (!std::isfinite(value)) return 0;
    double r = std::fmod(value, 4294967296.0);
    if (r > 2147483647.0)
        r -= 4294967296.0;
    else if (r < -2147483648.0)
        r += 4294967296.0;
    // The cut comes last: 2147483647.5 has become -2147483648.5 above and is cut to -2147483648,
    // which fits.
    return int32_t(std::trunc(r));
}

void OpenBitLibrary(lua_State* L) { OpenBitTable(L, BitOperations<ServerRules>::kFunctions); }

void OpenToolBitLibrary(lua_State* L) { OpenBitTable(L, BitOperations<ToolRules>::kFunctions); }

}  // namespace qrv
