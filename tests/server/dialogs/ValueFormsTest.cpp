// The value entry dialogs and the scale calculator on screen, typed into
// and pressed.
#include "dialogs/ValueForms.h"

#include <QInputDialog>
#include <QTest>
#include <clocale>

#include "server/app/ShellTestSupport.h"
#include "server/dialogs/FakeDialogHost.h"
#include "support/QtApplication.h"

namespace qrv::dialogs::testing {
namespace {

void TypeText(QWidget* widget, const QString& text) {
    widget->setFocus();
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &release);
    }
}

// The next modal window of that form class.
template <typename Form>
void OnForm(TUiSteps& steps, std::function<void(Form*)> act) {
    steps.When([] { return dynamic_cast<Form*>(QApplication::activeModalWidget()) != nullptr; },
               [act] { act(dynamic_cast<Form*>(QApplication::activeModalWidget())); });
}

void PressKey(QWidget* widget, Qt::Key key) {
    widget->setFocus();
    QTest::keyClick(widget, key);
}

class ValueFormsTest : public ::testing::Test {
protected:
    QApplication& app = TestApplication();
    TFakeDialogHost host;
    TDialogsContext context{host, nullptr};
    TUiSteps steps;
    bool ok = true;
};

TEST_F(ValueFormsTest, TheKeypadTypesAtTheCaretAndEnterAcceptsFromYes) {
    OnForm<TGetVal>(steps, [](TGetVal* form) {
        EXPECT_FALSE(form->Button(11)->isEnabled());
        EXPECT_TRUE(form->Button(16)->isEnabled());
        app::testing::SaveScreenshot(*form, "TGetVal-keypad.png");
        form->Button(8)->click();  // "7"
        EXPECT_EQ(form->focusWidget(), form->btnYes);
        PressKey(form->btnYes, Qt::Key_Return);
    });
    EXPECT_EQ(AskIntegerValue(context, "", nullptr, ok, false, true), "7");
    EXPECT_TRUE(ok);
}

TEST_F(ValueFormsTest, AnIntegerOutsideItsModeIsRefusedWithTheCurrentTextBack) {
    OnForm<TGetVal>(steps, [](TGetVal* form) {
        EXPECT_FALSE(form->Button(16)->isEnabled());
        form->Edit1->setText("4294967296");
        form->btnYes->click();
    });
    EXPECT_EQ(AskIntegerValue(context, "5", nullptr, ok, false, false), "5");
    EXPECT_FALSE(ok);
    EXPECT_EQ(host.serverMessages, std::vector<std::string>{"[Введено неправильное целое значение]"});
}

TEST_F(ValueFormsTest, TypingPutsOneMinusInFrontOnePointAndNoLetters) {
    OnForm<TGetVal>(steps, [](TGetVal* form) {
        EXPECT_EQ(form->Edit1->text(), "--53");  // the minus rule on the start text
        form->Edit1->setText("12");
        form->Edit1->setCursorPosition(1);
        TypeText(form->Edit1, "-");
        EXPECT_EQ(form->Edit1->text(), "-12");
        EXPECT_EQ(form->Edit1->cursorPosition(), 3);
        TypeText(form->Edit1, "-..5Жx,");
        EXPECT_EQ(form->Edit1->text(), "-12.5");
        form->btnNo->click();
    });
    EXPECT_EQ(AskNumberValue(context, "5-3-", nullptr, ok), "5-3-");
    EXPECT_FALSE(ok);
    EXPECT_TRUE(host.serverMessages.empty());
}

TEST_F(ValueFormsTest, NumbersAreReturnedAsTypedAndBadOnesRefused) {
    OnForm<TGetVal>(steps, [](TGetVal* form) {
        EXPECT_EQ(form->Edit1->text(), "0");
        form->Edit1->setText("-12.50");
        PressKey(form->Edit1, Qt::Key_Return);
    });
    EXPECT_EQ(AskNumberValue(context, "false", nullptr, ok), "-12.50");
    EXPECT_TRUE(ok);
    TUiSteps more;
    OnForm<TGetVal>(more, [](TGetVal* form) {
        EXPECT_TRUE(form->Button(11)->isEnabled());
        form->Edit1->setText("1,5");
        form->btnYes->click();
    });
    EXPECT_EQ(AskNumberValue(context, "3", nullptr, ok), "3");
    EXPECT_FALSE(ok);
    EXPECT_EQ(host.serverMessages, std::vector<std::string>{"[Введено неправильное значение]"});
}

TEST_F(ValueFormsTest, TheByteStringTakesUpperHexLettersOnly) {
    OnForm<TGetByteString>(steps, [](TGetByteString* form) {
        TypeText(form->Edit1, "0aA1");
        EXPECT_EQ(form->Edit1->text(), "0A1");
        form->Key("ButtonF")->click();
        form->Key("ButtonC")->click();
        EXPECT_TRUE(form->Edit1->text().isEmpty());
        TypeText(form->Edit1, "0A1");
        form->btnYes->click();
    });
    EXPECT_EQ(AskByteStringValue(context, "", nullptr, ok), "0A1");
    EXPECT_TRUE(ok);
}

TEST_F(ValueFormsTest, BoolTextsStartFromTheirWordAndTheButtonsSetTheirCaption) {
    OnForm<TGetValBool>(steps, [](TGetValBool* form) {
        EXPECT_EQ(form->Edit1->text(), "TRUE");
        EXPECT_FALSE(form->Edit1->isEnabled());
        form->btnYes->click();
    });
    EXPECT_EQ(AskBoolValue(context, "TRUE", nullptr, ok), "TRUE");
    TUiSteps more;
    OnForm<TGetValBool>(more, [](TGetValBool* form) {
        EXPECT_EQ(form->Edit1->text(), "False");
        EXPECT_EQ(form->focusWidget(), form->btnFalse);
        form->btnTrue->click();
        EXPECT_TRUE(form->isVisible());
        PressKey(form->btnTrue, Qt::Key_Return);
    });
    EXPECT_EQ(AskBoolValue(context, "xFalsex", nullptr, ok), "True");
    EXPECT_TRUE(ok);
}

TEST_F(ValueFormsTest, ADateTimeShowsInThePickersAndComesBackAsItsSerial) {
    OnForm<TMyGetDateTime>(steps, [](TMyGetDateTime* form) {
        EXPECT_EQ(form->dtP1->date(), QDate(2024, 3, 5));
        EXPECT_EQ(form->dtP2->time().toString("HH:mm:ss"), "14:07:09");
        PressKey(form->dtP1, Qt::Key_Return);
    });
    std::string display;
    const std::string before = std::setlocale(LC_ALL, nullptr);
    const QLocale qtBefore;
    EXPECT_EQ(AskDateTimeValue(context, "2024-03-05 14:07:09.123", nullptr, ok, display), "45356.5882986111");
    EXPECT_TRUE(ok);
    EXPECT_EQ(display, "2024-03-05 14:07:09");
    EXPECT_EQ(GetLastDateTimeText(context), "2024-03-05 14:07:09");
    EXPECT_EQ(std::setlocale(LC_ALL, nullptr), before);
    EXPECT_EQ(QLocale(), qtBefore);
}

TEST_F(ValueFormsTest, ANeverSetStampKeepsThePickersAndCancelGivesTheCurrentText) {
    OnForm<TMyGetDateTime>(steps, [](TMyGetDateTime* form) {
        EXPECT_EQ(form->dtP1->date(), QDate(2015, 2, 6));
        EXPECT_EQ(form->dtP2->time().toString("HH:mm:ss"), "02:03:02");
        PressKey(form->dtP2, Qt::Key_Escape);
    });
    std::string display;
    EXPECT_EQ(AskDateTimeValue(context, "1601-01-01 00:00:00", nullptr, ok, display), "1601-01-01 00:00:00");
    EXPECT_FALSE(ok);
    EXPECT_EQ(display, "1601-01-01 00:00:00");
    EXPECT_EQ(GetLastDateTimeText(context), "1601-01-01 00:00:00");
}

// What is written is what the pickers show, to the second, though the
// time they start with holds milliseconds.
TEST_F(ValueFormsTest, AcceptedPickersWriteTheSecondTheyShow) {
    OnForm<TMyGetDateTime>(steps, [](TMyGetDateTime* form) { PressKey(form->dtP1, Qt::Key_Return); });
    std::string display;
    EXPECT_EQ(AskDateTimeValue(context, "1601-01-01 00:00:00", nullptr, ok, display),
              FormatSerial(DateTimeSerial({2015, 2, 6}, {2, 3, 2, 0})));
    EXPECT_TRUE(ok);
    EXPECT_EQ(display, "2015-02-06 02:03:02");
}

TEST_F(ValueFormsTest, TheStringBoxCancelledGivesTheCurrentTextAndNoOk) {
    steps.OnModal<QInputDialog>([](QInputDialog* box) {
        EXPECT_EQ(box->windowTitle(), "[Ввод строки]");
        EXPECT_EQ(box->labelText(), ">");
        box->setTextValue("changed");
        box->reject();
    });
    EXPECT_EQ(AskStringValue(context, "text", ok), "text");
    EXPECT_FALSE(ok);
    TUiSteps more;
    more.OnModal<QInputDialog>([](QInputDialog* box) {
        box->setTextValue("new");
        box->accept();
    });
    EXPECT_EQ(AskStringValue(context, "text", ok), "new");
    EXPECT_TRUE(ok);
}

TEST_F(ValueFormsTest, TheScaleCalculatorGivesTheScaleTextAndKeepsItsFields) {
    OnForm<TCalcScale>(steps, [](TCalcScale* form) {
        EXPECT_EQ(form->teScale1Max->text(), "1");
        for (QLineEdit* field : {form->teScale1Min, form->teScale1Max, form->teScale2Min, form->teScale2Max})
            field->clear();
        TypeText(form->teScale1Min, "4,x");
        TypeText(form->teScale1Max, "20");
        TypeText(form->teScale2Min, "0");
        TypeText(form->teScale2Max, "100");
        EXPECT_EQ(form->teScale1Min->text(), "4");
        PressKey(form->teScale2Max, Qt::Key_Return);
    });
    EXPECT_EQ(RunCalcScaleDialog(context, "1;0"), "6.25000;-25.00000");
    EXPECT_TRUE(context.ScaleTextPending);
    EXPECT_EQ(context.ScaleTexts[3], "100");
}

TEST_F(ValueFormsTest, AnEmptyFieldKeepsTheCalculatorOpenAndCancelKeepsTheGivenText) {
    context.ScaleTexts = {"0", "1000", "0", "100"};
    QPoint moved;
    OnForm<TCalcScale>(steps, [&](TCalcScale* form) {
        form->teScale2Max->clear();
        form->btYes->click();
        EXPECT_TRUE(form->isVisible());
        TypeText(form->teScale2Max, "5");
        form->teScale2Max->setCursorPosition(1);
        TypeText(form->teScale2Max, "-");
        EXPECT_EQ(form->teScale2Max->text(), "-5");
        EXPECT_EQ(form->teScale2Max->cursorPosition(), 2);
        form->move(40, 50);
        moved = form->pos();
        PressKey(form->teScale1Min, Qt::Key_Escape);
    });
    EXPECT_EQ(RunCalcScaleDialog(context, "2;1"), "2;1");
    EXPECT_FALSE(context.ScaleTextPending);
    EXPECT_EQ(host.serverMessages, std::vector<std::string>{"[Введено неправильное значение]"});
    EXPECT_EQ(context.ScaleTexts[3], "-5");
    TUiSteps more;
    OnForm<TCalcScale>(more, [&](TCalcScale* form) {
        EXPECT_EQ(form->teScale2Max->text(), "-5");
        EXPECT_EQ(form->pos(), moved);
        form->No->click();
    });
    EXPECT_EQ(RunCalcScaleDialog(context, "3;0"), "3;0");
}

}  // namespace
}  // namespace qrv::dialogs::testing
