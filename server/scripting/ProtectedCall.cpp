/*
 * Turns the error value of a failed protected call into text; a table, for example, gives "(error
 * object is a table value)".
 */
#include "scripting/ProtectedCall.h"

namespace qrv {

std::string PopErrorMessage(lua_State* L) {
    size_t length = 0;
    const char* text = lua_type(L, -1) == LUA_TSTRING ? lua_tolstring(L, -1, &length) : nullptr;
    std::string message = text ? std::string(text, length)
                               : std::string("(error object is a ") + luaL_typename(L, -1) + " value)";
    lua_pop(L, 1);
    return message;
}

}  // namespace qrv
