#pragma once
// TMyTextSearchDialog: asks for a search text (with its history) and the
// search options; the base of the search-and-replace dialog. Closing with
// OK puts the text on top of the field's history.
#include <QDialog>
#include <functional>
#include <string>
#include <string_view>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace qrv::editors {

using TTranslate = std::function<std::string(std::string_view)>;

class TMyTextSearchDialog : public QDialog {
    Q_OBJECT

public:
    explicit TMyTextSearchDialog(QWidget* owner = nullptr);

    // The texts of the dialog through the translation.
    virtual void TranslateTexts(const TTranslate& translate);

    bool SearchBackwards() const;
    void SetSearchBackwards(bool value);
    bool SearchCaseSensitive() const;
    void SetSearchCaseSensitive(bool value);
    bool SearchFromCursor() const;
    void SetSearchFromCursor(bool value);
    // Has no control: nothing is kept.
    bool SearchInSelectionOnly() const { return false; }
    void SetSearchInSelectionOnly(bool) {}
    bool SearchWholeWords() const;
    void SetSearchWholeWords(bool value);
    bool SearchRegularExpression() const;
    void SetSearchRegularExpression(bool value);
    std::string SearchText() const;
    void SetSearchText(const std::string& text);
    // The first ten entries of the list, CR LF between them; written, the
    // lines of the text become the list.
    std::string SearchTextHistory() const;
    void SetSearchTextHistory(const std::string& text);

    void accept() override;

    QLabel* Label1;
    QComboBox* cbSearchText;
    QGroupBox* gbSearchOptions;
    QCheckBox* cbSearchCaseSensitive;
    QCheckBox* cbSearchWholeWords;
    QCheckBox* cbSearchFromCursor;
    QCheckBox* cbRegularExpression;
    QGroupBox* rgSearchDirection;
    QRadioButton* rbForward;
    QRadioButton* rbBackward;
    QPushButton* btnOK;
    QPushButton* btnCancel;

protected:
    // Puts the field's text on top of its list, the spelling just used
    // winning over an entry that differs only in letter case.
    static void TakeIntoHistory(QComboBox* field);
    static std::string ListText(const QComboBox* field);
    static void SetListText(QComboBox* field, const std::string& text);
    // Where the options, direction and buttons stand, below the fields.
    void PlaceLowerPart(int top);
};

}  // namespace qrv::editors
