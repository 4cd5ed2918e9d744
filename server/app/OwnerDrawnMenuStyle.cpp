/*
 * Takes over the text items and submenu items of a menu and the menu's frame, and leaves
 * everything else to the base style. Measuring and drawing share MenuFont(), CaptionOf() and the
 * same margins, so a change in one must be made in the other.
 */
#include "app/OwnerDrawnMenuStyle.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyleOptionMenuItem>

namespace qrv::app {

namespace {

const QColor Silver(192, 192, 192);

const QStyleOptionMenuItem* DrawnItem(const QStyleOption* option) {
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    // Null sends separators and other kinds of item to the base style, in drawing and measuring
    // alike.
    if (!item) return nullptr;
    const bool text = item->menuItemType == QStyleOptionMenuItem::Normal ||
                      item->menuItemType == QStyleOptionMenuItem::SubMenu;
    return text ? item : nullptr;
}

// The caption without the shortcut text the toolkit appends.
QString CaptionOf(const QStyleOptionMenuItem& item) { return item.text.section(QLatin1Char('\t'), 0, 0); }

}  // namespace

// Built anew on each call from the referenced setting, so a changed font is used the next time;
// the setting must outlive the style.
QFont TOwnerDrawnMenuStyle::MenuFont() const { return QFont(QString::fromStdString(font_.Name), font_.Size); }

void TOwnerDrawnMenuStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                       const QWidget* widget) const {
    const QStyleOptionMenuItem* item = element == CE_MenuItem ? DrawnItem(option) : nullptr;
    if (!item) return QProxyStyle::drawControl(element, option, painter, widget);
    QColor background = item->palette.color(QPalette::Window);
    QColor text = item->palette.color(QPalette::WindowText);
    // Disabled is tested first, so a disabled item under the pointer stays silver.
    if (!(item->state & State_Enabled)) {
        background = Silver;
        text = Qt::white;
    } else if (item->state & State_Selected) {
        background = item->palette.color(QPalette::Highlight);
        text = item->palette.color(QPalette::HighlightedText);
    }
    painter->save();
    painter->fillRect(item->rect, background);
    painter->setFont(MenuFont());
    painter->setPen(text);
    const QFontMetrics metrics(MenuFont());
    // drawText() takes the baseline, not the top, so the ascent is added: an item at top 100 with
    // an ascent of 12 has its baseline at 114.
    painter->drawText(item->rect.left() + 4, item->rect.top() + 2 + metrics.ascent(), CaptionOf(*item));
    if (item->menuItemType == QStyleOptionMenuItem::SubMenu) {
        // Copies just the base option, which is enough for an arrow: state, palette and rectangle.
        // The arrow then takes the caption's colour, so it stays visible on the highlight.
        QStyleOption arrow = *item;
        const int side = metrics.height();
        arrow.rect = QRect(item->rect.right() - side, item->rect.top() + 2, side, side);
        arrow.palette.setColor(QPalette::ButtonText, text);
        QProxyStyle::drawPrimitive(PE_IndicatorArrowRight, &arrow, painter, widget);
    }
    painter->restore();
}

QSize TOwnerDrawnMenuStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                             const QWidget* widget) const {
    const QStyleOptionMenuItem* item = type == CT_MenuItem ? DrawnItem(option) : nullptr;
    if (!item) return QProxyStyle::sizeFromContents(type, option, size, widget);
    const QFontMetrics metrics(MenuFont());
    const QString caption = CaptionOf(*item);
    // A submenu's arrow takes a square at the right, as the platform's do;
    // the caption keeps its 4 pixels of room on the right as on the left
    // (the platform's menus add that room to a measured item themselves).
    const int arrow = item->menuItemType == QStyleOptionMenuItem::SubMenu ? metrics.height() : 0;
    // With a caption 50 wide and a font 16 high, a plain item is 58 by 20 and one with a submenu
    // 74 by 20.
    return {metrics.horizontalAdvance(caption) + 2 * 4 + arrow, metrics.height() + 4};
}

int TOwnerDrawnMenuStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const {
    // Must match the one pixel frame drawn in drawPrimitive(), or items would cover it or leave a
    // gap.
    if (metric == PM_MenuPanelWidth) return 1;
    return QProxyStyle::pixelMetric(metric, option, widget);
}

void TOwnerDrawnMenuStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                         const QWidget* widget) const {
    if (element != PE_FrameMenu) return QProxyStyle::drawPrimitive(element, option, painter, widget);
    painter->save();
    painter->setPen(option->palette.color(QPalette::Dark));
    painter->setBrush(Qt::NoBrush);
    // A one pixel outline reaches one pixel beyond its rectangle's width and height, so both are
    // cut by one to stay inside the menu.
    painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
    painter->restore();
}

}  // namespace qrv::app
