#include "editors/core/EditorKeywords.h"

#include <initializer_list>
#include <string_view>

namespace qrv::editors {

namespace {

struct TWords {
    std::string_view Prefix;
    std::initializer_list<std::string_view> Names;
};

std::string Join(std::initializer_list<TWords> groups) {
    std::string text;
    for (const TWords& group : groups)
        for (std::string_view name : group.Names) {
            if (!text.empty()) text += ' ';
            text.append(group.Prefix).append(name);
        }
    return text;
}

constexpr const char* kLuaKeywords =
    "and break do else elseif end false for function if in local nil not or repeat return then true until "
    "while";

std::string LibraryNames(bool withSplit) {
    const std::initializer_list<std::string_view> withStringSplit = {
        "byte", "char", "dump", "find", "format", "gmatch", "gsub", "len", "lower", "match", "rep", "reverse",
        "sub", "split", "upper", "gfind"};
    const std::initializer_list<std::string_view> withoutStringSplit = {
        "byte", "char", "dump", "find", "format", "gmatch", "gsub", "len", "lower", "match", "rep", "reverse",
        "sub", "upper", "gfind"};
    return Join({{"", {"_G", "_VERSION", "assert", "collectgarbage", "dofile", "error", "getfenv", "getmetatable",
                       "ipairs", "load", "loadfile", "loadstring", "module", "next", "pairs", "pcall", "print",
                       "rawequal", "rawget", "rawset", "require", "select", "setfenv", "setmetatable", "tonumber",
                       "tostring", "type", "unpack", "xpcall", "gcinfo", "newproxy", "_LUA_VERSION"}},
                 {"coroutine.", {"create", "resume", "running", "status", "wrap", "yield"}},
                 {"debug.", {"debug", "getfenv", "gethook", "getinfo", "getlocal", "getmetatable", "getregistry",
                             "getupvalue", "setfenv", "sethook", "setlocal", "setmetatable", "setupvalue",
                             "traceback"}},
                 {"io.", {"close", "flush", "input", "lines", "open", "output", "popen", "read", "stderr", "stdin",
                          "stdout", "tmpfile", "type", "write"}},
                 {"math.", {"abs", "acos", "asin", "atan", "atan2", "ceil", "cos", "cosh", "deg", "exp", "floor",
                            "fmod", "frexp", "huge", "ldexp", "log", "log10", "max", "min", "modf", "pi", "pow",
                            "rad", "random", "randomseed", "sin", "sinh", "sqrt", "tan", "tanh", "mod"}},
                 {"os.", {"clock", "date", "difftime", "execute", "exit", "getenv", "remove", "rename", "setlocale",
                          "time", "tmpname"}},
                 {"package.", {"cpath", "loaded", "loaders", "loadlib", "path", "preload", "seeall", "config"}},
                 {"string.", withSplit ? withStringSplit : withoutStringSplit},
                 {"table.", {"concat", "insert", "maxn", "remove", "sort"}}});
}

const TWords kBitWords{"bit.", {"BitToData", "BitFromData", "BitCast", "BitNot", "BitAnd", "BitOr", "BitXor",
                                "BitLshift", "BitRshift", "BitArshift"}};
const TWords kTimeWords{"time.", {"TimeNow", "StringToTimeStamp", "TimeStampToString", "TimeToTimeStamp",
                                  "TimeStampToTime", "TimeAddYear", "TimeAddMonth", "TimeAddDay", "TimeAddHour",
                                  "TimeAddMin", "TimeAddSec"}};

std::string ProgramEventsAndLibraries() {
    return Join(
        {{"", {"OnInit", "OnClose", "OnRead", "OnWrite", "OnBeforeReading", "OnAfterReading"}},
         kBitWords,
         {"others.", {"CreateProcess", "TerminateProcess", "Ping", "Sleep", "SendSMS"}},
         {"json.", {"Encode", "Decode"}},
         {"modbus.",
          {"ReadHoldingRegistersAsInt16", "ReadHoldingRegistersAsUInt16", "ReadHoldingRegistersAsInt32",
           "ReadHoldingRegistersAsUInt32", "ReadHoldingRegistersAsFloat", "ReadHoldingRegistersAsDouble",
           "ReadInputRegistersAsInt16", "ReadInputRegistersAsUInt16", "ReadInputRegistersAsInt32",
           "ReadInputRegistersAsUInt32", "ReadInputRegistersAsFloat", "ReadInputRegistersAsDouble",
           "WriteHoldingRegistersAsInt16", "WtiteHoldingRegistersAsUInt16", "WriteHoldingRegistersAsInt32",
           "WriteHoldingRegistersAsUInt32", "WriteHoldingRegistersAsFloat", "WriteHoldingRegistersAsDouble",
           "ReadHoldingRegistersAsString", "WriteHoldingRegistersAsString", "ReadInputRegistersAsString",
           "WriteInputRegistersAsString", "ReadDiscreteInputs", "ReadCoils", "WriteCoils", "ExtFunction",
           "ReadFileFunction"}},
         {"odbc.",
          {"env_create", "env_close", "env_connect", "conn_execute", "conn_close", "conn_commit", "conn_rollback",
           "conn_setautocommit", "cur_close", "cur_fetch", "cur_coltypes", "cur_colnames"}},
         {"server.",
          {"Message", "ReadTag", "ReadCurrentTag", "WriteTagToHda", "WriteCurrentTag", "WriteTag",
           "WriteCurrentTagToHda", "UndoCurrentTag", "GetCountTags", "ReadTagByNumber", "WriteTagByNumber",
           "WriteTagByNumberToHda", "ReadTagByRelativeName", "ReadHDAFromTag", "WriteTagByRelativeName",
           "WriteTagByRelativeNameToHda", "GetAttributeTag", "GetAttributeCurrentTag", "GetAttributeTagByNumber",
           "GetAttributeTagByRelativeName", "IsWriteFromScript", "CheckUpdateCurrentSubDevice",
           "CheckUpdateSubDeviceByName", "CheckUpdateCurrentDevice", "CheckUpdateDeviceByName",
           "PollCurrentSubDevice", "PollSubDeviceByName", "PollCurrentDevice", "PollDeviceByName",
           "GetCurrentDeviceAddress", "GetCurrentDeviceRetry", "GetCurrentDeviceError", "GetCurrentDeviceCrc",
           "SendAndReceiveData", "SendAndReceiveDataByMask", "DecodeStringByMask", "RunFunctionFromNode",
           "RunFunctionFromDevice", "RunFunctionFromSubDevice", "RunFunctionFromNodeByName",
           "RunFunctionFromDeviceByName", "RunFunctionFromSubDeviceByName", "ReadDeviceExtProperty",
           "ReadSubDeviceExtProperty", "Sleep", "SkipNextCycles", "SetNodeToOnOff", "SetDeviceToOnOff",
           "TableToString", "StringToTable", "OpenConnection", "CloseConnection", "SetDTR", "SetRTS"}},
         {"sqlite3.",
          {"isopen", "last_insert_rowid", "changes", "total_changes", "errcode", "error_code", "errmsg",
           "error_message", "interrupt", "create_function", "create_aggregate", "create_collation", "trace",
           "progress_handler", "busy_timeout", "busy_handler", "prepare", "rows", "urows", "nrows", "exec",
           "execute", "close", "close_vm", "step", "reset", "finalize", "columns", "bind", "bind_values",
           "bind_names", "bind_blob", "bind_parameter_count", "bind_parameter_name", "get_value", "get_values",
           "get_name", "get_names", "get_type", "get_types", "get_uvalues", "get_unames", "get_utypes",
           "get_named_values", "get_named_types", "idata", "inames", "itypes", "data", "type", "user_data",
           "result", "result_null", "result_number", "result_double", "result_int", "result_text", "result_blob",
           "result_error", "version", "complete", "temp_directory", "open", "open_memory"}},
         {"", {"get_aggregate_data", "set_aggregate_data", "aggregate_count"}},
         kTimeWords});
}

std::string ConversionEventsAndLibraries() {
    return Join({{"", {"ConvertContent"}}, kBitWords, kTimeWords, {"others.", {"CreateProcess", "TerminateProcess"}}});
}

}  // namespace

const std::array<std::string, 4>& EditorKeywordSets(TEditorKind kind) {
    static const std::array<std::string, 4> kProgram{
        kLuaKeywords, LibraryNames(true), ProgramEventsAndLibraries(),
        "LUA_MODULES C_MODULES DOLUAFILESPATH GLOBALPROGRAMDATAFOLDER APPLICATIONDIR OPC_QUALITY_COMM_FAILURE "
        "OPC_QUALITY_GOOD OPC_QUALITY_BAD OPC_QUALITY_UNCERTAIN OPC_QUALITY_OUT_OF_SERVICE "
        "OPC_QUALITY_DEVICE_FAILURE OPC_QUALITY_SENSOR_FAILURE OPC_QUALITY_LAST_KNOWN"};
    static const std::array<std::string, 4> kConversion{
        kLuaKeywords, LibraryNames(false), ConversionEventsAndLibraries(),
        "LUA_MODULES C_MODULES GLOBALPROGRAMDATAFOLDER APPLICATIONDIR"};
    return kind == TEditorKind::Program ? kProgram : kConversion;
}

}  // namespace qrv::editors
