#pragma once
// The drawing and measuring of the main window's popup menu items: the
// caption in the context-menu font of the window settings, 4 pixels from
// the item's left edge and 2 below its top; a disabled item white on
// silver, a selected one in the highlight colours, the others in the
// menu's colours. An item is its caption's size and 4 pixels more, its
// width 4 pixels more on either side. The menu has a frame of one pixel in
// the palette's dark colour, so its edge is seen against the window below
// it and a caption never seems to run on into the text there.
#include <QProxyStyle>

#include "config/WindowSettings.h"

namespace qrv::app {

class TOwnerDrawnMenuStyle : public QProxyStyle {
public:
    explicit TOwnerDrawnMenuStyle(const config::FontSetting& font) : font_(font) {}

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;

    QFont MenuFont() const;

private:
    const config::FontSetting& font_;
};

}  // namespace qrv::app
