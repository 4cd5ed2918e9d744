// The data-block source parser: addresses, server types and comments of
// declarations, groups and levels, the questions it asks, and the files it
// refuses.
#include <gtest/gtest.h>

#include "SiemensTestSupport.h"
#include "support/TempFolder.h"

namespace {

using namespace qrv::siemens;
using namespace qrv::siemens::test;

// A block source around declaration lines, with or without its BEGIN part.
std::string Block(const std::string& declarations, bool withBegin = true) {
    // The access line says FALSE here, while the refusal test builds its own header with TRUE to
    // bring up the question about optimized blocks. Declarations go in as they are, so the caller
    // must end its lines with a line break or END_STRUCT joins the last one.
    std::string text = "DATA_BLOCK \"Motor\"\r\n{ S7_Optimized_Access := 'FALSE' }\r\nVERSION : 0.1\r\nNON_RETAIN\r\n"
                       "   STRUCT \r\n" +
                       declarations + "   END_STRUCT;\r\n";
    // The assignment has a name and a value like a declaration, but it must add no element: the
    // first test lists all elements and finds Speed once.
    if (withBegin) text += "BEGIN\r\n   Speed := 5;\r\nEND_DATA_BLOCK\r\n";
    return text;
}

// Runs the parser on real files in a temporary folder, with scripted answers in place of the
// dialogs. The lists and the run state live as long as one test, so a second Parse in the same
// test meets what the first left behind.
class Readscl_ : public ::testing::Test {
protected:
    // No test here writes sizes.cfg, yet Int, Real and Byte have their sizes after this call, so
    // the table does not need the file to know them.
    Readscl_() { sizes_.LoadTypeSizeTable(); }
    // A second call with the same name writes to the same path. Tests pass a name where a message
    // has to show it or where a second file is wanted.
    bool Parse(const std::string& text, const std::string& name = "block.db") {
        WriteWholeFile(dir_ / name, text);
        return parser_.ReadDataBlockSource(dir_ / name, lists_);
    }
    // The order of the members matters: the size table takes its path from the folder, and the
    // parser is built on the run state, the table and the asker, so these must be constructed
    // before it.
    TTempFolder dir_;
    TParseRunState run_;
    TTypeSizeTable sizes_{dir_ / "sizes.cfg"};
    TScriptedAsker asker_;
    Readscl parser_{run_, sizes_, asker_};
    TElementLists lists_;
};

// The offsets follow from the lines: Run and Fault share byte 0, Speed moves up to the even byte
// 2, Flags starts a new word at 4.0 and its 10 bits fill two bytes, so Temp lands on 6.
TEST_F(Readscl_, TheFiveLineStructure) {
    asker_.dbAnswer = "7";
    ASSERT_TRUE(Parse(Block("Run : Bool;\r\nFault : Bool;\r\nSpeed : Int;   // rpm\r\n"
                            "Flags : Array[0..9] of Bool;\r\nTemp : Real;\r\n")));
    EXPECT_EQ(run_.dbNumber, "7");
    EXPECT_EQ(asker_.dbQuestions, (std::vector<std::string>{"Motor=0"}));
    // An element is its level, its record, its comment and its server type. The pieces of a record
    // are parted by &###&, and the two groups carry a single blank, not an empty text, as comment
    // and server type.
    const std::vector<TElementText> expected = {
        {1, "Object&###& &###&Motor&###&Motor&###&True&###&True&###&", " ", " "},
        {2, "Object&###& &###&Struct&###&Struct&###&True&###&True&###&", " ", " "},
        {3, "Variable&###&BOOL,0,0&###&Run&###&Run&###&True&###&True&###&", "", "bool"},
        {3, "Variable&###&BOOL,0,1&###&Fault&###&Fault&###&True&###&True&###&", "", "bool"},
        {3, "Variable&###&INT,2&###&Speed&###&Speed&###&True&###&True&###&", "rpm", "int16"},
        {3, "Variable&###&BOOL[10],4,0&###&Flags&###&Flags&###&True&###&True&###&", "", "bool[10]"},
        {3, "Variable&###&REAL,6&###&Temp&###&Temp&###&True&###&True&###&", "", "float"},
    };
    EXPECT_EQ(ElementTexts(lists_), expected);
    // The tags lay on level 3. END_STRUCT takes back one level and nothing takes back the block's
    // own, so 2 remains for the next file.
    EXPECT_EQ(run_.nestingLevel, 2);
}

// Arrays of Bool fill whole words: 17 bits from byte 2 need three bytes, are given four, and the
// next Byte is at 6. Arrays of Byte start even but are not padded: three bytes from 2 put the next
// one at 5.
TEST_F(Readscl_, AddressLayoutTable) {
    // One answer for the whole table: it goes to the quoted user type, and the question after it
    // finds none left and counts as cancelled. Moving the cases around would hand the 10 to
    // another type.
    asker_.sizeAnswers = {"10"};
    const struct {
        const char* what;
        std::string declarations;
        std::vector<std::string> addresses;
    } cases[] = {
        {"nine Bools", "A : Bool;\r\nB : Bool;\r\nC : Bool;\r\nD : Bool;\r\nE : Bool;\r\nF : Bool;\r\nG : Bool;\r\n"
                       "H : Bool;\r\nI : Bool;\r\n",
         {"BOOL,0,0", "BOOL,0,1", "BOOL,0,2", "BOOL,0,3", "BOOL,0,4", "BOOL,0,5", "BOOL,0,6", "BOOL,0,7", "BOOL,1,0"}},
        {"Bool arrays of 16 and 17", "A : Array[1..16] of Bool;\r\nB : Array[1..17] of Bool;\r\nC : Byte;\r\n",
         {"BOOL[16],0,0", "BOOL[17],2,0", "BYTE,6"}},
        {"two dimensions", "A : Array[0..1, 0..2] of Int;\r\nB : Byte;\r\n", {"INT[2,3],0", "BYTE,12"}},
        {"Byte after a Bool is not aligned", "A : Int;\r\nB : Int;\r\nC : Bool;\r\nD : Byte;\r\nE : Int;\r\n",
         {"INT,0", "INT,2", "BOOL,4,0", "BYTE,5", "INT,6"}},
        {"an array of bytes starts even", "A : Byte;\r\nB : Array[0..2] of Byte;\r\nC : Byte;\r\n",
         {"BYTE,0", "BYTE[3],2", "BYTE,5"}},
        {"end_struct keeps the offset", "S : Struct\r\nA : Byte;\r\nEND_STRUCT;\r\nB : Byte;\r\n",
         {"BYTE,0", "BYTE,1"}},
        {"a quoted user type sized by the asker", "M : \"UDT_Motor\";\r\nA : Int;\r\n", {"", "INT,10"}},
        {"ARRAY in capitals is a type outside the table", "A : ARRAY [0..9] OF INT;\r\nB : Int;\r\n", {"", "INT,0"}},
        {"a blank before the semicolon", "A : Int ;\r\nB : Byte;\r\n", {"", "BYTE,0"}},
        {"an initial value", "A : Int := 5;   // five\r\nB : Real := 1.0;\r\n", {"INT,0", "REAL,2"}},
        {"bounds that are no numbers skip the line", "A : Array[0..x] of Int;\r\nB : Int;\r\n", {"INT,0"}},
    };
    // All cases share one parser, asker and set of lists. That the addresses match case by case
    // shows that a successful parse replaces the earlier elements and starts again at offset 0.
    for (const auto& c : cases) {
        ASSERT_TRUE(Parse(Block(c.declarations))) << c.what;
        EXPECT_EQ(TagAddresses(lists_), c.addresses) << c.what;
    }
    // Cancelling the question on a new type sizes the later new ones 0.
    EXPECT_EQ(asker_.sizeQuestions, (std::vector<std::string>{"\"udt_motor\"=", "array [0..9] of int="}));
}

TEST_F(Readscl_, ServerTypesAndCommentsOfDeclarations) {
    ASSERT_TRUE(Parse(Block("V : Array[0..3] of Real;  // \"quoted\"; text\r\nC : Char;\r\nD : DTL;\r\n"
                            "U : Array[0..1] of \"Udt\";\r\nW : WString;\r\nA.B : Int;\r\n")));
    const auto texts = ElementTexts(lists_);
    // Two groups, the block and its structure, come before the six declarations, so the first
    // declaration has index 2.
    ASSERT_EQ(texts.size(), 8u);
    EXPECT_EQ(texts[2].serverType, "float[4]");
    EXPECT_EQ(texts[2].comment, "quoted text");
    EXPECT_EQ(texts[3].serverType, "byte");
    EXPECT_EQ(texts[4].serverType, "");
    // An element type without a server type leaves just the dimensions.
    EXPECT_EQ(texts[5].serverType, "[2]");
    EXPECT_EQ(texts[6].serverType, "string");
    // The offset depends on the sizes counted for the lines above, so a changed size for one of
    // those types shows up here. The dot in the name becomes an underscore in both name pieces.
    EXPECT_EQ(texts[7].record, "Variable&###&INT,542&###&A_B&###&A_B&###&True&###&True&###&");
}

TEST_F(Readscl_, GroupsFromStructureLinesAndLevelsCarriedOver) {
    const std::string text = Block("Inner : Struct\r\nA : Bool;\r\nEND_STRUCT;\r\nVAR_INPUT\r\nB : Int;\r\n"
                                   "END_VAR\r\n// a varied comment\r\n");
    ASSERT_TRUE(Parse(text));
    std::vector<std::pair<int32_t, std::string>> groups;
    for (const auto& e : ElementTexts(lists_))
        if (e.record.starts_with("Object")) groups.emplace_back(e.level, ElementPieces(e.record)[2]);
    // Inner and the first Var are both on level 3, so END_STRUCT stepped back before VAR_INPUT
    // opened its group. The second Var is on 3 again, so the first had been left by then.
    EXPECT_EQ(groups, (std::vector<std::pair<int32_t, std::string>>{
                          {1, "Motor"}, {2, "Struct"}, {3, "Inner"}, {3, "Var"}, {3, "Var"}}));
    const int32_t after = run_.nestingLevel;
    ASSERT_TRUE(Parse(text, "second.scl"));
    // The level is not reset between files of one run: the block of the second file starts where
    // the first ended, not at 1.
    EXPECT_EQ(lists_.elements.items[0]->value, after);
}

TEST_F(Readscl_, WithoutBeginEveryDeclarationIsKept) {
    ASSERT_TRUE(Parse(Block("A : Int;\r\nB : Int;\r\nC : Real;\r\n", false)));
    EXPECT_EQ(TagAddresses(lists_), (std::vector<std::string>{"INT,0", "INT,2", "REAL,4"}));
}

TEST_F(Readscl_, AByteOrderMarkIsReadAsUtf8AndWindows1251Otherwise) {
    // The literals of this source are UTF-8, so the mark in front makes the text and its declared
    // encoding agree.
    ASSERT_TRUE(Parse("\xEF\xBB\xBF" + Block("Скорость : Int;   // об/мин\r\n")));
    EXPECT_EQ(ElementTexts(lists_)[2].comment, "об/мин");
    // The bytes are the same word in Windows-1251, with no mark. Read as UTF-8 they would be
    // invalid and the name would be lost.
    ASSERT_TRUE(Parse(Block("\xD1\xEA\xEE\xF0\xEE\xF1\xF2\xFC : Int;\r\n")));
    EXPECT_EQ(ElementPieces(ElementTexts(lists_)[2].record)[2], "Скорость");
}

TEST_F(Readscl_, RefusedFilesAndTheirMessages) {
    asker_.confirm = false;
    // There is no STRUCT and no declaration, yet the text is accepted once the question is
    // confirmed: the header alone decides.
    const std::string optimized = "DATA_BLOCK \"X\"\r\n{ S7_Optimized_Access := 'TRUE' }\r\nV : 0.1\r\n";
    EXPECT_FALSE(Parse(optimized));
    EXPECT_EQ(asker_.infoQuestions, (std::vector<std::string>{
                                        "Адресация в оптимизированном блоке вероятно не будет работать. Хотите "
                                        "продолжить?"}));
    // A refusal by the operator is not an error, so no message follows the question.
    EXPECT_TRUE(asker_.messages.empty());
    asker_.confirm = true;
    EXPECT_TRUE(Parse(optimized));
    // The added entry gives the lists a content that a refused file must not touch. An accepted
    // file would replace it.
    lists_.elements.Add("kept", 1);
    const int32_t before = lists_.Count();
    EXPECT_FALSE(Parse("TYPE \"udt\"\r\nSTRUCT\r\n"));
    EXPECT_EQ(asker_.messages.back(), "Неправильный формат файла");
    EXPECT_EQ(lists_.Count(), before);
    EXPECT_FALSE(Parse("  \r\n\r\n", "blank.db"));
    ASSERT_EQ(asker_.messages.size(), 2u);
    EXPECT_EQ(asker_.messages.back(), "Нет строк в файле " + (dir_ / "blank.db"));
    // A missing file is refused without a message of the parser's own, unlike a blank one, which
    // is named in the text.
    EXPECT_FALSE(parser_.ReadDataBlockSource(dir_ / "missing.db", lists_));
    EXPECT_EQ(asker_.messages.size(), 2u);
}

TEST(ReadsclArrays, CountsAndDimensions) {
    EXPECT_EQ(CountArrayElements("Array[0..1, 0..2] of Int"), 6);
    EXPECT_EQ(FormatArrayDims("Array[0..1, 0..2] of Int"), "[2,3]");
    EXPECT_EQ(FormatArrayDims("Array[1..2,1..3,0..3] of Int"), "[2,3,4]");
    // Both bounds count: 4 - (-5) + 1 = 10.
    EXPECT_EQ(CountArrayElements("Array[-5..4] of Byte"), 10);
    // 100000 * 100000 is 10 to the power of 10, more than a 32-bit count can hold.
    EXPECT_FALSE(CountArrayElements("Array[0..99999, 0..99999] of Int").has_value());
    // Here the distance between the bounds overflows 64 bits before anything is multiplied, so the
    // subtraction needs its own check.
    EXPECT_FALSE(CountArrayElements("Array[-9223372036854775807..9223372036854775807] of Int").has_value());
    // Two of these dimensions multiply to about 4.6e18, which still fits in 64 bits; the third
    // overflows. Checking after the last multiplication would be too late.
    EXPECT_FALSE(CountArrayElements("Array[0..2147483646, 0..2147483646, 0..2147483646] of Int").has_value());
    EXPECT_FALSE(CountArrayElements("Array[0..a] of Int").has_value());
    EXPECT_FALSE(CountArrayElements("Array[0..9 of Int").has_value());
    EXPECT_EQ(StripQuotes("\"a\"b\""), "ab");
}

}  // namespace
