#pragma once
// Keeps the columns of a table or list wide enough for their titles and for
// the texts the shown rows hold (and for a sample text a column must show
// whole, such as a time), as rows come and values change. Columns only
// grow, so they do not jump with every value; a column the user sized by
// hand keeps his width. A last column that stretches fills the rest. A new
// font of the view (the window's list font, given later) fits them again.
#include <QObject>
#include <QString>
#include <set>
#include <vector>

class QAbstractItemView;
class QHeaderView;
class QTableView;
class QTreeView;

namespace qtapp {

class TColumnFitter : public QObject {
public:
    // `samples`: by column, a text each column must show whole (may be
    // shorter than the column count, and empty).
    TColumnFitter(QTableView& view, std::vector<QString> samples = {});
    TColumnFitter(QTreeView& view, std::vector<QString> samples = {});

    void Fit();
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The width the column needs for its title, its sample and the shown rows.
    int NeededWidth(int column) const;

private:
    TColumnFitter(QAbstractItemView& view, QHeaderView& header, std::vector<QString> samples);

    QAbstractItemView& view_;
    QHeaderView& header_;
    std::vector<QString> samples_;
    std::set<int> sizedByUser_;
    bool fitting_ = false;
};

}  // namespace qtapp
