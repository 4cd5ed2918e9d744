/*
 * Pins the function catalogue of the two editors and what is derived from it: the tree of groups
 * and captions, the help topic of a row, the text a row inserts and the completion lists. Help
 * topics are looked up by group and caption in the list that HelpList builds. The expected values
 * are exact, so adding, moving or renaming an item means changing the counts and positions here as
 * well.
 */
#include "editors/core/FunctionCatalogue.h"

#include <gtest/gtest.h>

#include <set>

#include "editors/core/TextSplitting.h"

namespace {

using namespace qrv::editors;

// ItemCount covers constants and functions together, so this gives the constants' share: for
// Program 12, which with the 224 functions makes 236.
size_t ConstantCount(const TFunctionCatalogue& catalogue) {
    size_t count = 0;
    for (const TCatalogueGroup& group : catalogue.ConstantGroups) count += group.Items.size();
    return count;
}

// Writes each group as "name:size", so one comparison covers names, order and sizes, and a
// mismatch prints readably.
std::vector<std::string> GroupNames(const std::vector<TCatalogueGroup>& groups) {
    std::vector<std::string> names;
    for (const TCatalogueGroup& group : groups) names.push_back(group.Name + ":" + std::to_string(group.Items.size()));
    return names;
}

TEST(FunctionCatalogue, GroupsAndCountsOfBothEditors) {
    const TFunctionCatalogue& program = FunctionCatalogue(TEditorKind::Program);
    EXPECT_EQ(program.ItemCount(), 236u);
    EXPECT_EQ(ConstantCount(program), 12u);
    EXPECT_EQ(GroupNames(program.ConstantGroups), (std::vector<std::string>{"OPC:8", "LUA:4"}));
    EXPECT_EQ(GroupNames(program.FunctionGroups),
              (std::vector<std::string>{"string:15", "math:25", "os:10", "io:11", "table:5", "server:52", "time:15",
                                        "bit:9", "odbc:12", "sqlite3:63", "others:5", "json:2"}));

    const TFunctionCatalogue& conversion = FunctionCatalogue(TEditorKind::Conversion);
    EXPECT_EQ(conversion.ItemCount(), 154u);
    EXPECT_EQ(ConstantCount(conversion), 4u);
    EXPECT_EQ(GroupNames(conversion.FunctionGroups),
              (std::vector<std::string>{"string:15", "math:25", "os:10", "io:11", "table:5", "time:11", "bit:9",
                                        "sqlite3:62", "others:2"}));
}

TEST(FunctionCatalogue, CaptionsInTreeOrder) {
    const TFunctionCatalogue& program = FunctionCatalogue(TEditorKind::Program);
    // Both indexes start at 0 and follow the group order pinned in the test above: group 5 is
    // server with 52 items, so item 51 is its last one, and group 9 is sqlite3, where 62 is the
    // last of 63.
    const auto caption = [&](size_t group, size_t item) { return program.FunctionGroups[group].Items[item].Caption; };
    EXPECT_EQ(caption(0, 0), "byte( )");
    EXPECT_EQ(caption(4, 0), "concat( );");
    EXPECT_EQ(caption(5, 0), "Message( );");
    // Captions are compared to the letter, and their form varies: some have a space between the
    // brackets, some do not, and byte( ) has no semicolon.
    EXPECT_EQ(caption(5, 3), "ReadCurrentTag();");
    EXPECT_EQ(caption(5, 51), "CloseConnection( );");
    // The caption isopen( ); stands twice in the sqlite3 group, at 2 and 26, so a caption does not
    // identify a row; its position does.
    EXPECT_EQ(caption(9, 2), "isopen( );");
    EXPECT_EQ(caption(9, 26), "isopen( );");
    EXPECT_EQ(caption(9, 27), "step( );");
    EXPECT_EQ(caption(9, 62), "temp_directory( );");
    EXPECT_EQ(program.ConstantGroups[0].Items[0].Caption, "OPC_QUALITY_GOOD");
}

TEST(FunctionCatalogue, HelpTopicsOfTheTellingRows) {
    const std::vector<std::string> help = FunctionCatalogue(TEditorKind::Program).HelpList();
    // Comes to 208. The 12 taken off are the constants, which get no help entry.
    EXPECT_EQ(help.size(), 236u - 12 - 14 - 2);
    struct Case {
        std::string group, caption, topic;
    };
    // Several rows lead to the topic of another function: ReadHDAFromTag to that of
    // ReadCurrentTag, and result_double to that of result_number. Rows without a topic and a name
    // that is in no group give the same empty string, so a caller cannot tell these two apart.
    const Case cases[] = {
        {"string", "byte( )", "help\\lua.chm::/5_4_Rabota_so_strokami.htm#bstring_byte>sss"},
        {"server", "Message( );", "help\\lua.chm::/Funkcii_rabotw_s_jurnalom.htm#bserver_Message>sss"},
        {"server", "ReadHDAFromTag( );", "help\\lua.chm::/Funkcii_rabotw_s_tegami.htm#bserver_ReadCurrentTag>sss"},
        {"server", "ReadCurrentTag();", "help\\lua.chm::/Funkcii_rabotw_s_tegami.htm#bserver_ReadCurrentTag>sss"},
        {"odbc", "env_create( );", "help\\lua.chm::/funktsii_raboty_s_odbc.htm#odbc_env_create>sss"},
        {"sqlite3", "error_code( );", "help\\lua.chm::/Metodw_BD.htm#bdbDIVerrcode>sss"},
        {"sqlite3", "interrupt( );", "help\\lua.chm::/Metodw_BD.htm#bdbDIVinterrupt>sss"},
        {"sqlite3", "isopen( );", "help\\lua.chm::/Metodw_BD.htm#bdbDIVisopen>sss"},
        {"sqlite3", "step( );", "help\\lua.chm::/Metodw_podgotovlennwh_operatorov.htm#bstmtDIVstep>sss"},
        {"sqlite3", "result_double( );",
         "help\\lua.chm::/Metodw_kontekstov_obratnogo_vwzova.htm#bcontextDIVresult_number>sss"},
        {"sqlite3", "open( );", "help\\lua.chm::/Funkcii_SQLite3.htm#bsqlite3_open>sss"},
        {"others", "Ping( );", "help\\lua.chm::/Prochie_funkcii.htm#BOTHERS_PING>sss"},
        {"others", "SendSMS( );", "help\\lua.chm::/Funkcii_rabotw_s_SMS.htm#bothers_SendSMS>sss"},
        {"time", "OffsetLocalTime( );", "help\\lua.chm::/Funkcii_rabotw_so_vremenem.htm#btime_OffsetLocalTime>sss"},
        {"server", "IsWriteFromScript( );", ""},
        {"server", "PollCurrentSubDevice( );", ""},
        {"json", "Encode( );", ""},
        {"server", "NoSuchFunction( );", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(FunctionHelpTopic(help, c.group, c.caption, false), c.topic) << c.caption;
    // The last argument marks the row as a constant, for which the answer is empty.
    EXPECT_EQ(FunctionHelpTopic(help, "OPC", "OPC_QUALITY_GOOD", true), "");
    // Entries have the form key=topic. The keys do not follow the case of the captions, "message"
    // for Message( ); and "PING" for Ping( );, yet the lookups above find both topics.
    EXPECT_NE(std::find(help.begin(), help.end(),
                        "lua_server_message=help\\lua.chm::/Funkcii_rabotw_s_jurnalom.htm#bserver_Message>sss"),
              help.end());
    EXPECT_NE(std::find(help.begin(), help.end(), "lua_others_PING=help\\lua.chm::/Prochie_funkcii.htm#BOTHERS_PING>sss"),
              help.end());
}

TEST(FunctionCatalogue, InsertedTextsAndFocusTopics) {
    // A function is inserted as group, dot and its caption unchanged, brackets and semicolon
    // included. A constant goes in without its group, since OPC is only a heading in the tree.
    EXPECT_EQ(InsertedFunctionText("string", "byte( )", false), "string.byte( )");
    EXPECT_EQ(InsertedFunctionText("server", "ReadCurrentTag();", false), "server.ReadCurrentTag();");
    EXPECT_EQ(InsertedFunctionText("OPC", "OPC_QUALITY_GOOD", true), "OPC_QUALITY_GOOD");
    // Only the function tree makes use of the topic passed in, and it falls back to its general
    // page when that is empty. The other places return their fixed page whatever is passed.
    EXPECT_EQ(FocusHelpTopic(THelpFocus::FunctionTree, ""), kFunctionTreeTopic);
    EXPECT_EQ(FocusHelpTopic(THelpFocus::FunctionTree, "topic"), "topic");
    EXPECT_EQ(FocusHelpTopic(THelpFocus::TagTree, "topic"),
              "HELP/lua.chm::/Redaktor_skripta.htm#bDerevo_ob_ektov_redaktora_skripta");
    EXPECT_EQ(FocusHelpTopic(THelpFocus::EditorPanel, "topic"), "HELP/lua.chm");
    EXPECT_EQ(FocusHelpTopic(THelpFocus::Other, "topic"), "HELP/lua.chm::/Redaktor_skripta.htm");
}

TEST(FunctionCatalogue, CompletionListsByPrefix) {
    // The prefix is given with its dot, and the names come back without it, one to a line. The 54
    // names here against 52 rows in the tree's server group show that the two are not the same
    // list.
    const std::vector<std::string> server = SplitIntoLines(CompletionList(TEditorKind::Program, "server."));
    ASSERT_EQ(server.size(), 54u);
    EXPECT_EQ(server.front(), "GetAttributeTag");
    EXPECT_EQ(server.back(), "WriteTagByRelativeNameToHda");
    // Every name ends with a line break, the last one too. SplitIntoLines does not turn that into
    // an extra empty line, so the counts are counts of names.
    EXPECT_EQ(CompletionList(TEditorKind::Program, "table."), "concat\ninsert\nmaxn\nremove\nsort\n");
    EXPECT_EQ(SplitIntoLines(CompletionList(TEditorKind::Program, "modbus.")).size(), 26u);
    EXPECT_EQ(SplitIntoLines(CompletionList(TEditorKind::Program, "string.")).size(), 16u);
    EXPECT_EQ(SplitIntoLines(CompletionList(TEditorKind::Program, "math.")).size(), 31u);
    EXPECT_EQ(SplitIntoLines(CompletionList(TEditorKind::Program, "others.")).size(), 5u);
    // A group in the tree does not imply completion: sqlite3 has 63 rows there and no list here.
    EXPECT_EQ(CompletionList(TEditorKind::Program, "sqlite3."), "");

    // The kind of editor decides what is offered. The Conversion tree does have an others group,
    // but its completion list is empty.
    EXPECT_EQ(CompletionList(TEditorKind::Conversion, "server."), "");
    EXPECT_EQ(CompletionList(TEditorKind::Conversion, "others."), "");
    const std::vector<std::string> strings = SplitIntoLines(CompletionList(TEditorKind::Conversion, "string."));
    EXPECT_EQ(strings.size(), 15u);
    EXPECT_EQ(std::count(strings.begin(), strings.end(), "split"), 0);
    EXPECT_EQ(SplitIntoLines(CompletionList(TEditorKind::Conversion, "time.")).size(), 11u);

    // Unlike the lists by prefix, these words carry their group, as in bit.BitToData.
    const std::vector<std::string> words = SplitIntoLines(CompletionWords(TEditorKind::Program));
    EXPECT_EQ(words.front(), "bit.BitToData");
    EXPECT_EQ(words.back(), "time.TimeAddSec");
}

TEST(FunctionCatalogue, TypedLengthBeforeTheCaret) {
    // Counts the letters, digits and underscores directly before the caret. A dot ends the count,
    // so "server.Rea" gives 3 and "server." gives 0.
    EXPECT_EQ(TypedLengthBeforeCaret("x = server."), 0);
    EXPECT_EQ(TypedLengthBeforeCaret("  server.Rea"), 3);
    EXPECT_EQ(TypedLengthBeforeCaret("my_var2"), 7);
    EXPECT_EQ(TypedLengthBeforeCaret(""), 0);
}

}  // namespace
