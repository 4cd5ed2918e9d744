#pragma once
// TMyTextReplaceDialog: the search dialog with a replacement text and its
// history under the search field.
#include "editors/MyTextSearchDialog.h"

namespace qrv::editors {

class TMyTextReplaceDialog : public TMyTextSearchDialog {
    Q_OBJECT

public:
    explicit TMyTextReplaceDialog(QWidget* owner = nullptr);

    void TranslateTexts(const TTranslate& translate) override;

    std::string ReplaceText() const;
    void SetReplaceText(const std::string& text);
    std::string ReplaceTextHistory() const;
    void SetReplaceTextHistory(const std::string& text);

    void accept() override;

    QLabel* Label2;
    QComboBox* cbReplaceText;
};

}  // namespace qrv::editors
