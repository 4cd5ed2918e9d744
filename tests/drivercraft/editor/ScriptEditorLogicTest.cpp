/*
 * Checks the script editor's logic without opening a window. A stored value is the encoded script,
 * optionally followed by {:::} and a comma-separated list of fold states; OpenStoredScript takes
 * it apart and ClosedStoredScript builds it again. The compile cases write the script to
 * SCRIPTFILES/TEMPLUA in a temporary data folder and turn the engine's message into a marker line
 * and a text for the user. The rest covers the find bar's history and its F3 rule.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "DrivercraftTestSupport.h"
#include "editor/ScriptEditorLogic.h"
#include "editors/core/EditorKind.h"
#include "editors/core/SearchState.h"
#include "model/Dkutils.h"
#include "win/TextCodec.h"

namespace qrv::drivercraft::testing {
namespace {

const std::string kDefault = editors::kDefaultConversionScript;

TEST(StoredScript, AnEmptyValueOpensTheDefaultScriptAndClosesAsItsEncodedText) {
    const TOpenedScript opened = OpenStoredScript("");
    EXPECT_EQ(opened.Text, kDefault);
    EXPECT_TRUE(opened.FoldStates.empty());
    // An unedited default does not go back to the empty value it came from. With no fold states
    // the marker is left out as well.
    EXPECT_EQ(ClosedStoredScript("", false, opened.Text, {}), EncodeText64(kDefault));
    EXPECT_EQ(ClosedStoredScript("", false, opened.Text, {2, -5}), EncodeText64(kDefault) + "{:::}2,-5");
}

TEST(StoredScript, FoldStatesFollowTheMarker) {
    const std::string encoded = EncodeText64("a\r\nb\r\n");
    // A marker with nothing after it reads the same as no marker: no fold states.
    EXPECT_TRUE(OpenStoredScript(encoded + "{:::}").FoldStates.empty());
    EXPECT_EQ(OpenStoredScript(encoded + "{:::}0,-3,7").FoldStates, (std::vector<int32_t>{0, -3, 7}));
    EXPECT_EQ(OpenStoredScript(encoded + "{:::}0,-3,7").Text, "a\r\nb\r\n");
    EXPECT_TRUE(OpenStoredScript(encoded).FoldStates.empty());
}

TEST(StoredScript, ALoneFinalCarriageReturnGetsItsLineFeed) {
    EXPECT_EQ(OpenStoredScript(EncodeText64("x = 1\r")).Text, "x = 1\r\n");
    EXPECT_EQ(OpenStoredScript(EncodeText64("x = 1\n")).Text, "x = 1\n");
}

TEST(StoredScript, ClosingWithUncompiledChangesReturnsTheInput) {
    // With the flag set, the new text and folds are dropped and the input comes back verbatim,
    // marker included. With it clear, the text is encoded and a missing final CR LF is added, so
    // an empty text is stored as one line end.
    EXPECT_EQ(ClosedStoredScript("stored{:::}1", true, "other\r\n", {4}), "stored{:::}1");
    EXPECT_EQ(ClosedStoredScript("stored", false, "x = 1", {}), EncodeText64("x = 1\r\n"));
    EXPECT_EQ(ClosedStoredScript("stored", false, "", {}), EncodeText64("\r\n"));
}

class Compile : public ::testing::Test {
protected:
    Compile() { std::filesystem::create_directory(Data / "SCRIPTFILES"); }
    TCompileOutcome Run(const std::string& text) { return CompileConversionScript(text, Data.Path(), services); }

    TTempFolder Data;
    // Declared before services, which keeps its address.
    RecordingMessages messages;
    ProgramServices services{nullptr, &messages};
};

std::string Lines(int blank, const std::string& last) {
    std::string text;
    for (int i = 0; i < blank; ++i) text += "\r\n";
    return text + last + "\r\n";
}

// The marker counts from 0, the message from 1.
TEST_F(Compile, TheMarkerGoesOnTheFaultyLineAndTheMessageNamesIt) {
    for (const int line : {1, 2, 3, 10}) {
        const TCompileOutcome outcome = Run(Lines(line - 1, "x = = 1"));
        EXPECT_FALSE(outcome.Compiled);
        EXPECT_EQ(outcome.MarkerLine, line - 1) << line;
        EXPECT_EQ(outcome.MessageLine,
                  "Ошибка компиляции в строке " + std::to_string(line) + ": unexpected symbol near '='");
    }
}

// The file ends every line with CR LF: an error at the end of the text is
// named on the text's last line, not on the empty one after it.
TEST_F(Compile, AnErrorAtTheEndOfTheTextFallsOnItsLastLine) {
    const TCompileOutcome outcome = Run("function f()\nreturn 1");
    EXPECT_FALSE(outcome.Compiled);
    EXPECT_EQ(outcome.MarkerLine, 1);
    // rfind with position 0 tests for a prefix, which leaves the rest of the engine's wording
    // open.
    EXPECT_EQ(outcome.MessageLine.rfind("Ошибка компиляции в строке 2: 'end' expected", 0), 0u) << outcome.MessageLine;
}

TEST_F(Compile, AMessageHoldingAColonKeepsItsLine) {
    // The message text itself holds colons, so the line number must be cut off at the front of the
    // message, not at its last colon.
    const TCompileOutcome outcome = Run(Lines(9, "x = ::y"));
    EXPECT_EQ(outcome.MarkerLine, 9);
    EXPECT_EQ(outcome.MessageLine, "Ошибка компиляции в строке 10: unexpected symbol near '::'");
}

TEST_F(Compile, ASuccessSaysSoAndTheFileHoldsWindows1251WithCrLf) {
    // The input has a bare line feed and no final line end; the file must have CR LF in both
    // places.
    const TCompileOutcome outcome = Run("-- Поле\nreturn 1");
    EXPECT_TRUE(outcome.Compiled);
    EXPECT_EQ(outcome.MessageLine, "Компиляция прошла успешно");
    EXPECT_EQ(ReadWholeFile(Data / "SCRIPTFILES/TEMPLUA"), win::Utf8ToWindows1251("-- Поле\r\nreturn 1\r\n"));
}

// A fresh data folder's first compile makes SCRIPTFILES; only where no
// such folder can be made is the file not written.
TEST_F(Compile, AFreshDataFolderCompilesAndOnlyAnUnmakeableFolderFails) {
    // remove deletes a folder only while it is empty, which holds before the first compile.
    // Afterwards TEMPLUA lies in it, hence remove_all below.
    std::filesystem::remove(Data / "SCRIPTFILES");
    const TCompileOutcome first = Run("return 1");
    EXPECT_TRUE(first.Compiled);
    EXPECT_EQ(first.MessageLine, "Компиляция прошла успешно");
    EXPECT_EQ(ReadWholeFile(Data / "SCRIPTFILES/TEMPLUA"), "return 1\r\n");

    std::filesystem::remove_all(Data / "SCRIPTFILES");
    WriteWholeFile(Data / "SCRIPTFILES", "a file in the folder's place");
    const TCompileOutcome outcome = Run("return 1");
    EXPECT_FALSE(outcome.Compiled);
    // There is no faulty line in this case: the marker stays 0 and the message names no line.
    EXPECT_EQ(outcome.MarkerLine, 0);
    EXPECT_EQ(outcome.MessageLine, "Ошибка компиляции Неизвестное исключение во время компиляции");
}

TEST(CompileMessage, IsReadOnTheChunkNameAlsoWhenTheEngineShortenedIt) {
    // Lua cuts a long chunk name down to three dots and its tail. A shortened name is accepted
    // when that tail ends the real path: ...ddd/SCRIPTFILES/TEMPLUA does,
    // ...xyz/SCRIPTFILES/TEMPLUA does not.
    const std::string deep = "/tmp/" + std::string(80, 'd') + "/SCRIPTFILES/TEMPLUA";
    const std::optional<TChunkMessage> shortened = ReadChunkMessage("...ddd/SCRIPTFILES/TEMPLUA:12: a: b", deep);
    ASSERT_TRUE(shortened);
    EXPECT_EQ(shortened->Line, "12");
    EXPECT_EQ(shortened->Text, "a: b");
    EXPECT_FALSE(ReadChunkMessage("...xyz/SCRIPTFILES/TEMPLUA:12: a", deep));
    EXPECT_FALSE(ReadChunkMessage("/c:/x:12: a", "/c:/y"));
    // The path holds a colon of its own, so the name has to be matched whole before the line
    // number is looked for. A non-number in that place, as in the last case, gives no result.
    const std::optional<TChunkMessage> colonPath = ReadChunkMessage("/c:/y:3: t", "/c:/y");
    ASSERT_TRUE(colonPath);
    EXPECT_EQ(colonPath->Line, "3");
    EXPECT_FALSE(ReadChunkMessage("/c:/y:x: t", "/c:/y"));
}

TEST(CompileMessage, ALongDataFolderStillGivesTheLine) {
    TTempFolder root;
    // Seventy characters on top of the temporary path make the engine shorten the chunk name
    // itself, so this runs the matching above on a real message.
    const std::string data = root / std::string(70, 'd');
    std::filesystem::create_directories(data + "/SCRIPTFILES");
    RecordingMessages messages;
    const TCompileOutcome outcome =
        CompileConversionScript(Lines(4, "x = = 1"), data, ProgramServices{nullptr, &messages});
    EXPECT_EQ(outcome.MarkerLine, 4);
    EXPECT_EQ(outcome.MessageLine, "Ошибка компиляции в строке 5: unexpected symbol near '='");
}

TEST(FindBar, HistoryKeepsThirtyAndHandsOnEntriesOneToNine) {
    std::vector<std::string> history;
    // Adds t0 to t30, one more than the limit. The newest goes to the front and t0 drops off the
    // end.
    for (int i = 0; i < 31; ++i) editors::AddToHistory(history, "t" + std::to_string(i), editors::kFindBarHistoryLimit);
    ASSERT_EQ(history.size(), 30u);
    EXPECT_EQ(history.front(), "t30");
    EXPECT_EQ(history.back(), "t1");
    // Entry 0, the newest, is left out: the text runs from entry 1 to entry 9, so a history of one
    // entry gives an empty text.
    EXPECT_EQ(FindBarHistoryText(history), "t29\r\nt28\r\nt27\r\nt26\r\nt25\r\nt24\r\nt23\r\nt22\r\nt21");
    EXPECT_EQ(FindBarHistoryText({"only"}), "");
}

TEST(FindBar, F3SearchesWithTheBarOpenOrWithASearchText) {
    EXPECT_FALSE(FindNextSearches(false, ""));
    EXPECT_TRUE(FindNextSearches(false, "x"));
    EXPECT_TRUE(FindNextSearches(true, ""));
}

}  // namespace
}  // namespace qrv::drivercraft::testing
