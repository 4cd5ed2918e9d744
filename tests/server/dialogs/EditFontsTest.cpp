/*
 * Drives the font settings dialog as a user would and checks what it leaves in the settings, in
 * server.cfg and in its own remembered placement. The fixture joins a fake host, empty settings
 * and a temporary data folder into the services that the dialog is given. Most tests queue a step
 * first and then call RunEditFontsDialog, which blocks while the step works on the modal form. A
 * page number ties together the font list, size box, sample and button of one page.
 */
#include "dialogs/EditFonts.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFontDatabase>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>

#include "config/ServerCfgReader.h"
#include "server/dialogs/FakeDialogHost.h"
#include "support/QtApplication.h"
#include "support/TempFolder.h"
#include "win/TextCodec.h"

namespace qrv::dialogs {
namespace {

class EditFontsDialog : public ::testing::Test {
protected:
    EditFontsDialog() {
        // Has to come before the QFontDatabase query below, which needs a running application
        // object.
        TestApplication();
        // The services hold pointers to members of the fixture, so they are valid only as long as
        // the test object lives.
        services.Host = &host;
        services.Settings = &settings;
        services.GridGlobals = &globals;
        services.DataFolder = data.Path();
        std::filesystem::create_directories(data / "SERVERCFG");
        families = QFontDatabase::families();
    }
    // The family must be in the page's list, as front() is taken from the search result without a
    // check. Selecting an item in code emits no click signal, so the click handler is called
    // directly afterwards.
    void Choose(TfrmEditFonts& form, int page, const QString& family, int size) {
        QListWidget* list = form.FontListBox[page];
        QListWidgetItem* item = list->findItems(family, Qt::MatchExactly).front();
        list->setCurrentItem(item);
        form.FontListClick(page);
        form.scpeSizeFont[page]->setValue(size);
    }

    testing::TFakeDialogHost host;
    config::WindowSettings settings;
    config::TPropertyGridGlobals globals;
    TTempFolder data;
    TDialogServices services;
    QStringList families;
};

TEST_F(EditFontsDialog, ApplyOnTheMenuPageStoresOnlyTheMenuFontAndRewritesTheFile) {
    // Two different families are needed so that the choices on the two pages can be told apart.
    ASSERT_GE(families.size(), 2);
    TUiSteps steps;
    steps.OnModal<TfrmEditFonts>([&](TfrmEditFonts* form) {
        EXPECT_EQ(form->windowTitle(), "[Настройка шрифтов]");
        Choose(*form, 0, families[0], 20);
        Choose(*form, 4, families[1], 14);
        EXPECT_EQ(form->Sample[4]->font().family(), families[1]);
        form->PageControl1->setCurrentIndex(4);
        // Page 0 was given a font as well, but its button is never pressed. If one click stored
        // every page, the checks below would find more than the menu font changed.
        form->btnFont[4]->click();
        form->close();
    });
    EXPECT_EQ(RunEditFontsDialog(services, "text"), "text");
    EXPECT_EQ(settings.Fonts.ContextMenu, (config::FontSetting{families[1].toStdString(), 14}));
    EXPECT_EQ(settings.Fonts.TreeView, config::FontSetting{});
    // The file is stored in Windows-1251, while toStdString gives UTF-8, so it is decoded before
    // the search.
    const std::string file = win::Windows1251ToUtf8(ReadWholeFile(data / "SERVERCFG/server.cfg"));
    EXPECT_NE(file.find("value = \"" + families[1].toStdString() + "\" name = \"ContextMenuFontName\""),
              std::string::npos)
        << file;
    EXPECT_NE(file.find("value = \"Verdana\" name = \"TreeViewFontName\""), std::string::npos);
}

// Eight captions side by side are wider than the dialog: each tab shows
// its caption whole without scrolling, and the dialog, opened at its own
// size (no place remembered), fits its screen.
TEST_F(EditFontsDialog, EveryTabShowsItsCaptionWhole) {
    TDialogPlacement fresh;
    TfrmEditFonts form(services, fresh);
    form.show();
    // Lets the pending layout work finish; the tab rectangles are read only after that.
    QApplication::processEvents();
    const QTabBar* bar = form.PageControl1->tabBar();
    EXPECT_EQ(bar->count(), 8);
    for (int i = 0; i < bar->count(); ++i) {
        const QRect tab = bar->tabRect(i);
        EXPECT_TRUE(bar->rect().contains(tab)) << bar->tabText(i).toStdString();
        // A tab has to be wider than its text, because a tab that fits the bar could still show a
        // shortened caption.
        EXPECT_GT(tab.width(), bar->fontMetrics().horizontalAdvance(bar->tabText(i))) << bar->tabText(i).toStdString();
    }
    EXPECT_LE(form.frameGeometry().width(), form.screen()->availableGeometry().width());
    form.close();
}

TEST_F(EditFontsDialog, AnUnknownStoredFontSelectsNothingAndThePitchIsShownDisabled) {
    settings.Fonts.ListView.Name = "NoSuchFont";
    settings.Fonts.Scripts = {families[0].toStdString(), 12};
    TUiSteps steps;
    steps.OnModal<TfrmEditFonts>([&](TfrmEditFonts* form) {
        EXPECT_EQ(form->FontListBox[1]->selectedItems().size(), 0);
        ASSERT_EQ(form->FontListBox[3]->selectedItems().size(), 1);
        EXPECT_EQ(form->FontListBox[3]->selectedItems().front()->text(), families[0]);
        EXPECT_EQ(form->scpeSizeFont[3]->value(), 12);
        EXPECT_EQ(form->scpeSizeFont[3]->minimum(), 6);
        EXPECT_EQ(form->scpeSizeFont[3]->maximum(), 100);
        EXPECT_FALSE(form->cbPitch->isEnabled());
        EXPECT_EQ(form->cbPitch->currentText(), "[Фиксированная]");
        form->close();
    });
    RunEditFontsDialog(services, "");
    // Expectations inside a step that never ran would pass unnoticed, so the test also asks
    // whether the queue was used up.
    EXPECT_TRUE(steps.Done());
}

TEST_F(EditFontsDialog, ASecondOpeningReturnsToThePlaceSizeAndPageOfTheFirst) {
    QRect first;
    TUiSteps steps;
    steps.OnModal<TfrmEditFonts>([&](TfrmEditFonts* form) {
        form->setGeometry(40, 50, 900, 480);
        // Read back from the form, so the second opening is compared with the geometry it really
        // had.
        first = form->geometry();
        form->PageControl1->setCurrentIndex(6);
        form->close();
    });
    RunEditFontsDialog(services, "");
    // Queued after the first run has returned, so it can only meet the second form. That form is a
    // new object, and whatever it shows of the first must have been kept outside the form.
    steps.OnModal<TfrmEditFonts>([&](TfrmEditFonts* form) {
        EXPECT_EQ(form->PageControl1->currentIndex(), 6);
        EXPECT_EQ(form->size(), first.size());
        EXPECT_EQ(form->geometry().topLeft(), first.topLeft());
        form->close();
    });
    RunEditFontsDialog(services, "");
    EXPECT_TRUE(steps.Done());
}

}  // namespace
}  // namespace qrv::dialogs
