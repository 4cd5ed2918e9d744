#include "app/QtMessageBoxes.h"

#include <QMessageBox>

#include "app/MessageBoxCaptionHook.h"
#include "app/start/StartupSettings.h"

namespace qrv::app {
namespace {

void ShowOkBox(const QString& caption, const std::string& text) {
    QMessageBox box(QMessageBox::NoIcon, caption, QString::fromStdString(text), QMessageBox::Ok);
    box.exec();
}

}  // namespace

void TQtMessageBoxes::ShowServerMessage(const std::string& text) {
    application_.Ensure();
    ShowOkBox(QString::fromUtf8(ProductName), text);
}

void TQtMessageBoxes::ShowMessageBox(const std::string& text) {
    application_.Ensure();
    ShowOkBox(QString::fromUtf8(ProductName), text);
}

bool TQtMessageBoxes::AskYesNo(const std::string& question) {
    application_.Ensure();
    QMessageBox box(QMessageBox::NoIcon, QString::fromUtf8(ProductName), QString::fromStdString(question),
                    QMessageBox::Yes | QMessageBox::No);
    MessageBoxCaptionHook(box, texts_);
    return box.exec() == QMessageBox::Yes;
}

TAnswer TQtMessageBoxes::AskYesNoCancel(const std::string& question) {
    application_.Ensure();
    QMessageBox box(QMessageBox::NoIcon, QString::fromUtf8(ProductName), QString::fromStdString(question),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    box.setEscapeButton(QMessageBox::Cancel);
    MessageBoxCaptionHook(box, texts_);
    const int answer = box.exec();
    if (answer == QMessageBox::Yes) return TAnswer::Yes;
    return answer == QMessageBox::No ? TAnswer::No : TAnswer::Cancel;
}

}  // namespace qrv::app
