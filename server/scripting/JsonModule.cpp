#include "scripting/JsonModule.h"

extern "C" {
#include <lua-cjson.h>
}

#include <cstring>

namespace qrv {

namespace {

constexpr const char* kConfigKey = "qrv.json.cjson";

int Results(lua_State* L, const char* message) {
    lua_pushnil(L);
    lua_pushstring(L, message);
    return 2;
}

// Calls the global by name with the value at index 1 under protection.
int CallInternal(lua_State* L, const char* global, const char* missing) {
    lua_getglobal(L, global);
    if (!lua_isfunction(L, -1)) return Results(L, missing);
    lua_pushvalue(L, 1);
    if (lua_pcall(L, 1, 1, 0) != 0) {
        lua_pushnil(L);
        lua_insert(L, -2);
        return 2;
    }
    return 1;
}

int Encode(lua_State* L) {
    if (lua_gettop(L) != 1) return Results(L, "expected 1 argument");
    return CallInternal(L, "Json_Encode_Internal", "Function Encode not found");
}

int Decode(lua_State* L) {
    if (lua_type(L, 1) != LUA_TSTRING) return Results(L, "first parameter not string");
    size_t length = 0;
    const char* text = lua_tolstring(L, 1, &length);
    if (length >= 2 && (text[0] == 0 || text[1] == 0))
        return Results(L, "JSON parser does not support UTF-16 or UTF-32");
    lua_settop(L, 1);
    return CallInternal(L, "Json_Decode_Internal", "Function Decode not found");
}

// Calls a setting function of lua-cjson (upvalue) with no argument or one
// boolean and returns whether it allows invalid numbers now.
bool AllowsInvalidNumbers(lua_State* L, int upvalue, int setting) {
    lua_pushvalue(L, lua_upvalueindex(upvalue));
    if (setting >= 0) lua_pushboolean(L, setting);
    lua_call(L, setting >= 0 ? 1 : 0, 1);
    const bool allowed = lua_type(L, -1) != LUA_TBOOLEAN || lua_toboolean(L, -1);
    lua_pop(L, 1);
    return allowed;
}

// The refuse_invalid_numbers setting of the library's 1.0 series (false,
// "encode", "decode", "both" or true), carried by the two settings that
// replaced it: encode_invalid_numbers and decode_invalid_numbers.
int RefuseInvalidNumbers(lua_State* L) {
    static const char* const kOptions[] = {"none", "encode", "decode", "both", nullptr};
    if (!lua_isnoneornil(L, 1)) {
        const int option = lua_isboolean(L, 1) ? (lua_toboolean(L, 1) ? 3 : 0)
                                               : luaL_checkoption(L, 1, nullptr, kOptions);
        AllowsInvalidNumbers(L, 1, (option & 1) == 0);
        AllowsInvalidNumbers(L, 2, (option & 2) == 0);
    }
    const int current = (AllowsInvalidNumbers(L, 1, -1) ? 0 : 1) | (AllowsInvalidNumbers(L, 2, -1) ? 0 : 2);
    if (current == 0 || current == 3)
        lua_pushboolean(L, current == 3);
    else
        lua_pushstring(L, kOptions[current]);
    return 1;
}

void CopyField(lua_State* L, int from, const char* name, const char* as) {
    lua_getfield(L, from, name);
    lua_setfield(L, -2, as);
}

}  // namespace

void OpenJsonModule(lua_State* L) {
    luaopen_cjson(L);
    const int cjson = lua_gettop(L);
    lua_pushvalue(L, cjson);
    lua_setfield(L, LUA_REGISTRYINDEX, kConfigKey);

    static const luaL_Reg kFunctions[] = {{"Encode", Encode}, {"Decode", Decode}, {nullptr, nullptr}};
    luaL_register(L, "json", kFunctions);
    CopyField(L, cjson, "encode_sparse_array", "EncodeSparseArray");
    CopyField(L, cjson, "encode_max_depth", "EncodeMaxDepth");
    CopyField(L, cjson, "encode_number_precision", "EncodeNumberPrecision");
    CopyField(L, cjson, "encode_keep_buffer", "EncodeKeepBuffer");
    lua_getfield(L, cjson, "encode_invalid_numbers");
    lua_getfield(L, cjson, "decode_invalid_numbers");
    lua_pushcclosure(L, RefuseInvalidNumbers, 2);
    lua_setfield(L, -2, "EefuseInvalidNumbers");
    lua_pushlightuserdata(L, nullptr);
    lua_setfield(L, -2, "null");
    lua_pop(L, 1);

    lua_getfield(L, cjson, "encode");
    lua_setglobal(L, "Json_Encode_Internal");
    lua_getfield(L, cjson, "decode");
    lua_setglobal(L, "Json_Decode_Internal");
    lua_settop(L, cjson - 1);
}

}  // namespace qrv
