#pragma once
// Painting of the property grid's cells: the gutter with its line and the
// expand button of category rows, the highlighted name of the selected row,
// value texts from the cell's left edge and the swatch of colour fields.
#include <QStyledItemDelegate>

namespace qrv::config {

class TPropertyGridView;

class TPropertyTreeDelegate : public QStyledItemDelegate {
public:
    explicit TPropertyTreeDelegate(TPropertyGridView& grid);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    // Room for the gutter before the names and the swatch before a colour.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The swatch of a colour field's value cell.
    static QRect SwatchRect(const QRect& cell);

private:
    void PaintName(QPainter* painter, const QStyleOptionViewItem& option,
                   const QModelIndex& index) const;
    void PaintValue(QPainter* painter, const QStyleOptionViewItem& option,
                    const QModelIndex& index) const;

    TPropertyGridView& grid_;
};

}  // namespace qrv::config
