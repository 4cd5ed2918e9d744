/*
 * Calls the bit, time, server and others libraries from Lua and compares what comes back as text.
 * Run and RunChunk join a chunk's results with a bar, or give error: and the message when it
 * fails. RunChunk works on a given state, which lets globals such as a process record last from
 * one call to the next. Beyond fixed results, the tests compare the tool's state with a server
 * state, switch time zones and start a real child process.
 */
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "ToolScriptsFixture.h"
#include "scripting/LuaStateFactory.h"
#include "support/TimeZone.h"

namespace qrv::drivercraft::testing {
namespace {

using Libraries = ToolScripts;

struct TCall {
    const char* Code;
    // The whole text expected from Run, either the joined results or error: with the message,
    // matched to the last character.
    std::string Shown;
};

// The bit functions wrap to signed 32-bit numbers, so 4294967295 becomes -1, and fractions are cut
// towards zero. The shifts treat large counts differently: a left shift by 32 leaves 1 as it is, a
// right shift by 32 gives 0, and a right shift by 257 acts like one by 1. BitRshift fills with
// zeros, BitArshift keeps the sign. BitToData and BitFromData number bits from 0 to 63, so
// clearing bit 0 of 5 gives 4.
TEST_F(Libraries, CallsGiveTheirResultsOrTheirExactErrors) {
    // PackTime returns a code and then the time, which is 0 on failure. The code names the part
    // refused: 2 for the year, 3 for the month, 4 for the day and 5 for the hour. February 29 is
    // thus refused in 2001 and accepted in 2000. Adding a month to January 31 stops at the last
    // day of February, 28 or 29. A step of 101 years gives the same time as a step of 1.
    const std::vector<TCall> calls = {
        {"return bit.BitCast(4294967295)", "-1"},
        {"return bit.BitCast(2147483648)", "-2147483648"},
        {"return bit.BitCast(1.9), bit.BitCast(-1.9)", "1|-1"},
        {"return bit.BitNot(0)", "-1"},
        {"return bit.BitLshift(1, 32)", "1"},
        {"return bit.BitRshift(-1, 1)", "2147483647"},
        {"return bit.BitRshift(1, 32)", "0"},
        {"return bit.BitRshift(8, 257)", "4"},
        {"return bit.BitArshift(-8, 1)", "-4"},
        {"return bit.BitAnd(7), bit.BitOr(1, 2, 4), bit.BitXor(3, 1)", "7|7|2"},
        {"return bit.BitOr()", "error:bad argument #1 to '?' (number expected, got no value)"},
        {"return bit.BitToData(0, true, 63) == 2^63", "true"},
        {"return bit.BitToData(5, false, 0), bit.BitFromData(4, 2)", "4|true"},
        {"return bit.BitToData(0, 1, 0)", "error:BitToData : aгумент (2) значение бита должно быть булевым"},
        {"return bit.BitToData(0, true, 64)", "error:BitToData : aгумент (3) номер бита должен быть >= 0 и <= 63"},
        {"return time.TimeStampToTime(time.TimeToTimeStamp(0, 5))", "0|5"},
        {"return time.PackTime(2001, 2, 29, 0, 0, 0)", "4|0"},
        {"return time.PackTime(1969, 1, 1, 0, 0, 0)", "2|0"},
        {"return time.PackTime(2038, 1, 1, 0, 0, 0)", "2|0"},
        {"return time.PackTime(2000, 0, 1, 0, 0, 0)", "3|0"},
        {"return time.PackTime(2000, 1, 1, 24, 0, 0)", "5|0"},
        {"return (time.PackTime(2000, 2, 29, 0, 0, 0))", "0"},
        {"local t = time.TimeNow() return time.TimeAddYear(t, 0) == t", "true"},
        {"local t = 1000000000 return time.TimeAddYear(t, 101) == time.TimeAddYear(t, 1)", "true"},
        {"local t = 1000000000 return time.TimeAddYear(t, -101) == time.TimeAddYear(t, -1)", "true"},
        {"local _, t = time.PackTime(2001, 1, 31, 10, 30, 0) return unpack(time.UnpackTime(time.TimeAddMonth(t, 1)))",
         "2001|2|28|10|30|0"},
        {"local _, t = time.PackTime(2004, 1, 31, 10, 30, 0) return unpack(time.UnpackTime(time.TimeAddMonth(t, 1)))",
         "2004|2|29|10|30|0"},
        {"local _, t = time.PackTime(2004, 1, 10, 0, 0, 0) return time.TimeAddMonthSmart(t, 1) - t", "2419200"},
        {"return time.TimeStampToString(time.StringToTimeStamp('2020-05-06 07:08:09.005'))",
         "2020-05-06 07:08:09.005"},
        {"return server.TableToString(1, 2, 3)", "error:TableToString : ошибка в количестве параметров"},
        {"return server.TableToString(5)", "error:TableToString : aгумент (1) должен быть таблицей"},
        {"return server.StringToTable(5)", "error:StringToTable : aгумент (1) должен быть строковый"},
        {"return server.StringToTable()", "error:StringToTable : ошибка в количестве параметров"},
        {"return others.GetStringFieldByNumber('1')", "error:GetStringFieldByName : First argument must be number"},
        {"return others.GetStringFieldByName(1)", "error:GetStringFieldByName : First argument must be string"},
        {"return others.GetStringFieldByName('Name')", "true|nil"},
        {"return others.TerminateProcess()",
         "error:TerminateProcesss Function : aгументы (1) Thread,Process должны быть переданы таблицей  "},
        {"return server.TerminateProcess(nil)",
         "error:TerminateProcesss Function : aгументы (1) Thread,Process должны быть переданы таблицей  "},
        {"return select('#', others.SendSMS('1', 'x'))", "0"},
    };
    for (const TCall& call : calls) EXPECT_EQ(Run(call.Code), call.Shown) << call.Code;
    // The stamp is eight raw bytes, most of them zero, so the length is given; otherwise the
    // string would end at the first zero.
    EXPECT_EQ(Run("return time.TimeToTimeStamp(0, 5)"), std::string("\0\0\0\0\0\0\5\n", 8));
}

TEST_F(Libraries, TablesGoThroughTextAndBack) {
    // The helper compares in both directions, so a missing key and an extra key both count. The
    // sample string holds a zero byte and text that looks like the format's own length mark. A
    // table reached twice is written out in both places, while a reference back to an enclosing
    // table is left out: looped comes back with 1 and inner.kept alone.
    const char* code = R"lua(
        local function same(a, b)
          if type(a) ~= type(b) then return false end
          if type(a) ~= "table" then return a == b end
          for k, v in pairs(a) do if not same(v, b[k]) then return false end end
          for k in pairs(b) do if a[k] == nil then return false end end
          return true
        end
        local t = { 1, 2.5, "three;\0:s5:", true, false, name = "x", [10] = { deep = { -1e300, "" } }, [2.5] = "k" }
        local shared = { 7, { "eight" } }
        t.first, t.second = shared, { again = shared }
        local text = server.TableToString(t)
        local back = server.StringToTable(text)
        local looped = { 1 }
        looped.self, looped.inner = looped, { up = looped, kept = true }
        local cut = server.StringToTable(server.TableToString(looped))
        return type(text), same(t, back), same(server.StringToTable(server.TableToString({}, true)), {}),
               type(pack_array_to_string), type(unpack_array_from_string),
               same(cut, { 1, inner = { kept = true } })
    )lua";
    EXPECT_EQ(Run(code), "string|true|true|function|function|true");
    // The text promises five characters and has one. The position in the error, 3, is that of the
    // s.
    EXPECT_EQ(Run("return pcall(server.StringToTable, 't{s5:a')"), "false|Get_Str:Sym(3)");
    // Here the key is complete but the text ends after six characters, so a value is missing at
    // position 7.
    EXPECT_EQ(Run("return pcall(server.StringToTable, 't{s1:a')"), "false|Parse_Str:(7):UnSupported_TypeValue=");
    EXPECT_EQ(Run("return type(tabletoString)"), "nil");
}

TEST_F(Libraries, TheTablePackingFunctionsAreDefinedPerState) {
    EXPECT_EQ(RunChunk(State(), "server.TableToString({}) return type(pack_array_to_string)"), "function");
    // Nothing was packed in this new state, so the helper is absent: it arrives with the first use
    // of TableToString, and in that state alone.
    EXPECT_EQ(RunChunk(State(), "return type(pack_array_to_string)"), "nil");
}

TEST_F(Libraries, LocalTimesFollowTheZoneWithAndWithoutDaylightSaving) {
    {
        const qrvtest::TTimeZone zone("UTC");
        EXPECT_EQ(Run("return time.TimeToString(0)"), "1970-01-01 00:00:00");
        // 02:30 exists on this day in UTC, whereas Berlin's clocks skip it.
        EXPECT_EQ(Run("return time.PackTime(2021, 3, 28, 2, 30, 0)"), "0|1616898600");
        // The start is 01:00 UTC on March 28, the moment Berlin changes to summer time. In UTC a
        // day on is a plain 24 hours.
        EXPECT_EQ(Run("return time.TimeAddHour(1616893200, 24) - 1616893200"), "86400");
    }
    {
        const qrvtest::TTimeZone zone("Europe/Berlin");
        EXPECT_EQ(Run("return time.TimeToString(0)"), "1970-01-01 01:00:00");
        // Summer time starts on 2021-03-28: the month on from March 15,
        // 12:00 is read with March's winter flag, so it is April 15, 12:00
        // winter time, 13:00 summer time, exactly 31 days on; a day on from
        // March 27 likewise.
        EXPECT_EQ(Run("local _, t = time.PackTime(2021, 3, 15, 12, 0, 0) return time.TimeAddMonth(t, 1) - t, "
                      "time.TimeToString(time.TimeAddMonth(t, 1))"),
                  "2678400|2021-04-15 13:00:00");
        EXPECT_EQ(Run("local _, t = time.PackTime(2021, 3, 27, 12, 0, 0) return time.TimeAddDay(t, 1) - t"), "86400");
        // Midnight in Berlin in July is 22:00 UTC of the day before, two hours off rather than
        // one.
        EXPECT_EQ(Run("local _, t = time.PackTime(2021, 7, 1, 0, 0, 0) return t"), "1625090400");
    }
}

// The tool's and the server's states give the same results and error texts
// for the functions they share.
TEST_F(Libraries, SharedFunctionsAgreeWithTheServersStates) {
    // The server's state is built on core and context, so both must outlive it. It is closed at
    // the end of the test, before they are destroyed.
    TCoreContext core;
    core.Shell.DataFolder = Data.Path();
    TScriptContext context(core);
    lua_State* server = CreateLuaState(context);
    ASSERT_NE(server, nullptr);
    // Most calls pass a wrong type or a wrong length to bring out the error texts. None reads the
    // current time, so two runs one after the other can be compared.
    const std::vector<std::string> calls = {
        "return time.TimeToTimeStamp('x', 1)",
        "return time.TimeToTimeStamp(1, 'x')",
        "return time.TimeStampToTime(5)",
        "return time.TimeStampToTime('1234567')",
        "return server.TimeStampToString('123456789')",
        "return time.StringToTimeStamp('2020-01-01 00:00:00')",
        "return time.StringToTimeStamp(1)",
        "return time.TimeStampToTime(time.StringToTimeStamp('2020-01-01 10:11:12.013'))",
        "return time.PackTime('a', 1, 1, 0, 0, 0)",
        "return time.PackTime(2000, 1, 1, 0, 0, 'x')",
        "return time.PackTime(2001, 2, 29, 0, 0, 0)",
        "return time.UnpackTime('x')",
        "return time.TimeToString({})",
        "return time.TimeAddYear('x', 1)",
        "return time.TimeAddMonthSmart(0, 'x')",
        "return time.TimeAddDay(86400, 2), time.TimeAddMin(0, 3), time.TimeAddSec(0, 4)",
        "return bit.BitToData('x', true, 0)",
        "return bit.BitToData(0, true, 'x')",
        "return bit.BitFromData(0, 64)",
        "return bit.BitFromData(0, 'x')",
        "return server.BitToData(1, true, 1)",
        "return others.CreateProcess(1, '', '')",
        "return others.CreateProcess('', 2, '')",
        "return others.CreateProcess('', '', 3)",
        "return others.TerminateProcess({1, 'a', 3})",
        "return server.CreateProcess('/nonexistent/program', 'program', '')",
    };
    // Only agreement is checked here, so a change made to both sides alike would pass.
    for (const std::string& call : calls) EXPECT_EQ(Run(call), RunChunk(server, call)) << call;
    CloseLuaState(server);
}

// Signal 0 sends nothing and just tests whether the process exists. An ended child that has not
// been waited for still exists for kill, so ESRCH means it has been collected too. The wait lasts
// about five seconds at most.
bool ProcessGone(pid_t pid) {
    for (int i = 0; i < 500; ++i) {
        if (kill(pid, 0) != 0 && errno == ESRCH) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

TEST_F(Libraries, ACreatedProcessRunsInItsFolderAndIsTerminatedAndCollected) {
    const std::string folder = Data / "child";
    std::filesystem::create_directory(folder);
    // Kept to show that starting a child in another folder leaves this process in its own.
    const std::filesystem::path ownFolder = std::filesystem::current_path();
    lua_State* L = State();
    // Passed as a global rather than put into the Lua source, so the path needs no quoting.
    lua_pushstring(L, folder.c_str());
    lua_setglobal(L, "FOLDER");
    // The shell writes its folder and then turns into sleep through exec, which keeps the process
    // id. Terminating the recorded process therefore ends the sleep itself and leaves no child of
    // the shell behind. Code and Record are globals because later chunks use them.
    const std::string started = RunChunk(
        L, "Code, Record = others.CreateProcess('/bin/sh', 'sh -c \"pwd > cwd.txt && exec sleep 30\"', FOLDER) "
           "return Code, #Record, Record[1] > 0, Record[2] > 0");
    EXPECT_EQ(started, "0|3|true|true");
    EXPECT_EQ(std::filesystem::current_path(), ownFolder);
    std::string written;
    // The child runs alongside the test, so the file may be missing or still empty at first.
    for (int i = 0; i < 500 && written.empty(); ++i) {
        written = ReadWholeFile(folder + "/cwd.txt");
        if (written.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // canonical resolves symbolic links in the path, since pwd reports the real folder.
    EXPECT_EQ(written, std::filesystem::canonical(folder).string() + "\n");
    // The second entry of the record is the process id.
    const pid_t pid = pid_t(std::stoi(RunChunk(L, "return Record[2]")));
    EXPECT_EQ(RunChunk(L, "return select('#', others.TerminateProcess(Record))"), "0");
    EXPECT_TRUE(ProcessGone(pid));
    // A failed start still returns a record, with its three numbers zero, so a script can index it
    // without a check.
    EXPECT_EQ(RunChunk(L, "return others.CreateProcess('/nonexistent/program', 'program', '')"), "2|table");
    EXPECT_EQ(RunChunk(L, "local _, r = others.CreateProcess('/nonexistent/program', 'p', '') return r[1], r[2], r[3]"),
              "0|0|0");
}

}  // namespace
}  // namespace qrv::drivercraft::testing
