/*
 * Runs editor windows through searches and replacements and compares what the user would see. A
 * callback given to Run works the window and copies selections, messages and texts into locals,
 * which are checked after Run returns. Find tests press the bar's buttons through FindBar and take
 * snapshots with Look. Replace tests go through ReplaceTest::Replace, which queues the answers to
 * the modal dialogs before it clicks the button that opens them. Remembered settings are read from
 * the fixture's context.
 */
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

#include "editors/MyConfirmReplaceDialog.h"
#include "editors/MyTextReplaceDialog.h"
#include "tests/server/editors/EditorFixture.h"

namespace editors_test {
namespace {

using qrv::config::EncodeScriptText;

// A snapshot after one search. The selection and the message are compared together, because a
// failed search can leave the old selection standing and differ in the message alone.
struct Seen {
    TTextSelection selection;
    std::string message;
    bool operator==(const Seen&) const = default;
};

// Lets a failed comparison print the ranges and messages in readable form instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Seen& s) {
    return out << "{" << s.selection.Start << "," << s.selection.End << " '" << s.message << "'}";
}

Seen Look(TFORMProgramsyn& f) { return {f.Control().GetSelectionRange(), f.lblMessage->text().toStdString()}; }

// Opens the find bar, types the text and presses a search button.
void FindBar(TFORMProgramsyn& f, const char* text, QToolButton* TFORMProgramsyn::*button) {
    // Just a hidden bar gets the click, so repeated calls go on in the bar that is already open.
    if (!f.grbFind->isVisible()) QTest::mouseClick(f.tbSearch, Qt::LeftButton);
    f.cbSearchText->setEditText(QString::fromUtf8(text));
    // The button is a pointer to member, so the caller picks the direction and the window is
    // supplied here.
    QTest::mouseClick(f.*button, Qt::LeftButton);
}

struct FindCase {
    TEditorKind kind;
    std::vector<Seen> seen;  // after each of three searches downwards
};

class FindDownTest : public EditorTest, public ::testing::WithParamInterface<FindCase> {};

TEST_P(FindDownTest, AbcAbcDownwardsThreeTimes) {
    std::vector<Seen> seen;
    std::string caption;
    Run(GetParam().kind, EncodeScriptText("abc abc"), [&](TFORMProgramsyn& f) {
        for (int i = 0; i < 3; ++i) {
            FindBar(f, "abc", &TFORMProgramsyn::tbFindDown);
            seen.push_back(Look(f));
        }
        caption = f.cbSearchCaseSensitive->text().toStdString();
        SaveScreenshot(f, std::string(f.Kind().ObjectName) + "-find-bar.png");
    });
    EXPECT_EQ(seen, GetParam().seen);
    // Only the conversion editor captions the bar's options in Russian.
    EXPECT_EQ(caption, GetParam().kind == TEditorKind::Program ? "Register" : "Регистр");
}

// The editors part at the third search, when no match is left. The program editor keeps the second
// match selected and reports the failure; the conversion editor drops the selection to 0,0 and
// shows no message.
INSTANTIATE_TEST_SUITE_P(
    Editors, FindDownTest,
    ::testing::Values(FindCase{TEditorKind::Program,
                               {{{0, 3}, "Текст найден в строке 1"},
                                {{4, 7}, "Текст найден в строке 1"},
                                {{4, 7}, "Текст не найден"}}},
                      FindCase{TEditorKind::Conversion,
                               {{{0, 3}, "Текст найден в строке 1"},
                                {{4, 7}, "Текст найден в строке 1"},
                                {{0, 0}, ""}}}));

TEST_F(EditorTest, UpwardsFromTheSecondOverlappingAndTheOptions) {
    std::vector<Seen> seen;
    // Offsets for the ranges below: abc at 0 and 4, CR LF at 7 and 8, aaa at 9, ABC at 13, abcd at
    // 17.
    Run(TEditorKind::Program, EncodeScriptText("abc abc\r\naaa ABC abcd"), [&](TFORMProgramsyn& f) {
        FindBar(f, "abc", &TFORMProgramsyn::tbFindDown);
        FindBar(f, "abc", &TFORMProgramsyn::tbFindDown);
        FindBar(f, "abc", &TFORMProgramsyn::tbFindUp);
        seen.push_back(Look(f));
        FindBar(f, "aa", &TFORMProgramsyn::tbFindDown);
        // The first search for "aa" takes 9 to 11 and this one 10 to 12, so a search goes on one
        // character after the start of the last match, not after its end.
        FindBar(f, "aa", &TFORMProgramsyn::tbFindDown);
        seen.push_back(Look(f));
        FindBar(f, "ABC", &TFORMProgramsyn::tbFindUp);  // case off: the abc before it
        seen.push_back(Look(f));
        f.cbSearchCaseSensitive->setChecked(true);
        FindBar(f, "ABC", &TFORMProgramsyn::tbFindDown);
        seen.push_back(Look(f));
        f.cbSearchCaseSensitive->setChecked(false);
        f.cbSearchWholeWords->setChecked(true);
        // Behind the selected ABC there is just "abcd", which is no whole word, so the search
        // fails and the selection stays at 13 to 16.
        FindBar(f, "abc", &TFORMProgramsyn::tbFindDown);
        seen.push_back(Look(f));
    });
    EXPECT_EQ(seen, (std::vector<Seen>{{{0, 3}, "Текст найден в строке 1"},
                                       {{10, 12}, "Текст найден в строке 2"},
                                       {{4, 7}, "Текст найден в строке 1"},
                                       {{13, 16}, "Текст найден в строке 2"},
                                       {{13, 16}, "Текст не найден"}}));
    // The context holds the boxes as they were left: whole words ticked last, case ticked and then
    // cleared.
    EXPECT_TRUE(context.Program.Search.WholeWords);
    EXPECT_FALSE(context.Program.Search.CaseSensitive);
}

TEST_F(EditorTest, TheFirstSearchStartsAtTheTopUnlessFromTheCursor) {
    std::vector<Seen> seen;
    Run(TEditorKind::Program, EncodeScriptText("abc abc abc"), [&](TFORMProgramsyn& f) {
        f.Control().SetSelection(5, 5);
        // The caret at 5 is ignored: the first search begins at the top and finds 0 to 3.
        FindBar(f, "abc", &TFORMProgramsyn::tbFindDown);
        seen.push_back(Look(f));
        QTest::mouseClick(f.tbCloseFind, Qt::LeftButton);
        f.Control().SetSelection(5, 5);
        // Opened here so that the box is ticked on the open bar before the search; FindBar then
        // skips its own click. From caret 5 the match at 4 already lies behind, so 8 to 11 is
        // next.
        QTest::mouseClick(f.tbSearch, Qt::LeftButton);
        f.cbSearchFromCursor->setChecked(true);
        FindBar(f, "abc", &TFORMProgramsyn::tbFindDown);
        seen.push_back(Look(f));
    });
    EXPECT_EQ(seen, (std::vector<Seen>{{{0, 3}, "Текст найден в строке 1"}, {{8, 11}, "Текст найден в строке 1"}}));
}

TEST_F(EditorTest, TheBarKeepsThirtyTextsTheSpellingLastUsedWinsAndTheDialogGetsTen) {
    std::vector<std::string> top;
    // Starts at -1, a count no list can have, so a dialog that never opened cannot pass for an
    // empty one.
    int barCount = 0;
    int dialogCount = -1;
    Run(TEditorKind::Program, EncodeScriptText("abc"), [&](TFORMProgramsyn& f) {
        // One text more than the bar keeps, so t0 falls out. The temporary string lives until
        // FindBar returns, which keeps the c_str() pointer valid.
        for (int i = 0; i < 31; ++i) FindBar(f, ("t" + std::to_string(i)).c_str(), &TFORMProgramsyn::tbFindDown);
        FindBar(f, "abc", &TFORMProgramsyn::tbFindDown);
        // Replaces "abc" instead of joining it: the list is then Abc followed by t30 down to t2,
        // which makes 30. Two separate spellings would put "abc" second instead of t30.
        FindBar(f, "Abc", &TFORMProgramsyn::tbFindDown);
        barCount = f.cbSearchText->count();
        for (int i = 0; i < 2; ++i) top.push_back(f.cbSearchText->itemText(i).toStdString());
        TUiSteps steps;
        steps.OnModal<TMyTextReplaceDialog>([&](TMyTextReplaceDialog* d) {
            dialogCount = d->cbSearchText->count();
            // The click on tbReplace does not return while the modal dialog is open, so the step
            // has to close it.
            d->reject();
        });
        QTest::mouseClick(f.tbReplace, Qt::LeftButton);
    });
    EXPECT_EQ(barCount, 30);
    EXPECT_EQ(top, (std::vector<std::string>{"Abc", "t30"}));
    EXPECT_EQ(dialogCount, 10);
}

TEST_F(EditorTest, EnterInTheFindFieldSearchesInTheProgramEditorOnly) {
    Seen program, conversion;
    for (TEditorKind kind : {TEditorKind::Program, TEditorKind::Conversion}) {
        Run(kind, EncodeScriptText("x abc"), [&](TFORMProgramsyn& f) {
            QTest::mouseClick(f.tbSearch, Qt::LeftButton);
            f.cbSearchText->setEditText("abc");
            // The caret and the message are reset before the key press, so 0,0 with an empty
            // message can only mean that Enter started no search.
            f.Control().SetSelection(0, 0);
            f.lblMessage->clear();
            QTest::keyClick(f.cbSearchText, Qt::Key_Return);
            (kind == TEditorKind::Program ? program : conversion) = Look(f);
        });
    }
    EXPECT_EQ(program, (Seen{{2, 5}, "Текст найден в строке 1"}));
    EXPECT_EQ(conversion, (Seen{{0, 0}, ""}));
}

TEST_F(EditorTest, CtrlFAndF3GoThroughTheTimer) {
    std::vector<Seen> seen;
    bool barShown = false;
    Run(TEditorKind::Program, EncodeScriptText("abc abc"), [&](TFORMProgramsyn& f) {
        // F3 with the bar hidden and no earlier search does nothing.
        f.Control().SetSelection(4, 4);
        QTest::keyClick(f.Control().Window(), Qt::Key_F3);
        f.Timer1Timer();
        seen.push_back(Look(f));
        // The selected "abc" is what Ctrl+F is expected to carry into the search field.
        f.Control().SetSelection(0, 3);
        QTest::keyClick(f.Control().Window(), Qt::Key_F, Qt::ControlModifier);
        // The key press only leaves a request; the bar opens when the timer handler runs. The test
        // calls the handler itself instead of waiting for the timer.
        EXPECT_TRUE(f.FindRequest);
        f.Timer1Timer();
        barShown = f.grbFind->isVisible();
        EXPECT_EQ(f.cbSearchText->currentText(), "abc");
        QTest::keyClick(f.Control().Window(), Qt::Key_F3);
        f.Timer1Timer();
        seen.push_back(Look(f));
        // The shortcuts must not reach the text as typed characters or replace the selection.
        EXPECT_EQ(f.Control().GetText(), "abc abc");
    });
    EXPECT_TRUE(barShown);
    EXPECT_EQ(seen, (std::vector<Seen>{{{4, 4}, ""}, {{0, 3}, "Текст найден в строке 1"}}));
}

// A replacement run answering each question as given; the label of the
// first question.
struct ReplaceRun {
    std::string text;
    // Object names of the buttons to press, one for each expected question, in the order of the
    // questions.
    std::vector<std::string> buttons;
    bool backwards = false;
};

struct ReplaceOutcome {
    std::string text;
    TTextSelection selection;
    size_t questions = 0;
    std::string label;
    // The text after each undo step, the latest change undone first.
    std::vector<std::string> undone;
};

class ReplaceTest : public EditorTest {
protected:
    ReplaceOutcome Replace(const ReplaceRun& run, const char* search, const char* replacement) {
        ReplaceOutcome out;
        Run(TEditorKind::Program, EncodeScriptText(run.text), [&](TFORMProgramsyn& f) {
            // An upward run has to begin behind the last match, so the caret goes to the end and
            // the search is told to start from it. Both happen before the replace dialog opens.
            if (run.backwards) {
                context.Program.Search.FromCursor = true;
                f.Control().SetSelection(f.Control().GetText().size(), f.Control().GetText().size());
            }
            TUiSteps steps;
            steps.OnModal<TMyTextReplaceDialog>([&](TMyTextReplaceDialog* d) {
                d->SetSearchText(search);
                d->SetReplaceText(replacement);
                d->SetSearchBackwards(run.backwards);
                QTest::mouseClick(d->btnOK, Qt::LeftButton);
            });
            // Queued after the step for the settings dialog, because the questions come up once
            // that dialog is accepted.
            for (const std::string& button : run.buttons)
                steps.OnModal<TMyConfirmReplaceDialog>([&, button](TMyConfirmReplaceDialog* d) {
                    // The count is raised on every question, but the label is taken at the first
                    // one alone.
                    if (out.questions++ == 0) out.label = d->lblConfirmation->text().toStdString();
                    QTest::mouseClick(d->findChild<QPushButton*>(QString::fromStdString(button)), Qt::LeftButton);
                });
            QTest::mouseClick(f.tbReplace, Qt::LeftButton);
            EXPECT_TRUE(steps.Done());
            // Text and selection are read before the undo loop, which changes both.
            out.text = f.Control().GetText();
            out.selection = f.Control().GetSelectionRange();
            while (f.Control().CanUndo()) {
                f.Control().SendEditor(Sci::SCI_UNDO);
                out.undone.push_back(f.Control().GetText());
            }
        });
        return out;
    }
};

TEST_F(ReplaceTest, YesTwiceReplacesBothAndEachReplacementUndoesAlone) {
    // The second undo alone brings back "x x": had both replacements been grouped, the list would
    // hold one entry.
    const ReplaceOutcome out = Replace({"x x", {"btnReplace", "btnReplace"}}, "x", "yy");
    EXPECT_EQ(out.text, "yy yy");
    EXPECT_EQ(out.questions, 2u);
    EXPECT_EQ(out.label, "Заменить на \"yy\"?");
    EXPECT_EQ(out.undone, (std::vector<std::string>{"yy x", "x x"}));
}

TEST_F(ReplaceTest, AllAtTheFirstQuestionAsksNoMore) {
    // The answer covers the match in question as well as those after it, so both are replaced
    // after one question.
    const ReplaceOutcome out = Replace({"x x", {"btnReplaceAll"}}, "x", "yy");
    EXPECT_EQ(out.text, "yy yy");
    EXPECT_EQ(out.questions, 1u);
}

TEST_F(ReplaceTest, NoSkipsAMatch) {
    // The first x stays as it is and the run moves on to the second instead of ending.
    const ReplaceOutcome out = Replace({"x x", {"btnSkip", "btnReplace"}}, "x", "yy");
    EXPECT_EQ(out.text, "x yy");
}

TEST_F(ReplaceTest, CancelLeavesTheTextWithTheFirstMatchSelected) {
    const ReplaceOutcome out = Replace({"x x", {"btnCancel"}}, "x", "yy");
    EXPECT_EQ(out.text, "x x");
    EXPECT_EQ(out.selection, (TTextSelection{0, 1}));
    // Nothing to undo means that the cancelled run did not edit the text at all, not even to
    // change it and put it back.
    EXPECT_TRUE(out.undone.empty());
}

TEST_F(ReplaceTest, ABackwardRunOfAllWhoseReplacementHoldsTheSearchTextEnds) {
    // Each "a" turns into "aa", which holds the search text again. The upward search must go on in
    // front of the inserted text; if it looked inside, it would find a new match after every
    // replacement and never finish.
    const ReplaceOutcome out = Replace({"a a", {"btnReplaceAll"}, true}, "a", "aa");
    EXPECT_EQ(out.text, "aa aa");
    EXPECT_EQ(out.questions, 1u);
}

TEST_F(EditorTest, TheReplaceDialogRemembersItsSettingsAndPlace) {
    Run(TEditorKind::Program, EncodeScriptText("abc"), [&](TFORMProgramsyn& f) {
        TUiSteps steps;
        steps.OnModal<TMyTextReplaceDialog>([&](TMyTextReplaceDialog* d) {
            // With no place remembered yet, the dialog opens at the corner of the editor window.
            EXPECT_EQ(d->pos(), f.pos());
            d->SetSearchText("zzz");
            d->SetReplaceText("q");
            d->SetSearchCaseSensitive(true);
            d->move(40, 50);
            QTest::mouseClick(d->btnOK, Qt::LeftButton);
        });
        QTest::mouseClick(f.tbReplace, Qt::LeftButton);
        EXPECT_EQ(Message(f), "Текст не найден");
    });
    // The settings are kept although the search found nothing and replaced nothing.
    EXPECT_EQ(context.Program.Search.SearchText, "zzz");
    EXPECT_EQ(context.Program.Search.ReplaceTextHistory, "q");
    EXPECT_TRUE(context.Program.Search.CaseSensitive);
    EXPECT_EQ(context.Program.Search.DialogLeft, 40);
    EXPECT_EQ(context.Program.Search.DialogTop, 50);
}

}  // namespace
}  // namespace editors_test
