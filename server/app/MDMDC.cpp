#include "app/MDMDC.h"

#include <QFontMetrics>
#include <QPainter>

#include "app/start/DataModules.h"

namespace qrv::app {
namespace {

constexpr int TextFlags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
// The grey of an engraved caption, under which its white copy shows.
const QColor EngravedGrey(128, 128, 128);

QString Blanked(const QString& caption) { return QStringLiteral("  ") + caption; }

}  // namespace

void TOwnerDrawnItemStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                       const QWidget* widget) const {
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (element == CE_MenuItem && item && module_.DrawsItem(*item)) {
        module_.pupmiAddSubdeviceDrawItem(*painter, *item);
        return;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

QSize TOwnerDrawnItemStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                             const QWidget* widget) const {
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (type == CT_MenuItem && item && module_.DrawsItem(*item)) return module_.pupmiAddSubdeviceMeasureItem(*item);
    return QProxyStyle::sizeFromContents(type, option, size, widget);
}

TMDMDC_::TMDMDC_(const config::FontSetting& menuFont, const TTextCatalogue& texts)
    : font_(QString::fromStdString(menuFont.Name), menuFont.Size), menu_(std::make_unique<QMenu>()) {
    menu_->setObjectName("pupmAddSubAndGroup");
    menu_->setStyle(&style_);
    QAction** const actions[] = {&pupmiAddSubdevice, &pupmiAddGroup, &pupmiRename, &pupmiDelete};
    for (size_t i = 0; i < AddSubAndGroupItems.size(); ++i) {
        const TMenuItemLayout& desc = AddSubAndGroupItems[i];
        *actions[i] = menu_->addAction(QString::fromStdString(texts.TranslateTextUtf8(desc.Caption)));
        (*actions[i])->setObjectName(desc.Name);
    }
}

bool TMDMDC_::DrawsItem(const QStyleOptionMenuItem& item) const {
    return item.menuItemType == QStyleOptionMenuItem::Normal && item.text == pupmiAddSubdevice->text();
}

void TMDMDC_::pupmiAddSubdeviceDrawItem(QPainter& canvas, const QStyleOptionMenuItem& item) {
    if (!menuBackground_) {
        menuBackground_ = item.palette.color(QPalette::Window);
        menuText_ = item.palette.color(QPalette::WindowText);
    }
    const QString caption = Blanked(item.text);
    canvas.save();
    canvas.setFont(font_);
    if (item.state & QStyle::State_Enabled) {
        const bool selected = item.state & QStyle::State_Selected;
        canvas.fillRect(item.rect, selected ? item.palette.color(QPalette::Highlight) : *menuBackground_);
        canvas.setPen(selected ? item.palette.color(QPalette::HighlightedText) : *menuText_);
        canvas.drawText(item.rect, TextFlags, caption);
    } else {
        canvas.setPen(Qt::white);
        canvas.drawText(item.rect.translated(1, 1), TextFlags, caption);
        canvas.setPen(EngravedGrey);
        canvas.drawText(item.rect, TextFlags, caption);
    }
    canvas.restore();
}

QSize TMDMDC_::pupmiAddSubdeviceMeasureItem(const QStyleOptionMenuItem& item) const {
    const QFontMetrics metrics(font_);
    // Like the platform's menus, room for the check-mark column (which
    // holds the two leading blanks) comes on top of the measured width.
    const int checkColumn = metrics.horizontalAdvance(QStringLiteral("  ")) + 16;
    return {metrics.horizontalAdvance(item.text) + 4 + checkColumn, metrics.height() + 4};
}

}  // namespace qrv::app
