/*
 * Asks the user about one match and returns the answer as a number. The constructor stores the new
 * object in the global ConfirmReplaceDialog and the destructor clears it, so a caller can create
 * the dialog once, call PrepareShow and then Answer for each match, and delete it at the end.
 */
#include "editors/MyConfirmReplaceDialog.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

#include "editors/core/SearchState.h"

namespace qrv::editors {

TMyConfirmReplaceDialog* ConfirmReplaceDialog = nullptr;

TMyConfirmReplaceDialog::TMyConfirmReplaceDialog(QWidget* owner) : QDialog(owner) {
    setObjectName("MyConfirmReplaceDialog");
    setModal(true);
    setFixedSize(329, 100);
    setWindowTitle(QStringLiteral("Подтверждение замены"));
    Image1 = new QLabel(this);
    Image1->setObjectName("Image1");
    Image1->setGeometry(16, 16, 32, 32);
    Image1->setPixmap(QApplication::style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
    lblConfirmation = new QLabel(this);
    lblConfirmation->setObjectName("lblConfirmation");
    lblConfirmation->setWordWrap(true);
    lblConfirmation->setGeometry(60, 12, 261, 44);
    // The reference lets the loop below store each new button in its member straight from the
    // table.
    struct Button {
        QPushButton*& field;
        const char* name;
        const char* text;
        int result;
    };
    const Button buttons[] = {{btnReplace, "btnReplace", "Да", mrYes},
                              {btnSkip, "btnSkip", "Нет", mrNo},
                              {btnCancel, "btnCancel", "Отмена", mrCancel},
                              {btnReplaceAll, "btnReplaceAll", "Все", mrYesToAll}};
    int left = 8;
    for (const Button& b : buttons) {
        b.field = new QPushButton(QString::fromUtf8(b.text), this);
        b.field->setObjectName(b.name);
        b.field->setGeometry(left, 66, 75, 26);
        // With auto-default off, Enter answers with btnReplace whichever of the buttons has the
        // focus.
        b.field->setAutoDefault(false);
        const int result = b.result;
        connect(b.field, &QPushButton::clicked, this, [this, result] { done(result); });
        left += 79;
    }
    btnReplace->setDefault(true);
    ConfirmReplaceDialog = this;
}

TMyConfirmReplaceDialog::~TMyConfirmReplaceDialog() {
    // The test keeps a dialog that is no longer the registered one from clearing the pointer to
    // its successor.
    if (ConfirmReplaceDialog == this) ConfirmReplaceDialog = nullptr;
}

void TMyConfirmReplaceDialog::TranslateTexts(const TTranslate& translate) {
    auto T = [&](const char* literal) { return QString::fromStdString(translate(literal)); };
    setWindowTitle(T("Подтверждение замены"));
    btnReplace->setText(T("Да"));
    btnSkip->setText(T("Нет"));
    btnCancel->setText(T("Отмена"));
    btnReplaceAll->setText(T("Все"));
}

void TMyConfirmReplaceDialog::PrepareShow(const QRect& editorRect, int x, int y1, int y2,
                                          const std::string& replaceText, const std::string& labelText) {
    std::string label = labelText;
    // Only the first %s is filled in, and the inserted text is not scanned again, so a replacement
    // text that itself contains %s is shown as it is.
    if (const size_t at = label.find("%s"); at != std::string::npos) label.replace(at, 2, replaceText);
    lblConfirmation->setText(QString::fromStdString(label));
    // Right and bottom are added up because QRect::right() is one less: left 100 and width 500
    // give 600 here, not 599.
    const TScreenRect editor{editorRect.left(), editorRect.top(), editorRect.left() + editorRect.width(),
                             editorRect.top() + editorRect.height()};
    const TScreenPoint place = ConfirmDialogPosition(editor, x, y1, y2, width(), height());
    move(place.X, place.Y);
}

int TMyConfirmReplaceDialog::Answer() {
    const int result = exec();
    return result == mrYes || result == mrNo || result == mrYesToAll ? result : int(mrCancel);
}

}  // namespace qrv::editors
