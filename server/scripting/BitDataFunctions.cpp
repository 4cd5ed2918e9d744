/*
 * Sets or tests one bit of a script number taken as a 64-bit pattern. The two core functions check
 * their arguments and either push one result or return the check that failed, having pushed
 * nothing. Thin wrappers then turn a failure into an error: the `bit` pair raises a fixed text,
 * the `server` pair composes one from the state's message catalogue and hands it to FailWith.
 */
#include "scripting/BitDataFunctions.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "scripting/ScriptBinding.h"
#include "scripting/ScriptContext.h"
#include "scripting/ScriptFunction.h"

namespace qrv {

namespace {

// Which check failed, in the order the checks run.
enum class TBitCheck { Ok, DataNotNumber, ValueNotBoolean, BitNotNumber, BitOutOfRange };

// Converting a double outside the int64 range is undefined in C++, so the ends are cut off first:
// 1e19 gives INT64_MAX and NaN gives 0. The upper constant rounds to 2^63 as a double, hence the
// >=.
int64_t ToInt64(double value) {
    if (std::isnan(value)) return 0;
    if (value >= 9223372036854775807.0) return INT64_MAX;
    if (value <= -9223372036854775808.0) return INT64_MIN;
    return int64_t(value);
}

TBitCheck CheckBitNumber(lua_State* L, int index, int& bit) {
    if (lua_type(L, index) != LUA_TNUMBER) return TBitCheck::BitNotNumber;
    // The fraction is cut before the range is tested, so 63.9 is bit 63 and -0.5 is bit 0.
    const double number = std::trunc(lua_tonumber(L, index));
    // Written as a negated condition so that NaN, which fails both comparisons, is refused too.
    if (!(number >= 0 && number <= 63)) return TBitCheck::BitOutOfRange;
    bit = int(number);
    return TBitCheck::Ok;
}

// BitToData (data, value, bit): on Ok the new data is pushed.
TBitCheck BitToData(lua_State* L) {
    // The type itself is tested, so a string such as "5" is refused although Lua could convert it.
    if (lua_type(L, 1) != LUA_TNUMBER) return TBitCheck::DataNotNumber;
    const uint64_t data = uint64_t(ToInt64(lua_tonumber(L, 1)));
    if (lua_type(L, 2) != LUA_TBOOLEAN) return TBitCheck::ValueNotBoolean;
    int bit = 0;
    if (const TBitCheck check = CheckBitNumber(L, 3, bit); check != TBitCheck::Ok) return check;
    // The one must be 64 bits wide, as a shift of a plain int by up to 63 would be undefined.
    const uint64_t mask = uint64_t(1) << bit;
    // With data 5, setting bit 1 gives 7 and clearing bit 0 gives 4. The result is pushed from the
    // unsigned pattern, so setting bit 63 of 0 gives +2^63 and not a negative number.
    lua_pushnumber(L, double(lua_toboolean(L, 2) ? data | mask : data & ~mask));
    return TBitCheck::Ok;
}

// BitFromData (data, bit): on Ok the bit is pushed.
TBitCheck BitFromData(lua_State* L) {
    if (lua_type(L, 1) != LUA_TNUMBER) return TBitCheck::DataNotNumber;
    const uint64_t data = uint64_t(ToInt64(lua_tonumber(L, 1)));
    int bit = 0;
    if (const TBitCheck check = CheckBitNumber(L, 2, bit); check != TBitCheck::Ok) return check;
    lua_pushboolean(L, (data & (uint64_t(1) << bit)) != 0);
    return TBitCheck::Ok;
}

// lua_error does not return; the int result just lets callers end with a return statement. The
// message is a plain literal, so no string object is alive when the frame is left.
int RaiseFixed(lua_State* L, const char* message) {
    lua_pushstring(L, message);
    return lua_error(L);
}

// Position of the bit number: 3 in BitToData, 2 in BitFromData.
const char* FixedText(TBitCheck check, int bitPosition) {
    const bool toData = bitPosition == 3;
    switch (check) {
        case TBitCheck::DataNotNumber: return "BitToData : aгумент (1) data должен быть числовым";
        case TBitCheck::ValueNotBoolean: return "BitToData : aгумент (2) значение бита должно быть булевым";
        case TBitCheck::BitOutOfRange:
            return toData ? "BitToData : aгумент (3) номер бита должен быть >= 0 и <= 63"
                          : "BitToData : aгумент (2) номер бита должен быть >= 0 и <= 63";
        case TBitCheck::BitNotNumber:
            return toData ? "BitToData : aгумент (3) номер бита должен быть числовым"
                          : "BitToData : aгумент (2) номер бита должен быть числовым";
        case TBitCheck::Ok: break;
    }
    // Reached for Ok alone, which the callers filter out before asking for a text.
    return "";
}

// Takes the same check and bit position as FixedText, but needs a state that has a script context.
std::string ComposedText(lua_State* L, TBitCheck check, int bitPosition) {
    const TScriptMessages& messages = ScriptContextOf(L).Messages;
    const std::string prefix = "BitToData : ";
    switch (check) {
        case TBitCheck::DataNotNumber: return prefix + messages.ArgumentMust(1, TScriptMessage::Number);
        case TBitCheck::ValueNotBoolean:
            return prefix + messages.Text(TScriptMessage::SecondArgument) + " true/false";
        case TBitCheck::BitOutOfRange:
            return prefix + messages.Text(bitPosition == 3 ? TScriptMessage::ThirdArgument
                                                           : TScriptMessage::SecondArgument) +
                   " >= 0 и <= 63";
        case TBitCheck::BitNotNumber: return prefix + messages.ArgumentMust(bitPosition, TScriptMessage::Number);
        case TBitCheck::Ok: break;
    }
    return prefix;
}

int ServerBitToData(lua_State* L) {
    const TBitCheck check = BitToData(L);
    return check == TBitCheck::Ok ? 1 : FailWith(L, ComposedText(L, check, 3));
}

int ServerBitFromData(lua_State* L) {
    const TBitCheck check = BitFromData(L);
    return check == TBitCheck::Ok ? 1 : FailWith(L, ComposedText(L, check, 2));
}

// luaL_Reg lists end with a null row; registration reads up to it.
const luaL_Reg kServerFunctions[] = {
    {"BitToData", ScriptEntry<ServerBitToData>},
    {"BitFromData", ScriptEntry<ServerBitFromData>},
    {nullptr, nullptr},
};

}  // namespace

int BitToDataOfBit(lua_State* L) {
    const TBitCheck check = BitToData(L);
    return check == TBitCheck::Ok ? 1 : RaiseFixed(L, FixedText(check, 3));
}

int BitFromDataOfBit(lua_State* L) {
    const TBitCheck check = BitFromData(L);
    return check == TBitCheck::Ok ? 1 : RaiseFixed(L, FixedText(check, 2));
}

const luaL_Reg* BitDataFunctionsOfServer() { return kServerFunctions; }

}  // namespace qrv
