/*
 * Turns Lua calls into reads, writes and poll requests on nodes, devices and subdevices. The
 * target comes either from the objects bound to the Lua state or from a name looked up in the
 * script's model. The lookup helpers push the error message and return null when they find
 * nothing, and their callers then return -1 to ScriptEntry without touching the stack again. In a
 * subdevice's script both the top device and the subdevice are bound, so the "current device"
 * functions act on the top device there. Sleep and IsTerminated depend on the thread that serves
 * the device, so that a script can notice it must end.
 */
#include "scripting/DeviceControlFunctions.h"

#include <chrono>
#include <cmath>
#include <string>

#include "core/BaseDevice.h"
#include "core/Commands.h"
#include "core/CommNode.h"
#include "core/Modbus.h"
#include "scripting/ScriptBinding.h"
#include "scripting/ScriptFunction.h"
#include "scripting/ObjectNameTexts.h"
#include "scripting/TagContext.h"
#include "scripting/TagValueSteps.h"
#include "win/StopWait.h"

namespace qrv {

namespace {

constexpr const char* kDeviceOrSubDeviceOnly =
    "функция доджна быть вызвана в контексте устройства или подустройства";
constexpr const char* kDeviceOnly = "функция доджна быть вызвана в контексте устройства";

// The device wins when both are bound. A script of a subdevice therefore gets its top device here,
// and the subdevice itself is returned only where no device is bound.
TBaseDevice* BoundDeviceOrSubDevice(lua_State* L) {
    TBaseDevice* device = GetScriptDevice(L);
    return device ? device : GetScriptSubDevice(L);
}

// The node thread that serves the device; null when none runs.
TCommands* ServingThread(const TBaseDevice& device) {
    // The device's own thread takes precedence over the one its node holds. A device without a
    // node gives null, so callers must test the result.
    if (TCommands* thread = device.GetThread()) return thread;
    return device.Node ? device.Node->Thread.load() : nullptr;
}

// Without a serving thread the answer is false: nothing is there to be terminated.
bool Terminating(const TBaseDevice& device) {
    const TCommands* thread = ServingThread(device);
    return thread && thread->GetTerminated();
}

using TFinder = TBaseDevice* (*)(const TModbus*, std::string_view);

// Argument 1 as a device or subdevice full name; null with the message
// pushed.
TBaseDevice* NamedDevice(lua_State* L, const char* prefix, TFinder find, bool subdevice) {
    // The type is tested strictly, because lua_tostring would also accept a number and convert it
    // in place. PollDeviceByName(5) therefore fails with the "no name" text and never searches for
    // "5".
    if (lua_type(L, 1) != LUA_TSTRING) {
        FailWithSource(L, prefix, subdevice ? kNoSubDeviceNameText : kNoDeviceNameText);
        return nullptr;
    }
    const std::string name = lua_tostring(L, 1);
    if (TBaseDevice* device = find(ScriptModel(L), name)) return device;
    FailWithSourceAndName(L, prefix, subdevice ? kSubDeviceNotFoundText : kDeviceNotFoundText, name);
    return nullptr;
}

// In a subdevice's script this is the top device, not the subdevice. On null the message is
// already on the stack, so a caller must return at once and push nothing more.
TBaseDevice* CurrentDevice(lua_State* L, const char* prefix) {
    if (TBaseDevice* device = GetScriptDevice(L)) return device;
    FailWithSource(L, prefix, kDeviceNotFoundText);
    return nullptr;
}

// Fails in a device's own script, where TDeviceScript::Bind sets the subdevice to null.
TBaseDevice* CurrentSubDevice(lua_State* L, const char* prefix) {
    if (TBaseDevice* subdevice = GetScriptSubDevice(L)) return subdevice;
    FailWithSource(L, prefix, kSubDeviceNotFoundText);
    return nullptr;
}

// Takes the lookup result directly, so a failed lookup ends as -1. Success returns 0 values, so
// the script learns nothing about how the poll went; the CheckUpdate functions are there for that.
int Poll(TBaseDevice* device) {
    if (!device) return -1;
    device->RequestPoll();
    return 0;
}

int PollCurrentDevice(lua_State* L) { return Poll(CurrentDevice(L, "PollCurrentDevice")); }
int PollCurrentSubDevice(lua_State* L) { return Poll(CurrentSubDevice(L, "PollCurrentSubDevice")); }
int PollDeviceByName(lua_State* L) {
    return Poll(NamedDevice(L, "PollDeviceByName", FindDeviceByName, false));
}
int PollSubDeviceByName(lua_State* L) {
    return Poll(NamedDevice(L, "PollSubDeviceByName", FindSubDeviceByName, true));
}

// The returned 1 is the number of Lua results, not the value pushed.
int PushBoolean(lua_State* L, bool value) {
    lua_pushboolean(L, value);
    return 1;
}

// The flag is inverted: a device that still has NeedUpdate set gives false, and a cleared flag
// gives true.
int Updated(lua_State* L, TBaseDevice* device) { return device ? PushBoolean(L, !device->NeedUpdate) : -1; }

int CheckUpdateCurrentDevice(lua_State* L) { return Updated(L, CurrentDevice(L, "CheckUpdateCurrentDevice")); }
int CheckUpdateCurrentSubDevice(lua_State* L) {
    return Updated(L, CurrentSubDevice(L, "CheckUpdateCurrentSubDevice"));
}
int CheckUpdateDeviceByName(lua_State* L) {
    return Updated(L, NamedDevice(L, "CheckUpdateDeviceByName", FindDeviceByName, false));
}
int CheckUpdateSubDeviceByName(lua_State* L) {
    TBaseDevice* subdevice = NamedDevice(L, "CheckUpdateSubDeviceByName", FindSubDeviceByName, true);
    // Reads DataReadyFlag, not NeedUpdate as the other three checks do. Moving this one to Updated
    // would change what scripts see.
    return subdevice ? PushBoolean(L, subdevice->DataReadyFlag) : -1;
}

int GetCurrentDeviceAddress(lua_State* L) {
    TBaseDevice* device = CurrentDevice(L, "GetCurrentDeviceAddress");
    if (!device) return -1;
    lua_pushnumber(L, device->Address);
    return 1;
}

int GetCurrentDeviceRetry(lua_State* L) {
    TBaseDevice* device = CurrentDevice(L, "GetCurrentDeviceRetry");
    if (!device) return -1;
    lua_pushnumber(L, device->RepeatCount);
    return 1;
}

int GetCurrentDeviceError(lua_State* L) {
    TBaseDevice* device = CurrentDevice(L, "GetCurrentDeviceError");
    return device ? PushBoolean(L, device->FailureFlag) : -1;
}

// Unlike its neighbours, this function does not return -1 without a device. It returns three
// ordinary values, nil, the last argument and a text, so the script goes on and has to test the
// first one.
int GetCurrentDeviceCrc(lua_State* L) {
    if (TBaseDevice* device = GetScriptDevice(L)) return PushBoolean(L, device->CrcFlag);
    // Taken before the nil is pushed, since afterwards the top would be that nil. Called with the
    // single argument 7, last is 1 and the script receives nil, 7 and the text; called without
    // arguments it receives nil, nil and the text.
    const int last = lua_gettop(L);
    lua_pushnil(L);
    if (last > 0)
        lua_pushvalue(L, last);
    else
        lua_pushnil(L);
    lua_pushstring(L, "Function only for tag and device");
    return 3;
}

// Waits in 1 ms slices measured on the monotonic clock, each ended at once
// by the serving thread's termination; true when the wait ended because
// the node thread is terminating.
bool SleepSlices(const TBaseDevice& device, int32_t milliseconds) {
    // Tested before the length is looked at, so even Sleep(0) returns true on a terminating
    // thread.
    if (Terminating(device)) return true;
    const TCommands* thread = ServingThread(device);
    const int stopFd = thread ? thread->TerminationFd() : -1;
    // One millisecond is taken off in advance, and the loop runs until the rest is below zero.
    // Sleep(0) starts at -1 and returns without a pause; Sleep(1) and any negative length start at
    // 0 and take one slice. Sleep(5) starts at 4 and, with slices that really last 1.1 ms, goes
    // through 2.9, 1.8 and 0.7 to -0.4, ending after four slices.
    double remaining = milliseconds < 0 ? 1 : milliseconds;
    remaining -= 1;
    if (remaining < 0) return false;
    using Clock = std::chrono::steady_clock;
    for (;;) {
        const Clock::time_point start = Clock::now();
        win::PauseUnlessStopped(1, stopFd);
        if (Terminating(device)) return true;
        // Subtracts the time the pause really took, so slices that run long do not add up to a
        // longer sleep.
        remaining -= std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        if (remaining < 0) return false;
    }
}

// The result tells the script whether to stop: true for termination, false when the time ran out.
// In a device event the script's lock stays held during the sleep, because
// TDeviceScript::RunScriptEvent holds it for the whole call.
int Sleep(lua_State* L) {
    const TBaseDevice* device = BoundDeviceOrSubDevice(L);
    if (!device) return FailWithSource(L, "Sleep", kDeviceOrSubDeviceOnly);
    if (lua_type(L, 1) != LUA_TNUMBER)
        return FailWith(L, "Sleep : " + MessageText(L, TScriptMessage::FirstArgument) + " " +
                               MessageText(L, TScriptMessage::Number));
    return PushBoolean(L, SleepSlices(*device, SaturatedInt32(lua_tonumber(L, 1))));
}

int IsTerminated(lua_State* L) {
    const TBaseDevice* device = BoundDeviceOrSubDevice(L);
    if (!device) return FailWithSource(L, "IsTerminated", kDeviceOrSubDeviceOnly);
    return PushBoolean(L, Terminating(*device));
}

// The arguments are checked before anything is written, so a failed call leaves the counts as they
// were. The new count replaces the old one and is not added to it; 0 is allowed and clears it.
int SkipNextCycles(lua_State* L) {
    constexpr const char* prefix = "SkipNextCycles";
    TBaseDevice* device = BoundDeviceOrSubDevice(L);
    if (!device) return FailWithSource(L, prefix, kDeviceOrSubDeviceOnly);
    const std::string first = MessageText(L, TScriptMessage::FirstArgument);
    if (lua_type(L, 1) != LUA_TNUMBER)
        return FailWith(L, std::string(prefix) + " : " + first + " " + MessageText(L, TScriptMessage::Number));
    const int32_t count = SaturatedInt32(lua_tonumber(L, 1));
    if (count < 0) return FailWith(L, std::string(prefix) + " : " + first + " >= 0");
    device->SkipNextCycles = count;
    // In a subdevice's script, device is the top device, so SkipNextCycles(3) puts 3 on both the
    // top device and the subdevice. Where only a subdevice is bound, the same object is written
    // twice with the same value.
    if (TBaseDevice* subdevice = GetScriptSubDevice(L)) subdevice->SkipNextCycles = count;
    return 0;
}

// The tail is appended as it stands, so a space before it must be part of the tail.
int NotBoolean(lua_State* L, const char* prefix, const char* tail) {
    return FailWith(L, std::string(prefix) + " : " + MessageText(L, TScriptMessage::FirstArgument) + tail);
}

int SetNodeToOnOff(lua_State* L) {
    constexpr const char* prefix = "SetNodeToOnOff";
    // A strict test, because lua_toboolean takes everything except nil and false as true: a script
    // passing 0 to switch off would otherwise switch on.
    if (lua_type(L, 1) != LUA_TBOOLEAN) return NotBoolean(L, prefix, "(true or false)");
    const bool on = lua_toboolean(L, 1);
    TCommNode* node = nullptr;
    // Only a real string selects a node by name. A missing argument, or one of another type such
    // as a number, falls through to the bound node.
    if (lua_type(L, 2) == LUA_TSTRING) {
        node = FindNodeByName(ScriptModel(L), lua_tostring(L, 2));
        if (!node) return FailWithSource(L, prefix, kNodeNotFoundText);
    } else {
        node = GetScriptNode(L);
        if (!node) return FailWithText(L, prefix, TScriptMessage::NodeLevelOnly);
    }
    node->SetOnOff(on);
    return 0;
}

int SetDeviceToOnOff(lua_State* L) {
    constexpr const char* prefix = "SetDeviceToOnOff";
    const bool named = lua_type(L, 2) == LUA_TSTRING;
    if (lua_type(L, 1) != LUA_TBOOLEAN) return NotBoolean(L, prefix, named ? "(true or false)" : " (true or false)");
    const bool on = lua_toboolean(L, 1);
    TBaseDevice* device = nullptr;
    if (named) {
        device = FindDeviceByName(ScriptModel(L), lua_tostring(L, 2));
        if (!device) return FailWithSource(L, prefix, kDeviceNotFoundText);
    } else {
        // Without a name, a subdevice's script switches its top device, and with it not just the
        // subdevice.
        device = GetScriptDevice(L);
        if (!device) return FailWithSource(L, prefix, kDeviceOnly);
    }
    device->SetOnOff(on);
    return 0;
}

}  // namespace

const luaL_Reg* DeviceControlFunctions() {
    // Static, so the returned pointer stays valid after the call; the null pair marks the end of
    // the list for Lua. New functions must be wrapped in ScriptEntry as well: registered bare,
    // their -1 would reach Lua as a result count.
    static const luaL_Reg kFunctions[] = {
        {"PollCurrentDevice", ScriptEntry<PollCurrentDevice>},
        {"PollDeviceByName", ScriptEntry<PollDeviceByName>},
        {"PollCurrentSubDevice", ScriptEntry<PollCurrentSubDevice>},
        {"PollSubDeviceByName", ScriptEntry<PollSubDeviceByName>},
        {"CheckUpdateCurrentDevice", ScriptEntry<CheckUpdateCurrentDevice>},
        {"CheckUpdateDeviceByName", ScriptEntry<CheckUpdateDeviceByName>},
        {"CheckUpdateCurrentSubDevice", ScriptEntry<CheckUpdateCurrentSubDevice>},
        {"CheckUpdateSubDeviceByName", ScriptEntry<CheckUpdateSubDeviceByName>},
        {"GetCurrentDeviceAddress", ScriptEntry<GetCurrentDeviceAddress>},
        {"GetCurrentDeviceRetry", ScriptEntry<GetCurrentDeviceRetry>},
        {"GetCurrentDeviceError", ScriptEntry<GetCurrentDeviceError>},
        {"GetCurrentDeviceCrc", ScriptEntry<GetCurrentDeviceCrc>},
        {"Sleep", ScriptEntry<Sleep>},
        {"IsTerminated", ScriptEntry<IsTerminated>},
        {"SkipNextCycles", ScriptEntry<SkipNextCycles>},
        {"SetNodeToOnOff", ScriptEntry<SetNodeToOnOff>},
        {"SetDeviceToOnOff", ScriptEntry<SetDeviceToOnOff>},
        {nullptr, nullptr},
    };
    return kFunctions;
}

}  // namespace qrv
