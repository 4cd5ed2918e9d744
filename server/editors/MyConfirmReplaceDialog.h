#pragma once
// TMyConfirmReplaceDialog: asks whether one match is replaced, placed over
// the editor next to the match's line. At most one exists at a time; it is
// known as ConfirmReplaceDialog until it is destroyed.
#include <QDialog>
#include <QRect>
#include <string>

#include "editors/MyTextSearchDialog.h"

class QLabel;
class QPushButton;

namespace qrv::editors {

class TMyConfirmReplaceDialog : public QDialog {
    Q_OBJECT

public:
    // The dialog's results; Escape or closing its window gives Cancel.
    enum TResult { mrCancel = 2, mrYes = 6, mrNo = 7, mrYesToAll = 10 };

    explicit TMyConfirmReplaceDialog(QWidget* owner = nullptr);
    ~TMyConfirmReplaceDialog() override;

    void TranslateTexts(const TTranslate& translate);
    // editorRect: the editor's area on the screen; x, y1 and y2: the start
    // of the match and its line's top and bottom, on the screen. The label
    // is labelText with %s replaced by the replacement text.
    void PrepareShow(const QRect& editorRect, int x, int y1, int y2, const std::string& replaceText,
                     const std::string& labelText);
    // The answer as one of TResult.
    int Answer();
    void reject() override { done(mrCancel); }

    QLabel* Image1;
    QLabel* lblConfirmation;
    QPushButton* btnReplace;
    QPushButton* btnSkip;
    QPushButton* btnCancel;
    QPushButton* btnReplaceAll;
};

extern TMyConfirmReplaceDialog* ConfirmReplaceDialog;

}  // namespace qrv::editors
