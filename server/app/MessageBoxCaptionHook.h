#pragma once
// The buttons of the program's yes/no boxes in the interface language: OK
// and Yes read "Да", Cancel "Отмена", No "Нет", each translated; a button
// the box lacks is skipped.
#include <QMessageBox>

#include "core/TextCatalogue.h"

namespace qrv::app {

void MessageBoxCaptionHook(QMessageBox& box, const TTextCatalogue& texts);

}  // namespace qrv::app
