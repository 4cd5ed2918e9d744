// The ribbon, the file commands and the window services on the real main
// window offscreen: each button runs its action, Save as and Open through
// the toolkit's dialog, the tree's two places, the run-time banner.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include "FormFixture.h"
#include "ShellTestSupport.h"
#include "app/MainForm.h"
#include "core/ProjectFixture.h"
#include "core/WindowFakes.h"
#include "support/QtApplication.h"

namespace qrv::app {
namespace {

// Drives the window through its widgets and reads back what the controller, the files and the
// recorded boxes show. Form() makes the window on its first call, over a data folder that already
// holds plant.qxp as the start configuration. A test that meets a modal dialog first registers its
// answer with TUiSteps, then clicks or triggers, and reads the results right after, with
// steps.Done() telling whether the answer was used. Both the steps object and the strings it fills
// must therefore outlive the click.
class FileCommandsForm : public testing::FormOnProjectTest {
protected:
    // A wrong name is only recorded as a failure and null comes back, so a caller that must not
    // dereference null asserts on the result first.
    QToolButton* Button(const std::string& name) {
        auto* button = Form().findChild<QToolButton*>(QString::fromStdString(name));
        EXPECT_NE(button, nullptr) << name;
        return button;
    }
    // The next file dialog gets the name typed into its name field.
    void Choose(::TUiSteps& steps, const std::string& path, QString* name, QString* folder) {
        // Runs after Choose has returned, so everything is captured by value; the two pointers
        // still refer to the caller's strings.
        steps.OnModal<QFileDialog>([=](QFileDialog* dialog) {
            *name = dialog->objectName();
            *folder = dialog->directory().absolutePath();
            auto* field = dialog->findChild<QLineEdit*>("fileNameEdit");
            // ASSERT leaves only this lambda, not the test, and compiles here because the lambda
            // returns void.
            ASSERT_NE(field, nullptr);
            field->setText(QString::fromStdString(path));
            // QFileDialog declares accept() protected while QDialog has it public; the call
            // through the base is virtual and still runs the file dialog's own version.
            static_cast<QDialog*>(dialog)->accept();
        });
    }
};

TEST_F(FileCommandsForm, EveryRibbonButtonRunsItsAction) {
    TMainForm& f = Form();
    // The paste button keeps its own caption, since the window's texts give
    // its action the text it had; the open button takes its new one.
    EXPECT_EQ(Button("acPastedx")->text(), "Встввить");
    EXPECT_EQ(Button("acLoadConfigdx")->text(), "Загрузить");
    f.Controller().Actions.acLoadConfig.SetCaption("Load");
    EXPECT_EQ(Button("acLoadConfigdx")->text(), "Load");
    TMainActions& a = f.Controller().Actions;
    std::vector<std::string> ran;
    const std::vector<TUiCommand*> commands = {
        &a.acNewConfig, &a.acLoadConfig, &a.acSaveConfig, &a.acSaveConfigAs, &a.acCopyConfigAs,
        &a.acMakeConfigAsStart, &a.acEditRename, &a.acCopy, &a.acPaste, &a.acDelete, &a.acUndo, &a.acRedo,
        &a.acMoveUp, &a.acMoveDown, &a.acAddNode, &a.acAddDevice, &a.acAddGroup, &a.acAddTeg, &a.acSetFonts,
        &a.acHelp, &a.acAbout};
    for (TUiCommand* command : commands) {
        // A disabled button ignores click(), so each command is enabled whatever state the loaded
        // project left it in.
        command->SetEnabled(true);
        command->SetVisible(true);
        // The pointer is captured by value because the loop variable is gone by the time the
        // button is clicked.
        command->Bind([&ran, command] { ran.push_back(command->Name()); });
    }
    f.findChild<QWidget*>("rgServer")->show();
    std::vector<std::string> expected;
    for (TUiCommand* command : commands) {
        // Ribbon buttons are named after their action plus "dx": acUndo is run by acUndodx.
        QToolButton* button = Button(command->Name() + "dx");
        ASSERT_NE(button, nullptr);
        button->click();
        expected.push_back(command->Name());
    }
    // Comparing the whole sequence catches a button that runs another's action, runs twice or does
    // nothing.
    EXPECT_EQ(ran, expected);
    // The run modes of the application menu are the actions themselves.
    for (TUiCommand* command : {&a.acStart, &a.acStop, &a.acExitFromProgram}) {
        command->SetEnabled(true);
        command->Bind([&ran, command] { ran.push_back(command->Name()); });
        f.ActionOf(*command)->trigger();
    }
    EXPECT_EQ(ran.back(), "acExitFromProgram");
    // 21 ribbon commands and 3 menu actions make 24; the size shows that the first two of the
    // three ran as well, which back() alone cannot.
    EXPECT_EQ(ran.size(), expected.size() + 3);
}

TEST_F(FileCommandsForm, SaveAsThroughTheDialogWritesIntoSERVERCFGAndTheRibbonComesBack) {
    TMainForm& f = Form();
    ::TUiSteps steps;
    QString name, folder;
    // Typed without an extension: the file expected below is plant2.qxp, so the save has to add
    // it.
    Choose(steps, Cfg("plant2"), &name, &folder);
    Button("acSaveConfigAsdx")->click();
    EXPECT_TRUE(steps.Done());
    EXPECT_EQ(name, "acSaveConfigAs");
    EXPECT_EQ(folder.toStdString(), data.Path() + "/SERVERCFG");
    EXPECT_TRUE(std::filesystem::exists(Cfg("plant2.qxp")));
    EXPECT_EQ(f.Controller().CurrentConfigPath, Cfg("plant2.qxp"));
    EXPECT_TRUE(f.Ribbon1->isEnabled());
    // The project has just been written, so nothing is left for a plain save.
    EXPECT_FALSE(f.ActionOf(f.Controller().Actions.acSaveConfig)->isEnabled());
    EXPECT_TRUE(boxes.messages.empty());
}

TEST_F(FileCommandsForm, OpenThroughTheDialogLoadsTheChosenProject) {
    ASSERT_TRUE(testing::WriteProject(Cfg("other.qxp"), testing::FixtureProject()));
    TMainForm& f = Form();
    ::TUiSteps steps;
    QString name, folder;
    Choose(steps, Cfg("other.qxp"), &name, &folder);
    Button("acLoadConfigdx")->click();
    EXPECT_TRUE(steps.Done());
    EXPECT_EQ(name, "odLoadMbbFile");
    EXPECT_EQ(f.Controller().CurrentConfigPath, Cfg("other.qxp"));
    // The fixture had pointed the start configuration at plant.qxp; opening another project
    // rewrites that pointer, line end included.
    EXPECT_EQ(ReadWholeFile(Pointer()), "other.qxp\r\n");
    EXPECT_EQ(f.Header1->model()->headerData(0, Qt::Horizontal).toString().toStdString(),
              "Teкущая конфигурация : other.qxp");
    EXPECT_TRUE(f.Ribbon1->isEnabled());
    EXPECT_TRUE(f.ActionOf(f.Controller().Actions.acStart)->isEnabled());
    EXPECT_FALSE(f.ActionOf(f.Controller().Actions.acStop)->isEnabled());
}

// The node export's filter "*.snd (…)|*.snd" reaches the dialog in its own
// form, the text and the mask it filters by, never the raw pair.
TEST_F(FileCommandsForm, TheExportDialogShowsItsFilterAsTheDialogsOwn) {
    TMainForm& f = Form();
    f.Controller().ShowTreeNode(f.Controller().Config.MainTree.GetFirst()->Child(0));
    ::TUiSteps steps;
    QStringList filters;
    QString shown;
    steps.OnModal<QFileDialog>([&](QFileDialog* dialog) {
        filters = dialog->nameFilters();
        // Without the combo box the string stays empty and the comparison below fails.
        if (auto* types = dialog->findChild<QComboBox*>("fileTypeCombo")) shown = types->currentText();
        static_cast<QDialog*>(dialog)->reject();
    });
    f.ActionOf(f.Controller().Menus.pmiAllExportNode)->trigger();
    EXPECT_TRUE(steps.Done());
    // The part before the bar stays whole, its own parentheses included, and the mask after the
    // bar follows in a second pair.
    EXPECT_EQ(filters, QStringList{"*.snd (файлы экспорта узлов) (*.snd)"});
    EXPECT_EQ(shown, "*.snd (файлы экспорта узлов) (*.snd)");
    EXPECT_FALSE(shown.contains('|'));
}

TEST_F(FileCommandsForm, CtrlSSavesOnlyWhileSaveIsEnabled) {
    TMainForm& f = Form();
    f.activateWindow();
    // A shortcut fires only in the active window; without this wait the first key press could do
    // nothing and the unchanged file would prove nothing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    TMainWindowController& w = f.Controller();
    ASSERT_FALSE(w.Actions.acSaveConfig.Enabled());
    const auto before = std::filesystem::last_write_time(Cfg("plant.qxp"));
    QTest::keyClick(&f, Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(w.Modified.IsConfigModified());
    EXPECT_EQ(std::filesystem::last_write_time(Cfg("plant.qxp")), before);
    // Changed, the key saves into SERVERCFG.
    w.Config.MainTree.GetFirst()->Child(0)->Properties().SetValue("Comment", "keyed");
    // The property is set directly rather than through the window's editor, so the test reports
    // the change itself.
    w.Modified.SetModifiedWithSnapshot();
    ASSERT_TRUE(w.Actions.acSaveConfig.Enabled());
    QTest::keyClick(&f, Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(w.Modified.IsConfigModified());
    EXPECT_FALSE(w.Actions.acSaveConfig.Enabled());
    EXPECT_TRUE(boxes.messages.empty());
}

TEST_F(FileCommandsForm, TheTreeMovesIntoTheRunTimeViewAndBack) {
    TMainForm& f = Form();
    QWidget* designPanel = f.findChild<QWidget*>("VSTPanelLeft");
    QWidget* runTimeTree = f.findChild<QWidget*>("tvRunTime");
    ASSERT_EQ(f.MainTree->parentWidget(), designPanel);
    f.Controller().MoveTreeToRunTimeView();
    EXPECT_EQ(f.MainTree->parentWidget(), runTimeTree);
    // Disabled on purpose, so that the last check shows the move back enabling the tree again.
    f.MainTree->setEnabled(false);
    f.Controller().MoveTreeToDesignView();
    EXPECT_EQ(f.MainTree->parentWidget(), designPanel);
    EXPECT_TRUE(f.MainTree->isEnabled());
}

TEST_F(FileCommandsForm, TheBannerLiesCentredOnTheRunTimeList) {
    TMainForm& f = Form();
    QWidget* list = f.findChild<QWidget*>("lvRunTime");
    // The geometry expected below is worked out from this size; change both together.
    list->resize(900, 300);
    TMainWindowController& w = f.Controller();
    w.SetBannerText("Подключение OPC UA Сервера");
    w.ShowRunTimeBanner();
    QLabel* banner = f.RunTimeBanner();
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->parentWidget(), list);
    // Across, (900 - 520) / 2 = 190 leaves equal margins; down, a top of 140 leaves 120 below the
    // 40 high label.
    EXPECT_EQ(banner->geometry(), QRect(190, 140, 520, 40));
    EXPECT_EQ(banner->text(), "Подключение OPC UA Сервера");
    EXPECT_EQ(banner->palette().color(QPalette::Window), QColor(169, 211, 198));
    EXPECT_EQ(banner->palette().color(QPalette::WindowText), QColor(Qt::red));
    EXPECT_EQ(banner->font().family(), "Verdana");
    EXPECT_EQ(banner->font().pointSize(), 20);
    w.HideRunTimeBanner();
    EXPECT_EQ(f.RunTimeBanner(), nullptr);
    // The label must be gone at once: one merely hidden, or waiting for a deferred delete, would
    // still be found as a child.
    EXPECT_EQ(list->findChild<QLabel*>("RunTimeBanner"), nullptr);
}

}  // namespace
}  // namespace qrv::app
