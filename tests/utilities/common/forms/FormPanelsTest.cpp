// The panels of the utilities' forms on a form shown offscreen: a text that
// fits keeps the panel's own geometry, a longer one is wrapped inside the
// form in a panel as high as it needs, with a message panel's buttons under
// its text.
#include "FormPanels.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "support/QtApplication.h"

namespace {

using qrv::util::TFormPanels;

const QString kShort = "Cервер не найден";
const QString kQuestion =
    "Ошибка подключения ( 0x801F0000 (BadUserAccessDenied) ).Подтверждаете выбор подключения?";
const QString kLong =
    "Сервер opc.tcp://127.0.0.1:4840 не открывает канал без защиты для чтения точек подключения (0x80550000: "
    "This server does not support None None); для защищённого канала нужен его сертификат: положите сертификат "
    "сервера (DER) в файл /var/lib/Kavro/Plurex Tandil Server/PKI/trusted/127.0.0.1_4840.der";

QLabel* ShownPanel(QWidget& form) {
    for (auto* label : form.findChildren<QLabel*>())
        if (label->isVisible()) return label;
    return nullptr;
}

// The text as the panel lays it out lies inside it, and the panel inside
// the form.
void ExpectWhole(const QWidget& form, const QLabel& panel, int below) {
    EXPECT_TRUE(form.rect().contains(panel.geometry())) << panel.text().toStdString();
    EXPECT_LE(panel.heightForWidth(panel.width()) + below, panel.height()) << panel.text().toStdString();
}

class FormPanels : public ::testing::Test {
protected:
    FormPanels() {
        form_.resize(640, 560);
        form_.show();
    }
    QApplication& app_ = TestApplication();
    QWidget form_;
    TFormPanels panels_{form_};
};

TEST_F(FormPanels, AMessageIsHeldWholeWithItsButtonsUnderIt) {
    for (const QString& text : {kShort, kQuestion, kLong}) {
        SCOPED_TRACE(text.toStdString());
        QRect shown;
        bool checked = false;
        QTimer::singleShot(0, [&] {
            QLabel* panel = ShownPanel(form_);
            ASSERT_NE(panel, nullptr);
            shown = panel->geometry();
            const auto buttons = panel->findChildren<QPushButton*>();
            ASSERT_EQ(buttons.size(), 2);
            for (QPushButton* b : buttons) {
                EXPECT_TRUE(panel->rect().contains(b->geometry())) << b->text().toStdString();
                EXPECT_GE(b->y(), panel->heightForWidth(panel->width())) << b->text().toStdString();
            }
            ExpectWhole(form_, *panel, buttons[0]->height());
            checked = true;
            buttons[1]->click();
        });
        EXPECT_FALSE(panels_.ShowPanelMessage(text, true, "Ok", "Да", "Нет"));
        EXPECT_TRUE(checked);
        if (text == kShort) {
            EXPECT_EQ(shown, QRect(320 - 96, 130, 192, 150)) << "characters times 12, 150 high";
        }
    }
}

TEST_F(FormPanels, AnOverlayLongerThanTheFormIsWrappedInsideIt) {
    panels_.ShowOverlay("Поиск точек подключения");
    QLabel* panel = ShownPanel(form_);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->geometry(), QRect(320 - 184, 130, 368, 150)) << "characters times 16, 150 high";
    panels_.ShowOverlay(kLong);
    panel = ShownPanel(form_);
    ASSERT_NE(panel, nullptr);
    ExpectWhole(form_, *panel, 0);
    panels_.HideOverlay();
    EXPECT_FALSE(panels_.OverlayShown());
}

}  // namespace
