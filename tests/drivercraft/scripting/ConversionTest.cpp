/*
 * Converts text with Lua scripts, first one string at a time and then down a column of a CSV file.
 * ConvertByScript takes the script encoded by EncodeText64 and either replaces the content and
 * gives 0, or leaves it alone and gives 1. CheckConversionOnCsvFile takes the script as plain
 * text, finds the named field in the header and lists the rows whose converted text is not
 * accepted. Both work through the fixture's host, whose messages end up in messages.shown, so the
 * tests also check what the user is told.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "ToolScriptsFixture.h"
#include "model/Dkutils.h"
#include "scripting/ConvertScript.h"
#include "scripting/CsvConversionCheck.h"
#include "support/ConversionEscapes.h"
#include "win/TextCodec.h"

namespace qrv::drivercraft::testing {
namespace {

using Conversion = ToolScripts;

// The source precompiled, as string.dump gives it.
std::string Bytecode(const std::string& source) {
    // The stack holds the string table, dump and the compiled chunk. The call replaces the last
    // two with the dumped text.
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    lua_getglobal(L, "string");
    lua_getfield(L, -1, "dump");
    luaL_loadstring(L, source.c_str());
    lua_call(L, 1, 1);
    size_t length = 0;
    const char* bytes = lua_tolstring(L, -1, &length);
    // Bytecode contains zero bytes, so the length is passed along, and the copy is made before
    // lua_close frees the Lua string.
    std::string dumped(bytes, length);
    lua_close(L);
    return dumped;
}

struct TConversionCase {
    std::string Script;
    int Result;
    // The content expected afterwards, which for a failed conversion is the starting A.
    std::string Content;
};

// A conversion succeeds when the first result is exactly false and the second is a string. A nil
// in the first place is not taken for false, and the number 5 is not turned into text, though Lua
// itself would often do so. An empty string is a valid result and clears the content.
TEST_F(Conversion, OnlyFalseAndAStringConvert) {
    // The later cases fail before or during the run: a syntax error, an error at load, a
    // ConvertContent that is no function, precompiled code, and endless loops. The loop around
    // pcall checks that a script cannot go on by catching the error that stops it. The last case
    // spends its time in a single find call, where eight lazy captures over sixty letters look in
    // vain for an x.
    const std::vector<TConversionCase> cases = {
        {"function ConvertContent(c) return false, c..'x' end", 0, "Ax"},
        {"function ConvertContent(c) return false, '' end", 0, ""},
        {"function ConvertContent(c) return true, 'z' end", 1, "A"},
        {"function ConvertContent(c) return false, 5 end", 1, "A"},
        {"function ConvertContent(c) return 'z' end", 1, "A"},
        {"function ConvertContent(c) return nil, 'z' end", 1, "A"},
        {"x = 1", 1, "A"},
        {"function ConvertContent(c) return false, c", 1, "A"},
        {"function ConvertContent(c) error('bad') end", 1, "A"},
        {"error('at load')", 1, "A"},
        {"ConvertContent = 5", 1, "A"},
        {"0", 1, "A"},
        {Bytecode("function ConvertContent(c) return false, 'z' end"), 1, "A"},
        {"setmetatable(_G, {__index = function() error('no') end})", 1, "A"},
        {"while true do end", 1, "A"},
        {"function ConvertContent(c) while true do end end", 1, "A"},
        {"function ConvertContent(c) while true do pcall(function() while true do end end) end end", 1, "A"},
        {"function ConvertContent(c) return false, tostring(c:rep(60):find('(.-)(.-)(.-)(.-)(.-)(.-)(.-)(.-)x')) end",
         1, "A"},
    };
    for (const TConversionCase& c : cases) {
        std::string content = "A";
        EXPECT_EQ(ConvertByScript(host, EncodeText64(c.Script), content).Result, c.Result) << c.Script;
        EXPECT_EQ(content, c.Content) << c.Script;
    }
    // None of the failures above shows a message; the caller learns of them from Result.
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(Conversion, NothingOfOneRunReachesTheNext) {
    // The script reads the global Kept before setting it. If the second run shared a state with
    // the first, it would give 1 instead of nil.
    const std::string script = EncodeText64(
        "local seen = Kept Kept = 1 function ConvertContent(c) return false, tostring(seen) end");
    std::string first = "A";
    std::string second = "A";
    EXPECT_EQ(ConvertByScript(host, script, first).Result, 0);
    EXPECT_EQ(ConvertByScript(host, script, second).Result, 0);
    EXPECT_EQ(first, "nil");
    EXPECT_EQ(second, "nil");
}

// Every way out of the instruction count ends at the deadline; the next
// conversion runs as usual.
TEST_F(Conversion, EveryWayOutOfTheCountEndsAtTheDeadlineAndFailsByTheBudget) {
    for (const char* body : qrvtest::kConversionEscapes) {
        const std::string script = qrvtest::ConversionScript(body);
        std::string content = "A";
        const auto start = std::chrono::steady_clock::now();
        const TConversion conversion = ConvertByScript(host, EncodeText64(script), content);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(6)) << script;
        EXPECT_EQ(conversion.Result, 1) << script;
        // An ordinary script error gives Result 1 as well, so this is what tells a spent budget
        // apart.
        EXPECT_TRUE(conversion.OutOfBudget()) << script;
        EXPECT_EQ(content, "A") << script;
        // A harmless conversion right afterwards shows that the overrun has not blocked the ones
        // that follow.
        EXPECT_EQ(ConvertByScript(host, EncodeText64("function ConvertContent(c) return false, c..'x' end"), content).Result,
                  0)
            << "after " << script;
    }
}

// The worker's server.Message is shown by the tool, in its order.
TEST_F(Conversion, AConversionsMessagesAreShownByTheTool) {
    std::string content = "A";
    // The arguments of one call are joined without a separator, so 'one ' and A give "one A", and
    // the number 2 is shown as text.
    EXPECT_EQ(ConvertByScript(host,
                               EncodeText64("function ConvertContent(c) server.Message('one ', c) server.Message(2) "
                                            "return false, c end"),
                               content).Result,
              0);
    EXPECT_EQ(messages.shown, (std::vector<std::string>{"one A", "2"}));
}

class CsvCheck : public ToolScripts {
protected:
    // Writes the bytes to check.csv and checks that file. Each call overwrites it, so one test can
    // check several contents in turn.
    TConversionCheckResult Check(const std::string& bytes, const std::string& field, const std::string& attribute,
                                 const std::string& script) {
        const std::string path = Data / "check.csv";
        WriteWholeFile(path, bytes);
        return CheckConversionOnCsvFile(host, {path, field, attribute, script});
    }
    // Returns the text unchanged, so whether a row is listed depends on its own value.
    const std::string identity = "function ConvertContent(c) return false, c end";
};

TEST_F(CsvCheck, AFieldTheHeaderLacksIsNamed) {
    // Typ is the beginning of Type, so this also shows that a partial match does not count.
    const TConversionCheckResult result = Check("Name;Type\r\na;int16\r\n", "Typ", "DATATYPE", identity);
    EXPECT_EQ(result.Outcome, TConversionCheckOutcome::NoField);
    EXPECT_EQ(messages.shown, (std::vector<std::string>{"В CSV файле нет поля Typ"}));
}

TEST_F(CsvCheck, AnEmptyFirstLineIsNoHeader) {
    // The names on the second line are not searched for: the first line is the header even when it
    // is empty. An empty file gives the same outcome.
    EXPECT_EQ(Check("\r\nName;Type\r\n", "Type", "DATATYPE", identity).Outcome, TConversionCheckOutcome::NoHeader);
    EXPECT_EQ(Check("", "Type", "DATATYPE", identity).Outcome, TConversionCheckOutcome::NoHeader);
    EXPECT_EQ(messages.shown, (std::vector<std::string>{"В CSV файле нет шапки", "В CSV файле нет шапки"}));
}

TEST_F(CsvCheck, HeaderNamesAreTakenAsTheyStand) {
    // Neither the leading space nor the letter case is evened out, so " Type" and "type" both
    // differ from Type.
    EXPECT_EQ(Check("Name; Type\r\n", "Type", "DATATYPE", identity).Outcome, TConversionCheckOutcome::NoField);
    EXPECT_EQ(Check("Name;type\r\n", "Type", "DATATYPE", identity).Outcome, TConversionCheckOutcome::NoField);
    // A header without rows has nothing to refuse and counts as fully converted.
    EXPECT_EQ(Check("Name;Type\r\n", "Type", "DATATYPE", identity).Outcome, TConversionCheckOutcome::AllConverted);
    EXPECT_EQ(messages.shown.back(), "Правильное преобразование всех элементов столбца Type");
}

TEST_F(CsvCheck, RefusedRowsAreListedFromOneWithSourceAndConvertedText) {
    const std::string script = "function ConvertContent(c) if c == 'i' then return false, 'int16' end "
                               "if c == 'n' then return false, 5 end return false, c .. '!' end";
    // Rows count from one below the header. Row 1 is trimmed to i and becomes int16, which is
    // accepted. Row 2 returns a number, so the conversion fails and its source n stands in both
    // places. Row 3 loses its tab and becomes float!, which is refused. Row 4 has no second field,
    // so its source is empty and the script gives just the exclamation mark.
    const TConversionCheckResult result =
        Check("Name;Type\r\na; i \r\nb;n\r\nc;\tfloat\r\nd\r\n", "Type", "DATATYPE", script);
    EXPECT_EQ(result.Outcome, TConversionCheckOutcome::Errors);
    EXPECT_EQ(result.Errors, (std::vector<CheckError>{{2, "n", "n"}, {3, "float", "float!"}, {4, "", "!"}}));
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(CsvCheck, ALongLineWithWindows1251TextReadsWithoutLoss) {
    const std::string word = "Значение";
    // Long enough to show a line cut at a fixed buffer size. The whole text must come back in the
    // error.
    const std::string tail(200000, 'z');
    const std::string bytes = "IDENT;DATATYPE\r\nx;" + win::Utf8ToWindows1251(word) + tail + "\ny;bool";
    const TConversionCheckResult result = Check(bytes, "DATATYPE", "DATATYPE", identity);
    EXPECT_EQ(result.Errors, (std::vector<CheckError>{{1, word + tail, word + tail}}));
    // With a byte order mark in front the same word is read as UTF-8, and the result matches the
    // Windows-1251 reading.
    const std::string utf8 = "\xEF\xBB\xBFIDENT;DATATYPE\r\nx;" + word + "\r\n";
    EXPECT_EQ(Check(utf8, "DATATYPE", "DATATYPE", identity).Errors, (std::vector<CheckError>{{1, word, word}}));
}

TEST_F(CsvCheck, TheRowConvertingIsTheCurrentRowOfTheFieldLookups) {
    // Field numbers start at zero, so 0 is Kind, and 2 lies past the two columns and gives true as
    // its error flag. The joined text is no accepted type, and so it appears in the error list,
    // where the test can read it.
    const std::string script = "function ConvertContent(c) local e1, a = others.GetStringFieldByName('KIND') "
                               "local e2, b = others.GetStringFieldByNumber(0) local e3 = others.GetStringFieldByNumber(2) "
                               "return false, a .. '/' .. b .. '/' .. tostring(e3) end";
    const TConversionCheckResult result = Check("Kind;Type\r\nint16; x \r\n", "Type", "DATATYPE", script);
    EXPECT_EQ(result.Errors, (std::vector<CheckError>{{1, "x", "int16/int16/true"}}));
    // The row is let go after the check, so a lookup outside a conversion reports an error and no
    // value.
    EXPECT_EQ(host.CurrentRow, nullptr);
    EXPECT_EQ(Run("return others.GetStringFieldByName('Kind')"), "true|nil");
}

// A script out of its budget on one row is not run for the later ones,
// whose values are checked as read.
TEST_F(CsvCheck, AScriptOutOfItsBudgetRunsOnce) {
    const std::string runs = Data / "runs";
    // The script appends its input to a file before looping, which makes the file a record of its
    // runs. Closing it first gets the text written before the script is stopped.
    const std::string script = "function ConvertContent(c) local f = io.open('" + runs +
                               "', 'a') f:write(c) f:close() while true do end end";
    const TConversionCheckResult result = Check("Type\r\nbool\r\nwhat\r\nint16\r\n", "Type", "DATATYPE", script);
    EXPECT_EQ(ReadWholeFile(runs), "bool");
    // bool and int16 pass as they were read, although neither was converted, so what in row 2 is
    // the single error.
    EXPECT_EQ(result.Errors, (std::vector<CheckError>{{2, "what", "what"}}));
}

TEST_F(CsvCheck, AMissingFileDoesNothing) {
    // A missing file is told by the outcome alone, whereas a missing header or field also shows a
    // message.
    EXPECT_EQ(CheckConversionOnCsvFile(host, {Data / "none.csv", "Type", "DATATYPE", identity}).Outcome,
              TConversionCheckOutcome::NoFile);
    EXPECT_TRUE(messages.shown.empty());
}

TEST(CsvLine, SplitsAtEverySeparatorDroppingOneFinalEmptyField) {
    EXPECT_EQ(SplitCsvLine("a;b"), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(SplitCsvLine("a;b;"), (std::vector<std::string>{"a", "b"}));
    // This splits into a and two empty fields, of which one is dropped.
    EXPECT_EQ(SplitCsvLine("a;;"), (std::vector<std::string>{"a", ""}));
    EXPECT_EQ(SplitCsvLine(";a"), (std::vector<std::string>{"", "a"}));
    // Quotes have no special meaning: the separator between them still splits, and they stay in
    // the fields.
    EXPECT_EQ(SplitCsvLine("\"a;b\""), (std::vector<std::string>{"\"a", "b\""}));
    EXPECT_TRUE(SplitCsvLine("").empty());
}

}  // namespace
}  // namespace qrv::drivercraft::testing
