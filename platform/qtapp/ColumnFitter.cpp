/*
 * Widens columns whenever the model or the view's font changes. All triggers lead to Fit, which
 * measures each column and skips those the user has sized. The view is the parent, so the fitter
 * goes when the view does.
 */
#include "qtapp/ColumnFitter.h"

#include <QEvent>
#include <QHeaderView>
#include <QStyle>
#include <QTableView>
#include <QTreeView>
#include <algorithm>

namespace qtapp {

TColumnFitter::TColumnFitter(QTableView& view, std::vector<QString> samples)
    : TColumnFitter(view, *view.horizontalHeader(), std::move(samples)) {}

TColumnFitter::TColumnFitter(QTreeView& view, std::vector<QString> samples)
    : TColumnFitter(view, *view.header(), std::move(samples)) {}

TColumnFitter::TColumnFitter(QAbstractItemView& view, QHeaderView& header, std::vector<QString> samples)
    : QObject(&view), view_(view), header_(header), samples_(std::move(samples)) {
    connect(&header, &QHeaderView::sectionResized, this, [this](int column, int, int) {
        // Fit's own resizing raises this signal too; without the flag those columns would count as
        // sized by the user and never grow again.
        if (!fitting_) sizedByUser_.insert(column);
    });
    // Only the model present now is connected, so the view must have its model before the fitter
    // is made.
    QAbstractItemModel* model = view.model();
    connect(model, &QAbstractItemModel::modelReset, this, [this] { Fit(); });
    connect(model, &QAbstractItemModel::rowsInserted, this, [this] { Fit(); });
    connect(model, &QAbstractItemModel::dataChanged, this, [this] { Fit(); });
    connect(model, &QAbstractItemModel::headerDataChanged, this, [this] { Fit(); });
    view.installEventFilter(this);
    Fit();
}

bool TColumnFitter::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &view_ && event->type() == QEvent::FontChange) Fit();
    return QObject::eventFilter(watched, event);
}

int TColumnFitter::NeededWidth(int column) const {
    // The title, and the visible rows as the view measures them.
    int needed = std::max(header_.sectionSizeHint(column), view_.sizeHintForColumn(column));
    if (size_t(column) < samples_.size() && !samples_[size_t(column)].isEmpty()) {
        // The item's text margins on both sides and the grid line.
        const int margin = view_.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view_) + 1;
        // A 50 pixel text with a margin of 4 needs 50 + 8 + 1 = 59.
        needed = std::max(needed, view_.fontMetrics().horizontalAdvance(samples_[size_t(column)]) + 2 * margin + 1);
    }
    return needed;
}

void TColumnFitter::Fit() {
    const int columns = view_.model()->columnCount();
    fitting_ = true;
    for (int column = 0; column < columns; ++column) {
        // A stretched last column gets its width from the header.
        if (sizedByUser_.count(column) || (header_.stretchLastSection() && column == columns - 1)) continue;
        const int needed = NeededWidth(column);
        if (header_.sectionSize(column) < needed) header_.resizeSection(column, needed);
    }
    fitting_ = false;
}

}  // namespace qtapp
