/*
 * Feeds the run-time page's views from two flat table models. The rows model is either live,
 * fetching one row at a time from its source and keeping the last one, or frozen on a list it was
 * given; each change of rows drops the kept row. The message model holds its own copy of the lines
 * and replaces it whole.
 */
#include "app/RunTimeModels.h"

#include <QBrush>
#include <QColor>

#include "app/core/MainWindowController.h"

namespace qrv::app {

// The captions also set the number of columns, so a different count needs a full reset; with the
// same count only the header is redrawn.
void TRunTimeRowsModel::SetCaptions(const QStringList& captions) {
    if (captions.size() != captions_.size()) {
        beginResetModel();
        captions_ = captions;
        endResetModel();
        return;
    }
    captions_ = captions;
    if (!captions_.isEmpty()) emit headerDataChanged(Qt::Horizontal, 0, int(captions_.size()) - 1);
}

// An unchanged live count only repaints, because a reset would cost the views their selection. A
// frozen model is reset even at the same count, as its rows come from elsewhere.
void TRunTimeRowsModel::SetRowCount(size_t count) {
    if (!frozen_ && count == count_) return Repaint();
    beginResetModel();
    frozen_ = false;
    frozenRows_.clear();
    count_ = count;
    cachedRow_ = -1;
    endResetModel();
}

void TRunTimeRowsModel::Repaint() {
    // Without this the row fetched last would be painted again with its old texts.
    cachedRow_ = -1;
    const int rows = rowCount();
    if (rows > 0 && !captions_.isEmpty()) emit dataChanged(index(0, 0), index(rows - 1, int(captions_.size()) - 1));
}

void TRunTimeRowsModel::Freeze(const std::vector<config::TRunTimeListItem>& rows) {
    beginResetModel();
    frozen_ = true;
    frozenRows_ = rows;
    cachedRow_ = -1;
    endResetModel();
}

int TRunTimeRowsModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    return int(frozen_ ? frozenRows_.size() : count_);
}

// A live row with five columns costs one call to the source, not five. The returned reference
// holds only until another row is asked for.
const config::TRunTimeListItem& TRunTimeRowsModel::Row(int row) const {
    if (frozen_) return frozenRows_[size_t(row)];
    if (row != cachedRow_) {
        cached_ = rows_(size_t(row), count_);
        cachedRow_ = row;
    }
    return cached_;
}

// Column 0 is the item's caption and column n its sub-item n - 1, so column 3 reads SubItems[2]; a
// row with fewer sub-items shows empty cells.
QVariant TRunTimeRowsModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount()) return {};
    const config::TRunTimeListItem& item = Row(index.row());
    if (index.column() == 0) return QString::fromStdString(item.Caption);
    const size_t sub = size_t(index.column() - 1);
    return sub < item.SubItems.size() ? QString::fromStdString(item.SubItems[sub]) : QString();
}

QVariant TRunTimeRowsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= captions_.size())
        return {};
    return captions_[section];
}

void TMessageLinesModel::SetCaptions(const QStringList& captions) {
    // The model has one column whatever it is given, so an empty list becomes one empty caption.
    captions_ = captions.isEmpty() ? QStringList{QString()} : captions;
    emit headerDataChanged(Qt::Horizontal, 0, 0);
}

void TMessageLinesModel::ShowLines(const std::deque<std::string>& lines) {
    beginResetModel();
    // A fresh copy: assigning into the old deque would keep in every slot
    // the largest capacity it ever held.
    std::deque<std::string>(lines).swap(lines_);
    endResetModel();
}

QVariant TMessageLinesModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || size_t(index.row()) >= lines_.size()) return {};
    const std::string& line = lines_[size_t(index.row())];
    // The whole line, also where the view's width cuts it.
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole) return QString::fromStdString(line);
    if (!traceColours_) return {};
    if (role == Qt::BackgroundRole) return QBrush(Qt::white);
    if (role == Qt::ForegroundRole) {
        // Codes other than 0 and 1 share the red.
        switch (TMainWindowController::TraceLineColour(line)) {
            case 0: return QBrush(Qt::blue);
            case 1: return QBrush(Qt::darkGreen);
            default: return QBrush(Qt::red);
        }
    }
    return {};
}

QVariant TMessageLinesModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section != 0) return {};
    return captions_.value(0);
}

}  // namespace qrv::app
