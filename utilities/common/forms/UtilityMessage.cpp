/*
 * Runs a parentless message box modally, reading both strings as UTF-8, and returns once the user
 * has closed it.
 */
#include "UtilityMessage.h"

#include <QMessageBox>

namespace qrv::util {

void ShowUtilityMessage(const std::string& caption, const std::string& text) {
    QMessageBox box(QMessageBox::NoIcon, QString::fromStdString(caption), QString::fromStdString(text),
                    QMessageBox::Ok);
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.exec();
}

}  // namespace qrv::util
