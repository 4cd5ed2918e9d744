/*
 * Sends a short message for a script through a modem on a serial port. The message arguments are
 * checked before the port is chosen, because choosing it may close the node's own connection. The
 * port is then opened, the prepared lines are exchanged one after another, and the port is closed
 * again. Bad arguments and a port that does not open become script errors, while a failed exchange
 * gives the result false.
 */
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "core/ComPortAccess.h"
#include "core/CommNode.h"
#include "core/Commands.h"
#include "scripting/ProcessFunctions.h"
#include "scripting/ScriptBinding.h"
#include "scripting/ScriptContext.h"
#include "scripting/ScriptFunction.h"
#include "scripting/ScriptNumbers.h"
#include "scripting/SmsCommands.h"

namespace qrv {

namespace {

constexpr const char* kPrefix = "SendSMS : ";
constexpr int AnswerBuffer = 1000;

bool IsSerialNode(const TCommNode* node) { return node && node->TypeNode == "COM"; }

bool AllDigits(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The thread is looked up at each call, so a change after the port was opened is seen. A null node
// or thread counts as not terminated. The node must outlive the returned test.
TComPortTable::TerminatedTest TerminatedOf(TCommNode* node) {
    return [node] {
        TCommands* thread = node ? node->Thread.load() : nullptr;
        return thread && thread->GetTerminated();
    };
}

// Arguments 1 and 2; an error message or nothing.
std::optional<std::string> ReadMessage(lua_State* L, std::string& phone, std::string& text) {
    const TScriptMessages& messages = ScriptContextOf(L).Messages;
    // A number is refused here, although lua_tostring would convert it.
    if (lua_type(L, 1) != LUA_TSTRING) return kPrefix + messages.ArgumentMust(1, TScriptMessage::String);
    phone = lua_tostring(L, 1);
    if (phone.empty()) return kPrefix + messages.Text(TScriptMessage::NoPhoneNumber);
    // Only one plus sign is dropped; "+" alone leaves an empty text, which AllDigits refuses.
    if (phone[0] == '+') phone.erase(0, 1);
    if (!AllDigits(phone)) return kPrefix + messages.Text(TScriptMessage::NoPhoneNumber);
    if (lua_type(L, 2) != LUA_TSTRING) return kPrefix + messages.ArgumentMust(2, TScriptMessage::String);
    size_t length = 0;
    const char* bytes = lua_tolstring(L, 2, &length);
    text.assign(bytes, length);
    if (text.empty()) return kPrefix + messages.Text(TScriptMessage::NoMessageText);
    return std::nullopt;
}

// Argument 3, closing the node's own connection when it uses the port.
std::optional<std::string> ChoosePort(lua_State* L, TCommNode* node, int& port) {
    const TScriptMessages& messages = ScriptContextOf(L).Messages;
    if (lua_type(L, 3) == LUA_TNUMBER) {
        const double whole = std::trunc(lua_tonumber(L, 3));
        // The negated test also refuses NaN. Truncation comes first, so 254.9 is taken as 254 and
        // 0.9 is refused.
        if (!(whole >= 1 && whole <= 254)) return kPrefix + messages.Text(TScriptMessage::ThirdArgument) + " > 0 и < 255";
        port = int(whole);
        // Compared with the node's port so that a connection on another port stays open.
        if (IsSerialNode(node) && node->COMPort == port) node->CloseConnection();
        return std::nullopt;
    }
    // Any third argument that is not a number, a numeric string included, means the node's own
    // port.
    if (!IsSerialNode(node)) return kPrefix + messages.Text(TScriptMessage::PortNeedsComNode);
    node->CloseConnection();
    port = node->COMPort;
    return std::nullopt;
}

// Stops at the first negative result. The answer bytes are not examined, so true means that no
// exchange failed, not that the modem accepted the message.
bool SendLines(TComPortAccess& access, int port, const std::vector<std::string>& lines, int answerMs, int charMs) {
    std::vector<uint8_t> answer(AnswerBuffer, 0);
    for (const std::string& line : lines) {
        const int result = access.SendAndReceiveToPort(port, reinterpret_cast<const uint8_t*>(line.data()),
                                                       int(line.size()), answer.data(), AnswerBuffer, answerMs, charMs);
        if (result < 0) return false;
    }
    return true;
}

}  // namespace

// SendSMS (phone, text, [port], [answer time-out], [character time-out]).
int SendSmsFunction(lua_State* L) {
    std::string phone, text;
    // Errors come back as text and are raised only by ScriptEntry, after this function has
    // returned; lua_error called here could jump past the destructors of the strings.
    if (auto error = ReadMessage(L, phone, text)) return FailWith(L, *error);
    TCommNode* node = GetScriptNode(L);
    int port = 0;
    if (auto error = ChoosePort(L, node, port)) return FailWith(L, *error);
    // Both time-outs apply to each line separately, not to the whole message.
    const int answerMs = lua_type(L, 4) == LUA_TNUMBER ? TruncatedNumber<int>(lua_tonumber(L, 4)) : 5000;
    const int charMs = lua_type(L, 5) == LUA_TNUMBER ? TruncatedNumber<int>(lua_tonumber(L, 5)) : 50;
    TComPortAccess access(ProcessComPorts(), TerminatedOf(node));
    if (!access.OpenComPort(port, 9600, 0, 8, 0))
        return FailWith(L, kPrefix + ScriptContextOf(L).Messages.Text(TScriptMessage::PortOpenError) + " " +
                               std::to_string(port));
    access.SetDTR(port, 1);
    access.SetRTS(port, 1);
    const bool sent = SendLines(access, port, GetStringsForSMS({}, text, phone), answerMs, charMs);
    // Reached after a failed exchange too, so the signals are lowered and the port is closed
    // either way.
    access.SetDTR(port, 0);
    access.SetRTS(port, 0);
    access.CloseComPort(port);
    lua_pushboolean(L, sent);
    return 1;
}

}  // namespace qrv
