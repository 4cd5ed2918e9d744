/*
 * Collects a search text and its options in a modal dialog whose widgets themselves hold the
 * values: the getters and setters read and write the controls, and nothing is stored beside them.
 * The caller sets the values, runs the dialog and reads them back after OK. The history is the
 * item list of the combo box, turned into text and back by ListText and SetListText, which the
 * replace dialog uses for its own field too.
 */
#include "editors/MyTextSearchDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <vector>

#include "editors/core/SearchState.h"

namespace qrv::editors {

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

// Copies the list from top to bottom, so that a caller can clear the field and fill it again from
// the copy.
std::vector<std::string> Entries(const QComboBox* field) {
    std::vector<std::string> list;
    for (int i = 0; i < field->count(); ++i) list.push_back(field->itemText(i).toStdString());
    return list;
}

}  // namespace

TMyTextSearchDialog::TMyTextSearchDialog(QWidget* owner) : QDialog(owner) {
    setObjectName("MyTextSearchDialog");
    setModal(true);
    setFixedSize(384, 183);
    Label1 = new QLabel(QStringLiteral("Искать"), this);
    Label1->setObjectName("Label1");
    Label1->setGeometry(8, 12, 84, 16);
    cbSearchText = new QComboBox(this);
    cbSearchText->setObjectName("cbSearchText");
    cbSearchText->setEditable(true);
    cbSearchText->setInsertPolicy(QComboBox::NoInsert);
    // A text differing from an entry in letter case only stays as typed.
    cbSearchText->completer()->setCaseSensitivity(Qt::CaseSensitive);
    cbSearchText->setGeometry(96, 8, 280, 24);
    gbSearchOptions = new QGroupBox(QStringLiteral("Настройки"), this);
    gbSearchOptions->setObjectName("gbSearchOptions");
    cbSearchCaseSensitive = new QCheckBox(QStringLiteral("Регистр"), gbSearchOptions);
    cbSearchCaseSensitive->setObjectName("cbSearchCaseSensitive");
    cbSearchWholeWords = new QCheckBox(QStringLiteral("Слово"), gbSearchOptions);
    cbSearchWholeWords->setObjectName("cbSearchWholeWords");
    cbSearchFromCursor = new QCheckBox(QStringLiteral("От курсора"), gbSearchOptions);
    cbSearchFromCursor->setObjectName("cbSearchFromCursor");
    cbRegularExpression = new QCheckBox(QStringLiteral("Регулярное выражение"), gbSearchOptions);
    cbRegularExpression->setObjectName("cbRegularExpression");
    // Hidden from the user, yet the box still carries its value: what SetSearchRegularExpression
    // puts in is what SearchRegularExpression gives back.
    cbRegularExpression->setVisible(false);
    rgSearchDirection = new QGroupBox(QStringLiteral("Направление"), this);
    rgSearchDirection->setObjectName("rgSearchDirection");
    rbForward = new QRadioButton(QStringLiteral("Вперед"), rgSearchDirection);
    rbForward->setObjectName("rbForward");
    rbBackward = new QRadioButton(QStringLiteral("Назад"), rgSearchDirection);
    rbBackward->setObjectName("rbBackward");
    rbForward->setChecked(true);
    btnOK = new QPushButton(QStringLiteral("Выполнить"), this);
    btnOK->setObjectName("btnOK");
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Отмена"), this);
    btnCancel->setObjectName("btnCancel");
    // accept is virtual, so this reaches the override of the actual class and the history is
    // updated there before the dialog closes.
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    PlaceLowerPart(40);
}

// Only the two group boxes and the buttons depend on top; the boxes' children have positions
// relative to their box and move with it. The buttons hang on the right edge through width(), so a
// derived dialog sets its size first. With top 40 they stand at 148 and end at 176, inside the
// height of 183.
void TMyTextSearchDialog::PlaceLowerPart(int top) {
    gbSearchOptions->setGeometry(8, top, 185, 100);
    cbSearchCaseSensitive->setGeometry(8, 20, 170, 20);
    cbSearchWholeWords->setGeometry(8, 44, 170, 20);
    cbSearchFromCursor->setGeometry(8, 68, 170, 20);
    cbRegularExpression->setGeometry(8, 92, 170, 20);
    rgSearchDirection->setGeometry(200, top, 176, 100);
    rbForward->setGeometry(8, 24, 160, 20);
    rbBackward->setGeometry(8, 52, 160, 20);
    btnOK->setGeometry(width() - 168, top + 108, 78, 28);
    btnCancel->setGeometry(width() - 86, top + 108, 78, 28);
}

// The Russian literals are the keys handed to the translation, so a changed caption needs the same
// change there. The window title is set only here, not in the constructor.
void TMyTextSearchDialog::TranslateTexts(const TTranslate& translate) {
    auto T = [&](const char* literal) { return Q(translate(literal)); };
    setWindowTitle(T("Поиск и замена текста"));
    Label1->setText(T("Искать"));
    gbSearchOptions->setTitle(T("Настройки"));
    cbSearchCaseSensitive->setText(T("Регистр"));
    cbSearchWholeWords->setText(T("Слово"));
    cbSearchFromCursor->setText(T("От курсора"));
    cbRegularExpression->setText(T("Регулярное выражение"));
    rgSearchDirection->setTitle(T("Направление"));
    rbForward->setText(T("Вперед"));
    rbBackward->setText(T("Назад"));
    btnOK->setText(T("Выполнить"));
    btnCancel->setText(T("Отмена"));
}

bool TMyTextSearchDialog::SearchBackwards() const { return rbBackward->isChecked(); }
// Checks the wanted button rather than unchecking the other: the two exclude each other through
// their common parent, and the checked one of such a pair cannot be switched off directly.
void TMyTextSearchDialog::SetSearchBackwards(bool value) { (value ? rbBackward : rbForward)->setChecked(true); }
bool TMyTextSearchDialog::SearchCaseSensitive() const { return cbSearchCaseSensitive->isChecked(); }
void TMyTextSearchDialog::SetSearchCaseSensitive(bool value) { cbSearchCaseSensitive->setChecked(value); }
bool TMyTextSearchDialog::SearchFromCursor() const { return cbSearchFromCursor->isChecked(); }
void TMyTextSearchDialog::SetSearchFromCursor(bool value) { cbSearchFromCursor->setChecked(value); }
bool TMyTextSearchDialog::SearchWholeWords() const { return cbSearchWholeWords->isChecked(); }
void TMyTextSearchDialog::SetSearchWholeWords(bool value) { cbSearchWholeWords->setChecked(value); }
bool TMyTextSearchDialog::SearchRegularExpression() const { return cbRegularExpression->isChecked(); }
void TMyTextSearchDialog::SetSearchRegularExpression(bool value) { cbRegularExpression->setChecked(value); }
std::string TMyTextSearchDialog::SearchText() const { return cbSearchText->currentText().toStdString(); }
void TMyTextSearchDialog::SetSearchText(const std::string& text) { cbSearchText->setEditText(Q(text)); }
std::string TMyTextSearchDialog::SearchTextHistory() const { return ListText(cbSearchText); }
void TMyTextSearchDialog::SetSearchTextHistory(const std::string& text) { SetListText(cbSearchText, text); }

std::string TMyTextSearchDialog::ListText(const QComboBox* field) { return HistoryText(Entries(field)); }

// Both clear() and the first addItem change the edit line of an editable combo box, so the text
// being edited is saved and put back. This lets a caller set the text and the history in either
// order.
void TMyTextSearchDialog::SetListText(QComboBox* field, const std::string& text) {
    const QString edit = field->currentText();
    field->clear();
    for (const std::string& line : HistoryFromText(text)) field->addItem(Q(line));
    field->setEditText(edit);
}

void TMyTextSearchDialog::TakeIntoHistory(QComboBox* field) {
    const std::string text = field->currentText().toStdString();
    // An empty text never becomes an entry; the list stays as it was.
    if (text.empty()) return;
    std::vector<std::string> list = Entries(field);
    AddToHistory(list, text, kNoHistoryLimit);
    field->clear();
    for (const std::string& entry : list) field->addItem(Q(entry));
    field->setEditText(Q(text));
}

// The list is updated before the dialog closes, so SearchTextHistory already contains the new text
// when exec() returns. Cancel leaves the list alone.
void TMyTextSearchDialog::accept() {
    TakeIntoHistory(cbSearchText);
    QDialog::accept();
}

}  // namespace qrv::editors
