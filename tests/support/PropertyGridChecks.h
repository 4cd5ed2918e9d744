#pragma once
// What every settings grid shows: no column header (its two columns have
// no captions) and each field caption whole in the caption column.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QHeaderView>

#include "config/widgets/PropertyGridView.h"

inline void ExpectCaptionsWhole(const qrv::config::TPropertyGridView& grid) {
    EXPECT_TRUE(grid.isHeaderHidden());
    const QAbstractItemModel* model = grid.model();
    const QFontMetrics metrics(grid.font());
    int fields = 0;
    for (int category = 0; category < model->rowCount(); ++category) {
        const QModelIndex parent = model->index(category, 0);
        for (int row = 0; row < model->rowCount(parent); ++row, ++fields) {
            const QString caption = model->index(row, 0, parent).data().toString();
            EXPECT_GE(grid.columnWidth(0), metrics.horizontalAdvance(caption) + grid.kGutter) << caption.toStdString();
        }
    }
    EXPECT_GT(fields, 0);
}
