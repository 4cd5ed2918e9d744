/*
 * Gives scripts the attributes of one tag, which four functions find in four ways. Each hands its
 * tag to PushFound, which either reports a failure or has PushTagAttributes build the results. The
 * attributes sit in an array of 11 slots, so scripts read them by position and the order of the
 * slots must stay as it is.
 */
#include "scripting/TagAttributes.h"

#include <string>

#include "core/Teg.h"
#include "core/ZaprosFT.h"
#include "scripting/ScriptBinding.h"
#include "scripting/ScriptFunction.h"
#include "scripting/TagContext.h"
#include "scripting/TagValueSteps.h"
#include "win/TextCodec.h"

namespace qrv {

namespace {

const char* TypeName(uint8_t code) {
    static const char* const kNames[] = {"bool",   "sbyte", "byte",   "int16",  "uint16",
                                         "int32",  "uint32", "int64", "uint64", "float",
                                         "double", "string", "datetime"};
    // Codes start at 1 and the array at 0: code 1 is "bool" and code 13 "datetime". Code 15 lies
    // apart from the run, and 0, 14 and anything above 15 give "NONE".
    if (code >= 1 && code <= 13) return kNames[code - 1];
    return code == 15 ? "bytestring" : "NONE";
}

const char* AccessName(int32_t access) {
    switch (access) {
        case TagAccess::ReadWrite: return "ReadWrite";
        case TagAccess::ReadOnly: return "ReadOnly";
        case TagAccess::WriteOnly: return "WriteOnly";
        default: return "NONE";
    }
}

// Like the two setters below, expects the table on top of the stack and leaves it there, as
// lua_rawseti pops only the value.
void SetText(lua_State* L, int key, const std::string& text) {
    lua_pushlstring(L, text.data(), text.size());
    lua_rawseti(L, -2, key);
}

void SetNumber(lua_State* L, int key, double number) {
    lua_pushnumber(L, number);
    lua_rawseti(L, -2, key);
}

void SetBoolean(lua_State* L, int key, bool value) {
    lua_pushboolean(L, value);
    lua_rawseti(L, -2, key);
}

// false and the attribute table: two results.
int PushTagAttributes(lua_State* L, TTeg& tag) {
    // The caller must have checked that the tag has a request record; PushFound does.
    _ZaprosFT& record = *tag.RequestRecord;
    // Pushed before the table, so that the script receives false first and the table second.
    lua_pushboolean(L, false);
    lua_createtable(L, 11, 0);
    // The tag's own name is UTF-16 and is converted, while the record's texts are pushed byte for
    // byte.
    SetText(L, 1, win::Utf16ToUtf8(tag.Name));
    SetText(L, 2, record.TagFullName);
    SetText(L, 3, record.TagComment);
    SetText(L, 4, tag.IsProtocolTag ? "PROTOCOL" : "SERVER_ONLY");
    // Slots 5 to 7 hold the same values for every tag; they keep the later attributes at their
    // positions.
    SetNumber(L, 5, 0);
    SetNumber(L, 6, 0);
    SetText(L, 7, "NONE");
    SetText(L, 8, TypeName(record.TypeCode));
    SetText(L, 9, AccessName(tag.Access));
    SetBoolean(L, 10, tag.Enabled);
    SetBoolean(L, 11, tag.IsHDA);
    return 2;
}

int PushFound(lua_State* L, TTeg* tag, const char* prefix) {
    // ChooseTagByNumber and FindTagByRelativeName push their message before they return null, so a
    // second one must not be added here.
    if (!tag) return -1;
    if (!tag->RequestRecord) return FailWithText(L, prefix, TScriptMessage::TagNotFound);
    return PushTagAttributes(L, *tag);
}

int GetAttributeTag(lua_State* L) {
    constexpr const char* prefix = "GetAttributeTag";
    return PushFound(L, FindTagByFullNameArgument(L, prefix, false), prefix);
}

int GetAttributeCurrentTag(lua_State* L) {
    constexpr const char* prefix = "GetAttributeCurrentTag";
    TTeg* tag = GetScriptTag(L);
    // PushFound adds no message for a null tag, so a missing current tag has to be reported before
    // it is called.
    if (!tag) return FailWithText(L, prefix, TScriptMessage::TagContextOnly);
    return PushFound(L, tag, prefix);
}

int GetAttributeTagByNumber(lua_State* L) {
    constexpr const char* prefix = "GetAttributeTagByNumber";
    // The argument is checked even when a current tag makes the number irrelevant; a value that is
    // no number raises a Lua error.
    const double number = luaL_checknumber(L, 1);
    TTeg* tag = ChooseTagByNumber(L, ScriptCallContext(L), prefix, number, TScriptMessage::BadTagNumber);
    return PushFound(L, tag, prefix);
}

int GetAttributeTagByRelativeName(lua_State* L) {
    constexpr const char* prefix = "GetAttributeTagByRelativeName";
    const std::string name = luaL_checkstring(L, 1);
    // Caught here so that an empty name gets its own message instead of the search's "not found"
    // one.
    if (name.empty()) return FailWithText(L, prefix, TScriptMessage::NoTagName);
    TTeg* tag = FindTagByRelativeName(L, ScriptCallContext(L), prefix, name, TRelativeUse::Attribute);
    return PushFound(L, tag, prefix);
}

}  // namespace

const luaL_Reg* TagAttributeFunctions() {
    // The closing null pair is where luaL_register stops reading.
    static const luaL_Reg kFunctions[] = {
        {"GetAttributeTag", ScriptEntry<GetAttributeTag>},
        {"GetAttributeCurrentTag", ScriptEntry<GetAttributeCurrentTag>},
        {"GetAttributeTagByNumber", ScriptEntry<GetAttributeTagByNumber>},
        {"GetAttributeTagByRelativeName", ScriptEntry<GetAttributeTagByRelativeName>},
        {nullptr, nullptr},
    };
    return kFunctions;
}

}  // namespace qrv
