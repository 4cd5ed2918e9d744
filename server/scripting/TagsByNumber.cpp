/*
 * Lets a script count, read and write tags by their number or by a name relative to its context. A
 * call starts from the script's own node, device, subdevice or tag, lets an optional argument
 * choose another context where the function accepts one, and then looks up the tag there. The
 * found tag's request record goes to the same read and write steps that the functions using full
 * names rely on. Failures push a message and return -1.
 */
#include "scripting/TagsByNumber.h"

#include <string>

#include "core/BaseDevice.h"
#include "core/CommNode.h"
#include "core/SubDevice.h"
#include "core/Teg.h"
#include "core/ZaprosFT.h"
#include "scripting/ScriptFunction.h"
#include "scripting/TagContext.h"
#include "scripting/TagValueSteps.h"

namespace qrv {

namespace {

int GetCountTags(lua_State* L) {
    TTagCallContext context = ScriptCallContext(L);
    if (ResolveContextArgument(L, 1, "getCountTags", context) == TContextArgument::Failed) return -1;
    size_t count = 0;
    // The narrowest level that is set decides, so the order of these tests matters: a context with
    // a tag counts 1 even if its device is set too.
    if (context.Tag) {
        count = 1;
    } else if (context.SubDevice) {
        count = context.SubDevice->Tags.size();
    } else if (context.Device) {
        count = context.Device->Tags.size();
        // A device's own list does not cover its subdevices here, so their tags are added: 5 of
        // its own with subdevices of 3 and 4 give 12.
        for (const auto& subdevice : context.Device->SubDevices) count += subdevice->Tags.size();
    } else if (context.Node) {
        count = context.Node->AllTags.size();
    } else {
        return FailWith(L, "getCountTags : Name not found");
    }
    lua_pushnumber(L, double(count));
    return 1;
}

// Argument 1 is the number and argument 2 an optional context. ResolveContextArgument works on the
// local context, which ChooseTagByNumber then searches.
int ReadTagByNumber(lua_State* L) {
    constexpr const char* prefix = "ReadTagByNumber";
    const double number = luaL_checknumber(L, 1);
    TTagCallContext context = ScriptCallContext(L);
    if (ResolveContextArgument(L, 2, prefix, context) == TContextArgument::Failed) return -1;
    TTeg* tag = ChooseTagByNumber(L, context, prefix, number, TScriptMessage::BadTagNumber);
    if (!tag) return -1;
    if (!tag->RequestRecord) return FailWithText(L, prefix, TScriptMessage::BadTagNumber);
    // Pushes value, quality and time text; the full name follows as the fourth result, hence the 4
    // returned below.
    PushTagRead(L, *tag->RequestRecord);
    lua_pushstring(L, tag->RequestRecord->TagFullName.c_str());
    return 4;
}

// A tag for a history write must keep history settings.
int WriteFound(lua_State* L, TTeg& tag, const char* prefix, int position, bool toHistory) {
    if (!tag.RequestRecord) return FailWithText(L, prefix, TScriptMessage::TagNotFound);
    if (toHistory && !tag.IsHDA) return FailWithText(L, prefix, TScriptMessage::TagNotHda);
    // History mode only records the value, while Device mode queues it for the tag's node.
    const TScriptWriteMode mode = toHistory ? TScriptWriteMode::History : TScriptWriteMode::Device;
    if (ApplyScriptWrite(L, *tag.RequestRecord, position, mode) < 0) return -1;
    // Also reached when ApplyScriptWrite skipped the write silently, since that returns 0 as well.
    lua_pushboolean(L, true);
    return 1;
}

int WriteByNumber(lua_State* L, const char* prefix, bool toHistory) {
    const double number = luaL_checknumber(L, 1);
    TTagCallContext context = ScriptCallContext(L);
    const TContextArgument argument = ResolveContextArgument(L, 2, prefix, context);
    if (argument == TContextArgument::Failed) return -1;
    TTeg* tag = ChooseTagByNumber(L, context, prefix, number, TScriptMessage::TagNumberOutOfRange);
    if (!tag) return -1;
    // The context argument is optional and stands before the value. When it is given, the value is
    // argument 3, otherwise argument 2, and quality and stamp follow it.
    return WriteFound(L, *tag, prefix, argument == TContextArgument::Given ? 3 : 2, toHistory);
}

int WriteTagByNumber(lua_State* L) { return WriteByNumber(L, "WriteTagByNumber", false); }
int WriteTagByNumberToHda(lua_State* L) { return WriteByNumber(L, "WriteTagByNumberToHda", true); }

// Argument 1 as a non-empty relative name; false with the message pushed.
bool RelativeNameArgument(lua_State* L, const char* prefix, std::string& name) {
    // A number is accepted as well and taken as its text; other types raise a Lua error at this
    // call.
    name = luaL_checkstring(L, 1);
    if (!name.empty()) return true;
    FailWithText(L, prefix, TScriptMessage::NoTagName);
    return false;
}

int ReadTagByRelativeName(lua_State* L) {
    constexpr const char* prefix = "ReadTagByRelativeName";
    std::string name;
    if (!RelativeNameArgument(L, prefix, name)) return -1;
    TTagCallContext context = ScriptCallContext(L);
    // Only the read takes a context as argument 2. In WriteByRelativeName that position holds the
    // value, so a write works from the script's own context.
    if (ResolveContextArgument(L, 2, prefix, context) == TContextArgument::Failed) return -1;
    TTeg* tag = FindTagByRelativeName(L, context, prefix, name, TRelativeUse::Read);
    if (!tag) return -1;
    if (!tag->RequestRecord) return FailWithText(L, prefix, TScriptMessage::TagNotFound);
    return PushTagRead(L, *tag->RequestRecord);
}

int WriteByRelativeName(lua_State* L, const char* prefix, bool toHistory) {
    std::string name;
    if (!RelativeNameArgument(L, prefix, name)) return -1;
    // The intended use goes into the search itself, which therefore knows whether the tag is
    // wanted for a device write or a history write.
    const TRelativeUse use = toHistory ? TRelativeUse::WriteHistory : TRelativeUse::Write;
    TTeg* tag = FindTagByRelativeName(L, ScriptCallContext(L), prefix, name, use);
    if (!tag) return -1;
    return WriteFound(L, *tag, prefix, 2, toHistory);
}

int WriteTagByRelativeName(lua_State* L) { return WriteByRelativeName(L, "WriteTagByRelativeName", false); }
int WriteTagByRelativeNameToHda(lua_State* L) {
    return WriteByRelativeName(L, "WriteTagByRelativeNameToHda", true);
}

}  // namespace

const luaL_Reg* TagsByNumberFunctions() {
    static const luaL_Reg kFunctions[] = {
        {"GetCountTags", ScriptEntry<GetCountTags>},
        {"ReadTagByNumber", ScriptEntry<ReadTagByNumber>},
        {"WriteTagByNumber", ScriptEntry<WriteTagByNumber>},
        {"WriteTagByNumberToHda", ScriptEntry<WriteTagByNumberToHda>},
        {"ReadTagByRelativeName", ScriptEntry<ReadTagByRelativeName>},
        {"WriteTagByRelativeName", ScriptEntry<WriteTagByRelativeName>},
        {"WriteTagByRelativeNameToHda", ScriptEntry<WriteTagByRelativeNameToHda>},
        {nullptr, nullptr},
    };
    // The table is static, so the pointer stays valid after the return; its null pair marks the
    // end for the code that registers the functions.
    return kFunctions;
}

}  // namespace qrv
