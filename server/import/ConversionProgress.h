#pragma once
// "Преобразование значений": the window over step 2 while the conversions
// of its rows run beside it; it shows how many are done and its "Отмена"
// ends them.
#include <QDialog>
#include <QTimer>

#include "config/ConfigHooks.h"
#include "import/core/ConversionPass.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace qrv::import {

class TConversionProgressForm : public QDialog {
    Q_OBJECT

public:
    TConversionProgressForm(QWidget* owner, TConversionPass& pass, const config::TextTranslator& translator);
    QLabel* Text() const { return text_; }
    QProgressBar* Bar() const { return bar_; }
    QPushButton* CancelButton() const { return cancel_; }
    TConversionPassState Outcome() const { return outcome_; }

private:
    void Poll();

    TConversionPass& pass_;
    const config::TextTranslator& translator_;
    QLabel* text_;
    QProgressBar* bar_;
    QPushButton* cancel_;
    QTimer poll_;
    TConversionPassState outcome_ = TConversionPassState::Running;
};

// Starts the pass and shows the window until the pass ends; its outcome.
TConversionPassState RunConversionPass(QWidget* owner, TConversionPass& pass,
                                       const config::TextTranslator& translator);
// "Преобразование значений: 3 из 1000".
std::string ConversionProgressText(size_t done, size_t total, const config::TextTranslator& translator);

}  // namespace qrv::import
