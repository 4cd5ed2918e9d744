#pragma once
// What a user sees whole on a form: each column of a table or list wide
// enough for its title and for the texts of its shown rows (a last column
// that stretches fills the rest), each entry of a menu wide enough for its
// caption.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QHeaderView>
#include <QMenu>
#include <QStyle>
#include <QTableView>
#include <QTreeView>
#include <functional>

inline void ExpectColumnsWhole(const QAbstractItemView& view, const QHeaderView& header,
                               const std::function<bool(int)>& rowHidden) {
    const QAbstractItemModel* model = view.model();
    const QFontMetrics titles(header.font());
    const QFontMetrics cells(view.font());
    const int titleMargin = header.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &header);
    const int cellMargin = view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1;
    const int last = model->columnCount() - 1;
    for (int column = 0; column < model->columnCount(); ++column) {
        if (column == last && header.stretchLastSection()) continue;
        const QString title = model->headerData(column, Qt::Horizontal).toString();
        EXPECT_GE(header.sectionSize(column), titles.horizontalAdvance(title) + 2 * titleMargin)
            << view.objectName().toStdString() << " title " << title.toStdString();
        for (int row = 0; row < model->rowCount(); ++row) {
            if (rowHidden(row)) continue;
            const QString text = model->index(row, column).data().toString();
            EXPECT_GE(header.sectionSize(column), cells.horizontalAdvance(text) + 2 * cellMargin)
                << view.objectName().toStdString() << " " << title.toStdString() << " " << text.toStdString();
        }
    }
}

inline void ExpectColumnsWhole(const QTableView& view) {
    ExpectColumnsWhole(view, *view.horizontalHeader(), [&](int row) { return view.isRowHidden(row); });
}

// The same for a flat list shown as a tree.
inline void ExpectColumnsWhole(const QTreeView& view) {
    ExpectColumnsWhole(view, *view.header(), [&](int row) { return view.isRowHidden(row, {}); });
}

// Each column title of a tree whole (the last one fills the rest).
inline void ExpectColumnTitlesWhole(const QTreeView& view) {
    ExpectColumnsWhole(view, *view.header(), [](int) { return true; });
}

// The menu as shown: each visible entry's text inside its place, with room
// on both sides.
inline void ExpectMenuEntriesWhole(const QMenu& menu, const QFont& font) {
    const QFontMetrics metrics(font);
    int entries = 0;
    for (QAction* action : menu.actions()) {
        if (!action->isVisible() || action->isSeparator()) continue;
        const QString text = QString(action->text()).remove('&');
        EXPECT_GE(menu.actionGeometry(action).width(), metrics.horizontalAdvance(text) + 8) << text.toStdString();
        ++entries;
    }
    EXPECT_GT(entries, 0) << menu.objectName().toStdString();
}
