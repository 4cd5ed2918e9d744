/*
 * Checks the two arguments of a script call, has SplitTextToList cut the text and returns the
 * parts as a Lua array in their order.
 */
#include "scripting/StringSplit.h"

#include <string>
#include <string_view>

#include "core/SplitText.h"
#include "scripting/ScriptBinding.h"
#include "scripting/ScriptContext.h"
#include "scripting/ScriptFunction.h"

namespace qrv {

namespace {

std::string_view ArgumentText(lua_State* L, int index) {
    // The view points into Lua's own string, so it holds only while the argument stays on the
    // stack.
    size_t length = 0;
    const char* bytes = lua_tolstring(L, index, &length);
    return {bytes, length};
}

int StringSplit(lua_State* L) {
    const TScriptMessages& messages = ScriptContextOf(L).Messages;
    if (lua_gettop(L) != 2) return FailWith(L, "StringSplit : " + messages.Text(TScriptMessage::ParameterCount));
    // lua_type refuses numbers, which lua_isstring would accept, so ArgumentText meets only real
    // strings.
    for (int position = 1; position <= 2; ++position)
        if (lua_type(L, position) != LUA_TSTRING)
            return FailWith(L, "StringSplit : " + messages.ArgumentMust(position, TScriptMessage::String));
    const auto parts = SplitTextToList(ArgumentText(L, 1), ArgumentText(L, 2));
    lua_createtable(L, int(parts.size()), 0);
    for (size_t i = 0; i < parts.size(); ++i) {
        lua_pushlstring(L, parts[i].data(), parts[i].size());
        // Lua arrays start at 1, so part 0 goes to key 1; the call pops the part and leaves the
        // table on top.
        lua_rawseti(L, -2, int(i + 1));
    }
    return 1;
}

}  // namespace

int StringSplitEntry(lua_State* L) { return ScriptEntry<StringSplit>(L); }

}  // namespace qrv
