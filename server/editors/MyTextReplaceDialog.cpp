/*
 * Extends the search dialog by a second field with its own history, built on the base's list
 * helpers, and moves the lower part down to make room.
 */
#include "editors/MyTextReplaceDialog.h"

#include <QComboBox>
#include <QCompleter>
#include <QLabel>

namespace qrv::editors {

TMyTextReplaceDialog::TMyTextReplaceDialog(QWidget* owner) : TMyTextSearchDialog(owner) {
    setObjectName("MyTextReplaceDialog");
    setFixedSize(403, 215);
    cbSearchText->setGeometry(96, 8, 299, 24);
    Label2 = new QLabel(QStringLiteral("Заменить на"), this);
    Label2->setObjectName("Label2");
    Label2->setGeometry(8, 44, 84, 16);
    cbReplaceText = new QComboBox(this);
    cbReplaceText->setObjectName("cbReplaceText");
    cbReplaceText->setEditable(true);
    cbReplaceText->setInsertPolicy(QComboBox::NoInsert);
    // A text differing from an entry in letter case only stays as typed.
    cbReplaceText->completer()->setCaseSensitivity(Qt::CaseSensitive);
    cbReplaceText->setGeometry(96, 40, 299, 24);
    // Must follow setFixedSize, as the buttons are placed from width(): here at 403 - 168 = 235
    // and 403 - 86 = 317. The second field ends at 64.
    PlaceLowerPart(72);
}

void TMyTextReplaceDialog::TranslateTexts(const TTranslate& translate) {
    TMyTextSearchDialog::TranslateTexts(translate);
    Label2->setText(QString::fromStdString(translate("Заменить на")));
}

std::string TMyTextReplaceDialog::ReplaceText() const { return cbReplaceText->currentText().toStdString(); }
void TMyTextReplaceDialog::SetReplaceText(const std::string& text) {
    cbReplaceText->setEditText(QString::fromStdString(text));
}
std::string TMyTextReplaceDialog::ReplaceTextHistory() const { return ListText(cbReplaceText); }
void TMyTextReplaceDialog::SetReplaceTextHistory(const std::string& text) { SetListText(cbReplaceText, text); }

// Goes straight to QDialog::accept, since the search text is already taken here and the base's
// accept would take it a second time.
void TMyTextReplaceDialog::accept() {
    TakeIntoHistory(cbSearchText);
    TakeIntoHistory(cbReplaceText);
    QDialog::accept();
}

}  // namespace qrv::editors
