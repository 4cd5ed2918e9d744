/*
 * Gives scripts their Lua functions for reading, writing and undoing a tag and for reading its
 * history. A call first finds the request record, either by the full name in argument 1 or through
 * the tag bound to the Lua state, and the shared steps then do the reading or writing. Writes by
 * name go to the device queue or into the history only, while writes to the current tag are
 * applied at once. A failure leaves a message on the Lua stack and returns -1; otherwise the
 * return value is the number of results.
 */
#include "scripting/TagReadWriteFunctions.h"

#include <cmath>
#include <ctime>
#include <string>
#include <vector>

#include "core/CoreContext.h"
#include "core/HdaHistory.h"
#include "core/Teg.h"
#include "core/ZaprosFT.h"
#include "scripting/ScriptBinding.h"
#include "scripting/ScriptContext.h"
#include "scripting/ScriptFunction.h"
#include "scripting/TagValueSteps.h"
#include "scripting/TimeStamp.h"
#include "win/Time.h"

namespace qrv {

namespace {

constexpr const char* kWriteTagPrefix = "WriteTag";
constexpr const char* kWriteCurrentPrefix = "WriteCurrenTag";

// The current tag with its request record, or null with the message pushed.
_ZaprosFT* CurrentRecord(lua_State* L, const char* prefix) {
    TTeg* tag = GetScriptTag(L);
    if (tag && tag->RequestRecord) return tag->RequestRecord.get();
    FailWithText(L, prefix, TScriptMessage::TagContextOnly);
    return nullptr;
}

_ZaprosFT* NamedRecord(lua_State* L, const char* prefix, bool readForm) {
    TTeg* tag = FindTagByFullNameArgument(L, prefix, readForm);
    if (!tag) return nullptr;
    // A tag without a request record counts as not found, so callers can use the returned record
    // without another check. The message then shows argument 1 as the script passed it, before
    // macros were expanded.
    if (tag->RequestRecord) return tag->RequestRecord.get();
    FailWithName(L, prefix, TScriptMessage::TagNotFound, lua_tostring(L, 1));
    return nullptr;
}

// The one result of a finished write or undo. It is the same when ApplyScriptWrite quietly wrote
// nothing, so the value tells nothing about the outcome.
int ReturnFalse(lua_State* L) {
    lua_pushboolean(L, false);
    return 1;
}

int ReadTag(lua_State* L) {
    _ZaprosFT* record = NamedRecord(L, "ReadTag", true);
    return record ? PushTagRead(L, *record) : -1;
}

int ReadCurrentTag(lua_State* L) {
    _ZaprosFT* record = CurrentRecord(L, "ReadCurrentTag");
    return record ? PushTagRead(L, *record) : -1;
}

// The name is argument 1, so the value is taken from position 2, the quality from 3 and the time
// stamp from 4.
int WriteNamed(lua_State* L, bool toHistory) {
    _ZaprosFT* record = NamedRecord(L, kWriteTagPrefix, false);
    if (!record) return -1;
    // Checked before anything is written, so a tag without a history is refused with its value
    // unchanged.
    if (toHistory && !record->History) return FailWithText(L, kWriteTagPrefix, TScriptMessage::TagNotHda);
    const TScriptWriteMode mode = toHistory ? TScriptWriteMode::History : TScriptWriteMode::Device;
    if (ApplyScriptWrite(L, *record, 2, mode) < 0) return -1;
    return ReturnFalse(L);
}

int WriteTag(lua_State* L) { return WriteNamed(L, false); }
int WriteTagToHda(lua_State* L) { return WriteNamed(L, true); }

// There is no name argument here, so the value moves to position 1, the quality to 2 and the stamp
// to 3. Both modes apply the value during the call instead of queueing it.
int WriteCurrent(lua_State* L, bool toHistory) {
    _ZaprosFT* record = CurrentRecord(L, kWriteCurrentPrefix);
    if (!record) return -1;
    if (toHistory && !record->Tag->IsHDA) return FailWithText(L, kWriteCurrentPrefix, TScriptMessage::TagNotHda);
    const TScriptWriteMode mode = toHistory ? TScriptWriteMode::LocalHda : TScriptWriteMode::Local;
    if (ApplyScriptWrite(L, *record, 1, mode) < 0) return -1;
    return ReturnFalse(L);
}

int WriteCurrentTag(lua_State* L) { return WriteCurrent(L, false); }
int WriteCurrentTagToHda(lua_State* L) { return WriteCurrent(L, true); }

// Copies back only the slot that TypeCode selects; the others keep their contents, and an unknown
// code changes nothing. The caller must hold the record's lock.
void RestorePreviousSlot(_ZaprosFT& r) {
    switch (r.TypeCode) {
        case 1: r.ValueBool = r.PrevBool; break;
        case 2: r.ValueSByte = r.PrevSByte; break;
        case 3: r.ValueByte = r.PrevByte; break;
        case 4: r.ValueInt16 = r.PrevInt16; break;
        case 5: r.ValueUInt16 = r.PrevUInt16; break;
        case 6: r.ValueInt32 = r.PrevInt32; break;
        case 7: r.ValueUInt32 = r.PrevUInt32; break;
        case 8: r.ValueInt64 = r.PrevInt64; break;
        case 9: r.ValueUInt64 = r.PrevUInt64; break;
        case 10: r.ValueFloat = r.PrevFloat; break;
        case 11: r.ValueDouble = r.PrevDouble; break;
        case 12:
        case 15: r.ValueString = r.PrevString; break;
        case 13: r.ValueDateText = r.PrevDateText; break;
        default: break;
    }
}

int UndoCurrentTag(lua_State* L) {
    _ZaprosFT* record = CurrentRecord(L, "UndoCurrenTag");
    if (!record) return -1;
    // Held over the whole restore, so that a reader taking the same lock, as PushTagValue does,
    // cannot see the old value together with the newer stamp or quality.
    win::CriticalSectionLock lock(record->Lock);
    RestorePreviousSlot(*record);
    record->StampSupplied = false;
    record->ValueText = record->PrevValueText;
    record->TimeStamp = record->PrevTimeStamp;
    record->Quality = record->PrevQuality;
    return ReturnFalse(L);
}

int IsWriteFromScript(lua_State* L) {
    _ZaprosFT* record = CurrentRecord(L, "IsWriteTagFromScript");
    if (!record) return -1;
    lua_pushboolean(L, record->Tag->WrittenByScript);
    return 1;
}

bool UtcFlag(lua_State* L, int position) {
    switch (lua_type(L, position)) {
        case LUA_TNUMBER: return std::trunc(lua_tonumber(L, position)) != 0;
        case LUA_TBOOLEAN: return lua_toboolean(L, position) != 0;
        default: return false;
    }
}

// The stamp's seconds as local calendar time with its milliseconds.
win::FILETIME StampAsLocalFileTime(std::string_view stamp) {
    const time_t seconds = TimeStampTime(stamp);
    std::tm local{};
    localtime_r(&seconds, &local);
    win::SYSTEMTIME st{};
    st.wYear = uint16_t(local.tm_year + 1900);
    st.wMonth = uint16_t(local.tm_mon + 1);
    st.wDay = uint16_t(local.tm_mday);
    st.wHour = uint16_t(local.tm_hour);
    st.wMinute = uint16_t(local.tm_min);
    st.wSecond = uint16_t(local.tm_sec);
    win::FILETIME start{};
    // The local fields go in without a shift to UTC, so the result holds local clock time.
    // StampOfLast likewise takes its fields as local time.
    win::SystemTimeToFileTime(st, start);
    const uint64_t ms = TimeStampMilliseconds(stamp);
    // FILETIME counts in steps of 100 ns, so one millisecond is 10000 steps and 250 ms add
    // 2500000.
    return win::UInt64ToFileTime(win::FileTimeToUInt64(start) + ms * 10000);
}

// The last record's calendar fields through mktime, with its milliseconds.
std::string StampOfLast(const win::FILETIME& last) {
    win::SYSTEMTIME st{};
    win::FileTimeToSystemTime(last, st);
    std::tm fields{};
    fields.tm_year = st.wYear - 1900;
    fields.tm_mon = st.wMonth - 1;
    fields.tm_mday = st.wDay;
    fields.tm_hour = st.wHour;
    fields.tm_min = st.wMinute;
    fields.tm_sec = st.wSecond;
    // The fields do not say whether daylight saving applied, so mktime is left to decide it.
    fields.tm_isdst = -1;
    return MakeTimeStamp(int32_t(std::mktime(&fields)), st.wMilliseconds);
}

// Leaves one new table on the stack, with keys from 1 as Lua lists have them. Lengths are passed
// along, so a text containing zero bytes arrives whole.
void PushTextList(lua_State* L, const std::vector<std::string>& texts) {
    lua_createtable(L, int(texts.size()), 0);
    for (size_t i = 0; i < texts.size(); ++i) {
        lua_pushlstring(L, texts[i].data(), texts[i].size());
        lua_rawseti(L, -2, int(i + 1));
    }
}

int ReadHDAFromTag(lua_State* L) {
    constexpr const char* prefix = "ReadHDAFromTag";
    _ZaprosFT* record = NamedRecord(L, prefix, false);
    if (!record) return -1;
    if (!record->History) return FailWithText(L, prefix, TScriptMessage::TagNotHda);
    const bool utc = UtcFlag(L, 3);
    // Stays zero when argument 2 is missing or nil, and the history is then read from that zero
    // time.
    win::FILETIME start{};
    if (lua_type(L, 2) == LUA_TSTRING) {
        size_t length = 0;
        const char* bytes = lua_tolstring(L, 2, &length);
        if (length != kTimeStampLength) return FailWithText(L, prefix, TScriptMessage::StringLength8);
        start = StampAsLocalFileTime(std::string_view(bytes, length));
    } else if (!lua_isnoneornil(L, 2)) {
        return FailWith(L, std::string(prefix) + " : " +
                               ScriptContextOf(L).Messages.Text(TScriptMessage::SecondArgument) + " timestamp");
    }
    std::vector<std::string> values, qualities, times;
    win::FILETIME last{};
    const int decimals = ScriptContextOf(L).Core.Shell.DisplayFloatDecimals.load();
    const int count = ReadHDARecordFromTime(*record, start, values, qualities, times, utc, &last, decimals);
    const bool startGiven = !lua_isnoneornil(L, 2);
    lua_pushnumber(L, count);
    // With nothing read, the list is nil and the script gets its own start back, so it can repeat
    // the call from the same point.
    if (count <= 0) {
        lua_pushnil(L);
        if (startGiven)
            lua_pushvalue(L, 2);
        else
            lua_pushnil(L);
        return 3;
    }
    lua_createtable(L, 3, 0);
    PushTextList(L, values);
    // lua_rawseti pops the list it stores, which brings the outer table back to the top; index -2
    // is therefore right for each of the three lists.
    lua_rawseti(L, -2, 1);
    PushTextList(L, qualities);
    lua_rawseti(L, -2, 2);
    PushTextList(L, times);
    lua_rawseti(L, -2, 3);
    // The stamp of the last record has the form argument 2 takes, so a script can pass it on as
    // the start of its next read.
    const std::string stamp = StampOfLast(last);
    lua_pushlstring(L, stamp.data(), stamp.size());
    return 3;
}

}  // namespace

const luaL_Reg* TagReadWriteFunctions() {
    static const luaL_Reg kFunctions[] = {
        {"ReadTag", ScriptEntry<ReadTag>},
        {"ReadCurrentTag", ScriptEntry<ReadCurrentTag>},
        {"WriteTag", ScriptEntry<WriteTag>},
        {"WriteTagToHda", ScriptEntry<WriteTagToHda>},
        {"WriteCurrentTag", ScriptEntry<WriteCurrentTag>},
        {"WriteCurrentTagToHda", ScriptEntry<WriteCurrentTagToHda>},
        {"UndoCurrentTag", ScriptEntry<UndoCurrentTag>},
        {"IsWriteFromScript", ScriptEntry<IsWriteFromScript>},
        {"ReadHDAFromTag", ScriptEntry<ReadHDAFromTag>},
        {nullptr, nullptr},
    };
    return kFunctions;
}

}  // namespace qrv
