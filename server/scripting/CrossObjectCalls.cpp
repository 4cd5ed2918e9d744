/*
 * Lets one object's Lua script call a global function in the script of a node, device or
 * subdevice, and read a device's extended properties. Each call entry finds its target object,
 * turns it into a state with its lock, and hands both to RunScriptFunction, which checks the
 * function name and result count. A call into the same state runs directly on its stack; one into
 * another state first enters that state's lock, then copies arguments over and results back. Only
 * strings, numbers and booleans cross, and failures become translated messages.
 * CrossObjectFunctions exposes the entries as a table for registration.
 */
#include "scripting/CrossObjectCalls.h"

#include <cmath>
#include <string>

#include "core/BaseDevice.h"
#include "core/Commands.h"
#include "core/CommNode.h"
#include "core/Modbus.h"
#include "scripting/NodeScriptEngine.h"
#include "scripting/ObjectScriptEngine.h"
#include "scripting/ScriptBinding.h"
#include "scripting/ScriptContext.h"
#include "scripting/ScriptFunction.h"
#include "scripting/StateLockChain.h"
#include "scripting/ObjectNameTexts.h"
#include "scripting/TagContext.h"
#include "scripting/TagValueSteps.h"

namespace qrv {

namespace {

// The refusal text in RunScriptFunction spells this limit out as 20, so the two have to change
// together.
constexpr int kMaxResults = 20;

// The "c" after "у" in the device and subdevice places is a Latin letter.
constexpr const char* kPlaceNode = "в узле ";
constexpr const char* kPlaceDevice = "в у" "c" "тройстве ";
constexpr const char* kPlaceSubDevice = "в поду" "c" "тройстве ";

// A script state together with the lock that must be entered before another state touches it. A
// default-constructed target means there is nothing to call, and RunScriptFunction reports that as
// a script that must be enabled.
struct TCallTarget {
    lua_State* State = nullptr;  // null: the object has no script state
    TStateLock Lock;
};

TCallTarget NodeTarget(TCommNode& node) {
    if (!node.EnableScript) return {};
    return {NodeLuaState(node), {&node.ScriptLock, &node}};
}

// Subdevices come through here too. The target stays empty when scripts are disabled for the
// device, its event handler is of another type, no script is found or the script has no Lua state.
TCallTarget DeviceTarget(TBaseDevice& device) {
    auto* events = dynamic_cast<TLuaObjectScriptEvents*>(device.Devices.ScriptEvents);
    TObjectScript* script = device.EnableScript && events ? events->FindDeviceScript(device) : nullptr;
    if (!script || !script->Lua()) return {};
    return {script->Lua(), {&script->Lock, device.Node}};
}

// One failure of the engine: m : text f place.
struct TCallMessages {
    lua_State* Caller;
    const std::string& Prefix;
    const std::string& Function;
    // Held by value, unlike the two references above, which must outlive this object; in
    // RunScriptFunction they refer to its parameter and a local.
    const std::string Place;

    int Fail(const char* source) const {
        return FailWith(Caller, Prefix + " : " + Translated(Caller, source) + " " + Function + " " + Place);
    }
};

// Table is kept apart from the other refused types because its message points the script writer to
// TableToString and StringToTable. Nil, functions and userdata are all Other.
enum class TCopy { Ok, Table, Other };

// Pushes a copy of one value onto the other state's stack, or pushes nothing when the type is
// refused. Testing lua_type first keeps a number a number, and passing the length keeps strings
// with zero bytes whole.
TCopy CopyValue(lua_State* from, int index, lua_State* to) {
    switch (lua_type(from, index)) {
        case LUA_TSTRING: {
            size_t length = 0;
            const char* text = lua_tolstring(from, index, &length);
            lua_pushlstring(to, text, length);
            return TCopy::Ok;
        }
        case LUA_TNUMBER: lua_pushnumber(to, lua_tonumber(from, index)); return TCopy::Ok;
        case LUA_TBOOLEAN: lua_pushboolean(to, lua_toboolean(from, index)); return TCopy::Ok;
        case LUA_TTABLE: return TCopy::Table;
        default: return TCopy::Other;
    }
}

// Accepts the same types as CopyValue without pushing, so a call within one state obeys the same
// limits as a call between two. Keep both switches in step.
TCopy CheckValue(lua_State* L, int index) {
    switch (lua_type(L, index)) {
        case LUA_TSTRING:
        case LUA_TNUMBER:
        case LUA_TBOOLEAN: return TCopy::Ok;
        case LUA_TTABLE: return TCopy::Table;
        default: return TCopy::Other;
    }
}

int ArgumentFailure(const TCallMessages& messages, TCopy copy) {
    return messages.Fail(copy == TCopy::Table ? "таблицы не передаются (используйте TableToString - StringToTable)"
                                              : "некорректные входные аргументы функции");
}

int ResultFailure(const TCallMessages& messages, TCopy copy) {
    return messages.Fail(copy == TCopy::Table ? "таблицы не возвращаются (используйте TableToString - StringToTable)"
                                              : "некорректные возвращаемые значения функции");
}

// The raw lookup skips metamethods on the globals table, so it runs no script code. The value
// found stays on the stack even when it is not a function.
bool PushGlobalFunction(lua_State* L, const std::string& name) {
    lua_pushlstring(L, name.data(), name.size());
    lua_rawget(L, LUA_GLOBALSINDEX);
    return lua_isfunction(L, -1);
}

// Function and arguments on the caller's own stack; the results stay on top.
int CallInOwnState(lua_State* L, int first, int results, const TCallMessages& messages) {
    const int last = lua_gettop(L);
    for (int i = first; i <= last; ++i)
        if (const TCopy copy = CheckValue(L, i); copy != TCopy::Ok) return ArgumentFailure(messages, copy);
    // Room for the function, its arguments and the results: with first 3 and last 4 there are two
    // arguments, so 4 - 3 + 2 = 3 slots plus the results. Without arguments last is first - 1 and
    // one slot remains for the function.
    if (!lua_checkstack(L, last - first + results + 2)) return ArgumentFailure(messages, TCopy::Other);
    if (!PushGlobalFunction(L, messages.Function)) return messages.Fail("функция не найдена");
    for (int i = first; i <= last; ++i) lua_pushvalue(L, i);
    // Exactly `results` values come back: extra ones are dropped and missing ones become nil. A
    // function that returns one value when two were asked for therefore fails the check below.
    if (lua_pcall(L, last - first + 1, results, 0) != 0) return messages.Fail("ошибка вызова функции");
    const int base = lua_gettop(L) - results;
    for (int j = 1; j <= results; ++j)
        if (const TCopy copy = CheckValue(L, base + j); copy != TCopy::Ok) return ResultFailure(messages, copy);
    return results;
}

// Runs with the target's lock held; the target's stack is left as it was.
int CallInOtherState(lua_State* caller, lua_State* target, int first, int results,
                     const TCallMessages& messages) {
    const int height = lua_gettop(target);
    const int last = lua_gettop(caller);
    // The work sits in a lambda so that each early return still passes the lua_settop below, which
    // removes a half-built call, an error value or the results from the target.
    const int outcome = [&] {
        if (!lua_checkstack(target, last - first + results + 2)) return ArgumentFailure(messages, TCopy::Other);
        if (!PushGlobalFunction(target, messages.Function)) return messages.Fail("функция не найдена");
        for (int i = first; i <= last; ++i)
            if (const TCopy copy = CopyValue(caller, i, target); copy != TCopy::Ok)
                return ArgumentFailure(messages, copy);
        if (lua_pcall(target, last - first + 1, results, 0) != 0) return messages.Fail("ошибка вызова функции");
        // The results are about to be pushed onto the caller's stack, which was not grown for them
        // by the earlier check on the target.
        if (!lua_checkstack(caller, results + 1)) return ResultFailure(messages, TCopy::Other);
        // The call replaced the function and its arguments, so the first result is at height + 1,
        // where the function had been.
        for (int j = 1; j <= results; ++j)
            if (const TCopy copy = CopyValue(target, height + j, caller); copy != TCopy::Ok)
                return ResultFailure(messages, copy);
        return results;
    }();
    lua_settop(target, height);
    return outcome;
}

// The thread pointer is loaded once, so the null test and the use see the same value. Without a
// node or a thread the answer is false.
bool CallerTerminating(const TCommNode* node) {
    const TCommands* thread = node ? node->Thread.load() : nullptr;
    return thread && thread->GetTerminated();
}

// Expects the function name at index k, the result count at k + 1 and the arguments from k + 2 on.
// Returns the number of values left for the calling script.
int RunScriptFunction(lua_State* L, const TCallTarget& target, int k, const std::string& prefix,
                      const char* place) {
    if (lua_type(L, k) != LUA_TSTRING) return FailWithSource(L, prefix, "имя функции не определено");
    const std::string function = lua_tostring(L, k);
    // Tests the actual type, so a numeric string such as "2" is refused here.
    if (lua_type(L, k + 1) != LUA_TNUMBER) return FailWithSource(L, prefix, "неверный аргумент (возвращаемые значения)");
    const double count = std::trunc(lua_tonumber(L, k + 1));
    // The count is already truncated: 2.9 asks for 2 and 20.7 passes as 20, while 21 fails. The
    // negated form also refuses NaN, for which both comparisons are false, before the conversion
    // to int.
    if (!(count >= 0 && count <= kMaxResults))
        return FailWithSource(L, prefix, "число возвращаемых аргументов должно быть не больше 20");
    const TCallMessages messages{L, prefix, function, Translated(L, place)};
    if (!target.State) return messages.Fail("скрипт с функцией должен быть разрешен");
    // The calling state is already running this code, so its own lock is not entered again.
    if (target.State == L) return CallInOwnState(L, k + 2, int(count), messages);
    TStateLockTable& locks = ScriptContextOf(L).StateLocks;
    const TCommNode* caller = GetScriptNode(L);
    const auto entered = locks.Enter(target.Lock, caller, [caller] { return CallerTerminating(caller); });
    // No lock was entered on this path, so there is no Leave. The script sees the same text as for
    // an error inside the called function.
    if (entered != TStateLockResult::Entered) return messages.Fail("ошибка вызова функции");
    const int outcome = CallInOtherState(L, target.State, k + 2, int(count), messages);
    locks.Leave(target.Lock);
    return outcome;
}

int RunFunctionFromNode(lua_State* L) {
    constexpr const char* prefix = "RunFunctionFromNode";
    TCommNode* node = GetScriptNode(L);
    if (!node) return FailWithSource(L, prefix, "узел не определен");
    return RunScriptFunction(L, NodeTarget(*node), 1, prefix, kPlaceNode);
}

int RunFunctionFromDevice(lua_State* L) {
    constexpr const char* prefix = "RunFunctionFromDevice";
    TBaseDevice* device = GetScriptDevice(L);
    if (!device) return FailWithSource(L, prefix, "устройство не определено");
    return RunScriptFunction(L, DeviceTarget(*device), 1, prefix, kPlaceDevice);
}

int RunFunctionFromSubDevice(lua_State* L) {
    constexpr const char* prefix = "RunFunctionFromSubDevice";
    TBaseDevice* subdevice = GetScriptSubDevice(L);
    if (!subdevice) return FailWithSource(L, prefix, "подустройство не определено");
    return RunScriptFunction(L, DeviceTarget(*subdevice), 1, prefix, kPlaceSubDevice);
}

int RunFunctionFromNodeByName(lua_State* L) {
    constexpr const char* prefix = "RunFunctionFromNodeByName";
    if (lua_type(L, 1) != LUA_TSTRING) return FailWithSource(L, prefix, "имя узла не определено");
    const std::string name = lua_tostring(L, 1);
    TCommNode* node = FindNodeByName(ScriptModel(L), name);
    if (!node) return FailWithSourceAndName(L, prefix, kNodeNotFoundText, name);
    return RunScriptFunction(L, NodeTarget(*node), 2, prefix, kPlaceNode);
}

// The object's name takes the first argument, so the function name moves to index 2. For ("D",
// "f", 1, 5) the count is at 3 and the only argument passed to f is 5, at 4.
int RunFunctionFromNamedDevice(lua_State* L, const char* prefix, bool subdevice) {
    if (lua_type(L, 1) != LUA_TSTRING) return FailWithSource(L, prefix, subdevice ? kNoSubDeviceNameText : kNoDeviceNameText);
    const std::string name = lua_tostring(L, 1);
    const TModbus* model = ScriptModel(L);
    TBaseDevice* device = subdevice ? FindSubDeviceByName(model, name) : FindDeviceByName(model, name);
    if (!device)
        return FailWithSourceAndName(L, prefix, subdevice ? kSubDeviceNotFoundText : kDeviceNotFoundText, name);
    return RunScriptFunction(L, DeviceTarget(*device), 2, prefix, subdevice ? kPlaceSubDevice : kPlaceDevice);
}

int RunFunctionFromDeviceByName(lua_State* L) {
    return RunFunctionFromNamedDevice(L, "RunFunctionFromDeviceByName", false);
}

int RunFunctionFromSubDeviceByName(lua_State* L) {
    return RunFunctionFromNamedDevice(L, "RunFunctionFromSubDeviceByName", true);
}

// Pushes the property as the Lua type that suits its type code. Only the output variable matching
// that code is read.
int PushProperty(lua_State* L, const TBaseDevice* device, const std::string& prefix, bool subdevice) {
    if (!device) return FailWithSource(L, prefix, subdevice ? kSubDeviceNotFoundText : kDeviceNotFoundText);
    if (lua_type(L, 1) != LUA_TSTRING) return FailWithSource(L, prefix, "первый аргумент - не имя свойства");
    const std::string name = lua_tostring(L, 1);
    int type = -1;
    bool boolValue = false;
    int32_t intValue = 0;
    double doubleValue = 0;
    std::string text;
    const bool found = device->GetExtProperty(name, type, boolValue, intValue, doubleValue, text) == 0;
    // A failed lookup is mapped to -1, so it shares the default branch with type codes not handled
    // here, and both are reported as a property not found.
    switch (found ? type : -1) {
        case 0:
        case 5: lua_pushboolean(L, boolValue); return 1;
        case 1: lua_pushnumber(L, intValue); return 1;
        case 2: lua_pushnumber(L, doubleValue); return 1;
        case 3:
        case 4: lua_pushlstring(L, text.data(), text.size()); return 1;
        default:
            return FailWithSourceAndName(L, prefix,
                               subdevice ? "свойство в подустройстве не найдено" : "свойство в устройстве не найдено",
                               name);
    }
}

int ReadDeviceExtProperty(lua_State* L) {
    return PushProperty(L, GetScriptDevice(L), "ReadDeviceExtProperty", false);
}

int ReadSubDeviceExtProperty(lua_State* L) {
    return PushProperty(L, GetScriptSubDevice(L), "ReadSubDeviceExtProperty", true);
}

}  // namespace

const luaL_Reg* CrossObjectFunctions() {
    // Static because the caller receives a pointer to it; the null pair at the end marks where the
    // list stops, so new entries go before it.
    static const luaL_Reg kFunctions[] = {
        {"RunFunctionFromNode", ScriptEntry<RunFunctionFromNode>},
        {"RunFunctionFromDevice", ScriptEntry<RunFunctionFromDevice>},
        {"RunFunctionFromSubDevice", ScriptEntry<RunFunctionFromSubDevice>},
        {"RunFunctionFromNodeByName", ScriptEntry<RunFunctionFromNodeByName>},
        {"RunFunctionFromDeviceByName", ScriptEntry<RunFunctionFromDeviceByName>},
        {"RunFunctionFromSubDeviceByName", ScriptEntry<RunFunctionFromSubDeviceByName>},
        {"ReadDeviceExtProperty", ScriptEntry<ReadDeviceExtProperty>},
        {"ReadSubDeviceExtProperty", ScriptEntry<ReadSubDeviceExtProperty>},
        {nullptr, nullptr},
    };
    return kFunctions;
}

}  // namespace qrv
