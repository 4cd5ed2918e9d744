#include "scripting/MaskFunctions.h"

#include "core/Base64Decode.h"
#include "scripting/ScriptBinding.h"
#include "scripting/ScriptContext.h"
#include "scripting/ScriptFunction.h"

namespace qrv {

namespace {

int DecodeStringByMask(lua_State* L) {
    if (lua_type(L, 1) != LUA_TSTRING)
        return FailWith(L, "DecodeStringByMask : " +
                               ScriptContextOf(L).Messages.ArgumentMust(1, TScriptMessage::String));
    size_t length = 0;
    const char* text = lua_tolstring(L, 1, &length);
    std::string bytes(text, length);
    std::optional<std::vector<std::string>> mask;
    if (lua_type(L, 2) == LUA_TTABLE) mask = ReadMaskTable(L, 2, -1);
    if (lua_type(L, 3) == LUA_TBOOLEAN && lua_toboolean(L, 3)) bytes = Base64Decode(bytes);
    auto* data = reinterpret_cast<uint8_t*>(bytes.data());
    const int count = PushAnswerValues(L, data, int(bytes.size()), mask);
    lua_pushinteger(L, count);
    lua_pushlstring(L, bytes.data(), bytes.size());
    lua_pushinteger(L, lua_Integer(bytes.size()));
    return 4;
}

}  // namespace

std::optional<std::vector<std::string>> ReadMaskTable(lua_State* L, int index, int count) {
    if (lua_type(L, index) != LUA_TTABLE) return std::nullopt;
    const int keys = count < 0 ? int(lua_objlen(L, index)) : count;
    lua_rawgeti(L, index, 1);
    const bool first = lua_type(L, -1) == LUA_TSTRING;
    lua_pop(L, 1);
    if (!first) return std::nullopt;
    std::vector<std::string> items;
    for (int key = 1; key <= keys; ++key) {
        lua_rawgeti(L, index, key);
        if (lua_type(L, -1) != LUA_TSTRING) {
            lua_pop(L, 1);
            break;
        }
        size_t length = 0;
        const char* text = lua_tolstring(L, -1, &length);
        items.emplace_back(text, length);
        lua_pop(L, 1);
    }
    return items;
}

void PushMaskValues(lua_State* L, const std::vector<TMaskValue>& values) {
    lua_createtable(L, int(values.size()), 0);
    int key = 1;
    for (const TMaskValue& value : values) {
        if (value.IsText)
            lua_pushlstring(L, value.Text.data(), value.Text.size());
        else
            lua_pushnumber(L, value.Number);
        lua_rawseti(L, -2, key++);
    }
}

void PushSignedBytes(lua_State* L, const uint8_t* bytes, int length) {
    lua_createtable(L, length, 0);
    for (int i = 0; i < length; ++i) {
        lua_pushinteger(L, int8_t(bytes[i]));
        lua_rawseti(L, -2, i + 1);
    }
}

void PushUnsignedBytes(lua_State* L, const uint8_t* bytes, int length) {
    lua_createtable(L, length, 0);
    for (int i = 0; i < length; ++i) {
        lua_pushinteger(L, bytes[i]);
        lua_rawseti(L, -2, i + 1);
    }
}

int PushAnswerValues(lua_State* L, uint8_t* bytes, int length,
                     const std::optional<std::vector<std::string>>& mask) {
    if (!mask) {
        PushSignedBytes(L, bytes, length);
        return length;
    }
    const std::vector<TMaskValue> values = DecodeByMask(bytes, length, *mask);
    PushMaskValues(L, values);
    return int(values.size());
}

const luaL_Reg* MaskFunctionsOfServer() {
    static const luaL_Reg kFunctions[] = {{"DecodeStringByMask", ScriptEntry<DecodeStringByMask>},
                                          {nullptr, nullptr}};
    return kFunctions;
}

}  // namespace qrv
