/*
 * Drives the replace, search and confirmation dialogs directly, with no editor behind them. Some
 * tests set properties and read the controls back. Tests of closing queue a step in TUiSteps
 * before exec() or Answer(), and that step presses a button or key on the open dialog. Two
 * parameterised suites take the confirmation dialog through a table of buttons and a table of
 * positions. Each test calls TestApplication() ahead of its first widget, since Qt widgets need an
 * application object.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "editors/MyConfirmReplaceDialog.h"
#include "editors/MyTextReplaceDialog.h"
#include "support/QtApplication.h"

using namespace qrv::editors;

namespace {

std::vector<std::string> Items(const QComboBox* box) {
    std::vector<std::string> items;
    for (int i = 0; i < box->count(); ++i) items.push_back(box->itemText(i).toStdString());
    return items;
}

// The brackets prove that a caption went through the translation function: a text set past it
// would come back bare.
std::string Bracketed(std::string_view literal) { return "[" + std::string(literal) + "]"; }

TEST(ReplaceDialog, PropertiesReachTheControlsAndComeBack) {
    TestApplication();
    TMyTextReplaceDialog dialog;
    EXPECT_FALSE(dialog.SearchBackwards());
    dialog.SetSearchBackwards(true);
    dialog.SetSearchCaseSensitive(true);
    dialog.SetSearchWholeWords(true);
    dialog.SetSearchText("abc");
    dialog.SetReplaceText("yy");
    EXPECT_TRUE(dialog.rbBackward->isChecked());
    EXPECT_TRUE(dialog.cbSearchCaseSensitive->isChecked());
    // No setter above touches this option, so a tick here would mean that one of them changed the
    // wrong box.
    EXPECT_FALSE(dialog.cbSearchFromCursor->isChecked());
    EXPECT_TRUE(dialog.SearchWholeWords());
    EXPECT_EQ(dialog.cbSearchText->currentText(), "abc");
    EXPECT_EQ(dialog.ReplaceText(), "yy");
    dialog.SetSearchBackwards(false);
    EXPECT_FALSE(dialog.SearchBackwards());
    // isVisibleTo asks whether the box would show if the dialog did, so the check works on a
    // dialog that is not on screen.
    EXPECT_FALSE(dialog.cbRegularExpression->isVisibleTo(&dialog));
    EXPECT_EQ(dialog.size(), QSize(403, 215));
}

TEST(ReplaceDialog, TextsComeThroughTheTranslation) {
    TestApplication();
    TMyTextReplaceDialog dialog;
    dialog.TranslateTexts(Bracketed);
    EXPECT_EQ(dialog.windowTitle(), "[Поиск и замена текста]");
    EXPECT_EQ(dialog.Label2->text(), "[Заменить на]");
    EXPECT_EQ(dialog.btnOK->text(), "[Выполнить]");
    EXPECT_EQ(dialog.rbBackward->text(), "[Назад]");
}

TEST(ReplaceDialog, HistoriesGiveTenLinesAndTakeTheLinesOfATextEndedAnyWay) {
    TestApplication();
    TMyTextReplaceDialog dialog;
    std::string history;
    // Even numbers end in CR LF and odd ones in LF, so one history mixes both endings.
    for (int i = 0; i < 12; ++i) history += "t" + std::to_string(i) + (i % 2 ? "\n" : "\r\n");
    dialog.SetSearchTextHistory(history);
    EXPECT_EQ(dialog.cbSearchText->count(), 12);
    // The list holds all twelve lines, but the getter joins just the first ten with CR LF and puts
    // none after the last.
    EXPECT_EQ(dialog.SearchTextHistory(), "t0\r\nt1\r\nt2\r\nt3\r\nt4\r\nt5\r\nt6\r\nt7\r\nt8\r\nt9");
    // A lone CR splits lines too and comes back as CR LF.
    dialog.SetReplaceTextHistory("a\rb");
    EXPECT_EQ(dialog.ReplaceTextHistory(), "a\r\nb");
}

TEST(ReplaceDialog, AcceptPutsBothTextsOnTopAndTheSpellingLastUsedWins) {
    TestApplication();
    TMyTextReplaceDialog dialog;
    dialog.SetSearchTextHistory("x\r\nabc\r\ny");
    dialog.SetReplaceTextHistory("r");
    dialog.SetSearchText("Abc");
    dialog.SetReplaceText("s");
    TUiSteps steps;
    steps.OnModal<TMyTextReplaceDialog>([](TMyTextReplaceDialog* d) { QTest::mouseClick(d->btnOK, Qt::LeftButton); });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    // "Abc" matches the stored "abc" without regard to case, so the old entry goes and the new
    // spelling takes the top: x, abc, y becomes Abc, x, y.
    EXPECT_EQ(Items(dialog.cbSearchText), (std::vector<std::string>{"Abc", "x", "y"}));
    EXPECT_EQ(Items(dialog.cbReplaceText), (std::vector<std::string>{"s", "r"}));
    EXPECT_EQ(dialog.SearchText(), "Abc");
}

TEST(ReplaceDialog, CancelLeavesTheHistories) {
    TestApplication();
    TMyTextReplaceDialog dialog;
    dialog.SetSearchText("abc");
    TUiSteps steps;
    steps.OnModal<TMyTextReplaceDialog>([](TMyTextReplaceDialog* d) { QTest::keyClick(d, Qt::Key_Escape); });
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    EXPECT_EQ(dialog.cbSearchText->count(), 0);
}

TEST(SearchDialog, AnEmptyTextGoesIntoNoHistory) {
    TestApplication();
    TMyTextSearchDialog dialog;
    TUiSteps steps;
    steps.OnModal<TMyTextSearchDialog>([](TMyTextSearchDialog* d) { QTest::mouseClick(d->btnOK, Qt::LeftButton); });
    // OK on an empty text still accepts the dialog; just the history entry is left out.
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_EQ(dialog.cbSearchText->count(), 0);
    EXPECT_EQ(dialog.size(), QSize(384, 183));
}

struct AnswerCase {
    const char* button;
    int result;
};

class ConfirmAnswers : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(ConfirmAnswers, EachButtonGivesItsResult) {
    TestApplication();
    // On the heap so that the test picks the moment of destruction: ConfirmReplaceDialog must
    // point to the dialog while it lives and be null after the delete.
    auto* dialog = new TMyConfirmReplaceDialog;
    EXPECT_EQ(ConfirmReplaceDialog, dialog);
    const std::string button = GetParam().button;
    TUiSteps steps;
    steps.OnModal<TMyConfirmReplaceDialog>([button](TMyConfirmReplaceDialog* d) {
        // "Escape" stands for the key; the other names are looked up as object names of child
        // buttons.
        if (button == "Escape")
            QTest::keyClick(d, Qt::Key_Escape);
        else
            QTest::mouseClick(d->findChild<QPushButton*>(QString::fromStdString(button)), Qt::LeftButton);
    });
    EXPECT_EQ(dialog->Answer(), GetParam().result);
    delete dialog;
    EXPECT_EQ(ConfirmReplaceDialog, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Buttons, ConfirmAnswers,
                         ::testing::Values(AnswerCase{"btnReplace", TMyConfirmReplaceDialog::mrYes},
                                           AnswerCase{"btnSkip", TMyConfirmReplaceDialog::mrNo},
                                           AnswerCase{"btnCancel", TMyConfirmReplaceDialog::mrCancel},
                                           AnswerCase{"btnReplaceAll", TMyConfirmReplaceDialog::mrYesToAll},
                                           AnswerCase{"Escape", TMyConfirmReplaceDialog::mrCancel}));

TEST(ConfirmDialog, TheLabelNamesTheReplacementAndTheButtonsAreTranslated) {
    TestApplication();
    TMyConfirmReplaceDialog dialog;
    dialog.TranslateTexts(Bracketed);
    dialog.PrepareShow(QRect(0, 0, 800, 600), 10, 20, 36, "yy", "Заменить на \"%s\"?");
    // No brackets here, unlike the captions below: PrepareShow puts the replacement into the
    // template as passed, without translating it.
    EXPECT_EQ(dialog.lblConfirmation->text(), "Заменить на \"yy\"?");
    EXPECT_EQ(dialog.btnReplaceAll->text(), "[Все]");
    EXPECT_EQ(dialog.windowTitle(), "[Подтверждение замены]");
}

// An editor rectangle, the x of the match, the top y1 and bottom y2 of its line, and the expected
// top left corner of the dialog.
struct PlaceCase {
    QRect editor;
    int x, y1, y2;
    QPoint expected;
};

class ConfirmPlacement : public ::testing::TestWithParam<PlaceCase> {};

// The dialog is 329 x 100.
TEST_P(ConfirmPlacement, StandsOverTheEditorBesideTheMatch) {
    TestApplication();
    TMyConfirmReplaceDialog dialog;
    const PlaceCase& c = GetParam();
    dialog.PrepareShow(c.editor, c.x, c.y1, c.y2, "", "%s");
    EXPECT_EQ(dialog.pos(), c.expected);
}

// The gap to the line is 4 pixels: 116 + 4 = 120 below it, and 235 - 4 - 100 = 131 above it. At
// the right edge x is cut to 100 + 600 - 329 = 371. In the editor 200 wide the centring offset is
// (200 - 329) / 2 = -64, since the division drops the fraction towards zero, which gives x = 36;
// rounding down would give 35.
INSTANTIATE_TEST_SUITE_P(
    Geometry, ConfirmPlacement,
    ::testing::Values(
        // Below the line while it lies in the upper two thirds.
        PlaceCase{QRect(100, 50, 600, 300), 200, 100, 116, QPoint(200, 120)},
        // Line bottom exactly at two thirds (50 + 200): still below.
        PlaceCase{QRect(100, 50, 600, 300), 200, 234, 250, QPoint(200, 254)},
        // One pixel lower: above the line.
        PlaceCase{QRect(100, 50, 600, 300), 200, 235, 251, QPoint(200, 131)},
        // Kept inside a wide editor at its right edge.
        PlaceCase{QRect(100, 50, 600, 300), 650, 100, 116, QPoint(371, 120)},
        // Centred on an editor narrower than the dialog (truncating).
        PlaceCase{QRect(100, 50, 200, 300), 150, 100, 116, QPoint(36, 120)},
        // As wide as the dialog: centred too.
        PlaceCase{QRect(100, 50, 329, 300), 300, 100, 116, QPoint(100, 120)}));

}  // namespace
