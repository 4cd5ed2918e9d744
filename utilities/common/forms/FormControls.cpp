/*
 * Makes the buttons and the tick-all bar with fixed sizes, without captions or click handlers,
 * which the calling form adds. Qt's parent ownership frees each widget.
 */
#include "FormControls.h"

#include <QApplication>
#include <QBoxLayout>
#include <QLabel>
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

TTickAllBar FormTickAllBar(QWidget* parent) {
    auto* bar = new QWidget(parent);
    // The initialisers follow the member order of TTickAllBar: the "yes" picture becomes AddAll,
    // the "no" picture DelAll.
    TTickAllBar made{bar, FormToolButton(bar, QStyle::SP_DialogYesButton),
                     FormToolButton(bar, QStyle::SP_DialogNoButton), new QLabel(bar), new QLabel(bar)};
    made.Hint1->setEnabled(false);
    made.Hint2->setEnabled(false);
    auto* tools = new QHBoxLayout(bar);
    tools->addWidget(made.AddAll);
    tools->addWidget(made.DelAll);
    auto* hints = new QVBoxLayout;
    hints->addWidget(made.Hint1);
    hints->addWidget(made.Hint2);
    // The stretch of 1 gives the hints the width the two fixed buttons leave.
    tools->addLayout(hints, 1);
    return made;
}

}  // namespace qrv::util
