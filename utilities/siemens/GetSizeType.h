#pragma once
// The two keypad dialogs of the parser on one layout: TGetSizeType asks the
// size of a data type it does not know, TGetVal the DB number of a block.
#include <QDialog>
#include <optional>
#include <string>
#include <vector>

#include "UtilityContext.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace qrv::siemens {

class TGetSizeType : public QDialog {
    Q_OBJECT
public:
    explicit TGetSizeType(const util::TUtilityContext& context, QWidget* parent = nullptr);

    QLabel* Label1;
    QLineEdit* teName;
    QLabel* lblSize;
    QLineEdit* Edit1;
    QLabel* lbllName;
    // Button1 ("0") to Button16 ("-"); the keypad buttons by their Tag.
    std::vector<QPushButton*> keypad;
    QPushButton* Button11;
    QPushButton* Button16;
    QPushButton* btnYes;
    QPushButton* btnNo;
    bool allowDecimal = false;
    // The text the entry opens with, shown selected: the first key typed or
    // pressed on the keypad replaces it.
    void SetInitialText(const std::string& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Button1Click(int tag);
    void Type(char c);

    // The entry still shows the text it was opened with.
    bool initialShown_ = false;
};

// TGetVal is the same form with the DB name under the entry field.
class TGetVal : public TGetSizeType {
    Q_OBJECT
public:
    explicit TGetVal(const util::TUtilityContext& context, QWidget* parent = nullptr);
};

// Until a whole number or cancel; the entered text on OK.
std::optional<std::string> AskTypeSize(const std::string& typeName, const std::string& initial,
                                       const util::TUtilityContext& context);
// Shown once: an invalid entry shows its message and gives nothing.
std::optional<std::string> AskDBNumber(const std::string& dbName, const std::string& current,
                                       const util::TUtilityContext& context);

}  // namespace qrv::siemens
