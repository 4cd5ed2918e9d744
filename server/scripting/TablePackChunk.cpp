/*
 * Keeps the Lua source that writes a table as text and reads it back, and loads it into a state
 * when one of its functions is first wanted. The text is Lua code returning a list of tables, in
 * which a nested table stands as {n}, its place in the list. So {5, {7}} becomes table 1 with 5
 * and {2}, and table 2 with 7; reading puts table 2 back where {2} stood. Entries whose key or
 * value is a function, userdata or thread are left out.
 */
#include "scripting/TablePackChunk.h"

namespace qrv {

namespace {

// Tables are numbered as they are first met, the given one being 1; a table
// met again keeps its number, so shared and cyclic references survive. The
// text is read back in an empty environment and in text mode only.
constexpr const char kChunk[] = R"lua(
local format, insert, concat, tostring = string.format, table.insert, table.concat, tostring
local ipairs, pairs, type, load, setfenv = ipairs, pairs, type, load, setfenv

local function writable(v)
  local kind = type(v)
  return kind == "table" or kind == "string" or kind == "number" or kind == "boolean"
end

function tabletoString(t)
  if type(t) ~= "table" then return "" end
  local tables, numbers, lines = { t }, { [t] = 1 }, { "return {" }
  local function text(v)
    local kind = type(v)
    if kind == "table" then
      if not numbers[v] then
        insert(tables, v)
        numbers[v] = #tables
      end
      return "{" .. numbers[v] .. "}"
    elseif kind == "string" then
      return format("%q", v)
    end
    return tostring(v)
  end
  local n = 1
  while tables[n] do
    local current = tables[n]
    insert(lines, "-- Table: {" .. n .. "}")
    insert(lines, "{")
    local written = {}
    for i, v in ipairs(current) do
      written[i] = true
      if writable(v) then insert(lines, "   " .. text(v) .. ",") end
    end
    for k, v in pairs(current) do
      if not written[k] and writable(k) and writable(v) then
        local key = text(k)
        insert(lines, "   [" .. key .. "]=" .. text(v) .. ",")
      end
    end
    insert(lines, "},")
    n = n + 1
  end
  insert(lines, "}")
  return concat(lines, "\n")
end

function tablefromString(s)
  if s == nil then return end
  local chunk = load(s, "=tablefromString", "t")
  if not chunk then return end
  setfenv(chunk, {})
  local tables = chunk()
  for n = 1, #tables do
    local current = tables[n]
    local moved = {}
    for k, v in pairs(current) do
      if type(v) == "table" then current[k] = tables[v[1]] end
      if type(k) == "table" and tables[k[1]] then moved[k] = tables[k[1]] end
    end
    for placeholder, real in pairs(moved) do
      current[real] = current[placeholder]
      current[placeholder] = nil
    end
  end
  return tables[1]
end
)lua";

}  // namespace

// The size of the array counts the closing zero byte, which is not part of the Lua source.
std::string_view TablePackChunk() { return {kChunk, sizeof kChunk - 1}; }

bool PushChunkFunction(lua_State* L, const char* name, std::string_view chunk, const char* chunkName) {
    // The first pass looks the function up and runs the chunk if it is missing; the second only
    // looks again, so a chunk that does not define the name is not run twice.
    for (int attempt = 0; attempt < 2; ++attempt) {
        lua_getglobal(L, name);
        if (lua_isfunction(L, -1)) return true;
        lua_pop(L, 1);
        if (attempt > 0) break;
        // A failed load skips the run, and load and run each leave one error value, so a single
        // pop clears either failure. A run that succeeds leaves nothing.
        if (luaL_loadbuffer(L, chunk.data(), chunk.size(), chunkName) != 0 || lua_pcall(L, 0, 0, 0) != 0)
            lua_pop(L, 1);
    }
    return false;
}

}  // namespace qrv
