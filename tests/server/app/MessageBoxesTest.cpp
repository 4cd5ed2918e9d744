// The program's message boxes, shown offscreen and answered by the test.
#include "app/QtMessageBoxes.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QFontMetrics>
#include <QMessageBox>
#include <QPushButton>
#include <functional>

#include "ShellTestSupport.h"
#include "app/MessageBoxCaptionHook.h"
#include "support/MoFile.h"
#include "support/QtApplication.h"
#include "support/TempFolder.h"

namespace qrv::app {
namespace {

struct TShownBox {
    QString title;
    QStringList buttons;
    // The room the box leaves its caption: its width less the caption's in
    // the bold font of a title bar.
    int captionRoom = 0;
};

// Shows the box through `show`, notes what it shows, saves a screenshot
// when named and presses the button with the given text (the first one
// when none is given).
template <class Show>
TShownBox Answer(Show show, const QString& press, const std::string& screenshot = {}) {
    TShownBox shown;
    TUiSteps steps;
    steps.OnModal<QMessageBox>([&](QMessageBox* box) {
        shown.title = box->windowTitle();
        QFont bold = box->font();
        bold.setBold(true);
        shown.captionRoom = box->width() - QFontMetrics(bold).horizontalAdvance(shown.title);
        for (QAbstractButton* button : box->buttons()) shown.buttons << button->text();
        if (!screenshot.empty()) testing::SaveScreenshot(*box, screenshot);
        for (QAbstractButton* button : box->buttons())
            if (press.isEmpty() || button->text() == press) return button->click();
    });
    show();
    EXPECT_TRUE(steps.Done());
    return shown;
}

class MessageBoxesTest : public ::testing::Test {
protected:
    TQtApplicationOwner& owner = testing::ShellApplicationOwner();
    TTextCatalogue texts;
};

TEST_F(MessageBoxesTest, AskYesNoShowsTranslatedButtonsUnderTheProductName) {
    TQtMessageBoxes boxes(owner, texts);
    bool answer = true;
    const TShownBox russian = Answer([&] { answer = boxes.AskYesNo("Сохранить?"); }, "Нет", "AskYesNo.png");
    EXPECT_FALSE(answer);
    EXPECT_EQ(russian.title, "Plurex SDK Tandil Server");
    EXPECT_EQ(russian.buttons.size(), 2);
    EXPECT_TRUE(russian.buttons.contains("Да"));
    EXPECT_TRUE(russian.buttons.contains("Нет"));

    TTempFolder folder;
    WriteWholeFile(folder / "en.mo", qrv::testing::MakeMo({{"Да", "Yes"}, {"Нет", "No"}}));
    ASSERT_TRUE(texts.LoadMoFile(folder / "en.mo"));
    const TShownBox english = Answer([&] { answer = boxes.AskYesNo("Save?"); }, "Yes", "AskYesNo-en.png");
    EXPECT_TRUE(answer);
    EXPECT_TRUE(english.buttons.contains("Yes"));
    EXPECT_TRUE(english.buttons.contains("No"));
}

TEST_F(MessageBoxesTest, AskYesNoCancelAnswersByTheButtonPressed) {
    TQtMessageBoxes boxes(owner, texts);
    const std::pair<QString, TAnswer> cases[] = {
        {"Да", TAnswer::Yes}, {"Нет", TAnswer::No}, {"Отмена", TAnswer::Cancel}};
    for (const auto& [press, expected] : cases) {
        TAnswer answer = TAnswer::Yes;
        const TShownBox shown = Answer([&] { answer = boxes.AskYesNoCancel("Файл изменен! Сохранить?"); }, press);
        EXPECT_EQ(answer, expected) << press.toStdString();
        EXPECT_EQ(shown.title, "Plurex SDK Tandil Server");
        EXPECT_EQ(shown.buttons.size(), 3);
    }
}

// The plain box (a refused save, say) as the server's own message.
TEST_F(MessageBoxesTest, EveryOkBoxHasOneOkButtonUnderTheProductName) {
    TQtMessageBoxes boxes(owner, texts);
    const std::function<void()> shows[] = {
        [&] { boxes.ShowServerMessage("Не определена стартовая конфигурация"); },
        [&] { boxes.ShowMessageBox("Ошибка сохранения конфигурации"); },
    };
    for (const auto& show : shows) {
        const TShownBox shown = Answer(show, "");
        EXPECT_EQ(shown.title, "Plurex SDK Tandil Server");
        EXPECT_EQ(shown.buttons.size(), 1);
    }
}

// However short its text and few its buttons, a box is wide enough for its
// caption in a title bar beside the window's icon and three buttons.
TEST_F(MessageBoxesTest, EveryBoxShowsItsCaptionWhole) {
    TQtMessageBoxes boxes(owner, texts);
    const std::function<void()> shows[] = {
        [&] { boxes.ShowServerMessage("Да"); },
        [&] { boxes.ShowMessageBox("Да"); },
        [&] { boxes.AskYesNo("Да?"); },
        [&] { boxes.AskYesNoCancel("Да?"); },
    };
    for (const auto& show : shows) EXPECT_GE(Answer(show, "").captionRoom, 100);
}

TEST_F(MessageBoxesTest, TheHookCaptionsEveryStandardButton) {
    QMessageBox box(QMessageBox::NoIcon, "t", "x", QMessageBox::Ok | QMessageBox::Cancel | QMessageBox::Yes);
    MessageBoxCaptionHook(box, texts);
    EXPECT_EQ(box.button(QMessageBox::Ok)->text(), "Да");
    EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), "Отмена");
    EXPECT_EQ(box.button(QMessageBox::Yes)->text(), "Да");
}

}  // namespace
}  // namespace qrv::app
