#pragma once
// TVTPropertyColor: the editor of colour fields, a swatch and the colour's
// "red, green, blue" text; its button opens the colour dialog.
#include <QColor>

#include "config/widgets/PropertyButtonFrame.h"

namespace qrv::config {

class TVTPropertyColor : public TVTPropertyButtonFrame {
    Q_OBJECT

public:
    using TVTPropertyButtonFrame::TVTPropertyButtonFrame;

    void SetColor(const QColor& color) { FColor = color; }
    QColor Color() const { return FColor; }
    // The swatch in the editor's own coordinates.
    QRect SwatchRect() const;

protected:
    void MyButtonClick() override;
    void paintEvent(QPaintEvent* event) override;

private:
    void UpdateEdit();

    QColor FColor;
};

}  // namespace qrv::config
