/*
 * Carries tag values between Lua scripts and the request records. Reading pushes value and quality
 * under the record's lock and returns a time text that is built on demand and kept in the record.
 * Writing first checks the node, the tag and all arguments, and only then either applies the value
 * under the same lock or queues it for the device. The remaining helpers find a tag by its full
 * name and build the failure messages, which end in FailWith and its -1.
 */
#include "scripting/TagValueSteps.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/Commands.h"
#include "core/CommNode.h"
#include "core/CoreContext.h"
#include "core/DoubleTexts.h"
#include "core/HdaHistory.h"
#include "core/ScriptWriteQueueing.h"
#include "core/TagValueFromWrite.h"
#include "core/Teg.h"
#include "core/ValueDistribution.h"
#include "core/ZaprosFT.h"
#include "qrvPlugin.h"
#include "scripting/ScriptBinding.h"
#include "scripting/ScriptContext.h"
#include "scripting/ScriptFunction.h"
#include "scripting/TagPathMacros.h"
#include "scripting/TimeStamp.h"
#include "win/TextCodec.h"
#include "win/Time.h"

namespace qrv {

namespace {

// The ApplyScriptWrite messages carry this literal in place of a prefix.
constexpr const char* kWritePrefix = "Write...";
// Numbers beyond this limit in either direction are not written, unless the tag's type code is
// kTypeInt32.
constexpr double kNumberLimit = 3.14e38;
constexpr uint8_t kTypeInt32 = 6;

const TScriptMessages& Messages(lua_State* L) { return ScriptContextOf(L).Messages; }

// Turns a UTC time into local text. The hour is padded with a blank and the milliseconds with
// zeros to four digits, so 7:08:09 and 42 ms end the text as " 7:08:09.0042". A failed conversion
// gives an empty text.
std::string TimeTextOf(const win::FILETIME& utc) {
    win::FILETIME local{};
    win::SYSTEMTIME st{};
    if (!win::FileTimeToLocalFileTime(utc, local) || !win::FileTimeToSystemTime(local, st)) return {};
    char text[64];
    std::snprintf(text, sizeof text, "%04u-%02u-%02u %2u:%02u:%02u.%04u", unsigned(st.wYear),
                  unsigned(st.wMonth), unsigned(st.wDay), unsigned(st.wHour), unsigned(st.wMinute),
                  unsigned(st.wSecond), unsigned(st.wMilliseconds));
    return text;
}

void PushText(lua_State* L, const std::u16string& text) {
    const std::string utf8 = win::Utf16ToUtf8(text);
    lua_pushstring(L, utf8.c_str());  // up to the first zero byte
}

// Pushes exactly one value whatever the type code, nil for an unknown one, so the results after it
// keep their places. The caller must hold the record's lock.
void PushValueSlot(lua_State* L, const _ZaprosFT& r) {
    switch (r.TypeCode) {
        case 1: lua_pushboolean(L, r.ValueBool != 0); break;
        case 2: lua_pushnumber(L, r.ValueSByte); break;
        case 3: lua_pushnumber(L, r.ValueByte); break;
        case 4: lua_pushnumber(L, r.ValueInt16); break;
        case 5: lua_pushnumber(L, r.ValueUInt16); break;
        case 6: lua_pushnumber(L, r.ValueInt32); break;
        case 7: lua_pushnumber(L, r.ValueUInt32); break;
        // A double holds whole numbers exactly only up to 2^53, so larger 64-bit values reach the
        // script rounded.
        case 8: lua_pushnumber(L, double(r.ValueInt64)); break;
        case 9: lua_pushnumber(L, double(r.ValueUInt64)); break;
        case 10: lua_pushnumber(L, r.ValueFloat); break;
        case 11: lua_pushnumber(L, r.ValueDouble); break;
        case 12:
        case 15: PushText(L, r.ValueString); break;
        case 13: PushText(L, r.ValueDateText); break;
        default: lua_pushnil(L); break;
    }
}

// The pointer is loaded once, so the test and the call use the same thread object. A node without
// a thread does not count as terminating.
bool NodeTerminating(const TCommNode& node) {
    const TCommands* thread = node.Thread.load();
    return thread && thread->GetTerminated();
}

// Skip ends the write silently as a success, while WrongType becomes an error for the script.
enum class TValueText { Ok, Skip, WrongType };

// Looks at the real Lua type, so the string "12" is passed on as text without the number checks
// below. The tag must have a request record, because its type code is read for large numbers.
TValueText ScriptValueText(lua_State* L, int position, const TTeg& tag, std::string& text) {
    switch (lua_type(L, position)) {
        case LUA_TSTRING: text = lua_tostring(L, position); return TValueText::Ok;
        case LUA_TBOOLEAN: text = lua_toboolean(L, position) ? "1" : "0"; return TValueText::Ok;
        case LUA_TNUMBER: break;
        default: return TValueText::WrongType;
    }
    const double number = lua_tonumber(L, position);
    if (std::isnan(number)) return TValueText::Skip;
    // Infinity also lands here, since it compares greater than the limit.
    const bool beyond = number > kNumberLimit || number < -kNumberLimit;
    if (beyond && tag.RequestRecord->TypeCode != kTypeInt32) return TValueText::Skip;
    text = FormatDoubleByPrecision(number, tag.Node->Context.Settings.FPPrecisionKoefficient.load());
    return TValueText::Ok;
}

// The value is set first, so the history, the plug-in record and the distribution all work with
// the new one. The record's lock is held throughout, including the calls to the plug-in and the
// distribution.
void ApplyLocally(TTeg& tag, _ZaprosFT& record, const std::string& text, int32_t quality,
                  const win::FILETIME& stamp, TScriptWriteMode mode) {
    win::CriticalSectionLock lock(record.Lock);
    SetTagValueFromWrite(tag, text, quality, stamp, true, TWriteScaling::Scaled);
    // History mode ends here: neither the plug-in record nor the distribution hears of the value.
    if (mode == TScriptWriteMode::History) {
        AddHDARecord(record);
        return;
    }
    if (tag.PluginRecord) {
        const OpcQX_FILETIME time{stamp.dwLowDateTime, stamp.dwHighDateTime};
        qrv_setTagAsString(tag.PluginRecord, text.c_str(), quality, &time);
    }
    if (IValueDistribution* distribution = tag.Node->Context.Distribution)
        distribution->DistributeTagValues(tag.Node->Thread.load(), {&record}, false);
    if (mode == TScriptWriteMode::LocalHda) AddHDARecord(record);
}

}  // namespace

const std::string& MessageText(lua_State* L, TScriptMessage text) { return Messages(L).Text(text); }

std::string Translated(lua_State* L, std::string_view source) {
    return ScriptContextOf(L).Core.Texts.TranslateTextUtf8(source);
}

int FailWithSource(lua_State* L, const std::string& prefix, const char* source) {
    return FailWith(L, prefix + " : " + Translated(L, source));
}

int FailWithSourceAndName(lua_State* L, const std::string& prefix, const char* source, const std::string& name) {
    return FailWith(L, prefix + " : " + Translated(L, source) + " " + name);
}

int FailWithText(lua_State* L, const std::string& prefix, TScriptMessage text) {
    return FailWith(L, prefix + " : " + Messages(L).Text(text));
}

int FailWithName(lua_State* L, const std::string& prefix, TScriptMessage text, const std::string& name) {
    return FailWith(L, prefix + " : " + Messages(L).Text(text) + " " + name);
}

int32_t SaturatedInt32(double value) {
    if (std::isnan(value)) return 0;
    // The limits are tested before the cast because converting a double that does not fit is
    // undefined in C++. So 3e9 gives 2147483647, and -2.9 is cut to -2.
    if (value >= 2147483647.0) return INT32_MAX;
    if (value <= -2147483648.0) return INT32_MIN;
    return int32_t(value);
}

TTeg* FindTagByFullNameArgument(lua_State* L, const std::string& prefix, bool readForm) {
    // Raises a Lua error if argument 1 is neither a string nor a number, so the code below does
    // not meet a null pointer.
    std::string name = luaL_checkstring(L, 1);
    if (name.empty()) {
        FailWithText(L, prefix, TScriptMessage::NoTagName);
        return nullptr;
    }
    // From here on, name holds the expanded form, and the not-found messages show that form.
    if (name.find("$(") != std::string::npos) name = ExpandTagPathMacros(name, L);
    if (TTeg* tag = ScriptContextOf(L).Core.Registries.FindTagByName(name)) return tag;
    if (readForm)
        FailWith(L, prefix + " : Tag " + name + " not found");
    else
        FailWithName(L, prefix, TScriptMessage::TagNotFound, name);
    return nullptr;
}

std::string PushTagValue(lua_State* L, _ZaprosFT& record) {
    win::CriticalSectionLock lock(record.Lock);
    PushValueSlot(L, record);
    lua_pushnumber(L, record.Quality);
    // The text is built at the first read and then reused, so code that changes TimeStamp has to
    // empty TimeText for a new text to appear.
    if (record.TimeText.empty()) record.TimeText = TimeTextOf(record.TimeStamp);
    return record.TimeText;
}

int PushTagRead(lua_State* L, _ZaprosFT& record) {
    const std::string timeText = PushTagValue(L, record);
    lua_pushlstring(L, timeText.data(), timeText.size());
    return 3;
}

// The order matters: all arguments are checked before anything is applied or queued, so a bad
// stamp leaves the tag untouched. A stopping node, a disabled tag or a skipped number returns 0
// without a message.
int ApplyScriptWrite(lua_State* L, _ZaprosFT& record, int position, TScriptWriteMode mode) {
    TCommNode* node = GetScriptNode(L);
    if (!node) return FailWith(L, std::string(kWritePrefix) + " : " + Messages(L).Text(TScriptMessage::NodeLevelOnly));
    if (NodeTerminating(*node)) return 0;
    TTeg* tag = record.Tag;
    if (!tag || !tag->Enabled || !tag->Node) return 0;
    std::string text;
    switch (ScriptValueText(L, position, *tag, text)) {
        case TValueText::Skip: return 0;
        case TValueText::WrongType:
            return FailWith(L, std::string(kWritePrefix) + " " + Messages(L).Text(TScriptMessage::WrongWriteValue));
        case TValueText::Ok: break;
    }
    // A quality that is missing or not a number becomes 192.
    const int32_t quality =
        lua_type(L, position + 1) == LUA_TNUMBER ? SaturatedInt32(lua_tonumber(L, position + 1)) : 192;
    win::FILETIME stamp = win::GetSystemTimeAsFileTime();
    // Without a string here the write keeps the current system time. A string must have exactly
    // the stamp length, or the whole write fails.
    if (lua_type(L, position + 2) == LUA_TSTRING) {
        size_t length = 0;
        const char* bytes = lua_tolstring(L, position + 2, &length);
        if (length != kTimeStampLength) return FailWithText(L, kWritePrefix, TScriptMessage::StringLength8);
        win::SystemTimeToFileTime(TimeStampToSystemTime(std::string_view(bytes, length)), stamp);
    }
    if (mode != TScriptWriteMode::Device) {
        ApplyLocally(*tag, record, text, quality, stamp, mode);
        return 0;
    }
    // Only Device mode gets here. The record stays as it is, and the entry takes its own copy of
    // the text, quality and stamp and is marked as coming from a script.
    TWriteEntry entry;
    entry.ValueText = text;
    entry.Stamped = true;
    entry.Quality = quality;
    entry.TimeStamp = stamp;
    entry.FromScript = true;
    SetWriteTags(*tag, std::move(entry));
    return 0;
}

}  // namespace qrv
