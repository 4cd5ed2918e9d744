#pragma once
// TTagListModel: the design page's tag table: it holds only the row count
// and asks the window's tag list for a row's texts when a view paints it.
#include <QAbstractTableModel>
#include <QStringList>
#include <functional>

#include "app/core/TagList.h"

namespace qrv::app {

class TTagListModel : public QAbstractTableModel {
    Q_OBJECT

public:
    using RowSource = std::function<TTagListRow(size_t row)>;

    TTagListModel(RowSource rows, QObject* parent) : QAbstractTableModel(parent), rows_(std::move(rows)) {}

    void SetRowCount(size_t count);
    void SetCaptions(const QStringList& captions);

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(count_); }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : captions_.size(); }
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    RowSource rows_;
    size_t count_ = 0;
    QStringList captions_;
    // The row painted last: its cells are asked one after another.
    mutable int cachedRow_ = -1;
    mutable TTagListRow cached_;
};

}  // namespace qrv::app
