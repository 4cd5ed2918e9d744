/*
 * Walks a fixed table of standard buttons, whose captions are also the keys given to the
 * catalogue.
 */
#include "app/MessageBoxCaptionHook.h"

#include <QAbstractButton>
#include <utility>

namespace qrv::app {

void MessageBoxCaptionHook(QMessageBox& box, const TTextCatalogue& texts) {
    static const std::pair<QMessageBox::StandardButton, const char*> Captions[] = {
        {QMessageBox::Ok, "Да"},
        {QMessageBox::Cancel, "Отмена"},
        {QMessageBox::No, "Нет"},
        {QMessageBox::Yes, "Да"},
    };
    // The box must have its buttons already; one added later keeps its own caption.
    for (const auto& [which, caption] : Captions)
        if (QAbstractButton* button = box.button(which))
            button->setText(QString::fromStdString(texts.TranslateTextUtf8(caption)));
}

}  // namespace qrv::app
