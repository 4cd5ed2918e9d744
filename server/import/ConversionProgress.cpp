#include "import/ConversionProgress.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace qrv::import {

namespace {

// Often enough to follow conversions of a few milliseconds each.
constexpr int kPollMs = 50;

}  // namespace

std::string ConversionProgressText(size_t done, size_t total, const config::TextTranslator& translator) {
    return translator.TranslateText("Преобразование значений") + ": " + std::to_string(done) + " " +
           translator.TranslateText("из") + " " + std::to_string(total);
}

TConversionProgressForm::TConversionProgressForm(QWidget* owner, TConversionPass& pass,
                                                 const config::TextTranslator& translator)
    : QDialog(owner), pass_(pass), translator_(translator) {
    setObjectName("ConversionProgress");
    setWindowTitle(QString::fromStdString(translator.TranslateText("Преобразование значений")));
    setWindowModality(Qt::ApplicationModal);
    setFont(QFont("Verdana", 10));
    auto* layout = new QVBoxLayout(this);
    text_ = new QLabel(this);
    bar_ = new QProgressBar(this);
    bar_->setRange(0, int(pass.Total()));
    bar_->setMinimumWidth(360);
    cancel_ = new QPushButton(QString::fromStdString(translator.TranslateText("Отмена")), this);
    cancel_->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cancel_);
    layout->addWidget(text_);
    layout->addWidget(bar_);
    layout->addLayout(buttons);
    connect(cancel_, &QPushButton::clicked, this, [this] {
        pass_.Cancel();
        Poll();
    });
    poll_.setInterval(kPollMs);
    connect(&poll_, &QTimer::timeout, this, [this] { Poll(); });
    Poll();
}

void TConversionProgressForm::Poll() {
    const size_t done = pass_.Done();
    text_->setText(QString::fromStdString(ConversionProgressText(done, pass_.Total(), translator_)));
    bar_->setValue(int(done));
    outcome_ = pass_.Poll();
    if (outcome_ == TConversionPassState::Running) {
        if (!poll_.isActive()) poll_.start();
        return;
    }
    poll_.stop();
    if (outcome_ == TConversionPassState::Finished) accept();
    else reject();
}

TConversionPassState RunConversionPass(QWidget* owner, TConversionPass& pass,
                                       const config::TextTranslator& translator) {
    if (pass.Total() == 0) return TConversionPassState::Finished;
    pass.Start();
    TConversionProgressForm form(owner, pass, translator);
    if (form.Outcome() == TConversionPassState::Running) form.exec();
    return form.Outcome();
}

}  // namespace qrv::import
