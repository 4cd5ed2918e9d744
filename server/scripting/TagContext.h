#pragma once
// The context that the tag functions by number and by relative name work
// in: the script state's node, device, subdevice and tag, possibly replaced
// by a context name the script passes, and how a tag is chosen in it.
#include <lua.hpp>

#include <string>
#include <vector>

#include "core/CoreTypes.h"
#include "scripting/ScriptMessages.h"

namespace qrv {

struct TTagCallContext {
    TCommNode* Node = nullptr;
    TBaseDevice* Device = nullptr;
    TBaseDevice* SubDevice = nullptr;
    TTeg* Tag = nullptr;
};

// The binding of the script state.
TTagCallContext ScriptCallContext(lua_State* L);

// The run-time model of the state's node (or bound device's node); null
// without one.
const TModbus* ScriptModel(lua_State* L);

enum class TContextArgument { Failed, Given, None };

// A text at `position` names a node (one part), a device (two) or a
// subdevice (three), which becomes the only bound object; an empty text or
// another number of parts fails with prefix + " : Name not found". A name
// that finds nothing leaves nothing bound.
TContextArgument ResolveContextArgument(lua_State* L, int position, const std::string& prefix,
                                        TTagCallContext& context);

// The current tag, else by number in the subdevice's, the device's own or
// the node's tag list. Null with the message pushed: no context, or the
// number outside the list (`rangeText`).
TTeg* ChooseTagByNumber(lua_State* L, const TTagCallContext& context, const std::string& prefix,
                        double number, TScriptMessage rangeText);

// The relative name composed with the current tag's full name: the device
// form replaces parts from the right but never the node or device part; the
// subdevice form replaces the tag's own last part.
std::string ComposeRelativeTagName(const std::string& fullName, const std::string& relativeName,
                                   bool subdeviceForm);

// What the relative-name search is for; each has its own matching in a tag
// context and its own not-found wording.
enum class TRelativeUse { Read, Write, WriteHistory, Attribute };

// The first tag that the relative name matches in the context; null with
// the message pushed when the context is empty or nothing matches.
TTeg* FindTagByRelativeName(lua_State* L, const TTagCallContext& context, const std::string& prefix,
                            const std::string& relativeName, TRelativeUse use);

}  // namespace qrv
