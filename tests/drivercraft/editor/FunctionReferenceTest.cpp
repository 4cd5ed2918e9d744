/*
 * Pins down the data behind the script editor's function reference, key word sets and completion
 * list. ToolFunctionCatalogue supplies the tree of groups and captions, and its HelpList turns the
 * entries into key=topic lines. ReferenceHelpTopic and ReferenceInsertion then work on a pick from
 * that tree, one choosing the help page and the other the text for the script. The expected counts
 * and strings are exact, so a change to the tables has to be matched here.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "editor/FunctionReference.h"

namespace qrv::drivercraft {
namespace {

// Extraction skips runs of white space, so the space that ends key word set 2 adds no word, and an
// empty text counts 0.
size_t WordCount(const std::string& text) {
    std::istringstream in(text);
    size_t count = 0;
    for (std::string word; in >> word;) ++count;
    return count;
}

// The groups are compared as an ordered list, so moving a group fails the test just as a changed
// size does. The sizes add up to 151.
TEST(FunctionReference, HoldsTheNineGroupsAndTheConstants) {
    const editors::TFunctionCatalogue& catalogue = ToolFunctionCatalogue();
    std::vector<std::pair<std::string, size_t>> groups;
    for (const editors::TCatalogueGroup& group : catalogue.FunctionGroups) groups.emplace_back(group.Name, group.Items.size());
    EXPECT_EQ(groups, (std::vector<std::pair<std::string, size_t>>{{"string", 14}, {"math", 25}, {"os", 10},
                                                                   {"io", 11}, {"table", 5}, {"time", 11},
                                                                   {"bit", 9}, {"sqlite3", 62}, {"others", 4}}));
    ASSERT_EQ(catalogue.ConstantGroups.size(), 1u);
    EXPECT_EQ(catalogue.ConstantGroups[0].Name, "LUA");
    std::vector<std::string> constants;
    for (const editors::TCatalogueItem& item : catalogue.ConstantGroups[0].Items) constants.push_back(item.Caption);
    EXPECT_EQ(constants, (std::vector<std::string>{"GLOBALPROGRAMDATAFOLDER", "LUA_MODULES", "C_MODULES"}));
    EXPECT_EQ(catalogue.FunctionGroups[0].Items[0].Caption, "byte( )");
    // Captions differ in their ending: byte( ) has no semicolon, concat( ); has one. The insertion
    // takes the caption as it stands, so the difference reaches the script.
    EXPECT_EQ(catalogue.FunctionGroups[4].Items[0].Caption, "concat( );");
}

TEST(FunctionReference, HelpLinesNameTheirPagesAndAnchors) {
    const std::vector<std::string> help = ToolFunctionCatalogue().HelpList();
    // This is the 151 function entries less the four of the group others, in line with the empty
    // lookup for CreateProcess below.
    EXPECT_EQ(help.size(), 147u);
    EXPECT_EQ(help.front(), "lua_string_byte=help\\lua.chm::/5_4_Rabota_so_strokami.htm#bstring_byte>sss");
    // Collects every value under a key instead of stopping at the first, so a doubled key and an
    // absent one both show. The key ends at the first equals sign.
    auto line = [&](const std::string& key) {
        std::vector<std::string> found;
        for (const std::string& l : help)
            if (l.substr(0, l.find('=')) == key) found.push_back(l.substr(l.find('=') + 1));
        return found;
    };
    EXPECT_EQ(line("lua_sqlite3_isopen"), (std::vector<std::string>(2, "help\\lua.chm::/Metodw_BD.htm#bdbDIVisopen>sss")));
    // The anchor cannot be worked out from the key: error_code leads to errcode, execute to exec,
    // and result_double to result_number.
    EXPECT_EQ(line("lua_sqlite3_error_code"), (std::vector<std::string>{"help\\lua.chm::/Metodw_BD.htm#bdbDIVerrcode>sss"}));
    EXPECT_EQ(line("lua_sqlite3_execute"), (std::vector<std::string>{"help\\lua.chm::/Metodw_BD.htm#bdbDIVexec>sss"}));
    EXPECT_EQ(line("lua_sqlite3_result_double"),
              (std::vector<std::string>{"help\\lua.chm::/Metodw_kontekstov_obratnogo_vwzova.htm#bcontextDIVresult_number>sss"}));
    EXPECT_EQ(line("lua_sqlite3_step"),
              (std::vector<std::string>{"help\\lua.chm::/Metodw_podgotovlennwh_operatorov.htm#bstmtDIVstep>sss"}));
    EXPECT_EQ(line("lua_sqlite3_version"), (std::vector<std::string>{"help\\lua.chm::/Funkcii_SQLite3.htm#bsqlite3_version>sss"}));
    EXPECT_EQ(line("lua_time_TimeNow"), (std::vector<std::string>{"help\\lua.chm::/Funkcii_rabotw_so_vremenem.htm#btime_TimeNow>sss"}));
    EXPECT_TRUE(line("lua_others_CreateProcess").empty());
}

TEST(FunctionReference, AClickChoosesTheTopicAndADoubleClickTheInsertion) {
    const std::vector<std::string> help = ToolFunctionCatalogue().HelpList();
    const std::string general = editors::kFunctionTreeTopic;
    struct TCase {
        // In order: depth in the tree, whether the entry is a constant, the group's caption, the
        // entry's caption.
        TReferencePick Pick;
        std::string Topic;
        std::string Inserted;
    };
    // A function is inserted with its group in front, a constant bare and with its own name as
    // topic. CreateProcess has no help line and falls back to the general topic, as do a group and
    // the root, which insert nothing.
    const std::vector<TCase> cases = {
        {{2, false, "string", "byte( )"}, "help\\lua.chm::/5_4_Rabota_so_strokami.htm#bstring_byte>sss", "string.byte( )"},
        {{2, false, "sqlite3", "isopen( );"}, "help\\lua.chm::/Metodw_BD.htm#bdbDIVisopen>sss", "sqlite3.isopen( );"},
        {{2, false, "others", "CreateProcess( );"}, general, "others.CreateProcess( );"},
        {{2, false, "time", "TimeNow( );"}, "help\\lua.chm::/Funkcii_rabotw_so_vremenem.htm#btime_TimeNow>sss",
         "time.TimeNow( );"},
        {{2, true, "LUA", "LUA_MODULES"}, "LUA_MODULES", "LUA_MODULES"},
        {{1, false, "", "math"}, general, ""},
        {{0, false, "", "Функции"}, general, ""},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(ReferenceHelpTopic(help, c.Pick), c.Topic) << c.Pick.Entry;
        EXPECT_EQ(ReferenceInsertion(c.Pick), c.Inserted) << c.Pick.Entry;
    }
}

TEST(KeyWords, HoldTheirNames) {
    EXPECT_EQ(WordCount(ScriptKeyWords(0)), 21u);
    EXPECT_EQ(WordCount(ScriptKeyWords(1)), 136u);
    EXPECT_EQ(ScriptKeyWords(1).substr(0, 3), "_G ");
    // The spaces on both sides make this match whole words that stand next to each other in this
    // order.
    EXPECT_NE(ScriptKeyWords(1).find(" os.tmpname package.cpath "), std::string::npos);
    EXPECT_NE(ScriptKeyWords(1).find(" package.config string.byte "), std::string::npos);
    EXPECT_NE(ScriptKeyWords(1).find(" table.sort _LUA_VERSION"), std::string::npos);
    EXPECT_EQ(WordCount(ScriptKeyWords(2)), 26u);
    EXPECT_EQ(ScriptKeyWords(2).back(), ' ');
    EXPECT_EQ(ScriptKeyWords(3), "LUA_MODULES C_MODULES GLOBALPROGRAMDATAFOLDER");
}

TEST(Completion, OffersTheLinesHoldingTheTypedWord) {
    const std::string math = editors::CompletionList(editors::TEditorKind::Conversion, "math.");
    // Counts line feeds in the completion list. The reference's math group has 25 entries, so the
    // two numbers are kept separately.
    EXPECT_EQ(std::count(math.begin(), math.end(), '\n'), 31);
    EXPECT_EQ(math.substr(0, 10), "abs\nacos\na");
    EXPECT_EQ(editors::CompletionList(editors::TEditorKind::Conversion, "server."), "");
    const std::string words = editors::CompletionWords(editors::TEditorKind::Conversion);
    EXPECT_EQ(std::count(words.begin(), words.end(), '\n'), 97);
}

}  // namespace
}  // namespace qrv::drivercraft
