#include "config/widgets/PropertyColor.h"

#include <QColorDialog>
#include <QPainter>

namespace qrv::config {

QRect TVTPropertyColor::SwatchRect() const { return QRect(QPoint(1, 2), QPoint(12, height() - 3)); }

void TVTPropertyColor::MyButtonClick() {
    const QColor chosen = QColorDialog::getColor(FColor, this);
    if (!chosen.isValid()) return;
    FColor = chosen;
    UpdateEdit();
    FEdit->EndEdit();
    update();
}

void TVTPropertyColor::UpdateEdit() {
    FEdit->setText(QString("%1, %2, %3").arg(FColor.red()).arg(FColor.green()).arg(FColor.blue()));
}

void TVTPropertyColor::paintEvent(QPaintEvent* event) {
    TVTPropertyButtonFrame::paintEvent(event);
    QPainter painter(this);
    const QRect swatch = SwatchRect();
    painter.fillRect(swatch, FColor);
    painter.setPen(Qt::black);
    painter.drawRect(swatch);
}

}  // namespace qrv::config
