/*
 * Drives the real script editor window through keys, signals and direct handler calls, and checks
 * the text, the widgets and the state it leaves behind. Open shows a window that the test can
 * handle step by step, while EditConversionScript runs one modally and returns the value to store.
 * Modal windows block their caller, so a TUiSteps object has to be given its answers before the
 * call that opens them. The window works on the fixture's shared state, which is how search
 * settings and placement pass from one window to the next. Several effects appear once Timer1Timer
 * has run, so the tests call it by hand.
 */
#include <Qsci/qsciscintillabase.h>
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "DrivercraftTestSupport.h"
#include "editor/widgets/ScriptEditorWindow.h"
#include "editors/CScintilla.h"
#include "editors/MyConfirmReplaceDialog.h"
#include "editors/MyTextReplaceDialog.h"
#include "editors/core/EditorKind.h"
#include "model/Dkutils.h"
#include "scripting/ToolScriptHost.h"
#include "support/QtApplication.h"
#include "support/WidgetScreenshot.h"

namespace qrv::drivercraft::testing {
namespace {

using Sci = QsciScintillaBase;

// Gives each test its own data folder, message recorder, script host and editor state. The members
// are built before the constructor body calls TestApplication, and Qt allows no widget before the
// application exists, so window starts empty and is filled by Open.
class ScriptEditor : public ::testing::Test {
protected:
    ScriptEditor() {
        TestApplication();
        std::filesystem::create_directory(Data / "SCRIPTFILES");
        host.Scripts().ConvertWorker.SetCommand({QRV_TOOL_CONVERT_WORKER, Data.Path()});
    }

    // Replaces the window of an earlier call, so a reference or item pointer taken from that one
    // must not be used afterwards. The events are processed so that the window is shown and laid
    // out before the test goes on.
    TFORMScript& Open(const std::string& text, std::vector<int32_t> folds = {}) {
        window = std::make_unique<TFORMScript>(services, text, std::move(folds), attributes, "Type");
        window->show();
        QApplication::processEvents();
        return *window;
    }
    // Needs a window, so Open has to come first.
    editors::CScintilla& Editor() { return window->Editor(); }
    Sci* Control() { return Editor().Window(); }
    // A node of the function reference by its path of texts.
    QTreeWidgetItem* ReferenceItem(const QStringList& path) {
        // Goes down one level for each text and takes the first node that matches. A missing step
        // gives nullptr, and a shorter path gives the group or root itself; the path must hold at
        // least one text, as path[0] is read unchecked.
        QTreeWidgetItem* item = nullptr;
        for (int i = 0; i < window->tvFunction->topLevelItemCount() && !item; ++i)
            if (window->tvFunction->topLevelItem(i)->text(0) == path[0]) item = window->tvFunction->topLevelItem(i);
        for (int depth = 1; item && depth < path.size(); ++depth) {
            QTreeWidgetItem* child = nullptr;
            for (int i = 0; i < item->childCount() && !child; ++i)
                if (item->child(i)->text(0) == path[depth]) child = item->child(i);
            item = child;
        }
        return item;
    }

    TTempFolder Data;
    // The order matters: host and services take the address of messages, and services also takes
    // state and host. window comes last and is therefore destroyed first, while what it works with
    // still exists.
    RecordingMessages messages;
    TToolScriptHost host{Data.Path(), ProgramServices{nullptr, &messages}};
    TScriptEditorState state;
    TScriptEditorServices services{state, ProgramServices{nullptr, &messages}, ToolFonts{}, Data.Path(), host};
    // The first entry heads the tag tree and names a column in the check's list; the others are
    // the values a converted type may take.
    std::vector<std::string> attributes{"DATATYPE ", "bool", "int16"};
    std::unique_ptr<TFORMScript> window;
};

TEST_F(ScriptEditor, ALibraryPrefixOffersItsNamesAndServerNone) {
    Open("");
    Control()->setFocus();
    QTest::keyClicks(Control(), "math.");
    EXPECT_EQ(std::count(window->CompletionBuffer.begin(), window->CompletionBuffer.end(), '\n'), 31);
    EXPECT_EQ(window->CompletionBuffer.substr(0, 9), "abs\nacos\n");
    EXPECT_TRUE(Editor().IsCompletionListShown());
    // Closes the list for math, so that the last check speaks for server alone.
    Editor().SendEditor(Sci::SCI_AUTOCCANCEL);
    // The leading space separates the word from the math. before it.
    QTest::keyClicks(Control(), " server.");
    EXPECT_EQ(window->CompletionBuffer, "");
    EXPECT_FALSE(Editor().IsCompletionListShown());
}

TEST_F(ScriptEditor, TheKeyWordSetsReachTheLexer) {
    Open("while string.byte ConvertContent LUA_MODULES _LUA_VERSION\r\n");
    // Scintilla styles text lazily, as it is needed for display. This styles the whole document at
    // once, so the styles can be read straight away.
    Editor().SendEditor(Sci::SCI_COLOURISE, 0, -1);
    auto style = [&](int position) { return int(Editor().SendEditor(Sci::SCI_GETSTYLEAT, position)); };
    // The positions are the first characters of the five words: while at 0, string.byte at 6,
    // ConvertContent at 18, LUA_MODULES at 33, _LUA_VERSION at 45. The last shares its style with
    // string.byte, as both come from key word set 1.
    EXPECT_EQ(style(0), 5);
    EXPECT_EQ(style(6), 13);
    EXPECT_EQ(style(18), 14);
    EXPECT_EQ(style(33), 15);
    EXPECT_EQ(style(45), 13);
    EXPECT_EQ(Editor().SendEditor(Sci::SCI_STYLEGETSIZE, 0), ToolFonts{}.ScriptFontSize + 1);
    EXPECT_EQ(Editor().SendEditor(Sci::SCI_STYLEGETBOLD, 0), 1);
}

TEST_F(ScriptEditor, CtrlFLeavesNoCharacterAndOpensTheFindBar) {
    Open("abc\r\n");
    Control()->setFocus();
    QTest::keyClick(Control(), Qt::Key_F, Qt::ControlModifier);
    QTest::keyClick(Control(), Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(Editor().GetText(), "abc\r\n");
    // The keys have not opened anything yet; the find bar and the replace dialog come with the
    // timer's handler below.
    EXPECT_FALSE(window->grbFind->isVisible());
    TUiSteps steps(5000);
    steps.OnModal<editors::TMyTextReplaceDialog>([](editors::TMyTextReplaceDialog* d) { d->reject(); });
    window->Timer1Timer();
    EXPECT_TRUE(window->grbFind->isVisible());
    EXPECT_TRUE(steps.Done());
}

TEST_F(ScriptEditor, F3WithTheBarHiddenSearchesOnlyWithASearchText) {
    Open("x a x a\r\n");
    // The caret stands between the first a and the second x. A forward search from here must find
    // the x at 4 to 5, not the one at 0.
    Editor().SetSelection(3, 3);
    Control()->setFocus();
    QTest::keyClick(Control(), Qt::Key_F3);
    window->Timer1Timer();
    // An unmoved caret and an empty message line show that no search was made.
    EXPECT_EQ(Editor().GetSelectionRange(), (editors::TTextSelection{3, 3}));
    EXPECT_EQ(window->lblMessage->text(), "");
    window->cbSearchText->setEditText("x");
    state.Search.SearchText = "x";
    QTest::keyClick(Control(), Qt::Key_F3);
    window->Timer1Timer();
    EXPECT_EQ(Editor().GetSelectionRange(), (editors::TTextSelection{4, 5}));
    EXPECT_EQ(window->lblMessage->text(), "Текст найден в строке 1");
}

TEST_F(ScriptEditor, ReplaceAllWorksForwardsAndBackwardsAlsoWithTheTextInItsReplacement) {
    for (const bool backwards : {false, true}) {
        Open("a b a\r\n");
        state.Search.SearchText = "a";
        // The replacement contains the search text, so the loop has to go on past what it has just
        // inserted, or it would find its own output again.
        state.Search.ReplaceText = "aa";
        state.Search.Backwards = backwards;
        // The text is 7 bytes long with its line end, so the backward search starts at the very
        // end.
        const int64_t start = backwards ? 7 : 0;
        Editor().SetSelection(start, start);
        TUiSteps steps(5000);
        steps.OnModal<editors::TMyConfirmReplaceDialog>(
            [](editors::TMyConfirmReplaceDialog* d) { d->btnReplaceAll->click(); });
        window->RunReplaceLoop();
        EXPECT_TRUE(steps.Done());
        EXPECT_EQ(Editor().GetText(), "aa b aa\r\n") << backwards;
    }
}

TEST_F(ScriptEditor, AllInTheConfirmationReplacesTheRestWithoutAsking) {
    Open("a a a a\r\n");
    Editor().SetSelection(0, 0);
    TUiSteps steps(5000);
    // The steps answer the dialogs in the order they open. The first a is skipped, the second
    // replaced, and at the third everything left is replaced, so the fourth brings no question: a
    // b b b.
    steps.OnModal<editors::TMyTextReplaceDialog>([](editors::TMyTextReplaceDialog* d) {
             d->cbSearchText->setEditText("a");
             d->cbReplaceText->setEditText("b");
             d->btnOK->click();
         })
        .OnModal<editors::TMyConfirmReplaceDialog>([](editors::TMyConfirmReplaceDialog* d) { d->btnSkip->click(); })
        .OnModal<editors::TMyConfirmReplaceDialog>([](editors::TMyConfirmReplaceDialog* d) { d->btnReplace->click(); })
        .OnModal<editors::TMyConfirmReplaceDialog>(
            [](editors::TMyConfirmReplaceDialog* d) { d->btnReplaceAll->click(); });
    window->tbReplaceClick();
    EXPECT_TRUE(steps.Done());
    EXPECT_EQ(Editor().GetText(), "a b b b\r\n");
    EXPECT_EQ(state.Search.ReplaceText, "b");
    EXPECT_NE(state.Search.DialogLeft, -1);
}

TEST_F(ScriptEditor, ALargeScriptSavesAndLoadsByteForByte) {
    Open("");
    std::string text;
    // The last letter of each line has no place in Windows-1251, and the Cyrillic takes two bytes
    // per letter in UTF-8. The bytes can match only if the editor keeps UTF-8 all the way through.
    for (int i = 0; text.size() < 300 * 1024; ++i) text += "-- строка " + std::to_string(i) + " \xC3\xA9\r\n";
    const std::string in = Data / "in.lua";
    const std::string out = Data / "out.lua";
    WriteWholeFile(in, text);
    ASSERT_TRUE(Editor().LoadFile(in));
    EXPECT_EQ(Editor().GetText(), text);
    ASSERT_TRUE(Editor().SaveFile(out));
    EXPECT_EQ(ReadWholeFile(out), text);
}

TEST_F(ScriptEditor, TheReferenceInsertsItsEntryAtTheCaret) {
    Open("abcdef\r\n");
    Editor().SetSelection(3, 3);
    QTreeWidgetItem* entry = ReferenceItem({"Функции", "string", "byte( )"});
    ASSERT_NE(entry, nullptr);
    // Emitting the signal reaches the window's handler without the node having to be expanded or
    // scrolled into view.
    emit window->tvFunction->itemDoubleClicked(entry, 0);
    EXPECT_EQ(Editor().GetText(), "abcstring.byte( )def\r\n");
    // The caret stays in front of the inserted text, so the next insertion lands before this one,
    // as the constant does below.
    EXPECT_EQ(Editor().CurrentPosition(), 3);
    EXPECT_EQ(state.HelpTopic, "help\\lua.chm::/5_4_Rabota_so_strokami.htm#bstring_byte>sss");
    QTreeWidgetItem* constant = ReferenceItem({"Константы", "LUA", "LUA_MODULES"});
    ASSERT_NE(constant, nullptr);
    emit window->tvFunction->itemDoubleClicked(constant, 0);
    EXPECT_EQ(Editor().GetText(), "abcLUA_MODULESstring.byte( )def\r\n");
    // A group node has nothing to insert, so the text stays as it was.
    emit window->tvFunction->itemDoubleClicked(ReferenceItem({"Функции", "string"}), 0);
    EXPECT_EQ(Editor().GetText(), "abcLUA_MODULESstring.byte( )def\r\n");
    ASSERT_EQ(window->tvTegs->topLevelItemCount(), 1);
    // The heading joins attributes[0], whose trailing space is kept, with the column name. The
    // children are the remaining attributes, so child 1 is int16.
    EXPECT_EQ(window->tvTegs->topLevelItem(0)->text(0), "Поле DATATYPE -Type");
    emit window->tvTegs->itemDoubleClicked(window->tvTegs->topLevelItem(0)->child(1), 0);
    // A value goes in with double quotes around it: three letters and seven characters make the
    // ten compared here.
    EXPECT_EQ(Editor().GetText().substr(0, 10), "abc\"int16\"");
}

TEST_F(ScriptEditor, AnEmptyValueOpensTheDefaultAndClosesWithItsFold) {
    TUiSteps steps(5000);
    std::string shown;
    // This runs inside EditConversionScript, which returns only after the window has closed.
    steps.OnModal<TFORMScript>([&](TFORMScript* w) {
        shown = w->Editor().GetText();
        w->close();
    });
    const std::string result = EditConversionScript(services, "", attributes, "Type");
    EXPECT_EQ(shown, editors::kDefaultConversionScript);
    // Nothing was edited, yet the stored value is no longer empty: it holds the default text and
    // the state of one fold.
    EXPECT_EQ(result, EncodeText64(editors::kDefaultConversionScript) + "{:::}-2");
}

TEST_F(ScriptEditor, FoldsSurviveCloseAndReopen) {
    const std::string script = "function a()\r\n x = 1\r\nend\r\nfunction b()\r\n y = 2\r\nend\r\n";
    TUiSteps steps(5000);
    steps.OnModal<TFORMScript>([](TFORMScript* w) {
        w->Editor().SendEditor(Sci::SCI_TOGGLEFOLD, 3);
        w->close();
    });
    const std::string stored = EditConversionScript(services, EncodeText64(script), attributes, "Type");
    EXPECT_EQ(stored, EncodeText64(script) + "{:::}0,3");
    // firstOpen, secondOpen and lineShown start opposite to what is expected, so a step that never
    // ran would fail the test.
    bool firstOpen = true, secondOpen = false, lineHidden = true, lineShown = false;
    TUiSteps again(5000);
    again.OnModal<TFORMScript>([&](TFORMScript* w) {
        firstOpen = w->Editor().SendEditor(Sci::SCI_GETFOLDEXPANDED, 0) != 0;
        secondOpen = w->Editor().SendEditor(Sci::SCI_GETFOLDEXPANDED, 3) != 0;
        lineHidden = w->Editor().SendEditor(Sci::SCI_GETLINEVISIBLE, 1) == 0;
        lineShown = w->Editor().SendEditor(Sci::SCI_GETLINEVISIBLE, 4) != 0;
        w->close();
    });
    // Opening and closing without a change must give back exactly the same value.
    EXPECT_EQ(EditConversionScript(services, stored, attributes, "Type"), stored);
    EXPECT_FALSE(firstOpen);
    EXPECT_TRUE(secondOpen);
    EXPECT_TRUE(lineHidden);
    EXPECT_TRUE(lineShown);
}

TEST_F(ScriptEditor, AFailedCompileMarksItsLineAndYesAtCloseReturnsTheLastCompiledText) {
    const std::string base = "x = 1\r\n";
    int marked = -1;
    std::string message;
    bool stayed = false;
    TUiSteps steps(5000);
    steps.OnModal<TFORMScript>([&](TFORMScript* w) {
        // This edit compiles and becomes the last good text. The next one puts four empty lines
        // and a faulty line before it, which does not compile.
        w->Editor().InsertText(0, "y = 2\r\n");
        w->Timer1Timer();
        w->tbCompileClick();
        w->Editor().InsertText(0, "\r\n\r\n\r\n\r\nz = = 3\r\n");
        w->Timer1Timer();
        w->tbCompileClick();
        // The last argument is a bit mask: 1 looks for marker number 0. The result is a line
        // counted from 0, or -1 if there is no such marker.
        marked = int(w->Editor().SendEditor(Sci::SCI_MARKERNEXT, 0, 1));
        message = w->lblMessage->text().toStdString();
        // Closing with uncompiled changes asks first. No keeps the window open; yes closes it,
        // which makes the two questions counted below.
        messages.answer = false;
        w->close();
        stayed = w->isVisible();
        messages.answer = true;
        w->close();
    });
    const std::string result = EditConversionScript(services, EncodeText64(base), attributes, "Type");
    // "z = = 3" stands on line 5, counted from 0 line 4.
    EXPECT_EQ(marked, 4);
    EXPECT_EQ(message, "Ошибка компиляции в строке 5: unexpected symbol near '='");
    EXPECT_TRUE(stayed);
    EXPECT_EQ(messages.asked.size(), 2u);
    // The faulty lines are dropped, but the earlier compiled edit is kept.
    EXPECT_EQ(DecodeText64(result), "y = 2\r\n" + base);
}

TEST_F(ScriptEditor, TheCsvCheckListsTheRefusedRows) {
    // The script returns its argument unchanged, so a row passes when its own Type is among the
    // attributes. bool and int16 are; word and x are not.
    Open("function ConvertContent(c) return false, c end\r\n");
    const std::string path = Data / "rows.csv";
    WriteWholeFile(path, "Name;Type\r\na;int16\r\nb;word\r\nc;bool\r\nd;x\r\n");
    std::vector<QStringList> rows;
    QStringList headers;
    TUiSteps steps(5000);
    steps.OnModal<QDialog>([&](QDialog* d) {
        // The list and the button are found by object name, so renaming either in the dialog makes
        // findChild return null here.
        auto* list = d->findChild<QTreeWidget*>("ErrorList");
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = list->topLevelItem(i);
            // The texts are copied out because the items belong to the dialog and go with it.
            rows.push_back({item->text(0), item->text(1), item->text(2)});
        }
        for (int c = 0; c < 3; ++c) headers << list->headerItem()->text(c);
        d->findChild<QPushButton*>("btnOk")->click();
    });
    window->CheckCsvFile(path);
    EXPECT_TRUE(steps.Done());
    EXPECT_EQ(headers, (QStringList{"Номер строки", "DATATYPE", "Type"}));
    // Rows are counted from 1 after the heading line, so b is row 2 and d is row 4.
    EXPECT_EQ(rows, (std::vector<QStringList>{{"2", "word", "word"}, {"4", "x", "x"}}));
}

TEST_F(ScriptEditor, TheCheckButtonOpensTheFileDialogOnTheExportFolder) {
    std::filesystem::create_directory(Data / "SERVEREXPORT");
    WriteWholeFile(Data / "SERVEREXPORT/tags.csv", "Name;Type\r\na;bool\r\n");
    Open("function ConvertContent(c) return false, c end\r\n");
    QString folder;
    TUiSteps steps(5000);
    steps.OnModal<QFileDialog>([&](QFileDialog* d) {
        folder = d->directory().absolutePath();
        // This is the object name of the name field in Qt's own file dialog; a native dialog would
        // have no such child.
        auto* name = d->findChild<QLineEdit*>("fileNameEdit");
        name->setText("tags.csv");
        QTest::keyClick(name, Qt::Key_Return);
    });
    window->tbCheckScriptClick();
    EXPECT_TRUE(steps.Done());
    // canonical resolves symbolic links in the temporary folder's path, so the dialog has to be on
    // the resolved folder.
    EXPECT_EQ(folder.toStdString(), std::filesystem::canonical(Data / "SERVEREXPORT").string());
    // With every row accepted, a message takes the place of the list of refused rows.
    EXPECT_EQ(messages.shown, (std::vector<std::string>{"Правильное преобразование всех элементов столбца Type"}));
}

TEST_F(ScriptEditor, TheStatusTimerFollowsTheControl) {
    Open("a = 1\r\n");
    window->Timer1Timer();
    EXPECT_FALSE(window->tbUndo->isEnabled());
    EXPECT_FALSE(window->tbCopy->isEnabled());
    EXPECT_FALSE(window->tbCompile->isEnabled());
    Editor().SetSelection(0, 1);
    Control()->setFocus();
    // The typed letter replaces the selected a and leaves no selection, which is why copying is
    // still disabled after the timer has run.
    QTest::keyClicks(Control(), "b");
    window->Timer1Timer();
    EXPECT_TRUE(window->tbUndo->isEnabled());
    EXPECT_TRUE(window->tbCompile->isEnabled());
    EXPECT_FALSE(window->tbCopy->isEnabled());
    Editor().SendEditor(Sci::SCI_UNDO);
    Editor().SetSelection(0, 1);
    window->Timer1Timer();
    EXPECT_TRUE(window->tbCopy->isEnabled());
    EXPECT_TRUE(window->tbCat->isEnabled());
    EXPECT_TRUE(window->tbRedo->isEnabled());
    // Undo brings back the opening text, but the script still counts as changed until it is
    // compiled.
    EXPECT_TRUE(window->tbCompile->isEnabled());
    window->tbCompileClick();
    // No timer call is needed in between: the compile itself disables the button.
    EXPECT_FALSE(window->tbCompile->isEnabled());
    EXPECT_EQ(window->lblMessage->text(), "Компиляция прошла успешно");
}

// At the designed size no toolbar caption is cut: the image buttons carry
// theirs as tips, the compile button shows its whole caption.
TEST_F(ScriptEditor, NoToolbarCaptionIsCut) {
    Open("a = 1\r\n");
    // The checks on the right edges mean something only at this width, so the test stops if the
    // window opens at another.
    ASSERT_EQ(window->width(), 962);
    for (QToolButton* button : {window->tbCopy, window->tbCat, window->tbPaste, window->tbUndo, window->tbRedo,
                                window->tbSearch, window->tbReplace, window->tbExpand, window->tbFoldAll,
                                window->tbCheckScript}) {
        const std::string name = button->objectName().toStdString();
        EXPECT_FALSE(button->icon().isNull()) << name;
        EXPECT_TRUE(button->text().isEmpty()) << name;
        EXPECT_FALSE(button->toolTip().isEmpty()) << name;
        EXPECT_LE(button->geometry().right(), window->width()) << name;
    }
    // Tested apart from the others because it carries a text, whose drawn width the button must
    // hold.
    QToolButton* compile = window->tbCompile;
    EXPECT_EQ(compile->text(), "Компилировать");
    EXPECT_GE(compile->width(), compile->fontMetrics().horizontalAdvance(compile->text()));
    EXPECT_LE(compile->geometry().right(), window->width());
}

// The first compile in a fresh data folder names the faulty line, and the
// result is read whole at the opened size and when the window is made
// larger: the message line is as high as its text and lies inside its box,
// which lies inside the window.
TEST_F(ScriptEditor, AFreshFoldersFirstCompileShowsAWholeLineAtEverySize) {
    std::filesystem::remove_all(Data / "SCRIPTFILES");
    Open("x = = 1\r\n");
    window->tbCompileClick();
    ASSERT_EQ(window->lblMessage->text().toStdString(), "Ошибка компиляции в строке 1: unexpected symbol near '='");
    for (const QSize size : {QSize(962, 547), QSize(1300, 850)}) {
        window->resize(size);
        // Lets the layout take on the new size before anything is measured.
        QApplication::processEvents();
        const std::string what = std::to_string(size.width()) + "x" + std::to_string(size.height());
        const QLabel& line = *window->lblMessage;
        ASSERT_TRUE(line.isVisible()) << what;
        EXPECT_GE(line.height(), line.fontMetrics().height()) << what;
        EXPECT_GE(line.width(), line.fontMetrics().horizontalAdvance(line.text())) << what;
        // A widget's position is relative to its parent. mapTo turns it into the coordinates of
        // the box, and below into those of the window, before the rectangles are compared.
        const QRect inBox(line.mapTo(window->GroupBox4, QPoint(0, 0)), line.size());
        EXPECT_TRUE(window->GroupBox4->contentsRect().contains(inBox)) << what;
        const QRect box(window->GroupBox4->mapTo(window.get(), QPoint(0, 0)), window->GroupBox4->size());
        EXPECT_TRUE(window->rect().contains(box)) << what;
    }
    qrvtest::SaveScreenshot(*window, "FORMScript-compile-message.png");
}

TEST_F(ScriptEditor, F1SaysThatNoHelpCanBeShown) {
    Open("abc\r\n");
    Control()->setFocus();
    QTest::keyClick(Control(), Qt::Key_F1);
    // The message comes straight from the key press, without a timer call, and it must be the only
    // one.
    EXPECT_EQ(messages.shown, (std::vector<std::string>{"Невозможно отобразить файл помощи (HHCTRL.OCX)"}));
}

TEST_F(ScriptEditor, APlacementIsKeptOnlyFromAWindowThatWasNotMaximized) {
    // The last two numbers are the size, which the first window must open with.
    state.Placement = {40, 30, 700, 500};
    QSize opened;
    TUiSteps steps(5000);
    steps.OnModal<TFORMScript>([&](TFORMScript* w) {
        opened = w->size();
        // A normal window hands its new size on to the state when it closes, so 720 replaces 700.
        w->resize(720, 510);
        w->close();
    });
    EditConversionScript(services, "", attributes, "Type");
    EXPECT_EQ(opened, QSize(700, 500));
    EXPECT_EQ(state.Placement.Width, 720);
    EXPECT_FALSE(state.Maximized);
    TUiSteps maximized(5000);
    maximized.OnModal<TFORMScript>([&](TFORMScript* w) {
        w->setWindowState(Qt::WindowMaximized);
        w->close();
    });
    EditConversionScript(services, "", attributes, "Type");
    EXPECT_TRUE(state.Maximized);
    // The maximized window changed the flag but not the size, so the normal size of the earlier
    // window is still there to go back to.
    EXPECT_EQ(state.Placement.Width, 720);
    bool reopenedMaximized = false;
    TUiSteps reopened(5000);
    reopened.OnModal<TFORMScript>([&](TFORMScript* w) {
        reopenedMaximized = w->isMaximized();
        w->close();
    });
    // The third window shares the same state and opens maximized from the flag alone.
    EditConversionScript(services, "", attributes, "Type");
    EXPECT_TRUE(reopenedMaximized);
}

}  // namespace
}  // namespace qrv::drivercraft::testing
