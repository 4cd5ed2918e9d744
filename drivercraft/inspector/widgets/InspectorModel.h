#pragma once
// The rows of an inspector page for a tree view: the visible categories and
// items (and the members of sets) with their captions in column 0 and their
// values in column 1; check boxes for boolean items and set members. Edits
// go to the page, which tells its handlers; a rebuild of the page resets
// the rows.
#include <QAbstractItemModel>

#include "inspector/InspectorPage.h"

namespace qrv::drivercraft {

class TInspectorModel : public QAbstractItemModel, private InspectorListener {
    Q_OBJECT

public:
    TInspectorModel(InspectorPage& page, QObject* parent);
    ~TInspectorModel() override;

    QModelIndex index(int row, int column, const QModelIndex& parent) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent) const override;
    int columnCount(const QModelIndex&) const override { return 2; }
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    static InspectorItem* ItemOf(const QModelIndex& index);
    InspectorPage& Page() { return page_; }
    // The row of the first visible item with that caption, column 0.
    QModelIndex Find(const QString& caption) const;

private:
    void PageAboutToChange() override { beginResetModel(); }
    void PageChanged() override { endResetModel(); }
    void ValuesChanged() override;
    void EmitChanged(const QModelIndex& parent);
    QModelIndex IndexOf(InspectorItem* item, int column) const;

    InspectorPage& page_;
};

}  // namespace qrv::drivercraft
