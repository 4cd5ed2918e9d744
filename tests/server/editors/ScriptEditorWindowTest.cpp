/*
 * Opens the script editor windows on stored texts, acts on them as a user would and checks what
 * they give back, show and remember. Run opens the editor modally, hands the shown window to the
 * test's lambda, closes it if it is still open and returns the text to store. Values needed later
 * are copied into locals inside the lambda, as the window is closed by the time Run returns. The
 * last tests send a CSV file through the conversion script, with steps set up beforehand to answer
 * the dialogs that come up.
 */
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "editors/core/EditorKind.h"
#include "import/ConversionProgress.h"
#include "tests/server/editors/EditorFixture.h"

namespace editors_test {
namespace {

using qrv::config::EncodeScriptText;

constexpr const char* kFolds =
    "function a()\r\n"
    "  x = 1\r\n"
    "end\r\n"
    "function b()\r\n"
    "  if x then\r\n"
    "    y = 2\r\n"
    "  end\r\n"
    "end\r\n";

TEST_F(EditorTest, AScriptClosedUnchangedComesBackWithItsFoldStates) {
    const std::string text = "function f()\r\nend\r\n";
    std::string shown;
    EXPECT_EQ(RunProgram(text, [&](TFORMProgramsyn& f) { shown = f.Control().GetText(); }),
              EncodeScriptText(text) + "{:::}0");
    EXPECT_EQ(shown, text);
    EXPECT_TRUE(boxes.questions.empty());
}

// A script without fold headers is stored with no "{:::}" part. The last line end is made CR LF: a
// lone CR is completed, a missing one added, and an empty text becomes one line end.
TEST_F(EditorTest, StoredTextsWithoutFoldsAndWithALoneFinalCr) {
    EXPECT_EQ(RunProgram("x = 1\r\n", [](TFORMProgramsyn&) {}), EncodeScriptText("x = 1\r\n"));
    EXPECT_EQ(RunProgram("x = 1\r", [](TFORMProgramsyn&) {}), EncodeScriptText("x = 1\r\n"));
    EXPECT_EQ(RunProgram("x = 1", [](TFORMProgramsyn&) {}), EncodeScriptText("x = 1\r\n"));
    EXPECT_EQ(Run(TEditorKind::Program, "", [](TFORMProgramsyn&) {}), EncodeScriptText("\r\n"));
}

TEST_F(EditorTest, SavedFoldsOpenAsTheyWereAndLineZeroComesBackClosed) {
    std::vector<bool> states;
    const std::string stored = EncodeScriptText(kFolds) + "{:::}0,3,-4";
    const std::string result = Run(TEditorKind::Program, stored, [&](TFORMProgramsyn& f) {
        states = {Expanded(f, 0), Expanded(f, 3), Expanded(f, 4)};
        f.Control().OnFoldMarginClick(0, 0);  // open line 0
        SaveScreenshot(f, "FORMProgramsyn-folded.png");
    });
    EXPECT_EQ(states, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(result, EncodeScriptText(kFolds) + "{:::}0,3,-4");
}

TEST_F(EditorTest, AFoldListWithAnItemThatIsNoIntegerOpensWithEveryFoldClosed) {
    std::vector<bool> states;
    const std::string result = Run(TEditorKind::Program, EncodeScriptText(kFolds) + "{:::}3,x", [&](TFORMProgramsyn& f) {
        states = {Expanded(f, 0), Expanded(f, 3), Expanded(f, 4)};
    });
    EXPECT_EQ(states, (std::vector<bool>{false, false, false}));
    EXPECT_EQ(result, EncodeScriptText(kFolds) + "{:::}0,-3,-4");
}

struct CompileCase {
    const char* text;
    const char* label;  // the label begins with it
    int marker;         // -1: no marker
    bool compileEnabled;
};

class CompileTest : public EditorTest, public ::testing::WithParamInterface<CompileCase> {};

TEST_P(CompileTest, MarksTheLineNamedAndSaysWhichLineAndWhatHappened) {
    const CompileCase& c = GetParam();
    std::string label;
    std::vector<int> marked;
    bool enabled = false;
    Run(TEditorKind::Program, EncodeScriptText(c.text), [&](TFORMProgramsyn& f) {
        // The blank makes the text modified; the timer step, called here instead of waited for,
        // then enables the button. No line number shifts.
        Type(f, " ");
        f.Timer1Timer();
        // A failing ASSERT leaves just this lambda, so Run still closes the window and the test
        // does not hang.
        ASSERT_TRUE(f.tbCompile->isEnabled());
        QTest::mouseClick(f.tbCompile, Qt::LeftButton);
        label = Message(f);
        for (int line = 0; line < f.Control().LineCount(); ++line)
            if (Marked(f, line)) marked.push_back(line);
        enabled = f.tbCompile->isEnabled();
    });
    EXPECT_EQ(label.rfind(c.label, 0), 0u) << label;
    EXPECT_EQ(marked, c.marker < 0 ? std::vector<int>{} : std::vector<int>{c.marker});
    EXPECT_EQ(enabled, c.compileEnabled);
}

INSTANTIATE_TEST_SUITE_P(
    Messages, CompileTest,
    ::testing::Values(
        CompileCase{"x = = 1", "Ошибка компиляции в строке 1: ", 0, true},
        CompileCase{"x = 1\r\nx = 1\r\nx = 1\r\nx = 1\r\nx = 1\r\nx = 1\r\nx = 1\r\nx = 1\r\nx = 1\r\nx = = 1",
                    "Ошибка компиляции в строке 10: ", 9, true},
        CompileCase{"x = 1\r\nx = = 1", "Ошибка компиляции в строке 2: ", 1, true},
        // One ":" in the first line goes into the chunk name: four parts.
        CompileCase{"-- a:b\r\nx = 1\r\nx = 1\r\nx = = 1", "Ошибка компиляции в строке 4: ", 3, true},
        CompileCase{"-- a:b:c\r\nx = 1\r\nx = 1\r\nx = = 1",
                    "Ошибка компиляции Неизвестная ошибка компиляции", 0, true},
        // An error at the end of the text falls on its last line.
        CompileCase{"function f()\r\nx = 1\r\nx = 2\r\nx = 3", "Ошибка компиляции в строке 4: ", 3, true},
        CompileCase{"x = 1", "Компиляция прошла успешно", -1, false}));

TEST_F(EditorTest, ACompileErrorSaysWhatTheEngineSaid) {
    std::string label;
    Run(TEditorKind::Program, EncodeScriptText("x = = 1"), [&](TFORMProgramsyn& f) {
        // Called directly, the handler needs no edit or timer step to enable the button first. The
        // label keeps the engine's own words without the chunk name and line number in front of
        // them.
        f.tbCompileClick();
        label = Message(f);
        SaveScreenshot(f, "FORMProgramsyn-compile-error.png");
    });
    EXPECT_EQ(label, "Ошибка компиляции в строке 1: unexpected symbol near '='");
}

// A message longer than the window is wide wraps onto the lines the
// message box keeps, and shows whole there; the window keeps its width.
TEST_F(EditorTest, ALongCompileErrorShowsWholeInTheMessageBox) {
    std::string name;
    for (int i = 0; i < 40; ++i) name += "word" + std::to_string(i) + " ";
    for (const TEditorKind kind : {TEditorKind::Program, TEditorKind::Conversion}) {
        int needed = 0, shown = 0, line = 0, width = 0, designed = 0;
        std::string label;
        // An unfinished string: the engine quotes it in its message.
        Run(kind, EncodeScriptText("x = 1\r\nx = \"" + name), [&](TFORMProgramsyn& f) {
            f.tbCompileClick();
            // Lets the layout settle, or the heights read next could still be those from before
            // the message.
            QApplication::processEvents();
            label = Message(f);
            // The height the text needs when wrapped at the label's present width, to be compared
            // with the height the label has.
            needed = f.lblMessage->heightForWidth(f.lblMessage->width());
            shown = f.lblMessage->height();
            line = f.lblMessage->fontMetrics().lineSpacing();
            width = f.width();
            designed = EditorKindTraits(kind).ClientWidth;
            if (kind == TEditorKind::Program) SaveScreenshot(f, "FORMProgramsyn-long-compile-error.png");
        });
        EXPECT_NE(label.find(name), std::string::npos) << label;
        // It wraps, and every line of it is shown.
        EXPECT_GT(needed, 2 * line) << label;
        EXPECT_LE(needed, shown) << label;
        // The window keeps its width.
        EXPECT_EQ(width, designed);
    }
}

// Asked on closing with edits that were not compiled. Yes drops them and gives the last compiled
// text or, with no compile, the opening one; No keeps the window open.
constexpr const char* kCloseQuestion =
    "Компиляция не выполнена. Все изменения в программе после последней компиляции будут отменены. Выйти?";

TEST_F(EditorTest, ClosingAfterAnEditAsksAndYesGivesTheOpeningText) {
    const std::string result = RunProgram("x = 1\r\n", [&](TFORMProgramsyn& f) {
        Type(f, "y = 2 ");
        f.Timer1Timer();
        boxes.answers = {true};
        // The window is closed here already, so Run does not close it again and exactly one
        // question is recorded.
        f.reject();
        EXPECT_FALSE(f.isVisible());
    });
    EXPECT_EQ(boxes.questions, std::vector<std::string>{kCloseQuestion});
    EXPECT_EQ(result, EncodeScriptText("x = 1\r\n"));
}

TEST_F(EditorTest, YesAfterACompileAndAnotherEditGivesTheCompiledText) {
    const std::string result = RunProgram("x = 1\r\n", [&](TFORMProgramsyn& f) {
        Type(f, "y = 2 ");
        f.Timer1Timer();
        f.tbCompileClick();
        // This edit is not compiled, so the result must be the text as it stood at tbCompileClick:
        // "y = 2 " in front of the opening text.
        Type(f, "z = = 3");
        f.Timer1Timer();
        ASSERT_TRUE(f.tbCompile->isEnabled());
        boxes.answers = {true};
        f.reject();
        EXPECT_EQ(f.Control().Window(), nullptr);
    });
    EXPECT_EQ(result, EncodeScriptText("y = 2 x = 1\r\n"));
}

TEST_F(EditorTest, NoKeepsTheWindowOpen) {
    RunProgram("x = 1\r\n", [&](TFORMProgramsyn& f) {
        Type(f, "y");
        f.Timer1Timer();
        boxes.answers = {false};
        f.reject();
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(f.Control().GetText(), "yx = 1\r\n");
    });
    // One question for the close answered No, and one for Run's own close, which it answers Yes.
    EXPECT_EQ(boxes.questions.size(), 2u);
}

TEST_F(EditorTest, BoundsAndTheMaximizedStateCarryOverToTheNextWindow) {
    QRect first;
    RunProgram("x = 1\r\n", [&](TFORMProgramsyn& f) {
        f.setGeometry(f.x() + 10, f.y() + 20, 800, 500);
        // Read back rather than computed, since setGeometry places the area inside the window
        // frame while pos() includes the frame.
        first = QRect(f.pos(), f.size());
    });
    EXPECT_EQ(context.Program.EditorBounds.Width, 800);
    QRect second;
    RunProgram("x = 1\r\n", [&](TFORMProgramsyn& f) { second = QRect(f.pos(), f.size()); });
    EXPECT_EQ(second, first);
    // The two kinds keep their bounds apart: no conversion editor was opened, so its Left is still
    // -1.
    EXPECT_EQ(context.Conversion.EditorBounds.Left, -1);
}

TEST_F(EditorTest, TheNextWindowOpensMaximizedAfterAMaximizedOne) {
    RunProgram("x = 1\r\n", [&](TFORMProgramsyn& f) { f.setWindowState(Qt::WindowMaximized); });
    EXPECT_TRUE(context.Program.Maximized);
    bool maximized = false;
    RunProgram("x = 1\r\n", [&](TFORMProgramsyn& f) {
        maximized = f.isMaximized();
        f.setWindowState(Qt::WindowNoState);
    });
    EXPECT_TRUE(maximized);
    EXPECT_FALSE(context.Program.Maximized);
    EXPECT_FALSE(context.Conversion.Maximized);
}

TEST_F(EditorTest, TheTimerEnablesTheButtonsAsTheyApply) {
    std::vector<bool> opened, edited;
    RunProgram("abc\r\n", [&](TFORMProgramsyn& f) {
        f.Timer1Timer();
        opened = {f.tbCopy->isEnabled(), f.tbCat->isEnabled(), f.tbUndo->isEnabled(), f.tbRedo->isEnabled(),
                  f.tbCompile->isEnabled(), f.tbSearch->isEnabled()};
        // The dashes turn "abc", which is no Lua statement, into a comment, so the compile below
        // succeeds. The typing also gives something to undo, and the selection something to copy.
        Type(f, "--");
        f.Control().SetSelection(0, 2);
        QTest::mouseClick(f.tbSearch, Qt::LeftButton);
        f.Timer1Timer();
        edited = {f.tbCopy->isEnabled(), f.tbCat->isEnabled(), f.tbUndo->isEnabled(), f.tbRedo->isEnabled(),
                  f.tbCompile->isEnabled(), f.tbSearch->isEnabled()};
        f.tbCompileClick();
        EXPECT_FALSE(f.tbUndo->isEnabled());
        EXPECT_FALSE(f.tbCompile->isEnabled());
    });
    // Unedited and with no selection, the window enables tbSearch alone of these six. Clicking it
    // turns it off, and redo stays off because nothing was undone.
    EXPECT_EQ(opened, (std::vector<bool>{false, false, false, false, false, true}));
    EXPECT_EQ(edited, (std::vector<bool>{true, true, true, false, true, false}));
}

TEST_F(EditorTest, TabIndentsInTheTextAndKeepsTheFocusThere) {
    std::string text;
    bool focused = false;
    RunProgram("x\r\n", [&](TFORMProgramsyn& f) {
        f.Control().FocusEditor(true);
        // In most Qt widgets Tab moves the focus on; here the control must take the key and indent
        // by four blanks.
        QTest::keyClick(f.Control().Window(), Qt::Key_Tab);
        text = f.Control().GetText();
        focused = QApplication::focusWidget() == f.Control().Window();
    });
    EXPECT_EQ(text, "    x\r\n");
    EXPECT_TRUE(focused);
}

// Conversion editor.

TEST_F(EditorTest, AnEmptyConversionScriptOpensTheDefaultScript) {
    std::string shown;
    const std::string result =
        Run(TEditorKind::Conversion, "", [&](TFORMProgramsyn& f) { shown = f.Control().GetText(); });
    EXPECT_EQ(shown, kDefaultConversionScript);
    // A fold list may follow the text, so the comparison stops at the separator. With no separator
    // find gives npos and substr takes the whole string, so the check holds then too.
    EXPECT_EQ(result.substr(0, result.find("{:::}")), EncodeScriptText(kDefaultConversionScript));
}

TEST_F(EditorTest, TheConversionCompileGoesThroughTempLua) {
    std::string label;
    std::vector<int> marked;
    Run(TEditorKind::Conversion, EncodeScriptText("x = 1\r\nx = 1\r\nx = = 1"), [&](TFORMProgramsyn& f) {
        f.tbCompileClick();
        label = Message(f);
        for (int line = 0; line < f.Control().LineCount(); ++line)
            if (Marked(f, line)) marked.push_back(line);
        SaveScreenshot(f, "FORMScript-compile-error.png");
    });
    EXPECT_EQ(label, "Ошибка компиляции в строке 3: unexpected symbol near '='");
    EXPECT_EQ(marked, std::vector<int>{2});
    // The compile leaves the script in this file, with the missing last line end added.
    EXPECT_EQ(ReadWholeFile(scripts.Data / "SCRIPTFILES/TEMPLUA"), "x = 1\r\nx = 1\r\nx = = 1\r\n");
}

TEST_F(EditorTest, AnUnwritableScriptFolderIsAnUnknownException) {
    std::filesystem::remove_all(scripts.Data / "SCRIPTFILES");
    WriteWholeFile(scripts.Data / "SCRIPTFILES", "not a folder");
    std::string label;
    bool marked = false;
    Run(TEditorKind::Conversion, EncodeScriptText("x = 1\r\n"), [&](TFORMProgramsyn& f) {
        f.tbCompileClick();
        label = Message(f);
        marked = Marked(f, 0);
    });
    EXPECT_EQ(label, "Ошибка компиляции Неизвестное исключение во время компиляции");
    EXPECT_TRUE(marked);
}

// The check command, through the open dialog and the error list.
class CheckTest : public EditorTest {
protected:
    // In the Name column row 1 holds " a&b " with blanks around it, row 2 ends before that column
    // and row 3 holds "good". SERVEREXPORT must exist, as the open dialog is expected to start
    // there.
    void SetUp() override {
        std::filesystem::create_directory(scripts.Data / "SERVEREXPORT");
        csv = scripts.Data / "values.csv";
        // The quoted value holds a ";" and stays one value.
        WriteWholeFile(csv, "Temp;NodeId;Name\r\n1;\"ns=2;s=Tank.Level\"; a&b \r\n2\r\n3;x;good\r\n");
    }
    // Chooses the file in the open dialog by its name field. The dialog
    // loads its folder late and may then put the file chosen before back
    // into the field, so the name must have stood a while before the
    // dialog is accepted.
    void Choose(TUiSteps& steps, const std::string& path) {
        // Set up before the check starts, because the dialog then blocks the caller. The step runs
        // after Choose has returned, hence path is captured by value.
        steps.OnModal<QFileDialog>([this, path](QFileDialog* d) {
            EXPECT_EQ(d->directory().absolutePath().toStdString(), scripts.Data / "SERVEREXPORT");
            auto* name = d->findChild<QLineEdit*>("fileNameEdit");
            const QString wanted = QString::fromStdString(path);
            // stood counts the passes in a row that found the wanted name: five of them at 10 ms
            // make about 50 ms. A name written over sets it back to 0. After 200 passes, about 2
            // s, the dialog is accepted as it is, so the loop cannot hang.
            for (int stood = 0, tries = 0; stood < 5 && tries < 200; ++tries) {
                if (name->text() != wanted) {
                    name->setText(wanted);
                    stood = 0;
                }
                QTest::qWait(10);
                stood += name->text() == wanted ? 1 : 0;
            }
            // accept is protected in QFileDialog but is a slot, so it can be called by name.
            QMetaObject::invokeMethod(d, "accept");
        });
    }
    std::string csv;
};

constexpr const char* kIdentityScript = "function ConvertContent(c) return false, c end\r\n";

TEST_F(CheckTest, ListsTheValuesThePropertyWouldNotTakeFromTheLastCompiledScript) {
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> headers;
    Run(
        TEditorKind::Conversion, EncodeScriptText(kIdentityScript),
        [&](TFORMProgramsyn& f) {
            // Adds "!" to a value that is not empty, so the rows tell which script ran: "a&b"
            // becomes "a&b!", while the text put in after the compile would give "fine".
            f.Control().ReplaceAllText(
                "function ConvertContent(c) if c == '' then return false, c end return false, c..'!' end");
            f.tbCompileClick();
            ASSERT_EQ(Message(f), "Компиляция прошла успешно");
            // Edited after the compile: the check still runs the compiled text.
            f.Control().ReplaceAllText("function ConvertContent(c) return false, 'fine' end");
            TUiSteps steps;
            Choose(steps, csv);
            // The values convert beside the window first, under their progress.
            steps.When(
                [] {
                    const QWidget* modal = QApplication::activeModalWidget();
                    return modal && modal->objectName() == "ConversionErrors";
                },
                [&] {
                auto* list = static_cast<QDialog*>(QApplication::activeModalWidget());
                EXPECT_EQ(list->windowTitle(), "Список ошибок конвертации CSV файла");
                auto* view = list->findChild<QTreeWidget*>("ListView");
                for (int c = 0; c < 3; ++c) headers.push_back(view->headerItem()->text(c).toStdString());
                for (int r = 0; r < view->topLevelItemCount(); ++r) {
                    std::vector<std::string> row;
                    for (int c = 0; c < 3; ++c) row.push_back(view->topLevelItem(r)->text(c).toStdString());
                    rows.push_back(row);
                }
                QTest::mouseClick(list->findChild<QPushButton*>("btnOK"), Qt::LeftButton);
            });
            // Returns once the file dialog, the conversion and the error list are through, so the
            // steps for them had to be set up first.
            QTest::mouseClick(f.tbCheckScript, Qt::LeftButton);
            EXPECT_TRUE(steps.Done());
        },
        {"IDENT "}, "Name");
    EXPECT_EQ(headers, (std::vector<std::string>{"Номер строки", "Name", "IDENT"}));
    // The value is trimmed; the short row gives an empty value.
    EXPECT_EQ(rows, (std::vector<std::vector<std::string>>{{"1", "a&b", "a&b!"}, {"2", "", ""}}));
}

TEST_F(CheckTest, SaysWhenEveryValueConvertsAndWhenTheColumnIsMissing) {
    Run(
        TEditorKind::Conversion, EncodeScriptText(kIdentityScript),
        [&](TFORMProgramsyn& f) {
            // Temp holds 1, 2 and 3, which COMMENT takes, and Level is not in the header. Nothing
            // is compiled in this test, so the check works with the script the window opened with.
            f.ColumnName = "Temp";
            TUiSteps steps;
            Choose(steps, csv);
            f.tbCheckScriptClick();
            f.ColumnName = "Level";
            Choose(steps, csv);
            f.tbCheckScriptClick();
            WriteWholeFile(scripts.Data / "empty.csv", "");
            Choose(steps, scripts.Data / "empty.csv");
            f.tbCheckScriptClick();
        },
        {"COMMENT"}, "Temp");
    EXPECT_EQ(boxes.messages, (std::vector<std::string>{"Правильное преобразование всех элементов столбца Temp",
                                                        "В CSV файле нет поля Level", "В CSV файле нет шапки"}));
}

// A slow script's check shows its progress beside the window, and its
// "Отмена" ends it: no list and no message follow.
TEST_F(CheckTest, ASlowChecksCancelEndsIt) {
    // Fifty values at 0.3 s each take about 15 s, so the progress window is up, and its cancel
    // clicked, long before the conversion could end by itself.
    std::string rows = "Name\r\n";
    for (int i = 0; i < 50; ++i) rows += "v" + std::to_string(i) + "\r\n";
    WriteWholeFile(scripts.Data / "slow.csv", rows);
    std::string shown;
    Run(
        TEditorKind::Conversion, EncodeScriptText(kIdentityScript),
        [&](TFORMProgramsyn& f) {
            f.Control().ReplaceAllText("function ConvertContent(c) os.execute('sleep 0.3') return false, c end");
            f.tbCompileClick();
            TUiSteps steps;
            Choose(steps, scripts.Data / "slow.csv");
            // The cast gives null until the progress window is the modal one, so the step waits
            // for it.
            steps.When([] { return qobject_cast<qrv::import::TConversionProgressForm*>(QApplication::activeModalWidget()); },
                       [&] {
                           auto* progress =
                               qobject_cast<qrv::import::TConversionProgressForm*>(QApplication::activeModalWidget());
                           shown = progress->Text()->text().toStdString();
                           QTest::mouseClick(progress->CancelButton(), Qt::LeftButton);
                       });
            f.tbCheckScriptClick();
            EXPECT_TRUE(steps.Done());
            // The editor is the modal window again, so neither the progress window nor an error
            // list is left open.
            EXPECT_EQ(QApplication::activeModalWidget(), &f);
        },
        {"IDENT "}, "Name");
    EXPECT_EQ(shown.rfind("Преобразование значений: ", 0), 0u) << shown;
    EXPECT_NE(shown.find(" из 50"), std::string::npos) << shown;
    EXPECT_TRUE(boxes.messages.empty());
}

}  // namespace
}  // namespace editors_test
