#pragma once
// The last bounds of a form, kept for the rest of the run (-1 = none).
class QWidget;

namespace qrv::util {

struct TFormBounds {
    int left = -1;
    int top = -1;
    int width = -1;
    int height = -1;
};

// Places the form at each remembered value.
void RestoreFormBounds(QWidget& form, const TFormBounds& bounds);
void RememberFormBounds(const QWidget& form, TFormBounds& bounds);

}  // namespace qrv::util
