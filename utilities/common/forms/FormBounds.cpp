/*
 * Applies and records window bounds one value at a time, so a value of -1 leaves that coordinate
 * or size as the form has it.
 */
#include "FormBounds.h"

#include <QWidget>

namespace qrv::util {

void RestoreFormBounds(QWidget& form, const TFormBounds& bounds) {
    if (bounds.left != -1) form.move(bounds.left, form.y());
    if (bounds.top != -1) form.move(form.x(), bounds.top);
    if (bounds.width != -1) form.resize(bounds.width, form.height());
    if (bounds.height != -1) form.resize(form.width(), bounds.height);
}

void RememberFormBounds(const QWidget& form, TFormBounds& bounds) {
    bounds = {form.x(), form.y(), form.width(), form.height()};
}

}  // namespace qrv::util
