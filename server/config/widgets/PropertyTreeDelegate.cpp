/*
 * Draws the two columns of the grid itself instead of leaving them to the style. The view calls
 * paint for a cell, which fills in the text and font from the model and hands over to a name or a
 * value routine by column. Both ask the grid for what the model does not carry: the line colour,
 * whether a row is open, and a field's swatch colour. sizeHint reserves the same offsets the
 * painting uses, so the two must change together.
 */
#include "config/widgets/PropertyTreeDelegate.h"

#include <QPainter>

#include "config/widgets/PropertyGridView.h"

namespace qrv::config {

namespace {

constexpr int kTextMargin = 2;
constexpr int kSwatchTextOffset = 18;
constexpr int kButtonOffset = 3;
constexpr int kButtonSize = 9;

}  // namespace

TPropertyTreeDelegate::TPropertyTreeDelegate(TPropertyGridView& grid)
    : QStyledItemDelegate(&grid), grid_(grid) {}

// Both corners belong to the rectangle: a cell starting at x 100 gets a fill from 101 to 112. The
// outline drawn later reaches 113, and the text starts at 118.
QRect TPropertyTreeDelegate::SwatchRect(const QRect& cell) {
    return QRect(QPoint(cell.left() + 1, cell.top() + 1),
                 QPoint(cell.left() + 12, cell.bottom() - 1));
}

QSize TPropertyTreeDelegate::sizeHint(const QStyleOptionViewItem& option,
                                      const QModelIndex& index) const {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    if (index.column() == 0) size.rwidth() += TPropertyGridView::kGutter + kTextMargin;
    if (index.column() == 1 && grid_.NodeColor(index)) size.rwidth() += kSwatchTextOffset;
    return size;
}

void TPropertyTreeDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const {
    // The passed option is const and has no text yet; initStyleOption fills the copy with the
    // model's text and font, which both routines read.
    QStyleOptionViewItem styled = option;
    initStyleOption(&styled, index);
    painter->save();
    if (index.column() == 0)
        PaintName(painter, styled, index);
    else
        PaintValue(painter, styled, index);
    painter->restore();
}

void TPropertyTreeDelegate::PaintName(QPainter* painter, const QStyleOptionViewItem& option,
                                      const QModelIndex& index) const {
    const QPalette& palette = option.palette;
    const bool selected = option.state & QStyle::State_Selected;
    const QRect cell = option.rect;
    painter->fillRect(cell, selected ? palette.highlight() : palette.base());
    const QRect gutter(cell.left(), cell.top(), TPropertyGridView::kGutter, cell.height());
    // Painted after the highlight, so a selected row is highlighted only right of the gutter.
    painter->fillRect(gutter, palette.base());
    painter->setPen(grid_.GridLineColor());
    painter->drawLine(gutter.right() + 1, cell.top(), gutter.right() + 1, cell.bottom());
    // Only a category with fields gets a button; an empty one has nothing to open.
    if (!index.parent().isValid() && index.model()->rowCount(index) > 0) {
        QStyleOption button;
        button.rect = QRect(cell.left() + kButtonOffset, cell.top() + kButtonOffset, kButtonSize,
                            kButtonSize);
        button.palette = palette;
        button.state = QStyle::State_Children | QStyle::State_Enabled;
        if (grid_.isExpanded(index)) button.state |= QStyle::State_Open;
        grid_.style()->drawPrimitive(QStyle::PE_IndicatorBranch, &button, painter, &grid_);
    }
    painter->setFont(option.font);
    painter->setPen(selected ? palette.highlightedText().color() : palette.text().color());
    const QRect text = cell.adjusted(TPropertyGridView::kGutter + kTextMargin, 0, 0, 0);
    painter->drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
                      option.fontMetrics.elidedText(option.text, Qt::ElideRight, text.width()));
}

void TPropertyTreeDelegate::PaintValue(QPainter* painter, const QStyleOptionViewItem& option,
                                       const QModelIndex& index) const {
    const QRect cell = option.rect;
    painter->fillRect(cell, option.palette.base());
    int left = cell.left();
    // Tests whether there is a colour, not its value, so black gets a swatch too.
    if (const std::optional<QColor> color = grid_.NodeColor(index)) {
        const QRect swatch = SwatchRect(cell);
        painter->fillRect(swatch, *color);
        painter->setPen(Qt::black);
        painter->drawRect(swatch);
        left += kSwatchTextOffset;
    }
    painter->setFont(option.font);
    painter->setPen(option.palette.text().color());
    // right() is the last pixel inside the cell, hence the + 1: a cell from 100 to 199 with a
    // swatch leaves 118 to 199, 82 pixels.
    const QRect text(left, cell.top(), cell.right() - left + 1, cell.height());
    painter->drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
                      option.fontMetrics.elidedText(option.text, Qt::ElideRight, text.width()));
}

}  // namespace qrv::config
