#include "FormControls.h"

#include <QApplication>
#include <QPushButton>
#include <QToolButton>

namespace qrv::util {

QPushButton* FormButton(QWidget* parent) {
    auto* b = new QPushButton(parent);
    b->setFixedSize(120, 25);
    return b;
}

QToolButton* FormToolButton(QWidget* parent, QStyle::StandardPixmap picture) {
    auto* b = new QToolButton(parent);
    b->setIcon(QApplication::style()->standardIcon(picture));
    b->setIconSize(QSize(24, 24));
    b->setFixedSize(32, 32);
    b->setEnabled(false);
    return b;
}

}  // namespace qrv::util
