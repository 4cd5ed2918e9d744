#pragma once
// The rows of an nodeview page for a tree view: the visible categories and
// items (and the members of sets) with their captions in column 0 and their
// values in column 1; check boxes for boolean items and set members. Edits
// go to the page, which tells its handlers; a rebuild of the page resets
// the rows.
#include <QAbstractItemModel>

#include "nodeview/NodeViewPage.h"

namespace qrv::drivercraft {

class TNodeViewModel : public QAbstractItemModel, private NodeViewListener {
    Q_OBJECT

public:
    TNodeViewModel(NodeViewPage& page, QObject* parent);
    ~TNodeViewModel() override;

    QModelIndex index(int row, int column, const QModelIndex& parent) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent) const override;
    int columnCount(const QModelIndex&) const override { return 2; }
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    static NodeViewItem* ItemOf(const QModelIndex& index);
    NodeViewPage& Page() { return page_; }
    // The row of the first visible item with that caption, column 0.
    QModelIndex Find(const QString& caption) const;

private:
    void PageAboutToChange() override { beginResetModel(); }
    void PageChanged() override { endResetModel(); }
    void ValuesChanged() override;
    void EmitChanged(const QModelIndex& parent);
    QModelIndex IndexOf(NodeViewItem* item, int column) const;

    NodeViewPage& page_;
};

}  // namespace qrv::drivercraft
