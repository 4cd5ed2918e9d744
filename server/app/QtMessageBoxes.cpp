#include "app/QtMessageBoxes.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>

#include "app/MessageBoxCaptionHook.h"
#include "app/start/StartupSettings.h"

namespace qrv::app {
namespace {

// The box makes room for its caption as a plain title needs it; a window
// manager's title bar writes it bold beside the window's icon and three
// buttons, and elides it in a box sized for a short question.
void MakeRoomForCaption(QMessageBox& box) {
    QFont bold = box.font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    const int width = metrics.horizontalAdvance(box.windowTitle()) + 8 * metrics.height();
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Fixed, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                      grid->columnCount());
}

void ShowOkBox(const QString& caption, const std::string& text) {
    QMessageBox box(QMessageBox::NoIcon, caption, QString::fromStdString(text), QMessageBox::Ok);
    MakeRoomForCaption(box);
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
    MakeRoomForCaption(box);
    return box.exec() == QMessageBox::Yes;
}

TAnswer TQtMessageBoxes::AskYesNoCancel(const std::string& question) {
    application_.Ensure();
    QMessageBox box(QMessageBox::NoIcon, QString::fromUtf8(ProductName), QString::fromStdString(question),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    box.setEscapeButton(QMessageBox::Cancel);
    MessageBoxCaptionHook(box, texts_);
    MakeRoomForCaption(box);
    const int answer = box.exec();
    if (answer == QMessageBox::Yes) return TAnswer::Yes;
    return answer == QMessageBox::No ? TAnswer::No : TAnswer::Cancel;
}

}  // namespace qrv::app
