// The dialog frame: keys previewed whatever has the focus, captions
// translated at show, the placement remembered, help through the host.
#include "dialogs/DialogFrame.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include "server/dialogs/FakeDialogHost.h"
#include "support/QtApplication.h"

namespace qrv::dialogs::testing {
namespace {

// Each handler counts its run and then closes the dialog, since the base class leaves Run()
// blocked until accept() or reject() is called. The counters let a test tell one run from two, and
// a handler that ran from a dialog that merely closed.
class TCountingDialog : public TDialogFrame {
public:
    TCountingDialog(IDialogHost& host, TDialogPlacement& placement)
        : TDialogFrame(host, placement, "HELP/topic.chm::/page.htm") {
        resize(300, 200);
        edit = new QLineEdit(this);
        button = new QPushButton(this);
        // There is no layout here, so without the move the button would lie on top of the edit at
        // the origin.
        button->move(0, 50);
        SetCaption(this, "Заголовок");
        SetCaption(button, "Да");
    }
    int yes = 0;
    int no = 0;
    QLineEdit* edit;
    QPushButton* button;

protected:
    void YesHandler() override {
        ++yes;
        accept();
    }
    void NoHandler() override {
        ++no;
        reject();
    }
};

class DialogFrameTest : public ::testing::Test {
protected:
    // Declared first because members are built in order and the application must exist before a
    // widget does.
    QApplication& app = TestApplication();
    TFakeDialogHost host;
    // Shared by the dialogs of one test, which is how a second dialog learns where the first was
    // closed.
    TDialogPlacement placement;
};

TEST_F(DialogFrameTest, EnterRunsTheYesHandlerOnceWhateverHasTheFocusAndTheEditSeesNoKey) {
    TCountingDialog dialog(host, placement);
    int edited = 0;
    // returnPressed fires only if the Return key gets as far as the edit, so a count of 0 proves
    // that the frame took the key first.
    QObject::connect(dialog.edit, &QLineEdit::returnPressed, [&] { ++edited; });
    TUiSteps steps;
    // The step has to be queued before Run(), which does not return until the dialog closes.
    steps.OnModal<QDialog>([&](QDialog* modal) {
        auto* d = dynamic_cast<TCountingDialog*>(modal);
        ASSERT_NE(d, nullptr);
        d->edit->setFocus();
        QTest::keyClick(d->edit, Qt::Key_Return);
    });
    EXPECT_EQ(dialog.Run(), QDialog::Accepted);
    EXPECT_EQ(dialog.yes, 1);
    EXPECT_EQ(dialog.no, 0);
    EXPECT_EQ(edited, 0);
}

TEST_F(DialogFrameTest, EscRunsTheNoHandlerFromAButton) {
    TCountingDialog dialog(host, placement);
    TUiSteps steps;
    steps.OnModal<QDialog>([&](QDialog* modal) {
        auto* d = dynamic_cast<TCountingDialog*>(modal);
        ASSERT_NE(d, nullptr);
        d->button->setFocus();
        QTest::keyClick(d->button, Qt::Key_Escape);
    });
    EXPECT_EQ(dialog.Run(), QDialog::Rejected);
    EXPECT_EQ(dialog.no, 1);
    EXPECT_EQ(dialog.yes, 0);
}

TEST_F(DialogFrameTest, CaptionsAreTranslatedWhenShown) {
    TCountingDialog dialog(host, placement);
    QString title;
    QString button;
    TUiSteps steps;
    steps.OnModal<QDialog>([&](QDialog* modal) {
        auto* d = dynamic_cast<TCountingDialog*>(modal);
        ASSERT_NE(d, nullptr);
        title = d->windowTitle();
        button = d->button->text();
        d->reject();
    });
    dialog.Run();
    // The brackets mark a text that has passed through the fake host's translation; a bare
    // Заголовок would mean that the caption was shown as it was set.
    EXPECT_EQ(title, "[Заголовок]");
    EXPECT_EQ(button, "[Да]");
}

TEST_F(DialogFrameTest, TheFirstRunIsCentredAndTheNextTakesTheGeometryTheFirstClosedWith) {
    QPoint firstOrigin;
    {
        TCountingDialog dialog(host, placement);
        TUiSteps steps;
        steps.OnModal<QDialog>([&](QDialog* modal) {
        auto* d = dynamic_cast<TCountingDialog*>(modal);
        ASSERT_NE(d, nullptr);
            // Read before setGeometry moves the window, so this is the place the frame chose by
            // itself.
            firstOrigin = d->pos();
            d->setGeometry(40, 60, 420, 310);
            d->reject();
        });
        dialog.Run();
    }
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The dialog is 300 by 200, so its corner lies half of that, (150, 100), up and left of the
    // centre. On an 800 by 600 area the centre is (399, 299) and the corner (249, 199).
    EXPECT_EQ(firstOrigin, screen.center() - QPoint(150, 100));
    EXPECT_NE(placement.Left, -1);
    EXPECT_EQ(placement.Width, 420);
    EXPECT_EQ(placement.Height, 310);
    TCountingDialog second(host, placement);
    QRect shown;
    TUiSteps steps;
    steps.OnModal<QDialog>([&](QDialog* modal) {
        auto* d = dynamic_cast<TCountingDialog*>(modal);
        ASSERT_NE(d, nullptr);
        shown = QRect(d->pos(), d->size());
        d->reject();
    });
    second.Run();
    // pos() counts the window frame while setGeometry does not, so the position is checked against
    // the stored Left and Top instead of 40 and 60.
    EXPECT_EQ(shown, QRect(placement.Left, placement.Top, 420, 310));
}

TEST_F(DialogFrameTest, F1ShowsTheTopicOrTheBoxWithoutAHelpViewer) {
    TCountingDialog dialog(host, placement);
    TUiSteps steps;
    steps.OnModal<QDialog>([&](QDialog* modal) {
        auto* d = dynamic_cast<TCountingDialog*>(modal);
        ASSERT_NE(d, nullptr);
        QTest::keyClick(d->edit, Qt::Key_F1);
        // Switched between two presses in the same dialog. One topic and one message at the end
        // show that each press took just one of the two ways.
        host.helpAvailable = false;
        QTest::keyClick(d->edit, Qt::Key_F1);
        d->reject();
    });
    dialog.Run();
    EXPECT_EQ(host.helpTopics, std::vector<std::string>{"HELP/topic.chm::/page.htm"});
    EXPECT_EQ(host.messageBoxes, std::vector<std::string>{"[Невозможно отобразить файл помощи (HHCTRL.OCX)]"});
}

}  // namespace
}  // namespace qrv::dialogs::testing
