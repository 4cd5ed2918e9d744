/*
 * Asks the user for a new tag value, with a form per kind of value, and computes a scale text from
 * four limits. An Ask function creates its form on the stack, puts a start text into Edit1 and
 * runs it modally; Edit1 carries the value out again, even in the date form, where it is hidden.
 * Typed keys and keypad buttons both end in TypeInto, which lets FilterValueKey decide what
 * happens to a character. A cancelled or refused entry gives back the caller's current text with
 * ok false. The scale dialog stands apart and keeps its field texts in the context from one
 * opening to the next.
 */
#include "dialogs/ValueForms.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "dialogs/FieldKeyFilter.h"
#include "dialogs/core/NameChecks.h"

namespace qrv::dialogs {

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

QPushButton* Button(QWidget* parent, const char* name, const QString& text) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    // Keeps Qt from making the button the dialog's default, which Enter would press.
    button->setAutoDefault(false);
    button->setFocusPolicy(Qt::StrongFocus);
    return button;
}

QFont VerdanaPixels(int pixels) {
    QFont font("Verdana");
    font.setPixelSize(pixels);
    return font;
}

// A printable character a key types, or 0.
char16_t TypedChar(const QKeyEvent* event) {
    // Tested first because the backspace code is below 0x20 and would be turned into 0 at the end.
    if (event->key() == Qt::Key_Backspace) return u'\b';
    const QString text = event->text();
    // Keys with no text, such as arrows, and characters outside the 16-bit range, which take two
    // units, count as typing nothing.
    if (text.size() != 1) return 0;
    const char16_t c = text.at(0).unicode();
    // Control codes give 0 too: Ctrl+C, for instance, may arrive as 0x03 and is not treated as
    // typed text.
    return c >= 0x20 && c != 0x7f ? c : 0;
}

// Puts a typed character into a field through the filter; a "-" goes in
// front of the text.
void TypeInto(QLineEdit* field, TValueField kind, bool decimalPoint, char16_t c, bool trimAndEnd) {
    // The filter judges the character against the text as it stands before the key takes effect.
    const std::u16string text = field->text().toStdU16String();
    switch (FilterValueKey(kind, decimalPoint, text, c)) {
        case TKeyAction::Drop: return;
        case TKeyAction::Pass:
            if (c == u'\b')
                field->backspace();
            else
                field->insert(QString(QChar(c)));
            return;
        case TKeyAction::PrependMinus: {
            // Read before setText, which moves the caret to the end. With "12" and the caret at 1,
            // a minus gives "-12" and the caret goes to 2, still between the same digits.
            const int caret = field->cursorPosition();
            if (trimAndEnd) {
                const std::string trimmed(TrimControls(("-" + field->text()).toStdString()));
                field->setText(Q(trimmed));
                field->end(false);
            } else {
                field->setText("-" + field->text());
                field->setCursorPosition(caret + 1);
            }
            return;
        }
    }
}

// The modal frame of the value forms: the form's check runs on an
// accepted text; a refusal shows its message and the current text stays.
template <typename Check>
std::string RunValueForm(TDialogsContext& context, TValueForm& form, const std::string& current, bool& ok,
                         Check check) {
    // Set first, so that both early returns below leave it false.
    ok = false;
    if (form.Run() != QDialog::Accepted) return current;
    const std::string text = form.Edit1->text().toStdString();
    // A check returns null to accept the text, or the message to translate and show. The form has
    // already closed by now, so a refused entry is lost and not offered for correction.
    if (const char* refusal = check(text)) {
        context.Host.ShowServerMessage(context.T(refusal));
        return current;
    }
    ok = true;
    return text;
}

// For forms whose text needs no test after Yes.
const char* NoCheck(const std::string&) { return nullptr; }

}  // namespace

TValueForm::TValueForm(TDialogsContext& context, QWidget* owner, const char* caption)
    : TDialogFrame(context.Host, placement_, "", owner) {
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint);
    setFont(VerdanaPixels(13));
    setWindowTitle(QString::fromUtf8("Изменение значения тега"));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName("Edit1");
    btnYes = Button(this, "btnYes", QString::fromUtf8("Да"));
    btnNo = Button(this, "btnNo", QString::fromUtf8("Нет"));
    connect(btnYes, &QPushButton::clicked, this, [this] { btnYesClick(); });
    connect(btnNo, &QPushButton::clicked, this, [this] { btnNoClick(); });
    // The callback answers false for a key that types nothing and true once TypeChar has been
    // given the character.
    new TFieldKeyFilter(Edit1, [this](QKeyEvent* event) {
        const char16_t c = TypedChar(event);
        if (!c) return false;
        TypeChar(c);
        return true;
    });
    // A null caption, as the byte-string and date forms pass it, keeps the title and button texts
    // set above.
    if (caption) {
        SetCaption(this, caption);
        SetCaption(btnYes, "Да");
        SetCaption(btnNo, "Нет");
    }
}


// Connected to textChanged, so the setText here calls the method again. The comparison ends that
// as soon as ApplyMinusRule leaves the text unchanged.
void TValueForm::Edit1Change() {
    const QString moved = QString::fromStdU16String(ApplyMinusRule(Edit1->text().toStdU16String()));
    if (moved != Edit1->text()) Edit1->setText(moved);
}

TGetValBool::TGetValBool(TDialogsContext& context, QWidget* owner) : TValueForm(context, owner, "Ввод числа") {
    Edit1->setText("0");
    // The field is a display here: disabled, it receives no key presses, while the code can still
    // set its text.
    Edit1->setReadOnly(true);
    Edit1->setEnabled(false);
    btnTrue = Button(this, "btnTrue", "True");
    btnFalse = Button(this, "btnFalse", "False");
    for (QPushButton* button : {btnTrue, btnFalse, btnYes, btnNo}) button->setStyleSheet("color: red");
    auto* layout = new QGridLayout(this);
    layout->addWidget(Edit1, 0, 0, 1, 2);
    layout->addWidget(btnTrue, 1, 0);
    layout->addWidget(btnFalse, 1, 1);
    layout->addWidget(btnYes, 2, 0);
    layout->addWidget(btnNo, 2, 1);
    resize(155, 116);
    connect(btnTrue, &QPushButton::clicked, this, [this] { Button1Click(btnTrue); });
    connect(btnFalse, &QPushButton::clicked, this, [this] { Button1Click(btnFalse); });
    connect(Edit1, &QLineEdit::textChanged, this, [this] { Edit1Change(); });
}

// The start text is set after construction, so the matching button can be focused no earlier than
// this. A text other than the four spellings below leaves the focus as Qt placed it.
void TGetValBool::showEvent(QShowEvent* event) {
    TValueForm::showEvent(event);
    const QString text = Edit1->text();
    if (text == "False" || text == "false") btnFalse->setFocus();
    if (text == "True" || text == "true") btnTrue->setFocus();
}

// The field kind and decimalPoint are handed to the key filter with every character, so one class
// serves both the number and the byte-string keypads.
TKeypadForm::TKeypadForm(TDialogsContext& context, QWidget* owner, const char* caption, TValueField field,
                         bool decimalPoint)
    : TValueForm(context, owner, caption), field_(field), decimalPoint_(decimalPoint) {
    connect(Edit1, &QLineEdit::textChanged, this, [this] { Edit1Change(); });
}

QPushButton* TKeypadForm::KeypadButton(const char* name, const QString& caption, int tag) {
    QPushButton* button = Button(this, name, caption);
    // The tag tells Button1Click what the button does, and its meaning is fixed there: 0 to 9 are
    // digits, 10 is the point or clear, 13 backspace, 14 delete, 15 minus, and 100 types the
    // button's own caption.
    button->setProperty("tag", tag);
    connect(button, &QPushButton::clicked, this, [this, button] { Button1Click(button); });
    return button;
}

// After a minus, a number field is trimmed and its caret goes to the end; a byte-string field
// keeps its caret beside the same character.
void TKeypadForm::TypeChar(char16_t c) { TypeInto(Edit1, field_, decimalPoint_, c, field_ == TValueField::Number); }

void TKeypadForm::Button1Click(QPushButton* pressed) {
    const int tag = pressed->property("tag").toInt();
    // Delete acts on the field directly: it is no character and has no path through the filter.
    if (tag == 14) {
        Edit1->del();
        return;
    }
    // On the byte-string keypad two buttons read "C": the one with tag 10 empties the field, the
    // one with tag 100 types the letter.
    if (tag == 10 && field_ == TValueField::ByteString) {
        Edit1->clear();
        Edit1->setFocus();
        return;
    }
    // Stays 0 for an unknown tag or an empty caption, and then nothing is typed. Tag 7 gives '0' +
    // 7, the character '7'.
    char16_t c = 0;
    if (tag >= 0 && tag <= 9)
        c = char16_t(u'0' + tag);
    else if (tag == 10)
        c = u'.';
    else if (tag == 15)
        c = u'-';
    else if (tag == 13)
        c = u'\b';
    else if (tag == 100 && !pressed->text().isEmpty())
        c = pressed->text().at(0).unicode();
    if (c) TypeChar(c);
    // The field keeps its caret position without the focus, so the next keypad button continues at
    // the same place, while the space bar now presses Yes.
    btnYes->setFocus();
}

TGetVal::TGetVal(TDialogsContext& context, QWidget* owner, bool decimalPoint)
    : TKeypadForm(context, owner, "Ввод числа", TValueField::Number, decimalPoint) {
    // A digit sits one slot above its value, and its object name follows the slot: digit 7 is
    // Buttons[8], named "Button8". Slots 0, 12 and 13 are not filled here.
    for (int digit = 0; digit <= 9; ++digit)
        Buttons[size_t(digit + 1)] = KeypadButton(("Button" + std::to_string(digit + 1)).c_str(), QString::number(digit),
                                                  digit);
    Buttons[11] = KeypadButton("Button11", ".", 10);
    Buttons[14] = KeypadButton("Button14", "Backspace", 13);
    Buttons[15] = KeypadButton("Button15", "Del", 14);
    Buttons[16] = KeypadButton("Button16", "-", 15);
    // The integer form passes false, which leaves the point visible but dead.
    Buttons[11]->setEnabled(decimalPoint);
    auto* layout = new QGridLayout(this);
    layout->setSpacing(2);
    layout->addWidget(Edit1, 0, 0, 1, 3);
    layout->addWidget(Buttons[14], 1, 0, 1, 2);
    layout->addWidget(Buttons[15], 1, 2);
    const int rows[3][3] = {{7, 8, 9}, {4, 5, 6}, {1, 2, 3}};
    for (int r = 0; r < 3; ++r)
        for (int col = 0; col < 3; ++col) layout->addWidget(Buttons[size_t(rows[r][col] + 1)], r + 2, col);
    // Buttons[1] is the digit 0.
    layout->addWidget(Buttons[1], 5, 0);
    layout->addWidget(Buttons[16], 5, 1);
    layout->addWidget(Buttons[11], 5, 2);
    layout->addWidget(btnYes, 6, 0, 1, 2);
    layout->addWidget(btnNo, 6, 2);
    resize(158, 229);
}

// IsSigned is assigned after the constructor has run, so the minus button can take its state only
// when the form is shown.
void TGetVal::showEvent(QShowEvent* event) {
    TKeypadForm::showEvent(event);
    Buttons[16]->setEnabled(IsSigned);
}

TGetByteString::TGetByteString(TDialogsContext& context, QWidget* owner)
    : TKeypadForm(context, owner, nullptr, TValueField::ByteString, true) {
    auto* layout = new QGridLayout(this);
    layout->setSpacing(2);
    layout->addWidget(Edit1, 0, 0, 1, 4);
    const char* letters[6][2] = {{"Button12", "A"}, {"Button13", "B"}, {"Button17", "C"},
                                 {"Button18", "D"}, {"Button19", "E"}, {"ButtonF", "F"}};
    // The six letters fill column 0 from row 1 to row 6, and everything else starts at column 1.
    // That is why the digit grid below adds 1 to its column: 7 goes to row 2, column 1.
    for (int i = 0; i < 6; ++i) {
        Keys.push_back(KeypadButton(letters[i][0], letters[i][1], 100));
        layout->addWidget(Keys.back(), i + 1, 0);
    }
    Keys.push_back(KeypadButton("Button14", "Backspace", 13));
    layout->addWidget(Keys.back(), 1, 1, 1, 2);
    Keys.push_back(KeypadButton("Button15", "Del", 14));
    layout->addWidget(Keys.back(), 1, 3);
    const int rows[3][3] = {{7, 8, 9}, {4, 5, 6}, {1, 2, 3}};
    for (int r = 0; r < 3; ++r)
        for (int col = 0; col < 3; ++col) {
            const int digit = rows[r][col];
            Keys.push_back(
                KeypadButton(("Button" + std::to_string(digit + 1)).c_str(), QString::number(digit), digit));
            layout->addWidget(Keys.back(), r + 2, col + 1);
        }
    Keys.push_back(KeypadButton("Button1", "0", 0));
    layout->addWidget(Keys.back(), 5, 1, 1, 2);
    Keys.push_back(KeypadButton("ButtonC", "C", 10));
    layout->addWidget(Keys.back(), 5, 3);
    layout->addWidget(btnYes, 7, 1, 1, 2);
    layout->addWidget(btnNo, 7, 3);
    resize(210, 226);
}

// Finds a button by the object name given in the constructor; null when there is none.
QPushButton* TGetByteString::Key(const char* name) const {
    for (QPushButton* key : Keys)
        if (key->objectName() == name) return key;
    return nullptr;
}

// Edit1 is hidden but still holds the value that RunValueForm reads. The dates given to the
// pickers here remain visible for a part that the start text lacks.
TMyGetDateTime::TMyGetDateTime(TDialogsContext& context, QWidget* owner) : TValueForm(context, owner, nullptr) {
    Edit1->hide();
    dtP1 = new QDateEdit(QDate(2015, 2, 6), this);
    dtP1->setObjectName("dtP1");
    dtP1->setDisplayFormat("yyyy-MM-dd");
    dtP2 = new QTimeEdit(QTime(2, 3, 2, 705), this);
    dtP2->setObjectName("dtP2");
    dtP2->setDisplayFormat("HH:mm:ss");
    auto* layout = new QGridLayout(this);
    layout->addWidget(dtP1, 0, 0, 1, 2);
    layout->addWidget(dtP2, 1, 0, 1, 2);
    layout->addWidget(btnYes, 2, 0);
    layout->addWidget(btnNo, 2, 1);
    resize(194, 95);
    // Connected after the pickers have their initial values, so those do not write to Edit1.
    connect(dtP1, &QDateEdit::dateChanged, this, [this] { PickersChange(); });
    connect(dtP2, &QTimeEdit::timeChanged, this, [this] { PickersChange(); });
}

void TMyGetDateTime::showEvent(QShowEvent* event) {
    TValueForm::showEvent(event);
    // The text is parsed in full before a picker is touched, because setDate may fire
    // PickersChange, which overwrites Edit1 with the time still shown in the other picker.
    const TDateTimeParts parts = ReadDateTimeText(Edit1->text().toStdString());
    if (parts.Date) dtP1->setDate(QDate(parts.Date->Year, parts.Date->Month, parts.Date->Day));
    if (parts.Time) dtP2->setTime(QTime(parts.Time->Hour, parts.Time->Minute, parts.Time->Second));
}

void TMyGetDateTime::PickersChange() {
    // The pickers go down to whole seconds, so the fraction is a constant: 6 February 2015,
    // 02:03:02 becomes "2015-02-06 02:03:02.000".
    Edit1->setText(dtP1->date().toString("yyyy-MM-dd") + " " + dtP2->time().toString("HH:mm:ss") + ".000");
}

TDate TMyGetDateTime::ShownDate() const {
    const QDate d = dtP1->date();
    return {d.year(), d.month(), d.day()};
}

TTimeOfDay TMyGetDateTime::ShownTime() const {
    const QTime t = dtP2->time();
    return {t.hour(), t.minute(), t.second(), 0};
}

void TMyGetDateTime::btnYesClick() {
    // On Yes the readable text gives way to the serial form computed from the pickers, and that is
    // what RunValueForm returns. It has to be in Edit1 before accept ends the modal loop.
    Edit1->setText(Q(FormatSerial(DateTimeSerial(ShownDate(), ShownTime()))));
    accept();
}

// Uses Qt's own input dialog, without key filter or check, so an empty string is accepted as a
// value.
std::string AskStringValue(TDialogsContext& context, const std::string& current, bool& ok, QWidget* owner) {
    QInputDialog box(owner);
    box.setWindowTitle(Q(context.T("Ввод строки")));
    box.setLabelText(">");
    box.setTextValue(Q(current));
    ok = box.exec() == QDialog::Accepted;
    return ok ? box.textValue().toStdString() : current;
}

std::string AskBoolValue(TDialogsContext& context, const std::string& current, QWidget* owner, bool& ok) {
    TGetValBool form(context, owner);
    // Set before the form runs, since showEvent picks the focused button from this text.
    form.Edit1->setText(Q(BoolStartText(current)));
    return RunValueForm(context, form, current, ok, NoCheck);
}

std::string AskNumberValue(TDialogsContext& context, const std::string& current, QWidget* owner, bool& ok) {
    TGetVal form(context, owner, true);
    form.Edit1->setText(Q(NumberStartText(current)));
    // The filter works key by key, so the finished text is tested once more as a whole.
    return RunValueForm(context, form, current, ok,
                        [](const std::string& text) { return IsNumberText(text) ? nullptr : kWrongValueMessage; });
}

std::string AskIntegerValue(TDialogsContext& context, const std::string& current, QWidget* owner, bool& ok,
                            bool bits64, bool isSigned) {
    TGetVal form(context, owner, false);
    form.Edit1->setText(Q(current));
    // Both settings must be in place before Run: showEvent reads IsSigned for the minus button.
    // The size and sign limits themselves are tested on the whole text after Yes.
    form.Is64Bit = bits64;
    form.IsSigned = isSigned;
    return RunValueForm(context, form, current, ok, [&](const std::string& text) {
        return IsIntegerText(text, bits64, isSigned) ? nullptr : kWrongIntegerMessage;
    });
}

std::string AskByteStringValue(TDialogsContext& context, const std::string& current, QWidget* owner, bool& ok) {
    TGetByteString form(context, owner);
    form.Edit1->setText(Q(NumberStartText(current)));
    return RunValueForm(context, form, current, ok, NoCheck);
}

std::string AskDateTimeValue(TDialogsContext& context, const std::string& current, QWidget* owner, bool& ok,
                             std::string& display) {
    TMyGetDateTime form(context, owner);
    form.Edit1->setText(Q(current));
    const std::string result = RunValueForm(context, form, current, ok, NoCheck);
    // Stored whether or not the entry was accepted; only an accepted one replaces it below with
    // the text of the pickers.
    context.LastDateTimeText = current;
    if (!ok) {
        display = current;
        return current;
    }
    // The form is still alive after its modal loop, so its pickers can be read. Two texts leave
    // this function: display gets the readable one and the return value is the serial one.
    context.LastDateTimeText = DateTimeDisplayText(form.ShownDate(), form.ShownTime());
    display = context.LastDateTimeText;
    return result;
}

std::string GetLastDateTimeText(const TDialogsContext& context) { return context.LastDateTimeText; }

// Result starts as the given scale and changes only after a successful computation.
TCalcScale::TCalcScale(TDialogsContext& context, std::string given)
    : TDialogFrame(context.Host, context.CalcScalePlacement, "HELP/brelvanopc.chm::/Redaktor_perestanovki_baytov.htm"),
      Result(std::move(given)),
      context_(context) {
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFont(VerdanaPixels(13));
    setWindowTitle(QString::fromUtf8("Пересчет по шкале"));
    // Takes the member pointers by reference and assigns them, so that one piece of code builds
    // both groups. It has to run before the fields are used below.
    auto group = [this](QGroupBox*& box, const char* title, QLabel*& minLabel, QLineEdit*& minField,
                        const char* minName, QLabel*& maxLabel, QLineEdit*& maxField, const char* maxName) {
        box = new QGroupBox(QString::fromUtf8(title), this);
        auto* grid = new QGridLayout(box);
        minLabel = new QLabel(QString::fromUtf8("Минимум"), box);
        maxLabel = new QLabel(QString::fromUtf8("Максимум"), box);
        minField = new QLineEdit(box);
        minField->setObjectName(minName);
        maxField = new QLineEdit(box);
        maxField->setObjectName(maxName);
        grid->addWidget(minLabel, 0, 0);
        grid->addWidget(minField, 0, 1);
        grid->addWidget(maxLabel, 1, 0);
        grid->addWidget(maxField, 1, 1);
    };
    group(GroupBox1, "Значение из устройства", Label3, teScale1Min, "teScale1Min", Label4, teScale1Max, "teScale1Max");
    group(GroupBox2, "Реальное значение", Label6, teScale2Min, "teScale2Min", Label5, teScale2Max, "teScale2Max");
    btYes = Button(this, "btYes", QString::fromUtf8("Да"));
    No = Button(this, "No", QString::fromUtf8("Нет"));
    auto* layout = new QVBoxLayout(this);
    auto* boxes = new QHBoxLayout;
    boxes->addWidget(GroupBox1);
    boxes->addWidget(GroupBox2);
    layout->addLayout(boxes);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btYes);
    buttons->addWidget(No);
    layout->addLayout(buttons);
    resize(482, 195);
    // This order, first scale then second and minimum before maximum, must agree with FieldTexts,
    // since ScaleTexts is saved and restored by index.
    const std::array<QLineEdit*, 4> fields{teScale1Min, teScale1Max, teScale2Min, teScale2Max};
    for (size_t i = 0; i < fields.size(); ++i) {
        fields[i]->setText(Q(context.ScaleTexts[i]));
        // A copy of the pointer for the callback, which outlives both the loop and the array.
        QLineEdit* field = fields[i];
        new TFieldKeyFilter(field, [field](QKeyEvent* event) {
            const char16_t c = TypedChar(event);
            if (!c) return false;
            TypeInto(field, TValueField::Scale, true, c, false);
            return true;
        });
    }
    connect(btYes, &QPushButton::clicked, this, [this] { btYesClick(); });
    connect(No, &QPushButton::clicked, this, [this] { btNoClick(); });
    SetCaption(this, "Пересчет по шкале");
    SetCaption(btYes, "Да");
    SetCaption(No, "Нет");
    SetCaption(GroupBox1, "Значение из устройства");
    SetCaption(Label3, "Минимум");
    SetCaption(Label6, "Минимум");
    SetCaption(Label4, "Максимум");
    SetCaption(Label5, "Максимум");
    SetCaption(GroupBox2, "Реальное значение");
}

std::array<std::string, 4> TCalcScale::FieldTexts() const {
    return {teScale1Min->text().toStdString(), teScale1Max->text().toStdString(), teScale2Min->text().toStdString(),
            teScale2Max->text().toStdString()};
}

// Unlike the value forms, a wrong entry keeps the dialog open after the message, so the fields can
// be corrected. ScaleTextPending is set on success alone.
void TCalcScale::btYesClick() {
    const std::optional<std::string> text = ComputeScaleText(FieldTexts());
    if (!text) {
        context_.Host.ShowServerMessage(context_.T(kWrongValueMessage));
        return;
    }
    Result = *text;
    context_.ScaleTextPending = true;
    accept();
}


std::string RunCalcScaleDialog(TDialogsContext& context, const std::string& scale) {
    TCalcScale form(context, scale);
    const bool accepted = form.Run() == QDialog::Accepted;
    // The texts are saved after a cancel as well, so the next opening shows what was last typed,
    // though the scale itself is returned unchanged.
    context.ScaleTexts = form.FieldTexts();
    return accepted ? form.Result : scale;
}

}  // namespace qrv::dialogs
