#pragma once
// The value editors of the nodeview: a line edit for texts, one that takes
// 0 to 4294967295 for unsigned numbers and one for C-locale floating-point
// numbers, a drop-down list for enumerations (committing a picked member at
// once), and for choice items a read-only text with a "…" button that runs
// the item's editor routine; a colour item shows a swatch before its text
// and its "…" opens the colour dialog. Boolean items and set members are
// check boxes of the rows themselves.
#include <QStyledItemDelegate>

#include "nodeview/NodeViewPage.h"

namespace qrv::drivercraft {

class TNodeViewDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    TNodeViewDelegate(NodeViewPage& page, QObject* parent) : QStyledItemDelegate(parent), page_(page) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    // A colour item's swatch and text.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // Rows of multi-line choice items wrap their text.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    NodeViewPage& page_;
};

}  // namespace qrv::drivercraft
