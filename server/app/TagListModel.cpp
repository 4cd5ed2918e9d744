/*
 * Serves the table from a row count and a callback. Views read one row cell by cell, so the row
 * fetched last is cached and the callback runs once per run of cells.
 */
#include "app/TagListModel.h"

namespace qrv::app {

void TTagListModel::SetRowCount(size_t count) {
    beginResetModel();
    count_ = count;
    // The same row number may now mean other texts, so the cached row is dropped with every new
    // count.
    cachedRow_ = -1;
    endResetModel();
}

void TTagListModel::SetCaptions(const QStringList& captions) {
    captions_ = captions;
    emit headerDataChanged(Qt::Horizontal, 0, int(captions_.size()) - 1);
}

QVariant TTagListModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid() || size_t(index.row()) >= count_) return {};
    if (index.row() != cachedRow_) {
        cached_ = rows_(size_t(index.row()));
        cachedRow_ = index.row();
    }
    const int column = index.column();
    if (column == 0) return QString::fromStdString(cached_.Caption);
    if (column <= int(cached_.SubItems.size())) return QString::fromStdString(cached_.SubItems[size_t(column - 1)]);
    return {};
}

QVariant TTagListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section >= captions_.size()) return {};
    return captions_[section];
}

}  // namespace qrv::app
