#include "editors/core/StoredScriptText.h"

#include <gtest/gtest.h>

#include "config/ScriptTextCodec.h"
#include "editors/core/CompileMessage.h"
#include "editors/core/SyntaxCheck.h"
#include "editors/core/TextSplitting.h"

namespace {

using namespace qrv::editors;
using qrv::config::EncodeScriptText;

TEST(StoredScriptText, ReadsTextAndFoldStates) {
    const TStoredScript plain = ReadStoredScript(EncodeScriptText("function f()\r\nend\r\n"));
    EXPECT_EQ(plain.Text, "function f()\r\nend\r\n");
    EXPECT_TRUE(plain.FoldStates.empty());

    const TStoredScript folded = ReadStoredScript(EncodeScriptText("x") + "{:::}3,-10,15");
    EXPECT_EQ(folded.Text, "x");
    EXPECT_EQ(folded.FoldStates, (std::vector<int32_t>{3, -10, 15}));

    EXPECT_EQ(ReadStoredScript(EncodeScriptText("a\r\nb\r")).Text, "a\r\nb\r\n");
    EXPECT_EQ(ReadStoredScript("").Text, "");
    EXPECT_EQ(ReadStoredScript(EncodeScriptText("Давление = 1\r\n")).Text, "Давление = 1\r\n");
}

TEST(StoredScriptText, AFoldListWithAnItemThatIsNoIntegerIsIgnored) {
    for (const char* list : {"3,x", "3,,4", "", "1.5", "3 "})
        EXPECT_TRUE(ReadStoredScript(EncodeScriptText("f") + "{:::}" + list).FoldStates.empty()) << list;
    EXPECT_EQ(ReadStoredScript(EncodeScriptText("f") + "{:::}0,-0,+2").FoldStates, (std::vector<int32_t>{0, 0, 2}));
}

TEST(StoredScriptText, WritesTextWithFinalLineEndAndFoldStates) {
    EXPECT_EQ(WriteStoredScript("x = 1", {}), EncodeScriptText("x = 1\r\n"));
    EXPECT_EQ(WriteStoredScript("x = 1\r\n", {}), EncodeScriptText("x = 1\r\n"));
    EXPECT_EQ(WriteStoredScript("x = 1\r", {}), EncodeScriptText("x = 1\r\r\n"));
    EXPECT_EQ(WriteStoredScript("", {}), EncodeScriptText("\r\n"));
    EXPECT_EQ(WriteStoredScript("f\n", {0, -4, 7}), EncodeScriptText("f\n") + "{:::}0,-4,7");
    EXPECT_EQ(EncodedPartOf(WriteStoredScript("f\n", {1})), EncodeScriptText("f\n"));
}

TEST(TextSplitting, SeparatorsAndLineBreaksEndLines) {
    struct Case {
        std::string text;
        std::string separator;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"1,2,3", ",", {"1", "2", "3"}},
        {"", ",", {}},
        {"1,2,", ",", {"1", "2"}},
        {"1,,2", ",", {"1", "", "2"}},
        {"a\r\nb,c", ",", {"a", "b", "c"}},
        {"a\rb\n\nc\r\n", ",", {"a", "b", "", "c"}},
        {"a::b", ":", {"a", "", "b"}},
        {"one<>two", "<>", {"one", "two"}},
    };
    for (const Case& c : cases) EXPECT_EQ(SplitBySeparator(c.text, c.separator), c.lines) << c.text;
    EXPECT_EQ(WithCrLfLines("a\nb\rc"), "a\r\nb\r\nc\r\n");
    EXPECT_EQ(WithCrLfLines(""), "");
}

TEST(CompileMessage, LineAndTextByThePartsOfTheMessage) {
    struct Case {
        std::string message;
        int line;
        std::optional<std::string> text;
    };
    const Case cases[] = {
        {"[string \"x = = 1\"]:1: unexpected symbol near '='", 1, " unexpected symbol near '='"},
        {"[string \"x = 1...\"]:2: 'end' expected", 2, " 'end' expected"},
        {"[string \"x = 1...\"]:10: 'end' expected", 10, " 'end' expected"},
        // One ":" in the chunk name: the four-part rule.
        {"[string \"-- a: b...\"]:10: '=' expected", 10, " '=' expected"},
        {"/data/SCRIPTFILES/TEMPLUA:4: unexpected symbol", 4, " unexpected symbol"},
        // Any other count of parts.
        {"[string \"-- a: b: c...\"]:10: '=' expected", 0, std::nullopt},
        {"no colon at all", 0, std::nullopt},
        {"[string \"x\"]:ten: text", 0, " text"},
        {"[string \"x\"]:-3: text", 0, " text"},
        {"first:5: line one\nsecond", 0, "second"},
    };
    for (const Case& c : cases) {
        const TCompileMessage parsed = ParseCompileMessage(c.message, 20);
        EXPECT_EQ(parsed.Line, c.line) << c.message;
        // The marker on the line named, counted from 0; the first line without one.
        EXPECT_EQ(parsed.MarkerLine, c.line > 0 ? c.line - 1 : 0) << c.message;
        EXPECT_EQ(parsed.Text, c.text) << c.message;
    }
}

// The engine names the line after the last line break for an error at
// the end of the text: the text's last line is named and marked instead.
TEST(CompileMessage, ALinePastTheTextsLastIsItsLast) {
    const struct {
        const char* text;
        int line;
    } cases[] = {
        {"function f()\nx = 1\ny = 2\nz = 3", 4},
        {"function f()\r\nx = 1\r\ny = 2\r\nz = 3\r\n", 4},
        {"x = ", 1},
    };
    for (const auto& c : cases) {
        const TSyntaxCheck check = CheckScriptSyntax(WithCrLfLines(c.text));
        ASSERT_EQ(check.Outcome, TSyntaxOutcome::Error) << c.text;
        const TCompileMessage parsed = ParseCompileMessage(check.Message, TextLineCount(c.text));
        EXPECT_EQ(parsed.Line, c.line) << check.Message;
        EXPECT_EQ(parsed.MarkerLine, c.line - 1) << check.Message;
    }
    // A line within the text stays as named.
    EXPECT_EQ(ParseCompileMessage("[string \"x\"]:3: text", 4).Line, 3);
    EXPECT_EQ(NamedLineOf("4", 4), 4);
    EXPECT_EQ(NamedLineOf("5", 4), 4);
    EXPECT_EQ(TextLineCount(""), 1);
}

TEST(CompileMessage, TheShownLineNamesTheFaultyLine) {
    const auto translate = [](const char* text) { return std::string(text); };
    EXPECT_EQ(CompileErrorLine(translate, 6, " unexpected symbol near '='"),
              "Ошибка компиляции в строке 6: unexpected symbol near '='");
    EXPECT_EQ(CompileErrorLine(translate, 0, "Неизвестная ошибка компиляции"),
              "Ошибка компиляции Неизвестная ошибка компиляции");
    const auto english = [](const char* text) { return std::string(text) == "в строке" ? "on line" : text; };
    EXPECT_EQ(CompileErrorLine(english, 2, "x"), "Ошибка компиляции on line 2: x");
}

}  // namespace
