#include "import/ImportReportWindows.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QHeaderView>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTreeWidget>
#include <filesystem>

#include "config/PropertyList.h"
#include "import/core/ImportTemplate.h"
#include "support/QtApplication.h"
#include "support/WidgetScreenshot.h"

namespace {

using namespace qrv::import;

struct TMarkedTranslator : qrv::config::TextTranslator {
    std::string TranslateText(std::string_view literal) const override { return std::string(literal); }
};

using qrvtest::SaveScreenshot;

QStringList Headers(QTreeWidget* list) {
    QStringList headers;
    for (int i = 0; i < list->columnCount(); ++i) headers << list->headerItem()->text(i);
    return headers;
}

TImportRuleList DefaultRules() {
    qrv::config::TPropertyList values;
    FillDefaultTemplateValues(values, {});
    TImportRuleList rules = ReadImportRuleList(WriteImportTemplateText("", values, {}));
    for (size_t i = 0; i < 4; ++i) {
        rules[i].Rule.IsField = true;
        rules[i].Rule.IsValue = false;
    }
    return rules;
}

TEST(ImportReportWindows, TheCheckListAndItsClipboardText) {
    TestApplication();
    TMarkedTranslator translator;
    bool shown = false;
    TUiSteps steps;
    steps.OnModal<TImportCheckListForm>([&](TImportCheckListForm* form) {
        shown = true;
        EXPECT_EQ(form->windowTitle(), "Список ошибок конвертации CSV файла");
        EXPECT_EQ(form->size(), QSize(600, 400));
        EXPECT_EQ(Headers(form->List()), (QStringList{"Номер строки", "Ошибки Столбец-Текст"}));
        ASSERT_EQ(form->List()->topLevelItemCount(), 2);
        EXPECT_EQ(form->List()->topLevelItem(1)->text(0), "3");
        EXPECT_EQ(form->List()->topLevelItem(1)->text(1), "2 - Int16 ");
        EXPECT_EQ(form->OkButton()->geometry(), QRect(530, 380, 70, 20));
        form->ClipboardButton()->click();
        EXPECT_EQ(QApplication::clipboard()->text(), "2;1 -  \r\n3;2 - Int16 \r\n");
        SaveScreenshot(*form, "ImportCheckList.png");
        form->OkButton()->click();
    });
    ShowCheckErrors(nullptr, {{2, "1 -  "}, {3, "2 - Int16 "}}, translator);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(steps.Done());
}

TEST(ImportReportWindows, TheFailedRowsOfAMove) {
    TestApplication();
    TImportRuleList rules = DefaultRules();
    TRowConverter converter(rules, nullptr);
    TImportRows csv{TImportRow{{"a", "Int16", "ReadWrite", ""}, true}, TImportRow{{"b", "int16", "ReadWrite", ""}, true}};
    TImportRows tags;
    const TImportRows failed = MoveRowsConverted(csv, tags, converter, std::nullopt, {});
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(csv.size(), 1u);
    bool shown = false;
    TUiSteps steps;
    steps.OnModal<TConversionFailuresForm>([&](TConversionFailuresForm* form) {
        shown = true;
        EXPECT_EQ(form->windowTitle(), "Error Conversion List");
        EXPECT_EQ(Headers(form->List()), (QStringList{"Name", "DataType", "Access", "Comment"}));
        ASSERT_EQ(form->List()->topLevelItemCount(), 1);
        EXPECT_EQ(form->List()->topLevelItem(0)->text(1), "Int16");
        SaveScreenshot(*form, "ErrorConversionList.png");
        form->OkButton()->click();
    });
    ShowConversionFailures(nullptr, converter.Captions(), failed);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(steps.Done());
}

// Counts the clearly red pixels of a rectangle of the image.
int RedPixels(const QImage& image, const QRect& rect) {
    int count = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 180 && c.green() < 90 && c.blue() < 90) ++count;
        }
    return count;
}

TEST(ImportReportWindows, TheCellDelegatePaintsErrorsRed) {
    TestApplication();
    TImportRuleList rules = DefaultRules();
    TRowConverter converter(rules, nullptr);
    EXPECT_EQ(CsvCellLook(converter, 0, ""), (TCsvCellLook{"###", true}));
    EXPECT_EQ(CsvCellLook(converter, 1, "Int16"), (TCsvCellLook{"Int16", true}));
    EXPECT_EQ(CsvCellLook(converter, 1, "int16"), (TCsvCellLook{"int16", false}));
    EXPECT_EQ(CsvCellLook(converter, 3, ""), (TCsvCellLook{"", false}));

    QStandardItemModel model(2, 4);
    const char* cells[2][4] = {{"good", "int16", "ReadWrite", "c"}, {"", "Int16", "ReadWrite", ""}};
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 4; ++c) model.setItem(r, c, new QStandardItem(cells[r][c]));
    QTableView view;
    view.setModel(&model);
    TImportCsvCellDelegate delegate(converter);
    view.setItemDelegate(&delegate);
    view.resize(500, 120);
    view.show();
    QApplication::processEvents();
    const QImage image = view.viewport()->grab().toImage();
    auto rect = [&](int r, int c) { return view.visualRect(model.index(r, c)); };
    EXPECT_EQ(RedPixels(image, rect(0, 0)), 0);
    EXPECT_EQ(RedPixels(image, rect(0, 1)), 0);
    EXPECT_GT(RedPixels(image, rect(1, 0)), 0) << "### of an empty name";
    EXPECT_GT(RedPixels(image, rect(1, 1)), 0) << "a data type outside the list";
    EXPECT_EQ(RedPixels(image, rect(1, 3)), 0) << "an empty comment passes";
    SaveScreenshot(view, "ImportCsvCells.png");
}

}  // namespace
