/*
 * Drives the editor of an element's extra properties and the small window that asks for a
 * property's name and type. The form is opened without a modal loop on a property list owned by
 * the fixture, and the question it would ask is replaced by a queue of prepared answers. Edits go
 * to a working copy, so the tests compare the fixture's list and the host's undo marks after Yes
 * or No. The last test runs the real question window, which is modal and therefore answered by
 * queued steps.
 */
#include "dialogs/ExtPropertys.h"

#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include "config/FieldSetters.h"
#include "server/app/ShellTestSupport.h"
#include "server/dialogs/FakeDialogHost.h"
#include "support/PropertyGridChecks.h"
#include "support/QtApplication.h"

namespace qrv::dialogs {
namespace {

class ExtPropertysDialog : public ::testing::Test {
protected:
    ExtPropertysDialog() {
        TestApplication();
        services.Host = &host;
        services.Settings = &settings;
        services.GridGlobals = &globals;
        // The entry holds name, description, type, value, lower bound and upper bound. Its number
        // 4 and its place before Enabled are chosen so that a save visibly renumbers and moves it.
        element = config::TPropertyList({"Category=Device", "NameInTree=Pump station",
                                         "Property{:}4=Pump{:}Насос{:}Integer{:}1{:}0{:}100", "Enabled=true"});
    }
    std::unique_ptr<TfrmExtPropertys> Open() {
        auto form = std::make_unique<TfrmExtPropertys>(services, placement, element);
        // Answers are used up from the front. With none left it returns -1, the same code the real
        // window gives when closed, so an unplanned question counts as cancelled.
        form->Choose = [this](std::string& name, std::string& description, const std::string&) {
            if (answers.empty()) return -1;
            auto [n, d, code] = answers.front();
            answers.erase(answers.begin());
            name = n;
            description = d;
            return code;
        };
        form->show();
        QApplication::processEvents();
        return form;
    }

    // The form works with these members while it is open, and each test holds it in a local
    // pointer, so it is destroyed before them.
    testing::TFakeDialogHost host;
    config::WindowSettings settings;
    config::TPropertyGridGlobals globals;
    TDialogServices services;
    TDialogPlacement placement;
    config::TPropertyList element;
    std::vector<std::tuple<std::string, std::string, int>> answers;
};

TEST_F(ExtPropertysDialog, TheTreeShowsTheElementAndItsEntriesWithTheLastSelected) {
    auto form = Open();
    QTreeWidgetItem* root = form->tvPropertys->topLevelItem(0);
    EXPECT_EQ(root->text(0), "Pump station");
    ASSERT_EQ(root->childCount(), 1);
    EXPECT_EQ(root->child(0)->text(0), "Pump");
    EXPECT_EQ(form->tvPropertys->currentItem(), root->child(0));
    EXPECT_EQ(form->pnlAttributes->text(), "[Описание:] Насос");
    EXPECT_TRUE(form->btnEdit->isEnabled());
    // The timer runs only while an entry is selected and stops on the root, which has no grid
    // values to follow.
    EXPECT_TRUE(form->Timer1.isActive());
    form->tvPropertys->setCurrentItem(root);
    EXPECT_FALSE(form->btnDelete->isEnabled());
    EXPECT_EQ(form->pnlAttributes->text(), "[Атрибуты]");
    EXPECT_FALSE(form->Timer1.isActive());
}

TEST_F(ExtPropertysDialog, AGridEditSavedAtOnceIsKeptAsOneUndoStep) {
    auto form = Open();
    ExpectCaptionsWhole(*form->Grid);
    // Yes is pressed before the timer can tick, as no events are processed in between. The save
    // itself must therefore fetch the value from the grid.
    form->Grid->Fields().SetFieldValue(0, "42");
    form->btnYes->click();
    EXPECT_EQ(form->result(), QDialog::Accepted);
    // Property 4 is written back as property 0 and stands after Enabled, with 42 in place of 1.
    EXPECT_EQ(element.Lines(), (std::vector<std::string>{"Category=Device", "NameInTree=Pump station", "Enabled=true",
                                                         "Property{:}0=Pump{:}Насос{:}Integer{:}42{:}0{:}100"}));
    EXPECT_EQ(host.undoSteps, (std::vector<std::string>{"before-change", "after-change"}));
}

TEST_F(ExtPropertysDialog, BoundsTypedInTheGridAreOrderedWithinAHundredMilliseconds) {
    auto form = Open();
    EXPECT_EQ(form->Timer1.interval(), 100);
    config::FieldSet& grid = form->Grid->Fields();
    grid.SetFieldValue(1, "10");
    grid.SetFieldValue(2, "5");
    grid.SetFieldValue(0, "20");
    // Long enough for at least one tick of 100 ms. The bounds 10 and 5 are swapped to 5 and 10,
    // and the value 20 is then brought down to the upper bound 10.
    QTest::qWait(250);
    EXPECT_EQ(form->Editor->WorkingCopy().Value("Property{:}0"), "Pump{:}Насос{:}Integer{:}10{:}5{:}10");
}

TEST_F(ExtPropertysDialog, ExitWithoutSavingLeavesTheListByteForByte) {
    const config::TPropertyList before = element;
    auto form = Open();
    answers = {{"Flag", "Флаг", 0}};
    form->btnAdd->click();
    EXPECT_EQ(form->tvPropertys->topLevelItem(0)->childCount(), 2);
    // The copy of Flag is called Flag1 and comes last, making three entries. Ctrl+Up moves it from
    // index 2 to 1, and Delete then removes it, leaving two.
    form->btnDouble->click();
    QTest::keyClick(form->tvPropertys, Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(form->tvPropertys->topLevelItem(0)->child(1)->text(0), "Flag1");
    QTest::keyClick(form->tvPropertys, Qt::Key_Delete);
    EXPECT_EQ(form->tvPropertys->topLevelItem(0)->childCount(), 2);
    form->btnNo->click();
    EXPECT_EQ(element, before);
    EXPECT_TRUE(host.undoSteps.empty());
}

TEST_F(ExtPropertysDialog, TheTypeQuestionReturnsTheChoiceOrMinusOneWithTheTextsKept) {
    std::string name = "Pump";
    std::string description = "Насос";
    TUiSteps steps;
    steps.OnModal<TfrmChooseTypeProperty>([](TfrmChooseTypeProperty* form) {
        EXPECT_EQ(form->windowTitle(), "[Выбор типа свойства]");
        EXPECT_EQ(form->size(), form->sizeHint()) << "the size its controls need";
        qrv::app::testing::SaveScreenshot(*form, "TfrmChooseTypeProperty.png");
        EXPECT_EQ(form->teNameProperty->text(), "Pump");
        // The type name passed in preselects its row: "Double" is row 2. An unknown name falls
        // back to row 0, as the second opening shows.
        EXPECT_EQ(form->ItemIndex(), 2);
        form->teNameProperty->setText("Valve");
        form->SetItemIndex(5);
        form->btnYes->click();
    });
    EXPECT_EQ(ChooseExtPropertyType(host, name, description, "Double"), 5);
    EXPECT_EQ(name, "Valve");
    steps.OnModal<TfrmChooseTypeProperty>([](TfrmChooseTypeProperty* form) {
        EXPECT_EQ(form->ItemIndex(), 0);
        form->teNameProperty->setText("Other");
        form->close();
    });
    EXPECT_EQ(ChooseExtPropertyType(host, name, description, "NoSuchType"), -1);
    // Closing the window discards the typed "Other", so the name keeps the "Valve" of the first,
    // accepted answer.
    EXPECT_EQ(name, "Valve");
    EXPECT_TRUE(steps.Done());
}

}  // namespace
}  // namespace qrv::dialogs
