/*
 * Builds the function tree, help topics and completion words that the script editors offer.
 * GroupBuilder assembles each group, ProgramCatalogue joins the groups, and ConversionCatalogue
 * cuts a fresh copy down. HelpList flattens the catalogue into key=topic lines, which
 * FunctionHelpTopic searches with a key rebuilt from group and caption. The completion words are
 * separate lists, not derived from the catalogue, so a new function has to be entered in both;
 * bit.BitCast, for one, is only a completion word. Both catalogues and both word lists are built
 * on first use and then kept.
 */
#include "editors/core/FunctionCatalogue.h"

#include <algorithm>
#include <initializer_list>

#include "win/TextCase.h"

namespace qrv::editors {

namespace {

using Names = std::initializer_list<const char*>;

// One help page with its anchor form: the prefix stands before the name
// ("" gives the standard "b<group>_<name>").
struct HelpPage {
    // Both pointers are kept as given, without a copy; the pages here use string literals, which
    // outlive the builder.
    const char* page;
    const char* anchorPrefix;
};

// For page "Prochie_funkcii.htm" and anchor "BOTHERS_PING" the result is
// help\lua.chm::/Prochie_funkcii.htm#BOTHERS_PING>sss. Anchor relies on the '#' and the ">sss"
// ending when it rewrites a topic.
std::string HelpTopic(std::string_view page, std::string_view anchor) {
    return "help\\lua.chm::/" + std::string(page) + "#" + std::string(anchor) + ">sss";
}

// "ReadTag( );" gives "ReadTag". A caption without a bracket, such as a constant, comes back
// whole, because substr then takes everything up to the end.
std::string NameOf(std::string_view caption) { return std::string(caption.substr(0, caption.find('('))); }

// Collects one group through chained calls. Items come first; Anchor, Key, Caption and Order then
// look them up by the name before the bracket, so they affect only items already added. A name
// that matches nothing is passed over silently.
class GroupBuilder {
public:
    // The suffix is added to every name to form the caption: "( );" turns Message into "Message(
    // );", while "" leaves constants bare.
    GroupBuilder(std::string name, std::string suffix) : suffix_(std::move(suffix)) { group_.Name = std::move(name); }

    // Items without help.
    GroupBuilder& Plain(Names names) {
        // With an empty key the item stays out of HelpList, so a later topic lookup for it finds
        // nothing.
        for (const char* name : names) group_.Items.push_back({name + suffix_, {}, {}});
        return *this;
    }
    // Items with help on one page.
    GroupBuilder& On(HelpPage page, Names names) {
        for (const char* name : names) {
            // In group "math" an empty prefix makes "abs" point to "bmath_abs". A prefix that is
            // given replaces the whole standard start, group name included: "odbc_" makes
            // "odbc_env_create".
            const std::string prefix = *page.anchorPrefix ? page.anchorPrefix : "b" + group_.Name + "_";
            Add(name, page.page, prefix + name);
        }
        return *this;
    }
    GroupBuilder& Add(std::string_view name, std::string_view page, std::string_view anchor) {
        // The key uses the bare name without the suffix, for example "lua_server_ReadTag".
        // FunctionHelpTopic builds the same form from the caption, so the two must change
        // together.
        group_.Items.push_back({std::string(name) + suffix_, "lua_" + group_.Name + "_" + std::string(name),
                                HelpTopic(page, anchor)});
        return *this;
    }
    // Changes what one item (the first of that name, or all when every) holds.
    GroupBuilder& Anchor(std::string_view name, std::string_view anchor) {
        // Every item of that name is changed, not just the first. The page part up to and
        // including '#' is kept and only the anchor is replaced, so the item must already have a
        // topic; one added by Plain has no page to keep.
        for (TCatalogueItem& item : group_.Items)
            if (NameOf(item.Caption) == name)
                item.HelpTopic = item.HelpTopic.substr(0, item.HelpTopic.find('#') + 1) + std::string(anchor) + ">sss";
        return *this;
    }
    // Replaces the generated key. The new key should differ from it in letter case at most, since
    // the lookup still derives its key from group and caption.
    GroupBuilder& Key(std::string_view name, std::string key) {
        for (TCatalogueItem& item : group_.Items)
            if (NameOf(item.Caption) == name) item.HelpKey = key;
        return *this;
    }
    // The new caption must keep the same name before the bracket, otherwise later calls and the
    // help lookup no longer find the item.
    GroupBuilder& Caption(std::string_view name, std::string caption) {
        for (TCatalogueItem& item : group_.Items)
            if (NameOf(item.Caption) == name) item.Caption = caption;
        return *this;
    }
    // Puts the items of the names in the order given, moving them from
    // wherever they were added.
    GroupBuilder& Order(Names names) {
        // Items are gathered in a new list, and one whose name is missing from the names is
        // dropped from the group. Items that share a name stay together, in the order they were
        // added.
        std::vector<TCatalogueItem> ordered;
        for (const char* name : names)
            for (const TCatalogueItem& item : group_.Items)
                if (NameOf(item.Caption) == name) ordered.push_back(item);
        group_.Items = std::move(ordered);
        return *this;
    }
    // Moves the group out, so the builder is spent afterwards.
    TCatalogueGroup Build() { return std::move(group_); }

private:
    std::string suffix_;
    TCatalogueGroup group_;
};

// Functions are added by help page, because On takes one page at a time, and Order then sets the
// sequence shown in the group. A function added to one of the lists must also be entered in Order,
// or it disappears. ReadHDAFromTag opens the section of ReadCurrentTag, and ReadCurrentTag alone
// has a caption without the blank between the brackets.
TCatalogueGroup ServerGroup() {
    return GroupBuilder("server", "( );")
        .On({"Funkcii_rabotw_s_jurnalom.htm", ""}, {"Message"})
        .On({"Funkcii_rabotw_s_tegami.htm", ""},
            {"ReadTag", "ReadTagByRelativeName", "ReadCurrentTag", "ReadTagByNumber", "ReadHDAFromTag", "WriteTag",
             "WriteCurrentTag", "WriteTagByNumber", "WriteTagByRelativeName", "WriteTagToHda", "WriteCurrentTagToHda",
             "WriteTagByRelativeNameToHda", "WriteTagByNumberToHda", "GetAttributeTag", "GetAttributeCurrentTag",
             "GetAttributeTagByNumber", "GetAttributeTagByRelativeName", "GetCountTags", "SkipNextCycles",
             "UndoCurrentTag"})
        .On({"Vwzov_funkciy.htm", ""},
            {"RunFunctionFromNode", "RunFunctionFromDevice", "RunFunctionFromSubDevice", "RunFunctionFromNodeByName",
             "RunFunctionFromDeviceByName", "RunFunctionFromSubDeviceByName", "TableToString", "StringToTable"})
        .On({"Funkcii_rabotw_s_ustroystvami.htm", ""},
            {"GetCurrentDeviceAddress", "GetCurrentDeviceError", "ReadDeviceExtProperty", "PollCurrentDevice",
             "SetDeviceToOnOff"})
        .On({"Funkcii_rabotw_s_podustroystvami.htm", ""}, {"ReadSubDeviceExtProperty"})
        .On({"Funkcii_rabotw_s_portami.htm", ""}, {"SendAndReceiveData", "SendAndReceiveDataByMask"})
        .On({"Funkcii_rabotw_s_uzlami.htm", ""}, {"SetNodeToOnOff"})
        .Plain({"GetCurrentDeviceRetry", "DecodeStringByMask", "SetDTR", "SetRTS", "PollDeviceByName",
                "PollCurrentSubDevice", "PollSubDeviceByName", "CheckUpdateCurrentDevice", "CheckUpdateDeviceByName",
                "CheckUpdateCurrentSubDevice", "CheckUpdateSubDeviceByName", "IsWriteFromScript", "OpenConnection",
                "CloseConnection"})
        .Anchor("ReadHDAFromTag", "bserver_ReadCurrentTag")
        .Key("Message", "lua_server_message")
        .Caption("ReadCurrentTag", "ReadCurrentTag();")
        .Order({"Message",
                "ReadTag",
                "ReadTagByRelativeName",
                "ReadCurrentTag",
                "ReadTagByNumber",
                "ReadHDAFromTag",
                "WriteTag",
                "WriteCurrentTag",
                "WriteTagByNumber",
                "WriteTagByRelativeName",
                "WriteTagToHda",
                "WriteCurrentTagToHda",
                "WriteTagByRelativeNameToHda",
                "WriteTagByNumberToHda",
                "GetAttributeTag",
                "GetAttributeCurrentTag",
                "GetAttributeTagByNumber",
                "GetAttributeTagByRelativeName",
                "GetCountTags",
                "RunFunctionFromNode",
                "RunFunctionFromDevice",
                "RunFunctionFromSubDevice",
                "RunFunctionFromNodeByName",
                "RunFunctionFromDeviceByName",
                "RunFunctionFromSubDeviceByName",
                "TableToString",
                "StringToTable",
                "GetCurrentDeviceAddress",
                "GetCurrentDeviceRetry",
                "GetCurrentDeviceError",
                "ReadDeviceExtProperty",
                "ReadSubDeviceExtProperty",
                "SendAndReceiveData",
                "SendAndReceiveDataByMask",
                "DecodeStringByMask",
                "SetDTR",
                "SetRTS",
                "PollCurrentDevice",
                "PollDeviceByName",
                "PollCurrentSubDevice",
                "PollSubDeviceByName",
                "CheckUpdateCurrentDevice",
                "CheckUpdateDeviceByName",
                "CheckUpdateCurrentSubDevice",
                "CheckUpdateSubDeviceByName",
                "SetNodeToOnOff",
                "SetDeviceToOnOff",
                "SkipNextCycles",
                "IsWriteFromScript",
                "UndoCurrentTag",
                "OpenConnection",
                "CloseConnection"})
        .Build();
}

// The methods of databases, statements and callback contexts sit in one group but on three help
// pages, each with its own anchor prefix: "step" leads to "bstmtDIVstep". The Anchor calls send
// alternative names to the section of their counterpart, so "execute" opens "bdbDIVexec".
TCatalogueGroup Sqlite3Group() {
    const HelpPage database{"Metodw_BD.htm", "bdbDIV"};
    const HelpPage statement{"Metodw_podgotovlennwh_operatorov.htm", "bstmtDIV"};
    const HelpPage context{"Metodw_kontekstov_obratnogo_vwzova.htm", "bcontextDIV"};
    GroupBuilder group("sqlite3", "( );");
    group.On({"Funkcii_SQLite3.htm", ""}, {"open", "open_memory"})
        .On(database, {"isopen", "last_insert_rowid", "changes", "total_changes", "errcode", "error_code", "errmsg",
                       "error_message", "interrupt", "create_function", "create_aggregate", "create_collation",
                       "trace", "progress_handler", "busy_timeout", "busy_handler", "prepare", "rows", "urows",
                       "nrows", "exec", "execute", "close", "close_vm", "isopen"})
        .On(statement, {"step", "reset", "finalize", "columns", "bind", "bind_values", "bind_names", "bind_blob",
                        "bind_parameter_count", "bind_parameter_name", "get_value", "get_values", "get_name",
                        "get_names", "get_type", "get_types", "get_uvalues", "get_unames", "get_utypes",
                        "get_named_values", "get_named_types"})
        .On(context, {"user_data", "get_aggregate_data", "set_aggregate_data", "aggregate_count", "result",
                      "result_null", "result_number", "result_double", "result_int", "result_text", "result_blob",
                      "result_error"})
        .On({"Funkcii_SQLite3.htm", ""}, {"version", "complete", "temp_directory"})
        .Anchor("error_code", "bdbDIVerrcode")
        .Anchor("error_message", "bdbDIVerrmsg")
        .Anchor("execute", "bdbDIVexec")
        .Anchor("result_double", "bcontextDIVresult_number");
    return group.Build();
}

// Ping and Sleep are added singly because their anchors are in capitals, where On would have made
// "bothers_Ping". Their keys are in capitals too, which the lookup accepts since it ignores case.
TCatalogueGroup OthersGroup() {
    return GroupBuilder("others", "( );")
        .On({"Prochie_funkcii.htm", ""}, {"CreateProcess", "TerminateProcess"})
        .Add("Ping", "Prochie_funkcii.htm", "BOTHERS_PING")
        .Add("Sleep", "Prochie_funkcii.htm", "BOTHERS_SLEEP")
        .On({"Funkcii_rabotw_s_SMS.htm", ""}, {"SendSMS"})
        .Key("Ping", "lua_others_PING")
        .Key("Sleep", "lua_others_SLEEP")
        .Build();
}

TFunctionCatalogue ProgramCatalogue() {
    TFunctionCatalogue catalogue;
    // Constants have neither suffix nor help. They are kept apart from the functions because they
    // are inserted without their group name.
    catalogue.ConstantGroups = {
        GroupBuilder("OPC", "")
            .Plain({"OPC_QUALITY_GOOD", "OPC_QUALITY_BAD", "OPC_QUALITY_COMM_FAILURE", "OPC_QUALITY_UNCERTAIN",
                    "OPC_QUALITY_OUT_OF_SERVICE", "OPC_QUALITY_DEVICE_FAILURE", "OPC_QUALITY_SENSOR_FAILURE",
                    "OPC_QUALITY_LAST_KNOWN"})
            .Build(),
        GroupBuilder("LUA", "").Plain({"GLOBALPROGRAMDATAFOLDER", "LUA_MODULES", "C_MODULES", "APPLICATIONDIR"}).Build(),
    };
    // Group names do double duty: they form the help keys and standard anchors, and they stand
    // before the dot in inserted text. Renaming a group changes all of these, and the name lists
    // in ConversionCatalogue must follow.
    catalogue.FunctionGroups = {
        GroupBuilder("string", "( )")
            .On({"5_4_Rabota_so_strokami.htm", ""},
                {"byte", "char", "dump", "find", "format", "gmatch", "gsub", "len", "lower", "upper", "match", "rep",
                 "reverse", "sub", "split"})
            .Build(),
        GroupBuilder("math", "( )")
            .On({"5_6_Matematicheskie_funkcii.htm", ""},
                {"abs",  "acos", "asin",  "atan", "atan2", "ceil", "cos",    "cosh",       "deg",
                 "exp",  "floor", "fmod", "log",  "log10", "max",  "min",    "pow",        "rad",
                 "random", "randomseed", "sin", "sinh", "sqrt", "tan", "tanh"})
            .Build(),
        GroupBuilder("os", "( )")
            .On({"5_8_Funkcii_operacionnoy_sistemw.htm", ""},
                {"clock", "date", "difftime", "execute", "getenv", "remove", "rename", "setlocale", "time",
                 "tmpname"})
            .Build(),
        GroupBuilder("io", "( )")
            .On({"5_7_Sredstva_vvoda_vwvoda.htm", ""},
                {"close", "flush", "input", "lines", "open", "output", "popen", "read", "tmpfile", "type", "write"})
            .Build(),
        GroupBuilder("table", "( );")
            .On({"5_5_Obrabotka_tablic.htm", ""}, {"concat", "insert", "maxn", "remove", "sort"})
            .Build(),
        ServerGroup(),
        GroupBuilder("time", "( );")
            .On({"Funkcii_rabotw_so_vremenem.htm", ""},
                {"TimeNow", "TimeStampNow", "StringToTimeStamp", "TimeStampToString", "TimeToTimeStamp",
                 "TimeStampToTime", "TimeAddYear", "TimeAddMonth", "TimeAddDay", "TimeAddHour", "TimeAddMin",
                 "TimeAddSec", "PackTime", "UnpackTime", "OffsetLocalTime"})
            .Build(),
        GroupBuilder("bit", "( );")
            .On({"Pobitovwe_operacii_s_dannwmi.htm", ""},
                {"BitToData", "BitFromData", "BitNot", "BitAnd", "BitOr", "BitXor", "BitLshift", "BitRshift",
                 "BitArshift"})
            .Build(),
        GroupBuilder("odbc", "( );")
            .On({"funktsii_raboty_s_odbc.htm", "odbc_"},
                {"env_create", "env_close", "env_connect", "conn_execute", "conn_close", "conn_commit",
                 "conn_rollback", "conn_setautocommit", "cur_close", "cur_fetch", "cur_coltypes", "cur_colnames"})
            .Build(),
        Sqlite3Group(),
        OthersGroup(),
        GroupBuilder("json", "( );").Plain({"Encode", "Decode"}).Build(),
    };
    return catalogue;
}

// Names are compared exactly, case included. A name without a group removes nothing and gives no
// error, so a misspelt entry goes unnoticed.
void RemoveGroups(std::vector<TCatalogueGroup>& groups, Names names) {
    std::erase_if(groups, [&](const TCatalogueGroup& group) {
        return std::any_of(names.begin(), names.end(), [&](const char* name) { return group.Name == name; });
    });
}

// Compares the name before the bracket, so callers pass "Ping" and not "Ping( );". All items of
// that name go, and the group stays even if it ends up empty.
void RemoveItems(std::vector<TCatalogueGroup>& groups, std::string_view groupName, Names names) {
    for (TCatalogueGroup& group : groups)
        if (group.Name == groupName)
            std::erase_if(group.Items, [&](const TCatalogueItem& item) {
                return std::any_of(names.begin(), names.end(),
                                   [&](const char* name) { return NameOf(item.Caption) == name; });
            });
}

// The program editor's catalogue without what conversion scripts cannot
// reach: tags and quality constants, the server, databases by ODBC, JSON.
TFunctionCatalogue ConversionCatalogue() {
    // Starts from a newly built program catalogue, so the removals leave the program editor's own
    // untouched. Whatever is added there also reaches conversion scripts unless it is removed
    // here.
    TFunctionCatalogue catalogue = ProgramCatalogue();
    RemoveGroups(catalogue.ConstantGroups, {"OPC"});
    RemoveGroups(catalogue.FunctionGroups, {"server", "odbc", "json"});
    RemoveItems(catalogue.FunctionGroups, "time", {"TimeStampNow", "PackTime", "UnpackTime", "OffsetLocalTime"});
    RemoveItems(catalogue.FunctionGroups, "sqlite3", {"error_message"});
    RemoveItems(catalogue.FunctionGroups, "others", {"Ping", "Sleep", "SendSMS"});
    return catalogue;
}

// Library "os" with the words clock and date gives "os.clock\nos.date\n". Every line ends with a
// line feed, so results can be joined directly without running two words together.
std::string WordLines(std::string_view library, Names words) {
    std::string lines;
    for (const char* word : words) lines.append(library).append(".").append(word).append("\n");
    return lines;
}

// Used in the lists of both editors, like the io, math, os, table and time words; a word added to
// one of these helpers shows up in both.
std::string BitWords() {
    return WordLines("bit", {"BitToData", "BitFromData", "BitCast", "BitNot", "BitAnd", "BitOr", "BitXor",
                             "BitLshift", "BitRshift", "BitArshift"});
}

std::string IoAndMathWords() {
    return WordLines("io", {"close", "flush", "input", "lines", "open", "output", "popen", "read", "stderr", "stdin",
                            "stdout", "tmpfile", "type", "write"}) +
           WordLines("math", {"abs",   "acos", "asin", "atan", "atan2", "ceil", "cos",   "cosh",       "deg",
                              "exp",   "floor", "fmod", "frexp", "huge", "ldexp", "log", "log10",      "max",
                              "min",   "modf", "pi",   "pow",  "rad",   "random", "randomseed", "sin", "sinh",
                              "sqrt", "tan",  "tanh", "mod"});
}

std::string OsWords() {
    return WordLines("os", {"clock", "date", "difftime", "execute", "exit", "getenv", "remove", "rename", "setlocale",
                            "time", "tmpname"});
}

// The flag is true for the program editor's list only.
std::string StringWords(bool withSplit) {
    std::string lines = WordLines("string", {"byte", "char", "dump", "find", "format", "gmatch", "gsub", "len",
                                             "lower", "match", "rep", "reverse", "sub"});
    // Added between two calls so that split stands after sub and before upper; CompletionList
    // keeps this order in what it returns.
    if (withSplit) lines += "string.split\n";
    return lines + WordLines("string", {"upper", "gfind"});
}

std::string TableAndTimeWords() {
    return WordLines("table", {"concat", "insert", "maxn", "remove", "sort"}) +
           WordLines("time", {"TimeNow", "StringToTimeStamp", "TimeStampToString", "TimeToTimeStamp",
                              "TimeStampToTime", "TimeAddYear", "TimeAddMonth", "TimeAddDay", "TimeAddHour",
                              "TimeAddMin", "TimeAddSec"});
}

// The parts are joined in the order in which matches are later listed. The modbus, others and
// server words are found in this list only.
std::string ProgramCompletionWords() {
    return BitWords() + IoAndMathWords() +
           WordLines("modbus",
                     {"ReadHoldingRegistersAsInt16", "ReadHoldingRegistersAsUInt16", "ReadHoldingRegistersAsInt32",
                      "ReadHoldingRegistersAsUInt32", "ReadInputRegistersAsFloat", "ReadHoldingRegistersAsDouble",
                      "ReadInputRegistersAsInt16", "ReadInputRegistersAsUInt16", "ReadInputRegistersAsInt32",
                      "ReadInputRegistersAsUInt32", "ReadInputRegistersAsDouble", "WriteHoldingRegistersAsInt16",
                      "WtiteHoldingRegistersAsUInt16", "WriteHoldingRegistersAsInt32", "WriteHoldingRegistersAsUInt32",
                      "WriteHoldingRegistersAsFloat", "WriteHoldingRegistersAsDouble", "ReadHoldingRegistersAsString",
                      "WriteHoldingRegistersAsString", "ReadInputRegistersAsString", "WriteInputRegistersAsString",
                      "ReadDiscreteInputs", "ReadCoils", "WriteCoils", "ExtFunction", "ReadFileFunction"}) +
           OsWords() + WordLines("others", {"CreateProcess", "TerminateProcess", "Sleep", "Ping", "SendSMS"}) +
           WordLines("server",
                     {"GetAttributeTag", "GetAttributeCurrentTag", "GetAttributeTagByNumber",
                      "GetAttributeTagByRelativeName", "GetCountTags", "GetCurrentDeviceAddress",
                      "GetCurrentDeviceRetry", "GetCurrentDeviceError", "GetCurrentDeviceCrc", "IsWriteFromScript",
                      "Message", "CheckUpdateCurrentDevice", "CheckUpdateDeviceByName", "CheckUpdateCurrentSubDevice",
                      "CheckUpdateSubDeviceByName", "PollCurrentDevice", "PollDeviceByName", "PollCurrentSubDevice",
                      "PollSubDeviceByName", "ReadCurrentTag", "ReadTag", "ReadTagByNumber", "ReadTagByRelativeName",
                      "ReadHDAFromTag", "ReadDeviceExtProperty", "ReadSubDeviceExtProperty", "RunFunctionFromNode",
                      "RunFunctionFromDevice", "RunFunctionFromSubDevice", "RunFunctionFromNodeByName",
                      "RunFunctionFromDeviceByName", "RunFunctionFromSubDeviceByName", "SendAndReceiveData",
                      "SendAndReceiveDataByMask", "DecodeStringByMask", "SetNodeToOnOff", "SetDeviceToOnOff",
                      "SkipNextCycles", "Sleep", "StringToTable", "TableToString", "OpenConnection",
                      "CloseConnection", "SetDTR", "SetRTS", "WriteTag", "WriteTagToHda", "WriteTagByNumber",
                      "WriteTagByNumberToHda", "WriteCurrentTag", "WriteCurrentTagToHda", "UndoCurrentTag",
                      "WriteTagByRelativeName", "WriteTagByRelativeNameToHda"}) +
           StringWords(true) + TableAndTimeWords();
}

std::string ConversionCompletionWords() {
    return BitWords() + IoAndMathWords() + OsWords() + StringWords(false) + TableAndTimeWords();
}

// ASCII letters, digits and underscore, tested by range so that the result does not depend on the
// locale. Bytes of other alphabets end a word.
bool IsWordCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

}  // namespace

// Adds up the items of constants and functions together; the groups themselves are not counted,
// and an item listed twice counts twice.
size_t TFunctionCatalogue::ItemCount() const {
    size_t count = 0;
    for (const auto* groups : {&ConstantGroups, &FunctionGroups})
        for (const TCatalogueGroup& group : *groups) count += group.Items.size();
    return count;
}

// Gives lines such as "lua_others_PING=help\lua.chm::/Prochie_funkcii.htm#BOTHERS_PING>sss", in
// tree order. Constant groups are not visited, and functions without a key are left out.
std::vector<std::string> TFunctionCatalogue::HelpList() const {
    std::vector<std::string> lines;
    for (const TCatalogueGroup& group : FunctionGroups)
        for (const TCatalogueItem& item : group.Items)
            if (!item.HelpKey.empty()) lines.push_back(item.HelpKey + "=" + item.HelpTopic);
    return lines;
}

const TFunctionCatalogue& FunctionCatalogue(TEditorKind kind) {
    // Both catalogues are built on the first call, whichever kind is asked for. The references
    // stay valid until the program ends and are shared by all callers, hence const.
    static const TFunctionCatalogue kProgram = ProgramCatalogue();
    static const TFunctionCatalogue kConversion = ConversionCatalogue();
    return kind == TEditorKind::Program ? kProgram : kConversion;
}

std::string FunctionHelpTopic(const std::vector<std::string>& helpList, std::string_view group,
                              std::string_view caption, bool constant) {
    // Constants have no lines in the list, so the search is skipped.
    if (constant) return {};
    const std::string key = "lua_" + std::string(group) + "_" + NameOf(caption);
    for (const std::string& line : helpList) {
        const size_t equals = line.find('=');
        // Case must be ignored: caption "Message( );" in group "server" gives the key
        // "lua_server_Message", while the list holds "lua_server_message". The line is split at
        // its first '=', lines without one are skipped, and the first match wins.
        if (equals != std::string::npos && win::TextEqualsNoCase(std::string_view(line).substr(0, equals), key))
            return line.substr(equals + 1);
    }
    return {};
}

// Group "server" and caption "ReadTag( );" give "server.ReadTag( );", while a constant such as
// OPC_QUALITY_GOOD is inserted as it stands.
std::string InsertedFunctionText(std::string_view group, std::string_view caption, bool constant) {
    if (constant) return std::string(caption);
    return std::string(group) + "." + std::string(caption);
}

std::string FocusHelpTopic(THelpFocus focus, const std::string& currentHelpTopic) {
    switch (focus) {
        case THelpFocus::FunctionTree:
            // The current topic may be empty, which is also what FunctionHelpTopic returns when it
            // finds nothing; the tree's general topic is used then.
            return currentHelpTopic.empty() ? kFunctionTreeTopic : currentHelpTopic;
        case THelpFocus::TagTree:
            return kTagTreeTopic;
        case THelpFocus::EditorPanel:
            return kEditorPanelTopic;
        case THelpFocus::Other:
            break;
    }
    // Reached for Other and for any value the switch does not name, so there is always a topic to
    // open.
    return kEditorWindowTopic;
}

// The text is one "library.word" per line. CompletionList walks it through a view, which is sound
// because the strings are static and never change.
const std::string& CompletionWords(TEditorKind kind) {
    static const std::string kProgram = ProgramCompletionWords();
    static const std::string kConversion = ConversionCompletionWords();
    return kind == TEditorKind::Program ? kProgram : kConversion;
}

// Returns the matching words without their library, one per line, or an empty string when nothing
// matches.
std::string CompletionList(TEditorKind kind, std::string_view prefix) {
    std::string list;
    std::string_view words = CompletionWords(kind);
    while (!words.empty()) {
        const size_t end = words.find('\n');
        const std::string_view line = words.substr(0, end);
        // Steps past the line feed. A last line without one empties the view instead, which ends
        // the loop.
        words.remove_prefix(end == std::string_view::npos ? words.size() : end + 1);
        // The text may occur anywhere in the line, library name included, and case counts. "serv"
        // therefore matches all server words, "atan" matches math.atan and math.atan2, and an
        // empty prefix matches every line.
        if (line.find(prefix) == std::string_view::npos) continue;
        const size_t dot = line.find('.');
        // "math.atan" is listed as "atan". A line without a dot would add an empty entry, so each
        // word in the lists needs its library.
        list.append(line.substr(dot == std::string_view::npos ? line.size() : dot + 1)).append("\n");
    }
    return list;
}

// Counts back from the caret to the first character that is not part of a word. For "x =
// server.Rea" the result is 3, because the dot stops the count; an empty line, or one ending in a
// blank, gives 0.
int TypedLengthBeforeCaret(std::string_view lineUpToCaret) {
    int count = 0;
    // The size is checked first, so the index never runs past the start of the line when the whole
    // line is one word.
    while (count < int(lineUpToCaret.size()) && IsWordCharacter(lineUpToCaret[lineUpToCaret.size() - 1 - count]))
        ++count;
    return count;
}

}  // namespace qrv::editors
