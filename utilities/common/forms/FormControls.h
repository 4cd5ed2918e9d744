#pragma once
// Controls the utilities' import forms make alike.
#include <QStyle>

class QLabel;
class QPushButton;
class QToolButton;
class QWidget;

namespace qrv::util {

// A push button of 120 by 25.
QPushButton* FormButton(QWidget* parent);
// A tool button of 32 by 32 with a 24-pixel picture, disabled at first.
QToolButton* FormToolButton(QWidget* parent, QStyle::StandardPixmap picture);

// The bar over an import tree: "Выбрать все теги", its opposite (both
// disabled at first) and the two hints beside them (disabled).
struct TTickAllBar {
    QWidget* Bar;
    QToolButton* AddAll;
    QToolButton* DelAll;
    QLabel* Hint1;
    QLabel* Hint2;
};
TTickAllBar FormTickAllBar(QWidget* parent);

}  // namespace qrv::util
