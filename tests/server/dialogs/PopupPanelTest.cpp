// The notice panel on a borderless window of its own, offscreen.
#include "dialogs/PopupPanel.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>

#include "support/QtApplication.h"

namespace qrv::dialogs {
namespace {

class PopupPanelTest : public ::testing::Test {
protected:
    QApplication& app = TestApplication();
    TPopupPanel panel;
};

TEST_F(PopupPanelTest, TheStartNoticeIsCentredAndReturnsAtOnce) {
    EXPECT_FALSE(panel.ShowPopupPanel("Начальная инициализация сервера", 0));
    QWidget* form = panel.Form();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->size(), QSize(372, 150));
    EXPECT_TRUE(form->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(form->geometry().center(), QGuiApplication::primaryScreen()->geometry().center());
    EXPECT_EQ(panel.Panel()->text(), "Начальная инициализация сервера");
    EXPECT_EQ(panel.Panel()->palette().color(QPalette::Window), QColor(169, 211, 198));
    EXPECT_EQ(panel.Panel()->font().family(), "Arial");
}

TEST_F(PopupPanelTest, ANewPanelReplacesTheOpenOneAndClosingTwiceDoesNothing) {
    panel.ShowPopupPanel("first", 0);
    panel.ShowPopupPanel("", 0);
    // The platform keeps a least window size; the window asks for none.
    EXPECT_EQ(panel.Form()->maximumWidth(), 0);
    EXPECT_EQ(panel.Panel()->text(), "");
    EXPECT_EQ(QApplication::topLevelWidgets().count(panel.Form()), 1);
    panel.ClosePopupPanel();
    EXPECT_EQ(panel.Form(), nullptr);
    EXPECT_EQ(panel.Panel(), nullptr);
    panel.ClosePopupPanel();
    EXPECT_EQ(panel.Form(), nullptr);
}

}  // namespace
}  // namespace qrv::dialogs
