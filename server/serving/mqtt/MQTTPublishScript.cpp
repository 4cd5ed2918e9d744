/*
 * Runs the user's Lua text in a state of its own and turns each call for a tag into plain C++
 * values. Load has to come before Call, because running the chunk is what defines the global
 * function that Call looks up. Work that can raise a Lua error runs inside RunProtected, and its
 * status together with flags captured by the lambdas decides which outcome the caller sees.
 */
#include "serving/mqtt/MQTTPublishScript.h"

#include "core/Device.h"
#include "core/Teg.h"
#include "runtime/KeyReaders.h"
#include "scripting/LuaStateFactory.h"
#include "scripting/ProtectedCall.h"
#include "scripting/ScriptBinding.h"

namespace qrv::serving {

namespace {

constexpr const char* kFunctionName = "getMQTTTopicPayload";

// Lua counts a bare CR as a line end, so a text with CR LF throughout keeps its line numbers in
// error messages.
std::string WithoutCrLf(const std::string& source) {
    std::string text;
    text.reserve(source.size());
    for (size_t i = 0; i < source.size(); ++i) {
        text += source[i];
        if (source[i] == '\r' && i + 1 < source.size() && source[i + 1] == '\n') ++i;
    }
    return text;
}

std::string StringResult(lua_State* L, int index) {
    size_t length = 0;
    // lua_isstring also accepts numbers, so a numeric payload arrives as its text; nil, booleans
    // and tables give an empty string.
    const char* text = lua_isstring(L, index) ? lua_tolstring(L, index, &length) : nullptr;
    return text ? std::string(text, length) : std::string();
}

void PushTopic(lua_State* L, const std::string& topic) {
    if (const auto number = ParseWholeNumber(topic))
        lua_pushinteger(L, *number);
    else
        lua_pushlstring(L, topic.data(), topic.size());
}

void PushText(lua_State* L, const std::string& text) { lua_pushlstring(L, text.data(), text.size()); }

}  // namespace

TMQTTPublishScript::TMQTTPublishScript(TScriptContext& context) : L_(CreateLuaState(context)) {}

TMQTTPublishScript::~TMQTTPublishScript() { CloseLuaState(L_); }

TScriptResult TMQTTPublishScript::Load(const std::string& source) {
    const std::string text = WithoutCrLf(source);
    int status = 0;
    auto load = [&](lua_State* L) {
        // The compiler's status is kept apart, because lua_error raises its message again as an
        // ordinary run error and the outcome alone would hide a lack of memory.
        status = luaL_loadbuffer(L, text.data(), text.size(), "=Publish script");
        if (status != 0) lua_error(L);
        lua_call(L, 0, 0);
    };
    const int outcome = RunProtected(L_, load);
    if (outcome == 0) return {};
    std::string message = PopErrorMessage(L_);
    lua_settop(L_, 0);
    const bool memory = outcome == LUA_ERRMEM || status == LUA_ERRMEM;
    return {memory ? TScriptOutcome::Panic : TScriptOutcome::Error, std::move(message)};
}

void TMQTTPublishScript::CollectGarbage() {
    auto collect = [](lua_State* L) { lua_gc(L, LUA_GCCOLLECT, 0); };
    if (RunProtected(L_, collect) != 0) lua_settop(L_, 0);
}

void TMQTTPublishScript::Bind(TTeg& tag) {
    TBaseDevice* device = tag.Device;
    TBaseDevice* subdevice = nullptr;
    // For a tag on C with parent B and grandparent A, the script sees A as device and C as
    // subdevice; B is not bound. Without a parent the device stands alone and the subdevice is
    // null.
    if (device && device->ParentDevice) {
        subdevice = device;
        TBaseDevice* parent = device->ParentDevice;
        if (parent->ParentDevice) parent = parent->ParentDevice;
        device = parent;
    }
    SetScriptNode(L_, tag.Node);
    SetScriptDevice(L_, device);
    SetScriptSubDevice(L_, subdevice);
    SetScriptTag(L_, &tag);
}

TMQTTScriptCall TMQTTPublishScript::Call(TTeg& tag, const TMQTTScriptArguments& arguments) {
    CollectGarbage();
    lua_settop(L_, 0);
    Bind(tag);
    TMQTTScriptCall result;
    bool found = false;
    auto call = [&](lua_State* L) {
        lua_getglobal(L, kFunctionName);
        found = lua_isfunction(L, -1);
        if (!found) return;
        PushText(L, arguments.Id);
        PushTopic(L, arguments.SourceTopic);
        lua_pushinteger(L, arguments.Qos);
        lua_pushboolean(L, arguments.Retain);
        PushText(L, arguments.Value);
        PushText(L, arguments.Quality);
        PushText(L, arguments.Time);
        // lua_call pads missing results with nil, so index -5 is the first result however few the
        // script returns. A return of false, "a/b", 21.5 gives Refused false, Topic "a/b" and
        // Payload "21.5"; the last two results are not read.
        lua_call(L, 7, 5);
        result.Refused = lua_toboolean(L, -5);
        result.Topic = StringResult(L, -4);
        result.Payload = StringResult(L, -3);
    };
    const int status = RunProtected(L_, call);
    if (status != 0) {
        result.Message = PopErrorMessage(L_);
        result.Status = status == LUA_ERRMEM ? TMQTTScriptCall::TStatus::Panic : TMQTTScriptCall::TStatus::Error;
        lua_settop(L_, 0);
        CollectGarbage();
    } else if (!found) {
        result.Status = TMQTTScriptCall::TStatus::NotFound;
    }
    lua_settop(L_, 0);
    return result;
}

}  // namespace qrv::serving
