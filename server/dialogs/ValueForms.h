#pragma once
// The tag value entry dialogs of the run-time tag list, and the scale
// calculator of the scale fields. Their checks, key filter and texts live
// in dialogs/core/ValueEntry.
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimeEdit>
#include <array>
#include <string>
#include <vector>

#include "dialogs/DialogFrame.h"
#include "dialogs/core/DialogsContext.h"
#include "dialogs/core/ValueEntry.h"

namespace qrv::dialogs {

// The frame of the value forms: the field Edit1 with "Да" and "Нет".
class TValueForm : public TDialogFrame {
public:
    TValueForm(TDialogsContext& context, QWidget* owner, const char* caption);

    QLineEdit* Edit1;
    QPushButton* btnYes;
    QPushButton* btnNo;

    virtual void btnYesClick() { accept(); }
    void btnNoClick() { reject(); }

protected:
    void YesHandler() override { btnYesClick(); }
    void NoHandler() override { btnNoClick(); }
    // One character typed into Edit1 or by a key, at the caret, through the
    // field's filter.
    virtual void TypeChar(char16_t c) { (void)c; }
    void Edit1Change();

    TDialogPlacement placement_;
};

class TGetValBool : public TValueForm {
public:
    TGetValBool(TDialogsContext& context, QWidget* owner);
    QPushButton* btnTrue;
    QPushButton* btnFalse;
    void Button1Click(QPushButton* pressed) { Edit1->setText(pressed->text()); }

protected:
    void showEvent(QShowEvent* event) override;
};

// The keypad forms: a button types its character at the caret, then the
// focus goes to "Да".
class TKeypadForm : public TValueForm {
public:
    TKeypadForm(TDialogsContext& context, QWidget* owner, const char* caption, TValueField field, bool decimalPoint);
    void Button1Click(QPushButton* pressed);

protected:
    void TypeChar(char16_t c) override;
    QPushButton* KeypadButton(const char* name, const QString& caption, int tag);

    TValueField field_;
    bool decimalPoint_;
};

class TGetVal : public TKeypadForm {
public:
    TGetVal(TDialogsContext& context, QWidget* owner, bool decimalPoint);
    // Button1 "0" .. Button10 "9", Button11 ".", Button14 "Backspace",
    // Button15 "Del", Button16 "-".
    std::array<QPushButton*, 17> Buttons{};
    QPushButton* Button(int number) const { return Buttons.at(size_t(number)); }
    bool Is64Bit = false;
    bool IsSigned = true;

protected:
    void showEvent(QShowEvent* event) override;
};

class TGetByteString : public TKeypadForm {
public:
    TGetByteString(TDialogsContext& context, QWidget* owner);
    std::vector<QPushButton*> Keys;
    QPushButton* Key(const char* name) const;
};

class TMyGetDateTime : public TValueForm {
public:
    TMyGetDateTime(TDialogsContext& context, QWidget* owner);
    QDateEdit* dtP1;
    QTimeEdit* dtP2;
    void btnYesClick() override;
    void PickersChange();
    // The pickers' date and time as they show them, to the second: the
    // time they were made with, or read, may hold milliseconds unseen.
    TDate ShownDate() const;
    TTimeOfDay ShownTime() const;

protected:
    void showEvent(QShowEvent* event) override;
};

// Each returns the accepted text with `ok` true, else the current text.
std::string AskStringValue(TDialogsContext& context, const std::string& current, bool& ok, QWidget* owner = nullptr);
std::string AskBoolValue(TDialogsContext& context, const std::string& current, QWidget* owner, bool& ok);
std::string AskNumberValue(TDialogsContext& context, const std::string& current, QWidget* owner, bool& ok);
std::string AskIntegerValue(TDialogsContext& context, const std::string& current, QWidget* owner, bool& ok,
                            bool bits64, bool isSigned);
std::string AskByteStringValue(TDialogsContext& context, const std::string& current, QWidget* owner, bool& ok);
std::string AskDateTimeValue(TDialogsContext& context, const std::string& current, QWidget* owner, bool& ok,
                             std::string& display);
std::string GetLastDateTimeText(const TDialogsContext& context);

class TCalcScale : public TDialogFrame {
public:
    TCalcScale(TDialogsContext& context, std::string given);

    QGroupBox* GroupBox1;
    QGroupBox* GroupBox2;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label5;
    QLabel* Label6;
    QLineEdit* teScale1Min;
    QLineEdit* teScale1Max;
    QLineEdit* teScale2Min;
    QLineEdit* teScale2Max;
    QPushButton* btYes;
    QPushButton* No;
    std::string Result;

    void btYesClick();
    void btNoClick() { reject(); }
    std::array<std::string, 4> FieldTexts() const;

protected:
    void YesHandler() override { btYesClick(); }
    void NoHandler() override { btNoClick(); }

private:
    TDialogsContext& context_;
};

// The new scale text after "Да", else the given one.
std::string RunCalcScaleDialog(TDialogsContext& context, const std::string& scale);

}  // namespace qrv::dialogs
