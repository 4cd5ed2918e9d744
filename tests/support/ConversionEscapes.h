#pragma once
// Bodies of ConvertContent(Content) that leave the instruction count behind,
// so that only the conversion's deadline stops them: the budget's registry
// entry taken away, finalizers (which run without the hook) at a collection
// and at the state's close after the script returned, the debug and
// compiler libraries loaded again from the engine's own library, and
// library calls that never come back to the engine.
#include <string>

namespace qrvtest {

inline constexpr const char* kConversionEscapes[] = {
    "local r = debug.getregistry() for k, v in pairs(r) do if type(k) == 'userdata' then r[k] = nil end end "
    "while true do end",
    "local f = io.tmpfile() getmetatable(f).__gc = function() while true do end end f = nil collectgarbage()",
    "local _, dir = lfs.dir('.') getmetatable(dir).__gc = function() while true do end end Kept = dir "
    "return false, Content",
    "package.loadlib('libluajit-5.1.so.2', 'luaopen_debug')() debug.sethook() while true do end",
    "package.loadlib('libluajit-5.1.so.2', 'luaopen_jit')() jit.on() local n = 0 while true do n = n + 1 end",
    "for row in sqlite3.open_memory():nrows('WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n) "
    "SELECT count(*) FROM n') do end",
    "os.execute('sleep 20') return false, Content",
};

// The whole script of a body.
inline std::string ConversionScript(const std::string& body) {
    return "function ConvertContent(Content) " + body + " end";
}

}  // namespace qrvtest
