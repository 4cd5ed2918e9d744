/*
 * Builds the script editor's function reference and its key word lists from tables of names.
 * AddItems turns bare names into captioned items with a help key and topic, Group and Sqlite3Group
 * gather them, and MakeCatalogue joins the groups into the single catalogue that
 * ToolFunctionCatalogue keeps. The editor window shows that catalogue as a tree and hands a picked
 * node back to ReferenceHelpTopic or ReferenceInsertion. ScriptKeyWords does not read the
 * catalogue, so a function added to one has to be entered in the other as well.
 */
#include "editor/FunctionReference.h"

#include <initializer_list>

namespace qrv::drivercraft {

namespace {

using Names = std::initializer_list<const char*>;

// Where a run of functions is documented: the help page, and the text that comes before the
// function's name in the anchors of that page. The sqlite3 group draws on four of these.
struct TPage {
    const char* Page;
    std::string AnchorPrefix;
};

// For the page "5_4_Rabota_so_strokami.htm", the prefix "string_" and the anchor "byte" this gives
// "help\lua.chm::/5_4_Rabota_so_strokami.htm#bstring_byte>sss".
std::string HelpTopic(const TPage& page, std::string_view anchor) {
    return "help\\lua.chm::/" + std::string(page.Page) + "#b" + page.AnchorPrefix + std::string(anchor) + ">sss";
}

// The suffix goes into the caption only; the help key and the anchor use the bare name. In the
// group "string", "byte" gets the caption "byte( )" and the key "lua_string_byte". The group's
// name must be set before the call because the key contains it. A null page leaves both help
// fields empty.
void AddItems(editors::TCatalogueGroup& group, std::string_view suffix, const TPage* page, Names names) {
    for (const char* name : names) {
        editors::TCatalogueItem item{name + std::string(suffix), {}, {}};
        if (page) {
            item.HelpKey = "lua_" + group.Name + "_" + name;
            item.HelpTopic = HelpTopic(*page, name);
        }
        group.Items.push_back(std::move(item));
    }
}

// For libraries documented on one page, where the anchor prefix is the group's own name and an
// underscore.
editors::TCatalogueGroup Group(const char* name, std::string_view suffix, const char* page, Names names) {
    editors::TCatalogueGroup group{name, {}};
    const TPage help{page, std::string(name) + "_"};
    AddItems(group, suffix, &help, names);
    return group;
}

// Points an item already in the group at another function's anchor, for two names that share one
// description. The item is found by its help key, so this has to run after AddItems; a name that
// is not there changes nothing.
void TakeAnchor(editors::TCatalogueGroup& group, std::string_view name, const TPage& page, std::string_view anchor) {
    for (editors::TCatalogueItem& item : group.Items)
        if (item.HelpKey == "lua_sqlite3_" + std::string(name)) item.HelpTopic = HelpTopic(page, anchor);
}

editors::TCatalogueGroup Sqlite3Group() {
    editors::TCatalogueGroup group{"sqlite3", {}};
    const TPage module{"Funkcii_SQLite3.htm", "sqlite3_"};
    const TPage database{"Metodw_BD.htm", "dbDIV"};
    const TPage statement{"Metodw_podgotovlennwh_operatorov.htm", "stmtDIV"};
    const TPage context{"Metodw_kontekstov_obratnogo_vwzova.htm", "contextDIV"};
    // The items are appended in the order of these calls, and the tree shows them in that order.
    // That is why the module's functions come in two runs, one here and one after the context
    // methods.
    AddItems(group, "( );", &module, {"open", "open_memory"});
    AddItems(group, "( );", &database,
             {"isopen", "last_insert_rowid", "changes", "total_changes", "errcode", "error_code", "errmsg",
              "interrupt", "create_function", "create_aggregate", "create_collation", "trace", "progress_handler",
              "busy_timeout", "busy_handler", "prepare", "rows", "urows", "nrows", "exec", "execute", "close",
              "close_vm", "isopen"});
    AddItems(group, "( );", &statement,
             {"step", "reset", "finalize", "columns", "bind", "bind_values", "bind_names", "bind_blob",
              "bind_parameter_count", "bind_parameter_name", "get_value", "get_values", "get_name", "get_names",
              "get_type", "get_types", "get_uvalues", "get_unames", "get_utypes", "get_named_values",
              "get_named_types"});
    AddItems(group, "( );", &context,
             {"user_data", "get_aggregate_data", "set_aggregate_data", "aggregate_count", "result", "result_null",
              "result_number", "result_double", "result_int", "result_text", "result_blob", "result_error"});
    AddItems(group, "( );", &module, {"version", "complete", "temp_directory"});
    // With this, "error_code" opens the anchor "dbDIVerrcode" and not "dbDIVerror_code".
    TakeAnchor(group, "error_code", database, "errcode");
    TakeAnchor(group, "execute", database, "exec");
    TakeAnchor(group, "result_double", context, "result_number");
    return group;
}

editors::TFunctionCatalogue MakeCatalogue() {
    editors::TFunctionCatalogue catalogue;
    editors::TCatalogueGroup constants{"LUA", {}};
    // Constants get no help line. ReferenceHelpTopic answers with the constant's name instead.
    AddItems(constants, "", nullptr, {"GLOBALPROGRAMDATAFOLDER", "LUA_MODULES", "C_MODULES"});
    catalogue.ConstantGroups = {constants};
    editors::TCatalogueGroup others{"others", {}};
    AddItems(others, "( );", nullptr,
             {"GetStringFieldByName", "GetStringFieldByNumber", "CreateProcess", "TerminateProcess"});
    catalogue.FunctionGroups = {
        Group("string", "( )", "5_4_Rabota_so_strokami.htm",
              {"byte", "char", "dump", "find", "format", "gmatch", "gsub", "len", "lower", "upper", "match", "rep",
               "reverse", "sub"}),
        Group("math", "( )", "5_6_Matematicheskie_funkcii.htm",
              {"abs", "acos", "asin", "atan", "atan2", "ceil", "cos", "cosh", "deg", "exp", "floor", "fmod", "log",
               "log10", "max", "min", "pow", "rad", "random", "randomseed", "sin", "sinh", "sqrt", "tan", "tanh"}),
        Group("os", "( )", "5_8_Funkcii_operacionnoy_sistemw.htm",
              {"clock", "date", "difftime", "execute", "getenv", "remove", "rename", "setlocale", "time", "tmpname"}),
        Group("io", "( )", "5_7_Sredstva_vvoda_vwvoda.htm",
              {"close", "flush", "input", "lines", "open", "output", "popen", "read", "tmpfile", "type", "write"}),
        Group("table", "( );", "5_5_Obrabotka_tablic.htm", {"concat", "insert", "maxn", "remove", "sort"}),
        Group("time", "( );", "Funkcii_rabotw_so_vremenem.htm",
              {"TimeNow", "StringToTimeStamp", "TimeStampToString", "TimeToTimeStamp", "TimeStampToTime",
               "TimeAddYear", "TimeAddMonth", "TimeAddDay", "TimeAddHour", "TimeAddMin", "TimeAddSec"}),
        Group("bit", "( );", "Pobitovwe_operacii_s_dannwmi.htm",
              {"BitToData", "BitFromData", "BitNot", "BitAnd", "BitOr", "BitXor", "BitLshift", "BitRshift",
               "BitArshift"}),
        Sqlite3Group(),
        others,
    };
    return catalogue;
}

// The completion words of the libraries whose names the set holds.
std::string LibraryWords(std::string_view library) {
    std::string words;
    std::string_view lines = editors::CompletionWords(editors::TEditorKind::Conversion);
    while (!lines.empty()) {
        const size_t end = lines.find('\n');
        // When no line feed is left, end is npos: substr then takes the whole rest and the step
        // below empties the view, so a last line without a line feed still counts and the loop
        // ends.
        const std::string_view line = lines.substr(0, end);
        lines.remove_prefix(end == std::string_view::npos ? lines.size() : end + 1);
        // The dot is part of the comparison, so "io" takes "io.open" but no word that merely
        // begins with "io". Each word brings its own trailing space, which lets callers join
        // results directly.
        if (line.substr(0, library.size() + 1) == std::string(library) + ".") words.append(line).append(" ");
    }
    return words;
}

std::string Prefixed(std::string_view library, Names names) {
    std::string words;
    for (const char* name : names) words.append(library).append(".").append(name).append(" ");
    return words;
}

std::string StandardLibraryWords() {
    std::string words =
        "_G _VERSION assert collectgarbage dofile error getfenv getmetatable ipairs load loadfile loadstring "
        "module next pairs pcall print rawequal rawget rawset require select setfenv setmetatable tonumber "
        "tostring type unpack xpcall gcinfo newproxy ";
    words += Prefixed("coroutine", {"create", "resume", "running", "status", "wrap", "yield"});
    words += Prefixed("debug", {"debug", "getfenv", "gethook", "getinfo", "getlocal", "getmetatable", "getregistry",
                                "getupvalue", "setfenv", "sethook", "setlocal", "setmetatable", "setupvalue",
                                "traceback"});
    words += LibraryWords("io") + LibraryWords("math") + LibraryWords("os");
    words += Prefixed("package", {"cpath", "loaded", "loaders", "loadlib", "path", "preload", "seeall", "config"});
    words += LibraryWords("string") + LibraryWords("table");
    return words + "_LUA_VERSION";
}

}  // namespace

const editors::TFunctionCatalogue& ToolFunctionCatalogue() {
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    static const editors::TFunctionCatalogue kCatalogue = MakeCatalogue();
    return kCatalogue;
}

std::string ReferenceHelpTopic(const std::vector<std::string>& helpList, const TReferencePick& pick) {
    // Roots and groups have no topic of their own. For a function, Entry is the caption as the
    // tree shows it, suffix included, and an empty answer from the lookup falls back to the
    // general topic too.
    if (pick.Level != 2) return editors::kFunctionTreeTopic;
    if (pick.Constant) return pick.Entry;
    const std::string topic = editors::FunctionHelpTopic(helpList, pick.Group, pick.Entry, false);
    return topic.empty() ? std::string(editors::kFunctionTreeTopic) : topic;
}

std::string ReferenceInsertion(const TReferencePick& pick) {
    if (pick.Level != 2) return {};
    return editors::InsertedFunctionText(pick.Group, pick.Entry, pick.Constant);
}

const std::string& ScriptKeyWords(int set) {
    // The index is the lexer's set number, so the order of the four strings matters. They are
    // static, which keeps a pointer from c_str() valid after the call.
    static const std::string kSets[4] = {
        "and break do else elseif end false for function if in local nil not or repeat return then true until "
        "while",
        StandardLibraryWords(),
        "ConvertContent bit.BitToData bit.BitFromData bit.BitCast bit.BitNot bit.BitAnd bit.BitOr bit.BitXor "
        "bit.BitLshift bit.BitRshift bit.BitArshift time.TimeNow time.StringToTimeStamp time.TimeStampToString "
        "time.TimeToTimeStamp time.TimeStampToTime time.TimeAddYear time.TimeAddMonth time.TimeAddDay "
        "time.TimeAddHour time.TimeAddMin time.TimeAddSec others.GetStringFieldByName "
        "others.GetStringFieldByNumber others.CreateProcess others.TerminateProcess ",
        "LUA_MODULES C_MODULES GLOBALPROGRAMDATAFOLDER",
    };
    static const std::string kNone;
    // A number outside 0 to 3 gives an empty string, which is static as well because a reference
    // is returned.
    return set >= 0 && set < 4 ? kSets[set] : kNone;
}

}  // namespace qrv::drivercraft
