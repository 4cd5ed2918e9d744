#pragma once
// The steps every tag function of `server` shares: finding a tag by its full
// name, handing a tag's value to the script (PushTagValue) and taking a
// value, quality and time stamp from the script in one of the three write
// modes (ApplyScriptWrite). Failures follow the error convention of the
// script functions: the message is pushed and -1 returned.
#include <lua.hpp>

#include <string>
#include <string_view>

#include "core/CoreTypes.h"
#include "scripting/ScriptMessages.h"

namespace qrv {

// How ApplyScriptWrite applies the value.
enum class TScriptWriteMode {
    Device,   // queued on the tag's node thread
    Local,    // applied, given to the plug-in tag record and distributed
    LocalHda, // as Local, then appended to the history
    History,  // applied and appended to the history only
};

// The catalogue text of the state's script context.
const std::string& MessageText(lua_State* L, TScriptMessage text);
// A further message text of the Parts' functions through the translation
// catalogue.
std::string Translated(lua_State* L, std::string_view source);
// prefix + " : " + the translated source text (+ " " + name).
int FailWithSource(lua_State* L, const std::string& prefix, const char* source);
int FailWithSourceAndName(lua_State* L, const std::string& prefix, const char* source, const std::string& name);
// prefix + " : " + the catalogue text.
int FailWithText(lua_State* L, const std::string& prefix, TScriptMessage text);
// prefix + " : " + the catalogue text + " " + name.
int FailWithName(lua_State* L, const std::string& prefix, TScriptMessage text, const std::string& name);

// Argument 1 as a tag's full name (macros expanded). Null with the message
// pushed when the name is empty or no tag has it; `readForm` gives the
// ReadTag wording of the not-found message.
TTeg* FindTagByFullNameArgument(lua_State* L, const std::string& prefix, bool readForm);

// Pushes value and quality under the record's lock, builds the time text
// when it is empty and returns it for the caller to push.
std::string PushTagValue(lua_State* L, _ZaprosFT& record);

// PushTagValue and the time text: the three results of a read.
int PushTagRead(lua_State* L, _ZaprosFT& record);

// The value at `position`, the quality after it and the time stamp after
// that. 0 on success (also for the silent cases), -1 with the message pushed.
int ApplyScriptWrite(lua_State* L, _ZaprosFT& record, int position, TScriptWriteMode mode);

// Whole part of a script number, saturated to 32 bits (0 for NaN).
int32_t SaturatedInt32(double value);

}  // namespace qrv
