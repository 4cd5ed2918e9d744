// The toolkit's own dialogs in the language asked for, from the system's
// Qt translations.
#include "qtapp/QtTranslations.h"

#include <gtest/gtest.h>

#include <QFileDialog>
#include <QLabel>
#include <QPushButton>

#include "support/QtApplication.h"

namespace {

QStringList Texts(const QFileDialog& dialog) {
    QStringList texts;
    for (const QLabel* label : dialog.findChildren<QLabel*>()) texts << label->text();
    for (const QPushButton* button : dialog.findChildren<QPushButton*>()) texts << button->text();
    return texts;
}

QStringList SaveDialogTexts() {
    QFileDialog dialog(nullptr, QString(), QString(), "qxp (*.qxp)");
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    return Texts(dialog);
}

// A language without translations keeps the toolkit's English; Russian
// then turns the same dialog Russian.
TEST(QtTranslationsTest, TheFileDialogSpeaksTheLanguageLoaded) {
    TestApplication();
    EXPECT_FALSE(qtapp::LoadQtTranslations("xx"));
    EXPECT_FALSE(qtapp::LoadQtTranslations(""));
    const QStringList english = SaveDialogTexts();
    EXPECT_TRUE(english.contains("Files of type:")) << english.join('|').toStdString();
    EXPECT_TRUE(english.contains("Cancel")) << english.join('|').toStdString();

    ASSERT_TRUE(qtapp::LoadQtTranslations("ru")) << qtapp::QtTranslationsFolder();
    const QStringList russian = SaveDialogTexts();
    EXPECT_FALSE(russian.contains("Files of type:")) << russian.join('|').toStdString();
    EXPECT_FALSE(russian.contains("Cancel")) << russian.join('|').toStdString();
    EXPECT_TRUE(russian.contains(QString::fromUtf8("Отмена"))) << russian.join('|').toStdString();
}

}  // namespace
