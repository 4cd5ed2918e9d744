/*
 * Runs the editor control in a real Qt window and checks its typing, completion lists, folds, file
 * handling and searches. The fixture makes a host widget and a control set up for Lua with folding
 * on, so a test starts from an empty text. Key clicks go through the control's window as a user's
 * typing would; messages and direct calls set or read its state at once. A control with no window
 * is tested at the end, without the fixture.
 */
#include "editors/CScintilla.h"

#include <Qsci/qsciscintillabase.h>
#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>

#include "support/QtApplication.h"
#include "support/TempFolder.h"

using qrv::editors::CScintilla;
using qrv::editors::TSciNotification;
using Sci = QsciScintillaBase;

namespace {

constexpr const char* kTwoFunctions =
    "function a()\r\n"
    "  x = 1\r\n"
    "end\r\n"
    "function b()\r\n"
    "  if x then\r\n"
    "    y = 2\r\n"
    "  end\r\n"
    "end\r\n";

// As a base class it is constructed before the fixture's members, so the Qt application exists
// when host_ is built; a QWidget made without one aborts the program.
struct ApplicationFirst {
    ApplicationFirst() { TestApplication(); }
};

class ControlTest : public ::testing::Test, private ApplicationFirst {
protected:
    void SetUp() override {
        host_.resize(600, 400);
        ASSERT_NE(control_.CreateEditorWindow(&host_, 600, 400), nullptr);
        control_.SendEditor(Sci::SCI_SETLEXER, Sci::SCLEX_LUA);
        control_.SendEditor(Sci::SCI_SETCODEPAGE, 65001);
        // The Lua lexer folds on words it has styled as keywords, so without this list, or without
        // the "fold" property, no line would become a header.
        control_.SendEditor(Sci::SCI_SETKEYWORDS, 0, reinterpret_cast<intptr_t>("end function if then"));
        control_.SendEditor(Sci::SCI_SETEOLMODE, 0);
        control_.SendEditor(Sci::SCI_SETUSETABS, 0);
        control_.SendEditor(Sci::SCI_SETPROPERTY, reinterpret_cast<uintptr_t>("fold"),
                            reinterpret_cast<intptr_t>("1"));
        host_.show();
    }
    void Type(const char* keys) { QTest::keyClicks(control_.Window(), QString::fromUtf8(keys)); }
    bool Visible(int line) { return control_.SendEditor(Sci::SCI_GETLINEVISIBLE, line) != 0; }
    bool Expanded(int line) { return control_.SendEditor(Sci::SCI_GETFOLDEXPANDED, line) != 0; }
    // Raises the margin signal directly, so no pixel positions are needed. The modifiers are bits:
    // 1 is Shift, 2 is Ctrl, 3 is both.
    void MarginClick(int line, int modifiers) {
        const int position = int(control_.SendEditor(Sci::SCI_POSITIONFROMLINE, line));
        emit control_.Window()->SCN_MARGINCLICK(position, modifiers, CScintilla::kFoldMargin);
    }

    // Declared before control_ and so destroyed after it, since the control's window is a child of
    // this widget.
    QWidget host_;
    CScintilla control_;
};

TEST_F(ControlTest, ALibraryPrefixTypedAfterABlankRequestsCompletionAndOneGluedToOtherCharactersDoesNot) {
    Type("x = server.");
    EXPECT_TRUE(control_.IsCompletionRequested());
    EXPECT_EQ(control_.TypedWord(), "server.");

    control_.SetCompletionRequest(false);
    control_.ClearTypedWord();
    // The blank starts a new word, but "x=" belongs to that word too, so it is not a library
    // prefix.
    Type(" x=server.");
    EXPECT_FALSE(control_.IsCompletionRequested());
    EXPECT_EQ(control_.TypedWord(), "x=server.");
}

TEST_F(ControlTest, TheTenTwentyFifthCharacterOfOneWordStartsANewWord) {
    Type(std::string(1024, 'a').c_str());
    EXPECT_EQ(control_.TypedWord().size(), 1024u);
    // A word holds up to 1024 characters; the next one drops them and becomes the first of a new
    // word.
    Type("b");
    EXPECT_EQ(control_.TypedWord(), "b");
    Type(" c");
    EXPECT_EQ(control_.TypedWord(), "c");
}

TEST_F(ControlTest, EnterCopiesTheIndentationOfTheNearestLineAboveThatIsNotEmpty) {
    Type("        x = 1");
    QTest::keyClick(control_.Window(), Qt::Key_Return);
    EXPECT_EQ(control_.SendEditor(Sci::SCI_GETLINEINDENTATION, 1), 8);
    EXPECT_EQ(control_.CurrentPosition(), control_.SendEditor(Sci::SCI_GETLINEINDENTPOSITION, 1));
    // An empty line passes the indentation of the one above it on.
    control_.SendEditor(Sci::SCI_SETLINEINDENTATION, 1, 0);
    QTest::keyClick(control_.Window(), Qt::Key_Return);
    EXPECT_EQ(control_.SendEditor(Sci::SCI_GETLINEINDENTATION, 2), 8);
    EXPECT_EQ(control_.GetText(), "        x = 1\r\n\r\n        ");
}

TEST_F(ControlTest, EnterAtTheTopIndentsNothing) {
    QTest::keyClick(control_.Window(), Qt::Key_Return);
    EXPECT_EQ(control_.GetText(), "\r\n");
}

TEST_F(ControlTest, AReportedControlCharacterLeavesAloneAndTheTypingBeforeItStays) {
    Type("abc");
    const int64_t caret = control_.CurrentPosition();
    // Adding text by message raises no character notification, so it is handed over by hand; 2001
    // is SCN_CHARADDED. The handler must take the character out and bring the caret back.
    control_.SendEditor(Sci::SCI_ADDTEXT, 1, reinterpret_cast<intptr_t>("\x06"));
    TSciNotification added;
    added.Code = 2001;
    added.Ch = 6;
    control_.HandleNotify(added);
    EXPECT_EQ(control_.GetText(), "abc");
    EXPECT_EQ(control_.CurrentPosition(), caret);
    EXPECT_EQ(control_.TypedWord(), "abc");
}

TEST_F(ControlTest, WithTheCompletionListOpenTypedCharactersAreNotRecorded) {
    Type("string.");
    control_.ShowCompletionWords(0, "byte\nchar\n");
    ASSERT_TRUE(control_.IsCompletionListShown());
    control_.ClearTypedWord();
    Type("b");
    EXPECT_EQ(control_.TypedWord(), "");
}

TEST_F(ControlTest, CompletionWordsStayInTheirOwnOrderAndTypedLettersStillMatch) {
    Type("bit.");
    // Not sorted: the control must not take the list for a sorted one.
    control_.ShowCompletionWords(0, "BitToData\nBitFromData\nBitCast\n");
    ASSERT_TRUE(control_.IsCompletionListShown());
    // The four letters fit the third word alone, so Tab turns "BitC" into "BitCast" and leaves
    // "bit." as it is.
    Type("BitC");
    EXPECT_TRUE(control_.IsCompletionListShown());
    QTest::keyClick(control_.Window(), Qt::Key_Tab);
    EXPECT_EQ(control_.GetText(), "bit.BitCast");
}

TEST_F(ControlTest, AnEmptyCompletionListRightAfterAFullOneIsShownEmpty) {
    Type("bit.");
    control_.ShowCompletionWords(0, "BitToData\nBitFromData\n");
    control_.SendEditor(Sci::SCI_AUTOCCANCEL);
    Type(" sqlite3.");
    control_.ShowCompletionWords(0, "");
    EXPECT_TRUE(control_.IsCompletionListShown());
    // If words of the earlier list were still there, Tab would insert one.
    QTest::keyClick(control_.Window(), Qt::Key_Tab);
    EXPECT_EQ(control_.GetText(), "bit. sqlite3.");
}

TEST_F(ControlTest, ShiftCtrlMarginClickOpensAllTopFoldsWhenTheFirstIsClosedAndClosesThemWhenOpen) {
    control_.ReplaceAllText(kTwoFunctions);
    control_.CollapseAllFolds();
    ASSERT_FALSE(Visible(1));
    ASSERT_FALSE(Visible(4));
    MarginClick(5, 3);
    for (int line = 0; line < 8; ++line) EXPECT_TRUE(Visible(line)) << line;
    EXPECT_TRUE(Expanded(0));
    EXPECT_TRUE(Expanded(3));
    MarginClick(5, 3);
    EXPECT_FALSE(Expanded(0));
    EXPECT_FALSE(Expanded(3));
    EXPECT_FALSE(Visible(1));
    EXPECT_FALSE(Visible(4));
    EXPECT_TRUE(Visible(3));
}

TEST_F(ControlTest, MarginClicksByModifier) {
    control_.ReplaceAllText(kTwoFunctions);
    control_.CollapseAllFolds();
    MarginClick(3, 0);  // toggles the header alone
    EXPECT_TRUE(Expanded(3));
    EXPECT_TRUE(Visible(4));
    EXPECT_FALSE(Visible(5));
    MarginClick(3, 2);  // Ctrl on an open header closes it and its children
    EXPECT_FALSE(Expanded(3));
    EXPECT_FALSE(Expanded(4));
    MarginClick(3, 1);  // Shift opens it and its children
    EXPECT_TRUE(Expanded(4));
    EXPECT_TRUE(Visible(5));
    MarginClick(1, 0);  // no header: nothing
    EXPECT_FALSE(Expanded(0));
    // Other margins do nothing.
    emit control_.Window()->SCN_MARGINCLICK(0, 0, 1);
    EXPECT_FALSE(Expanded(0));
}

TEST_F(ControlTest, SavedFoldStatesComeBackAfterCollapsingExceptThatLineZeroComesBackClosed) {
    control_.ReplaceAllText(kTwoFunctions);
    ASSERT_EQ(control_.CountFoldHeaders(), 3);
    control_.CollapseAllFolds();
    control_.RevealAllLines();
    control_.OnFoldMarginClick(control_.SendEditor(Sci::SCI_POSITIONFROMLINE, 4), 0);
    const std::vector<int32_t> saved = control_.SaveFoldStates(10);
    EXPECT_EQ(saved, (std::vector<int32_t>{0, 3, -4}));
    EXPECT_EQ(control_.SaveFoldStates(2).size(), 2u);

    control_.CollapseAllFolds();
    control_.RestoreFoldStates(saved);
    EXPECT_FALSE(Expanded(0));
    EXPECT_TRUE(Expanded(3));
    EXPECT_FALSE(Expanded(4));
    EXPECT_TRUE(Visible(4));
    EXPECT_FALSE(Visible(5));
}

TEST_F(ControlTest, FoldItemsBeyondTheTextAreSkipped) {
    control_.ReplaceAllText(kTwoFunctions);
    const int32_t lines = control_.LineCount();
    const auto restored = [&](const std::vector<int32_t>& states) {
        control_.CollapseAllFolds();
        control_.RestoreFoldStates(states);
        std::vector<bool> shown;
        for (int line = 0; line < lines; ++line) {
            shown.push_back(Expanded(line));
            shown.push_back(Visible(line));
        }
        return shown;
    };
    const std::vector<bool> valid = restored({3});
    // Without this the test could pass with nothing restored at all.
    ASSERT_TRUE(Expanded(3));
    // INT32_MIN has no positive counterpart in 32 bits, and lines is one past the last index. The
    // 3 at the end shows that a bad item is skipped without ending the list.
    EXPECT_EQ(restored({INT32_MIN, INT32_MAX, lines, -lines, 3}), valid);
    EXPECT_EQ(control_.LineCount(), lines);
}

TEST_F(ControlTest, AClosedHeaderThatStopsBeingOneShowsItsFormerChildren) {
    control_.ReplaceAllText("function f()\r\n  x = 1\r\nend\r\n");
    control_.CollapseAllFolds();
    ASSERT_FALSE(Visible(1));
    // "function" becomes "functio": line 0 is no fold header any more.
    control_.SendEditor(Sci::SCI_DELETERANGE, 7, 1);
    // Restyles the whole text, so that the fold levels follow the deletion now and not at some
    // later paint.
    control_.SendEditor(Sci::SCI_COLOURISE, 0, -1);
    ASSERT_FALSE(control_.IsFoldHeader(0));
    EXPECT_TRUE(Visible(1));
    EXPECT_TRUE(Visible(2));
}

TEST_F(ControlTest, ReplacedTextCannotBeUndoneAndCountsAsNotModified) {
    Type("abc");
    control_.ReplaceAllText("x = 1\r\n");
    EXPECT_FALSE(control_.CanUndo());
    EXPECT_FALSE(control_.IsModified());
    EXPECT_EQ(control_.GetText(), "x = 1\r\n");
    EXPECT_EQ(control_.CurrentPosition(), 0);
}

class ControlFileTest : public ControlTest, public ::testing::WithParamInterface<size_t> {};

TEST_P(ControlFileTest, SaveAndLoadKeepEveryByte) {
    TTempFolder folder;
    std::string bytes;
    for (size_t i = 0; i < GetParam(); ++i) bytes += char('a' + i % 26);
    // A lone CR would come back changed if saving or loading converted line ends.
    if (!bytes.empty()) bytes[bytes.size() / 2] = '\r';
    control_.ReplaceAllText(bytes);
    // The caret is at 0 after a replace, so the x goes in front; it also makes the text modified
    // before the save.
    Type("x");
    ASSERT_TRUE(control_.SaveFile(folder / "out.lua"));
    EXPECT_FALSE(control_.IsModified());
    EXPECT_EQ(ReadWholeFile(folder / "out.lua"), "x" + bytes);

    control_.ReplaceAllText("other");
    ASSERT_TRUE(control_.LoadFile(folder / "out.lua"));
    EXPECT_EQ(control_.GetText(), "x" + bytes);
    EXPECT_FALSE(control_.CanUndo());
    EXPECT_FALSE(control_.IsModified());
}

// With the typed x the files are 1, kFileBlock, kFileBlock + 1 and 2 * kFileBlock + 6 bytes long,
// so one ends exactly on a block border and others run past it.
INSTANTIATE_TEST_SUITE_P(Sizes, ControlFileTest, ::testing::Values(0, CScintilla::kFileBlock - 1,
                                                                  CScintilla::kFileBlock, 2 * CScintilla::kFileBlock + 5));

TEST_F(ControlTest, AnEmptyTextSavesAnEmptyFile) {
    TTempFolder folder;
    WriteWholeFile(folder / "out.lua", "old");
    ASSERT_TRUE(control_.SaveFile(folder / "out.lua"));
    EXPECT_EQ(ReadWholeFile(folder / "out.lua"), "");
}

TEST_F(ControlTest, AFileThatCannotBeOpenedLeavesTextAndSavePoint) {
    TTempFolder folder;
    Type("abc");
    EXPECT_FALSE(control_.LoadFile(folder / "missing.lua"));
    EXPECT_FALSE(control_.SaveFile(folder / "no/such/folder.lua"));
    EXPECT_EQ(control_.GetText(), "abc");
    EXPECT_TRUE(control_.IsModified());
}

TEST_F(ControlTest, TargetSearchForwardsBackwardsAndByFlags) {
    control_.ReplaceAllText("abc ABC abcd");
    int64_t end = 0;
    // The matches start at 0, 4 and 8. Flag 4 matches case and 2 whole words. From 1 on, no flags
    // find "ABC"; with case it is the start of "abcd"; with both there is nothing.
    EXPECT_EQ(control_.SearchInRange(0, 1, 12, "abc", &end), 4);
    EXPECT_EQ(end, 7);
    EXPECT_EQ(control_.SearchInRange(4, 1, 12, "abc", &end), 8);
    EXPECT_EQ(control_.SearchInRange(4 | 2, 1, 12, "abc", &end), -1);
    // A start above the end searches backwards: from 12 the first match met is at 8, from 7 it is
    // "ABC", which ends at 7.
    EXPECT_EQ(control_.SearchInRange(0, 12, 0, "abc", &end), 8);
    EXPECT_EQ(control_.SearchInRange(0, 7, 0, "abc", &end), 4);
    EXPECT_EQ(control_.SearchInRange(0, 0, 12, "", &end), -1);
}

TEST(ControlWithoutWindow, AnswersNothing) {
    CScintilla control;
    EXPECT_EQ(control.SendEditor(Sci::SCI_GETLENGTH), 0);
    EXPECT_EQ(control.GetText(), "");
    EXPECT_FALSE(control.CanUndo());
    control.InsertText(0, "x");
    EXPECT_EQ(control.CountFoldHeaders(), 0);
}

TEST_F(ControlTest, TheWindowIsTheHostsAndGoesWhenDestroyed) {
    EXPECT_EQ(control_.Window()->parentWidget(), &host_);
    control_.DestroyEditorWindow();
    EXPECT_EQ(control_.Window(), nullptr);
    // No event loop runs in between, so the window must be gone at once, not just due for
    // deletion.
    EXPECT_TRUE(host_.findChildren<QsciScintillaBase*>().isEmpty());
}

}  // namespace
