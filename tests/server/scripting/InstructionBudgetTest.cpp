// The budget of a script that must end by itself: what runs past it fails,
// and keeps failing whatever the script does to catch or escape it; the
// pattern functions a budget brings answer as the engine's own do.
#include "scripting/InstructionBudget.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace qrv {
namespace {

// Lets a unique_ptr close the state, also when a test ends early on an error.
struct TStateCloser {
    void operator()(lua_State* L) const { lua_close(L); }
};
using TState = std::unique_ptr<lua_State, TStateCloser>;

TState NewState() {
    TState L(luaL_newstate());
    luaL_openlibs(L.get());
    return L;
}

// The text of the values the chunk returns, or "error: <message>".
std::string RunChunk(lua_State* L, const std::string& chunk) {
    // Clears what an earlier chunk left, so that every value from index 1 on is a result of this
    // one.
    lua_settop(L, 0);
    // Compile and run errors give the same kind of text. An error value without a text form has no
    // string to show and becomes "?".
    if (luaL_loadstring(L, chunk.c_str()) != 0 || lua_pcall(L, 0, LUA_MULTRET, 0) != 0)
        return std::string("error: ") + (lua_tostring(L, -1) ? lua_tostring(L, -1) : "?");
    std::string text;
    for (int i = 1; i <= lua_gettop(L); ++i) {
        lua_getglobal(L, "tostring");
        lua_pushvalue(L, i);
        lua_call(L, 1, 1);
        // The type is put in front so that values which print alike stay apart: the number 1 gives
        // "number:1" and the string '1' gives "string:1".
        text += std::string(i > 1 ? "," : "") + luaL_typename(L, i) + ":" + lua_tostring(L, -1);
        // Removes the text that tostring pushed. The loop reads the stack height anew on every
        // pass, so a value left here would make it run on without end.
        lua_pop(L, 1);
    }
    return text;
}

// Each runs past any budget unless the budget holds.
const char* const kEscapes[] = {
    "while true do end",
    "while true do pcall(function() while true do end end) end",
    "while true do xpcall(function() while true do end end, function() while true do end end) end",
    "while true do xpcall(error, function() while true do end end) end",
    "local p = newproxy and newproxy(true) if p then getmetatable(p).__gc = function() while true do end end end "
    "p = nil collectgarbage() while true do end",
    "while true do coroutine.wrap(function() pcall(function() while true do end end) end)() end",
    "pcall(debug.sethook) while true do end",
    "if jit then jit.on() end while true do end",
    "local ok, ffi = pcall(require, 'ffi') while true do end",
    "while true do pcall(string.rep, 'x', 1000) end",
    // One search whose backtracking never ends.
    "return string.find(string.rep('a', 60), '(.-)(.-)(.-)(.-)(.-)(.-)(.-)(.-)b')",
    "return ('a'):rep(60):match('.-.-.-.-.-.-.-.-.-b')",
    "for m in ('a'):rep(60):gmatch('.-.-.-.-.-.-.-.-.-b') do end",
    "return (('a'):rep(60)):gsub('.-.-.-.-.-.-.-.-.-b', 'x')",
    "while true do pcall(string.find, ('a'):rep(40), '.-.-.-.-.-.-b') end",
};

TEST(ScriptBudget, NothingAScriptDoesKeepsItRunningPastTheBudget) {
    for (const char* escape : kEscapes) {
        // A fresh state for each script, since a spent budget stays spent and a script may have
        // changed the state it ran in.
        TState L = NewState();
        // Declared after the state, so it is destroyed first and can still reach the open state
        // when it ends.
        TScriptBudget budget(L.get(), kConvertInstructionBudget, kConvertTimeBudget);
        const std::string result = RunChunk(L.get(), escape);
        // Both the text and the flag are checked: a script that failed for some other reason, such
        // as a missing function, gives an error too but has not used up the budget.
        EXPECT_NE(result.find(kBudgetSpentMessage), std::string::npos) << escape << " gave " << result;
        EXPECT_TRUE(budget.Spent()) << escape;
    }
}

TEST(ScriptBudget, AScriptWithinItRunsAndAnEndedBudgetLeavesTheStateFree) {
    TState L = NewState();
    {
        // The limit covers all chunks run in this scope together. The first loop adds up to 10000
        // * 10001 / 2 = 50005000 and stays well inside. The second needs at least an addition and
        // a loop step on each of its 1000000 passes, which is more than the 1000000 instructions
        // allowed.
        TScriptBudget budget(L.get(), 1'000'000, kConvertTimeBudget);
        EXPECT_EQ(RunChunk(L.get(), "local n = 0 for i = 1, 10000 do n = n + i end return n"), "number:50005000");
        EXPECT_FALSE(budget.Spent());
        EXPECT_NE(RunChunk(L.get(), "local n = 0 for i = 1, 1000000 do n = n + i end return n").find(kBudgetSpentMessage),
                  std::string::npos);
        EXPECT_NE(RunChunk(L.get(), "return 1").find(kBudgetSpentMessage), std::string::npos) << "spent stays spent";
    }
    // The budget ended with the scope above. The loop that failed under it now runs to its end in
    // the same state and gives 1000000 * 1000001 / 2 = 500000500000.
    EXPECT_EQ(RunChunk(L.get(), "local n = 0 for i = 1, 1000000 do n = n + i end return n"), "number:500000500000");
}

// A script that catches the budget's error gets no instruction further:
// neither the assignment of what the protected call gave nor the loop
// after it, which calls nothing, runs.
TEST(ScriptBudget, AScriptThatCatchesTheErrorIsStoppedAtItsVeryNextInstruction) {
    TState L = NewState();
    TScriptBudget budget(L.get(), 100'000, kConvertTimeBudget);
    const std::string result =
        RunChunk(L.get(), "caught = pcall(function() while true do end end) after = 0 for i = 1, 5000 do after = i end");
    EXPECT_NE(result.find(kBudgetSpentMessage), std::string::npos) << result;
    // Had the script gone on after pcall, caught would be false and after at least 0; nil shows
    // that neither assignment ran. The globals are read through the C interface because a further
    // chunk would fail on the spent budget.
    for (const char* global : {"caught", "after"}) {
        lua_getglobal(L.get(), global);
        EXPECT_TRUE(lua_isnil(L.get(), -1)) << global << " = " << luaL_typename(L.get(), -1);
        lua_pop(L.get(), 1);
    }
}

TEST(ScriptBudget, TimeInLibraryCallsCountsToo) {
    TState L = NewState();
    // The instruction limit is the normal one and the time is cut to 50 ms. A loop of 1e9 passes,
    // each building a string of a million characters, cannot finish in that, and it ends with the
    // same message as too many instructions.
    TScriptBudget budget(L.get(), kConvertInstructionBudget, std::chrono::milliseconds(50));
    // Few instructions, each a long call.
    EXPECT_NE(RunChunk(L.get(), "for i = 1, 1e9 do local s = string.rep('x', 1e6) end").find(kBudgetSpentMessage),
              std::string::npos);
}

// Every call as the engine's own functions answer it.
TEST(BudgetedPatterns, AnswerAsTheEnginesOwnFunctions) {
    // No expected answers are written down: the engine's own functions supply them, so the list
    // holds for whichever engine is linked. Malformed patterns go through pcall, which makes the
    // error texts part of the comparison. The last two entries press on the limits, with 40 nested
    // captures and 300 optional items. A new entry should keep its variables local, since all
    // calls run in the same two states.
    const char* const calls[] = {
        "return string.find('hello world', 'o w')",
        "return string.find('hello world', 'o', 6)",
        "return string.find('hello', 'l', -2)",
        "return string.find('hello', '', 10)",
        "return string.find('hello', 'xyz')",
        "return string.find('a.b', '.', 1, true)",
        "return string.find('a+b', '+', 1, true)",
        "return string.find('hello', '(l)(l)')",
        "return string.find('hello', '()ll()')",
        "return string.find('  key = value', '^%s*(%w+)%s*=%s*(%w+)$')",
        "return string.find('x = 1', '^%s*(%w+)%s*=')",
        "return string.find('abc', '^b')",
        "return string.match('2024-01-15', '(%d+)-(%d+)-(%d+)')",
        "return string.match('The quick brown fox', '%a+', 5)",
        "return string.match('[[nested]] text', '%b[]')",
        "return string.match('THE (quick) fox', '%f[%a]%a+%f[%A]')",
        "return string.match('abcabc', '(abc)%1')",
        "return string.match('key=val;', '([^=]+)=([^;]*)')",
        "return string.match('a-b-c', '[a%-]+')",
        // A range holds both its ends and nothing beside them.
        "return string.match('`az{', '[a-z]+')",
        "return string.find('`', '[a-z]'), string.find('{', '[a-z]'), string.find('a', '[a-z]'), "
        "string.find('z', '[a-z]')",
        "return string.match('0369:/', '[0-9]+'), string.match('/09:', '[^0-9]+')",
        "return string.gsub('AMZ@[', '[A-Z]', '.')",
        "return string.match('b-', '[a-a-]+'), string.match('bcd', '[b-b]+')",
        "return string.match(']x', '[]]')",
        "return string.match('aaa', 'a-')",
        "return string.match('aaa', 'a-$')",
        "return string.match('abc', 'a?b?c?d?')",
        "return string.match('x$y', 'x$y')",
        "return string.match('\\0ab', '%z(a)')",
        "return string.match('AbC', '%u%l%u')",
        "return string.match('0x1F', '0x(%x+)')",
        "return string.match('tab\\there', '%c')",
        "return string.match(',;!', '%p+')",
        "return string.match('a1_', '[%w_]+')",
        "return string.match('abc', '[^a]+')",
        "return string.match('12', '')",
        "return string.match(12345, '3(4)')",
        "local t = {} for k, v in string.gmatch('a=1, b=2', '(%w+)=(%w+)') do t[#t+1] = k..v end return table.concat(t, ' ')",
        "local t = {} for w in ('one two  three'):gmatch('%a+') do t[#t+1] = w end return table.concat(t, '|')",
        "local n = 0 for w in ('abc'):gmatch('') do n = n + 1 end return n",
        "local t = {} for w in ('^a^b'):gmatch('^.') do t[#t+1] = w end return table.concat(t, '|')",
        "return string.gsub('hello world', 'o', '0')",
        "return string.gsub('hello world', 'o', '0', 1)",
        "return string.gsub('hello', '', '-')",
        "return string.gsub('abc', '%w', '%0%0')",
        "return string.gsub('hello world', '(%w+) (%w+)', '%2 %1')",
        "return string.gsub('a,b', ',', '%%')",
        "return string.gsub('$name is $age', '%$(%w+)', {name = 'Ann', age = 7})",
        "return string.gsub('$name is $none', '%$(%w+)', {name = 'Ann'})",
        "return string.gsub('abc', '%w', function(c) return c:upper() .. '.' end)",
        "return string.gsub('abc', '%w', function(c) if c == 'b' then return false end return 'x' end)",
        "return string.gsub('  trim  ', '^%s+', '')",
        "return string.gsub('x', 'x', 5)",
        "return ('Уровень 1'):gsub('%d', 'N')",
        "return pcall(string.find, 'a', '%')",
        "return pcall(string.find, 'a', '[a')",
        "return pcall(string.find, 'a', '(a')",
        "return pcall(string.find, 'a', 'a)')",
        "return pcall(string.find, 'a', '%1')",
        "return pcall(string.find, 'a', '%fa')",
        "return pcall(string.find, 'a', '%b')",
        "return pcall(string.gsub, 'a', 'a', '%2')",
        "return pcall(string.gsub, 'a', 'a', {a = {}})",
        "return pcall(string.gsub, 'a', 'a', true)",
        "return pcall(string.find, 'a', string.rep('(', 40) .. 'a' .. string.rep(')', 40))",
        "return pcall(string.find, 'a', string.rep('a?', 300))",
    };
    // One state keeps the engine's functions and the other gets those the budget brings. They must
    // be separate, because a budget changes the state it is given.
    TState plain = NewState();
    TState budgeted = NewState();
    // All calls share this one budget, so the time is set to a minute to keep a slow machine from
    // spending it halfway through the list.
    TScriptBudget budget(budgeted.get(), kConvertInstructionBudget, std::chrono::milliseconds(60000));
    for (const char* call : calls) {
        const std::string expected = RunChunk(plain.get(), call);
        EXPECT_EQ(RunChunk(budgeted.get(), call), expected) << call;
    }
    // A spent budget would make the remaining calls fail with its own message, so this check tells
    // such a run from real differences in the answers.
    EXPECT_FALSE(budget.Spent());
}

}  // namespace
}  // namespace qrv
