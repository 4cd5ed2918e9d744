#include "scripting/NodeMessageFunctions.h"

#include <cstdio>

#include "core/BaseDevice.h"
#include "core/CommNode.h"
#include "core/CoreContext.h"
#include "core/DoubleTexts.h"
#include "core/MessageRouter.h"
#include "core/Teg.h"
#include "scripting/ProcessFunctions.h"
#include "scripting/ScriptBinding.h"
#include "scripting/ScriptContext.h"
#include "scripting/ScriptFunction.h"
#include "win/TextCodec.h"

namespace qrv {

namespace {

std::string NodeName(const TBaseDevice& device) { return device.Node ? device.Node->NameInTree : std::string(); }

std::string ValueText(lua_State* L, int index, int precision) {
    switch (lua_type(L, index)) {
        case LUA_TSTRING: {
            size_t length = 0;
            const char* text = lua_tolstring(L, index, &length);
            return std::string(text, length);
        }
        case LUA_TNUMBER: return FormatDoubleByPrecision(lua_tonumber(L, index), precision);
        case LUA_TBOOLEAN: return lua_toboolean(L, index) ? "true" : "false";
        case LUA_TNIL: return "nil";
        default: {
            char text[128];
            std::snprintf(text, sizeof text, "%s: %p", lua_typename(L, lua_type(L, index)), lua_topointer(L, index));
            return text;
        }
    }
}

// The bound node's connection step, unless the call comes from a protocol
// tag's script.
int ConnectionStep(lua_State* L, const char* prefix, void (TCommNode::*step)()) {
    const TScriptMessages& messages = ScriptContextOf(L).Messages;
    TCommNode* node = GetScriptNode(L);
    if (!node) return FailWith(L, prefix + messages.Text(TScriptMessage::NodeLevelOnly));
    if (TTeg* tag = GetScriptTag(L); tag && tag->IsProtocolTag)
        return FailWith(L, prefix + messages.Text(TScriptMessage::ServerOnlyTagLevel));
    (node->*step)();
    return 0;
}

}  // namespace

void LogDeviceScriptMessage(TBaseDevice* device, const std::string& text) {
    if (!device || !device->Node || !device->Node->Context.Router) return;
    device->Node->Context.Router->LogDeviceMessage(
        text, Level::Script, NodeName(*device) + "." + win::Utf16ToUtf8(device->Name), device);
}

// Message (any values): never fails.
int MessageFunction(lua_State* L) {
    TCoreContext& core = ScriptContextOf(L).Core;
    std::string text;
    for (int index = 1; index <= lua_gettop(L); ++index)
        text += ValueText(L, index, core.Settings.FPPrecisionKoefficient);
    IMessageRouter* router = core.Router;
    if (!router) return 0;
    TCommNode* node = GetScriptNode(L);
    TBaseDevice* device = GetScriptDevice(L);
    if (TTeg* tag = GetScriptTag(L)) {
        router->LogTagMessage(text, Level::Script, win::Utf16ToUtf8(tag->FullName), tag);
    } else if (TBaseDevice* subdevice = GetScriptSubDevice(L); subdevice && device) {
        router->LogDeviceMessage(text, Level::Script,
                                 NodeName(*device) + "." + win::Utf16ToUtf8(device->Name) + "." +
                                     win::Utf16ToUtf8(subdevice->Name),
                                 subdevice);
    } else if (device) {
        router->LogDeviceMessage(text, Level::Script, NodeName(*device) + "." + win::Utf16ToUtf8(device->Name),
                                 device);
    } else if (node) {
        router->LogNodeMessage(text, Level::Script, node->NameInTree, node);
    }
    return 0;
}

int OpenConnectionFunction(lua_State* L) { return ConnectionStep(L, "OpenConnection : ", &TCommNode::OpenConnection); }

int CloseConnectionFunction(lua_State* L) {
    return ConnectionStep(L, "CloseConnection : ", &TCommNode::CloseConnection);
}

}  // namespace qrv
