// Columns wide enough for their sample texts, also after the view gets a
// larger font.
#include "qtapp/ColumnFitter.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>

#include "support/QtApplication.h"

namespace {

TEST(ColumnFitter, ASampleColumnStaysWholeWhenTheFontGrows) {
    TestApplication();
    QStandardItemModel model(1, 2);
    model.setHorizontalHeaderLabels({"Имя", "Время"});
    QTableView view;
    view.setModel(&model);
    const QString sample = QStringLiteral("0000-00-00 00:00:00.0000");
    qtapp::TColumnFitter fitter(view, {{}, sample});
    view.setFont(QFont(view.font().family(), 24));
    QApplication::processEvents();
    EXPECT_GT(view.horizontalHeader()->sectionSize(1), QFontMetrics(view.font()).horizontalAdvance(sample));
}

}  // namespace
