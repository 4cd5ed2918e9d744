#include "scripting/TransactionFunctions.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "core/BaseDevice.h"
#include "core/CommNode.h"
#include "core/Commands.h"
#include "drivers/MyMBBuf.h"
#include "scripting/MaskFunctions.h"
#include "scripting/ScriptBinding.h"
#include "scripting/ScriptContext.h"
#include "scripting/ScriptFunction.h"
#include "scripting/ScriptNumbers.h"
#include "scripting/TransactionChecks.h"

namespace qrv {

namespace {

constexpr const char* kRaw = "SendAndReceiveData : ";
constexpr const char* kMask = "SendAndReceiveDataByMask : ";
constexpr int MaxRawAnswer = 65536;
constexpr int MaxMaskCount = 4096;
constexpr int MaskAnswerBuffer = 4097;

const TScriptMessages& Messages(lua_State* L) { return ScriptContextOf(L).Messages; }
std::string Translated(lua_State* L, const char* source) {
    return ScriptContextOf(L).Core.Texts.TranslateTextUtf8(source);
}
std::string CountMessage(lua_State* L) {
    return kMask + Translated(L, "количество параметров в таблице меньше указанного в параметре Count");
}

int ToInt(lua_State* L, int index) { return TruncatedNumber<int>(lua_tonumber(L, index)); }

// The node thread's transaction; -1 when the node has no thread.
int Transact(TCommNode* node, const uint8_t* request, int length, uint8_t* answer, int capacity,
             const std::string& marker, int* connection) {
    TCommands* thread = node ? node->Thread.load() : nullptr;
    if (!thread) return -1;
    return thread->SendAndReceive(request, length, answer, capacity, marker, connection);
}

void PushConnection(lua_State* L, int connection) { lua_pushnumber(L, double(uint32_t(connection))); }

struct TRawCall {
    const uint8_t* Request = nullptr;
    int Count = 0;
    int Size = 0;
    std::string Marker;
    int Connection = 0;
};

// Arguments 1 to 5 of SendAndReceiveData; an error message or nothing.
std::optional<std::string> ReadRawArguments(lua_State* L, TRawCall& call) {
    const int requestType = lua_type(L, 1);
    if (requestType != LUA_TSTRING && requestType != LUA_TNUMBER && requestType != LUA_TNIL)
        return kRaw + Messages(L).ArgumentMust(1, TScriptMessage::String);
    if (lua_type(L, 2) != LUA_TNUMBER) return kRaw + Messages(L).ArgumentMust(2, TScriptMessage::Number);
    size_t textLength = 0;
    const char* text = requestType == LUA_TSTRING ? lua_tolstring(L, 1, &textLength) : nullptr;
    call.Request = reinterpret_cast<const uint8_t*>(text);
    call.Count = text ? ToInt(L, 2) : 0;
    if (text && (call.Count == std::numeric_limits<int>::min() || size_t(std::abs(call.Count)) > textLength))
        return kRaw + Messages(L).Text(TScriptMessage::SecondArgument) + " <= " + std::to_string(textLength);
    if (lua_type(L, 3) != LUA_TNUMBER) return kRaw + Messages(L).ArgumentMust(3, TScriptMessage::Number);
    call.Size = std::max(0, ToInt(L, 3));
    if (call.Size > MaxRawAnswer)
        return kRaw + Messages(L).Text(TScriptMessage::ThirdArgument) + " <= " + std::to_string(MaxRawAnswer);
    if (lua_type(L, 4) == LUA_TNUMBER) call.Connection = ToInt(L, 4);
    if (lua_type(L, 4) == LUA_TSTRING) {
        call.Marker = lua_tostring(L, 4);
        if (lua_type(L, 5) == LUA_TNUMBER) call.Connection = ToInt(L, 5);
    }
    return std::nullopt;
}

// Error flag, answer text, count, byte table and connection.
int PushRawResults(lua_State* L, const TRawCall& call, const std::vector<uint8_t>& answer, int n) {
    if (call.Size > 0 && n >= 1) {
        lua_pushboolean(L, false);
        lua_pushlstring(L, reinterpret_cast<const char*>(answer.data()), size_t(n));
        lua_pushinteger(L, n);
        PushUnsignedBytes(L, answer.data(), n);
    } else {
        lua_pushboolean(L, call.Size > 0);
        lua_pushnil(L);
        lua_pushinteger(L, call.Size > 0 ? 0 : std::max(n, 0));
        lua_pushnil(L);
    }
    PushConnection(L, call.Connection);
    return 5;
}

// SendAndReceiveData (request, count, answer size, [marker], [connection]).
int SendAndReceiveData(lua_State* L) {
    TCommNode* node = GetScriptNode(L);
    if (!node) return FailWith(L, kRaw + Translated(L, "узел не найден"));
    if (lua_gettop(L) < 3) return FailWith(L, kRaw + Translated(L, "не все параметры заданы"));
    TRawCall call;
    if (auto error = ReadRawArguments(L, call)) return FailWith(L, *error);
    // Never a null buffer, also for a capacity of 0.
    std::vector<uint8_t> answer(size_t(std::max(call.Size, 1)), 0);
    int n = Transact(node, call.Request, call.Count, answer.data(), call.Size, call.Marker, &call.Connection);
    if (call.Size > 0) n = std::min(n, call.Size);
    return PushRawResults(L, call, answer, n);
}

struct TMaskCall {
    TCommNode* Node = nullptr;
    int Kind = CheckNone;
    std::string Marker;
    int Count = 0;
    std::optional<std::vector<std::string>> AnswerMask;
    int AnswerSize = 0;
    std::string RequestFunction;
    std::string AnswerFunction;
    int Connection = 0;
};

// Argument 1: check kind or end marker.
std::optional<std::string> ReadCheckKind(lua_State* L, TMaskCall& call) {
    if (lua_type(L, 1) == LUA_TSTRING) {
        call.Marker = lua_tostring(L, 1);
        return std::nullopt;
    }
    if (lua_type(L, 1) != LUA_TNUMBER)
        return kMask + Messages(L).ArgumentMust(1, TScriptMessage::Number) + " or " + Messages(L).Text(TScriptMessage::String);
    const double kind = lua_tonumber(L, 1);
    if (!(kind >= 0 && kind < 4))
        return kMask + Messages(L).Text(TScriptMessage::FirstArgument) + " >= 0 и <= 3 (0-No 1-DCON 2-CRC MB 3-LRC MB)";
    call.Kind = int(kind);
    return std::nullopt;
}

std::optional<std::string> ReadCount(lua_State* L, TMaskCall& call) {
    if (lua_type(L, 2) != LUA_TNUMBER) return kMask + Messages(L).ArgumentMust(2, TScriptMessage::Number);
    const double count = std::trunc(lua_tonumber(L, 2));
    if (!(count >= -MaxMaskCount && count <= MaxMaskCount))
        return kMask + Messages(L).Text(TScriptMessage::SecondArgument) + " > -4097  and < 4097";
    call.Count = int(count);
    return std::nullopt;
}

bool AppendText(lua_State* L, int index, MyMBBuf& request) {
    size_t length = 0;
    const char* text = lua_tolstring(L, index, &length);
    request.Append(reinterpret_cast<const uint8_t*>(text), int(length));
    return true;
}

// One raw element (number, text or boolean); false for any other value.
bool AppendRawValue(lua_State* L, MyMBBuf& request) {
    switch (lua_type(L, -1)) {
        case LUA_TNUMBER: {
            const uint8_t byte = uint8_t(TruncatedNumber<int64_t>(lua_tonumber(L, -1)) & 0xFF);
            request.Append(&byte, 1);
            return true;
        }
        case LUA_TSTRING: return AppendText(L, -1, request);
        case LUA_TBOOLEAN: {
            const uint8_t byte = lua_toboolean(L, -1) ? 1 : 0;
            request.Append(&byte, 1);
            return true;
        }
        default: return false;
    }
}

// One element by its mask item (number or text); false for any other value.
bool AppendMaskedValue(lua_State* L, const std::string& item, MyMBBuf& request) {
    if (lua_type(L, -1) == LUA_TSTRING) return AppendText(L, -1, request);
    if (lua_type(L, -1) != LUA_TNUMBER) return false;
    const TRequestItem parsed = ParseRequestItem(item);
    EncodeMaskValue(parsed.Type, lua_tonumber(L, -1), request, parsed.Order);
    return true;
}

// Arguments 3 and 4: the request from the values table.
std::optional<std::string> BuildRequest(lua_State* L, const TMaskCall& call, MyMBBuf& request) {
    const int count = std::abs(call.Count);
    std::optional<std::vector<std::string>> mask;
    if (lua_type(L, 3) == LUA_TTABLE) {
        mask = ReadMaskTable(L, 3, count);
        if (!mask) return std::nullopt;
        if (int(mask->size()) < count) return CountMessage(L);
    }
    for (int key = 1; key <= count; ++key) {
        lua_rawgeti(L, 4, key);
        const bool appended = mask ? AppendMaskedValue(L, (*mask)[size_t(key - 1)], request) : AppendRawValue(L, request);
        lua_pop(L, 1);
        if (!appended) return CountMessage(L);
    }
    return std::nullopt;
}

std::string GlobalFunctionName(lua_State* L, int index) {
    if (lua_type(L, index) != LUA_TSTRING) return {};
    const std::string name = lua_tostring(L, index);
    lua_getglobal(L, name.c_str());
    const bool bound = lua_isfunction(L, -1);
    lua_pop(L, 1);
    return bound ? name : std::string();
}

std::optional<std::string> ReadMaskArguments(lua_State* L, TMaskCall& call, MyMBBuf& request) {
    if (auto error = ReadCheckKind(L, call)) return error;
    if (auto error = ReadCount(L, call)) return error;
    if (lua_type(L, 4) != LUA_TTABLE) return kMask + Messages(L).Text(TScriptMessage::FourthArgument) + " table";
    if (auto error = BuildRequest(L, call, request)) return error;
    if (lua_type(L, 5) == LUA_TTABLE) call.AnswerMask = ReadMaskTable(L, 5, -1);
    if (lua_type(L, 6) != LUA_TNUMBER) return kMask + Messages(L).ArgumentMust(6, TScriptMessage::Number);
    const double size = std::trunc(lua_tonumber(L, 6));
    if (!(size >= 0 && size <= MaxMaskCount))
        return kMask + Messages(L).Text(TScriptMessage::SixthArgument) + " >= 0 и <= 4096";
    call.AnswerSize = int(size);
    call.RequestFunction = GlobalFunctionName(L, 7);
    call.AnswerFunction = GlobalFunctionName(L, 8);
    if (lua_type(L, 9) == LUA_TNUMBER) call.Connection = ToInt(L, 9);
    return std::nullopt;
}

// Runs a processing function on the bytes. On success the bytes are
// replaced and the function's code (0 or more) is returned; a negative
// code ends the call with it; a failure leaves its message pushed and
// gives nullopt.
std::optional<int> RunProcessing(lua_State* L, const std::string& name, std::vector<uint8_t>& bytes) {
    lua_settop(L, 0);
    lua_getglobal(L, name.c_str());
    PushUnsignedBytes(L, bytes.data(), int(bytes.size()));
    if (lua_pcall(L, 1, 2, 0) != 0) return std::nullopt;
    const std::string prefix = "In function (" + name + ") ";
    if (lua_type(L, 1) != LUA_TNUMBER) {
        FailWith(L, prefix + "first return parameter must be number (error code)");
        return std::nullopt;
    }
    const int code = ToInt(L, 1);
    if (code < 0) return code;
    if (lua_type(L, 2) != LUA_TTABLE) {
        FailWith(L, prefix + "second return parameter must be table");
        return std::nullopt;
    }
    const int length = int(lua_objlen(L, 2));
    if (length < 1 || length > MaxMaskCount) {
        FailWith(L, prefix + "second return parameter length must be >= 1 and <= 4096");
        return std::nullopt;
    }
    bytes.assign(size_t(length), 0);
    for (int key = 1; key <= length; ++key) {
        lua_rawgeti(L, 2, key);
        bytes[size_t(key - 1)] = uint8_t(TruncatedNumber<int64_t>(lua_tonumber(L, -1)) & 0xFF);
        lua_pop(L, 1);
    }
    return code;
}

int PushMaskResults(lua_State* L, const TMaskCall& call, std::vector<uint8_t>& answer, int n) {
    lua_settop(L, 0);
    lua_pushinteger(L, n);
    const int values = PushAnswerValues(L, answer.data(), n, call.AnswerMask);
    lua_pushinteger(L, values);
    lua_pushlstring(L, reinterpret_cast<const char*>(answer.data()), size_t(n));
    lua_pushinteger(L, n);
    PushConnection(L, call.Connection);
    return 6;
}

int SingleResult(lua_State* L, int n) {
    lua_settop(L, 0);
    lua_pushinteger(L, n);
    return 1;
}

// SendAndReceiveDataByMask (kind or marker, count, request mask, values,
// answer mask, answer size, [request function], [answer function],
// [connection]).
int SendAndReceiveDataByMask(lua_State* L) {
    TBaseDevice* device = GetScriptDevice(L);
    if (!device) return FailWith(L, kMask + Translated(L, "функция доджна быть вызвана в контексте устройства"));
    TMaskCall call;
    call.Node = device->Node;
    MyMBBuf requestBuffer;
    if (auto error = ReadMaskArguments(L, call, requestBuffer)) return FailWith(L, *error);
    if (call.Count != 0) AddRequestCheck(call.Kind, requestBuffer);
    std::vector<uint8_t> request(requestBuffer.data, requestBuffer.data + requestBuffer.length);
    if (!call.RequestFunction.empty()) {
        const std::optional<int> code = RunProcessing(L, call.RequestFunction, request);
        if (!code) return -1;
        if (*code < 0) return SingleResult(L, *code);
    }
    const int length = call.Count < 0 && !request.empty() ? -int(request.size()) : int(request.size());
    std::vector<uint8_t> answer(MaskAnswerBuffer, 0);
    int n = Transact(call.Node, request.data(), length, answer.data(), call.AnswerSize, call.Marker, &call.Connection);
    n = std::min(n, MaskAnswerBuffer);
    if (n <= 0) return SingleResult(L, n);
    answer.resize(size_t(n));
    if (!call.AnswerFunction.empty()) {
        const std::optional<int> code = RunProcessing(L, call.AnswerFunction, answer);
        if (!code) return -1;
        if (*code < 0) return SingleResult(L, *code);
        n = int(answer.size());
    }
    n = CheckAnswer(call.Kind, answer.data(), n);
    if (n <= 0) return SingleResult(L, n);
    return PushMaskResults(L, call, answer, n);
}

}  // namespace

const luaL_Reg* TransactionFunctionsOfServer() {
    static const luaL_Reg kFunctions[] = {
        {"SendAndReceiveData", ScriptEntry<SendAndReceiveData>},
        {"SendAndReceiveDataByMask", ScriptEntry<SendAndReceiveDataByMask>},
        {nullptr, nullptr}};
    return kFunctions;
}

}  // namespace qrv
