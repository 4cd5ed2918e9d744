#pragma once
// Controls the utilities' import forms make alike.
#include <QStyle>

class QPushButton;
class QToolButton;
class QWidget;

namespace qrv::util {

// A push button of 120 by 25.
QPushButton* FormButton(QWidget* parent);
// A tool button of 32 by 32 with a 24-pixel picture, disabled at first.
QToolButton* FormToolButton(QWidget* parent, QStyle::StandardPixmap picture);

}  // namespace qrv::util
