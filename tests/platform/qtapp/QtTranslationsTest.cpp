// The toolkit's own dialogs in the language asked for, from the system's
// Qt translations.
#include "qtapp/QtTranslations.h"

#include <gtest/gtest.h>

#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QTranslator>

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

// Takes the translators installed while it lives off the application
// again, so the tests after it find the toolkit speaking English.
class TTranslatorsPutBack {
public:
    ~TTranslatorsPutBack() {
        for (QTranslator* translator : Installed())
            if (!before_.contains(translator)) {
                QCoreApplication::removeTranslator(translator);
                delete translator;
            }
    }

private:
    // The translations are owned by the application.
    static QList<QTranslator*> Installed() {
        return TestApplication().findChildren<QTranslator*>(Qt::FindDirectChildrenOnly);
    }
    const QList<QTranslator*> before_ = Installed();
};

// A language without translations keeps the toolkit's English; Russian
// then turns the same dialog Russian.
TEST(QtTranslationsTest, TheFileDialogSpeaksTheLanguageLoaded) {
    const TTranslatorsPutBack putBack;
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
