#include "scripting/TablePacking.h"

#include "scripting/TablePackChunk.h"

namespace qrv::drivercraft {

namespace {

// A value is written as its kind and its text: "b1"/"b0", "n<number>;",
// "s<length>:<bytes>" and "t{<key><value>...}". Keys and values of other
// kinds, and a table met again inside itself, are reported through
// server.Message and left out. The text is read back by a parser, never
// run as code.
constexpr const char kChunk[] = R"lua(
local type, tostring, tonumber, pairs = type, tostring, tonumber, pairs
local format, sub, find, concat = string.format, string.sub, string.find, table.concat

local function report(text)
  if type(server) == "table" and type(server.Message) == "function" then server.Message(text) end
end

local function number_text(v)
  if v ~= v then return "nan" end
  if v == 1/0 then return "inf" end
  if v == -1/0 then return "-inf" end
  return format("%.17g", v)
end

local function pack_value(v, parts, open)
  local kind = type(v)
  if kind == "boolean" then
    parts[#parts + 1] = v and "b1" or "b0"
  elseif kind == "number" then
    parts[#parts + 1] = "n" .. number_text(v) .. ";"
  elseif kind == "string" then
    parts[#parts + 1] = "s" .. #v .. ":" .. v
  elseif kind == "table" then
    if open[v] then return false end
    open[v] = true
    parts[#parts + 1] = "t{"
    for k, item in pairs(v) do
      local kk, ki = type(k), type(item)
      if kk ~= "boolean" and kk ~= "number" and kk ~= "string" and kk ~= "table" then
        report("Pack_Tbl:UnSupported_KeyType=" .. kk)
      elseif ki ~= "boolean" and ki ~= "number" and ki ~= "string" and ki ~= "table" then
        report("Pack_Tbl:UnSupported_ValueType=" .. ki)
      else
        local mark = #parts
        if not (pack_value(k, parts, open) and pack_value(item, parts, open)) then
          for i = #parts, mark + 1, -1 do parts[i] = nil end
          report("Pack_Tbl:Not_Table=[" .. tostring(k) .. "]:<Warning!>")
        end
      end
    end
    parts[#parts + 1] = "}"
    open[v] = nil
  else
    return false
  end
  return true
end

function pack_array_to_string(t, option)
  if type(t) ~= "table" then
    report("Pack_Tbl:Not_Table=[" .. tostring(t) .. "]")
    return ""
  end
  local parts = {}
  pack_value(t, parts, {})
  return concat(parts)
end

local function parse_value(s, at, what)
  local kind = sub(s, at, at)
  if kind == "b" then
    local flag = sub(s, at + 1, at + 1)
    if flag ~= "0" and flag ~= "1" then error("Parse_Str:(" .. at .. "):UnSupported_Type" .. what .. "=b", 0) end
    return flag == "1", at + 2
  elseif kind == "n" then
    local stop = find(s, ";", at + 1, true)
    local text = stop and sub(s, at + 1, stop - 1)
    local value
    if text == "nan" then value = 0/0
    elseif text == "inf" then value = 1/0
    elseif text == "-inf" then value = -1/0
    elseif text then value = tonumber(text) end
    if value == nil then error("Get_Num:SubStr=" .. sub(s, at + 1, at + 24), 0) end
    return value, stop + 1
  elseif kind == "s" then
    local colon = find(s, ":", at + 1, true)
    local length = colon and tonumber(sub(s, at + 1, colon - 1))
    if not length or colon + length > #s then error("Get_Str:Sym(" .. at .. ")", 0) end
    return sub(s, colon + 1, colon + length), colon + length + 1
  elseif kind == "t" and sub(s, at + 1, at + 1) == "{" then
    local t = {}
    at = at + 2
    while sub(s, at, at) ~= "}" do
      if at > #s then error("Parse_Str:(" .. at .. "):UnSupported_TypeKey=", 0) end
      local k, v
      k, at = parse_value(s, at, "Key")
      v, at = parse_value(s, at, "Value")
      if k ~= k then error("Parse_Str:(" .. at .. "):UnSupported_TypeKey=nan", 0) end
      t[k] = v
    end
    return t, at + 1
  end
  error("Parse_Str:(" .. at .. "):UnSupported_Type" .. what .. "=" .. kind, 0)
end

function unpack_array_from_string(s)
  if type(s) ~= "string" or s == "" then return {} end
  local t, after = parse_value(s, 1, "Value")
  if type(t) ~= "table" or after ~= #s + 1 then error("Get_Num:Zero:Str=" .. sub(s, 1, 24), 0) end
  return t
end
)lua";

int Raise(lua_State* L, const char* message) {
    lua_pushstring(L, message);
    return lua_error(L);
}

// Calls the function below the arguments 1 to count; its error goes on as
// this function's error.
int CallChunkFunction(lua_State* L, int count) {
    lua_insert(L, 1);
    if (lua_pcall(L, count, 1, 0) != 0) return lua_error(L);
    return 1;
}

}  // namespace

std::string_view ToolTablePackChunk() { return {kChunk, sizeof kChunk - 1}; }

int TableToStringFunction(lua_State* L) {
    const int count = lua_gettop(L);
    if (count < 1 || count > 2) return Raise(L, "TableToString : ошибка в количестве параметров");
    if (!lua_istable(L, 1)) return Raise(L, "TableToString : aгумент (1) должен быть таблицей");
    if (count == 1) lua_pushboolean(L, 0);
    if (!PushChunkFunction(L, "pack_array_to_string", ToolTablePackChunk(), kToolTablePackChunkName))
        return Raise(L, "TableToString : Функция pack не найдена");
    return CallChunkFunction(L, 2);
}

int StringToTableFunction(lua_State* L) {
    if (lua_gettop(L) != 1) return Raise(L, "StringToTable : ошибка в количестве параметров");
    if (lua_type(L, 1) != LUA_TSTRING) return Raise(L, "StringToTable : aгумент (1) должен быть строковый");
    if (!PushChunkFunction(L, "unpack_array_from_string", ToolTablePackChunk(), kToolTablePackChunkName))
        return Raise(L, "StringToTable : Функция unpack не найдена");
    return CallChunkFunction(L, 1);
}

}  // namespace qrv::drivercraft
