#pragma once
// Models of the run-time page. TRunTimeRowsModel holds only a row count and
// asks the controller for a row's texts when a view paints it (the tag list,
// the live history); frozen, it shows the rows it was given. TMessageLinesModel
// shows a copy of a message view's shown lines, newest first, trace lines in
// their direction's colour, each line whole as its tool tip.
#include <QAbstractTableModel>
#include <QStringList>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "config/TagRows.h"

namespace qrv::app {

class TRunTimeRowsModel : public QAbstractTableModel {
    Q_OBJECT

public:
    using RowSource = std::function<config::TRunTimeListItem(size_t row, size_t count)>;

    TRunTimeRowsModel(RowSource rows, const QStringList& captions, QObject* parent)
        : QAbstractTableModel(parent), rows_(std::move(rows)), captions_(captions) {}

    void SetCaptions(const QStringList& captions);
    // Live rows from the source.
    void SetRowCount(size_t count);
    // The visible rows ask for their texts again.
    void Repaint();
    void Freeze(const std::vector<config::TRunTimeListItem>& rows);
    bool Frozen() const { return frozen_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : captions_.size(); }
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    const config::TRunTimeListItem& Row(int row) const;

    RowSource rows_;
    QStringList captions_;
    size_t count_ = 0;
    bool frozen_ = false;
    std::vector<config::TRunTimeListItem> frozenRows_;
    // The row painted last: its cells are asked one after another.
    mutable int cachedRow_ = -1;
    mutable config::TRunTimeListItem cached_;
};

class TMessageLinesModel : public QAbstractTableModel {
    Q_OBJECT

public:
    TMessageLinesModel(bool traceColours, QObject* parent)
        : QAbstractTableModel(parent), traceColours_(traceColours) {}

    void SetCaptions(const QStringList& captions);
    void ShowLines(const std::deque<std::string>& lines);

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(lines_.size()); }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 1; }
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    bool traceColours_;
    QStringList captions_{QString()};
    std::deque<std::string> lines_;
};

}  // namespace qrv::app
