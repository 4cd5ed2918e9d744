#pragma once
// The rows of a property grid over its row source: a category per
// top-level row, its fields as children; column 0 the names, column 1 the
// value texts.
#include <QAbstractItemModel>
#include <optional>

#include "config/PropertyRowSource.h"

namespace qrv::config {

class TPropertyTreeModel : public QAbstractItemModel {
public:
    explicit TPropertyTreeModel(const PropertyRowSource& rows, QObject* parent)
        : QAbstractItemModel(parent), rows_(rows) {}

    QModelIndex index(int row, int column, const QModelIndex& parent) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent) const override;
    int columnCount(const QModelIndex&) const override { return 2; }
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // The categories were rebuilt.
    void Reset();
    // A field's value changed: its row is drawn again.
    void FieldChanged(const QModelIndex& node);
    std::optional<size_t> FieldIndexOf(const QModelIndex& node) const;
    QModelIndex IndexOfField(size_t field) const;

private:
    const PropertyRowSource& rows_;
};

}  // namespace qrv::config
