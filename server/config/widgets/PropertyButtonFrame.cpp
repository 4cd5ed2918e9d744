#include "config/widgets/PropertyButtonFrame.h"

#include <QPainter>

#include "config/widgets/PropertyGridView.h"

namespace qrv::config {

TVTPropertyButtonFrame::TVTPropertyButtonFrame(TPropertyGridView& grid, QWidget* parent)
    : QWidget(parent),
      grid_(grid),
      FButton(new QToolButton(this)),
      FEdit(new TVTPropertyEdit(grid, this)) {
    // Opaque like the editor it stands for: the cell's own text under it
    // must not show beside the inner edit.
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
    FButton->setText(QString::fromUtf8("…"));
    FButton->setFocusPolicy(Qt::NoFocus);
    FEdit->setReadOnly(true);
    FEdit->show();
    connect(FButton, &QToolButton::clicked, this, [this] { MyButtonClick(); });
    hide();
}

void TVTPropertyButtonFrame::UpdateSize() {
    setGeometry(grid_.ValueCell(Node()).adjusted(0, -1, 1, 0));
}

void TVTPropertyButtonFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(grid_.GridLineColor());
    painter.drawLine(0, 0, width() - 1, 0);
    painter.drawLine(0, height() - 1, width() - 1, height() - 1);
}

void TVTPropertyButtonFrame::resizeEvent(QResizeEvent*) {
    FEdit->setGeometry(QRect(QPoint(kEditLeft, 2), QPoint(width() - kButtonWidth, height() - 2)));
    FButton->setGeometry(width() - kButtonWidth, 0, kButtonWidth, height());
}

}  // namespace qrv::config
