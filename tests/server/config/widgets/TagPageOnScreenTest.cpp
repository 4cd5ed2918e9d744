// A tag's page in the grid, painted offscreen and saved as a screenshot.
#include <gtest/gtest.h>

#include <QImage>
#include <QTest>

#include "config/FieldSetters.h"
#include "config/widgets/PropertyTreeDelegate.h"
#include "config/widgets/VirtualPropertyTree.h"
#include "server/config/pages/PageTestSupport.h"
#include "support/QtApplication.h"
#include "support/TempFolder.h"

namespace qrv::config::testing {
namespace {

TEST(TagPageOnScreenTest, PageRowsAndTheColourSwatch) {
    // Creates the application object before the grid, since no widget can be built without one.
    TestApplication();
    IdentityTranslator translator;
    RecordingWindow window;
    ConfigContext config{translator, window};
    FakePageHost host;
    host.iec104 = true;
    TPropertyList node({"Category=Bus", "TypeNode=COM"});
    TPropertyList device({"Category=Device", "NameDevice=PROTO"});
    host.node = &node;
    host.device = &device;
    TPageContext context{config, host};
    TPropertyGridGlobals globals{6, 0};
    TVirtualPropertyTree grid(nullptr, globals, translator);
    grid.resize(480, 640);
    grid.show();
    // The viewport is grabbed later, so the grid has to be on screen and laid out first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));

    TPropertyList tag({"Category=Teg", "Type=float", "Access=ReadWrite", "TegCalculation=true",
                       "IsHDA=true", "HDACountRecords=500"});
    ShowObjectProperties(context, tag, grid.Fields());
    std::vector<std::string> rows;
    for (int c = 0; c < grid.model()->rowCount({}); ++c)
        rows.push_back(grid.model()->index(c, 0, {}).data().toString().toStdString());
    EXPECT_EQ(rows, (std::vector<std::string>{"Общие настройки", "Сервис", "HDA",
                                              "Дополнительные настройки", "IEC104 Сервер"}));

    FieldSet& fields = grid.Fields();
    // The colour field is appended by hand after the page's own fields, and its index then leads
    // to its row.
    const size_t colour = fields.Fields.size();
    fields.Fields.resize(colour + 1);
    fields.Fields[colour].Category = "Цвет";
    fields.Fields[colour].Name = "Фон";
    fields.Fields[colour].DataType = dtColor;
    // Red is in the lowest byte and green in the next: 255 + 128 * 256 = 33023, which has to be
    // painted as 255, 128, 0.
    fields.Fields[colour].Data = int64_t(255 + 128 * 256);
    // The new field has no row until the grid is refreshed, so this comes before FieldNode.
    grid.RefreshFields();
    const QModelIndex row = grid.FieldNode(colour);
    // Scrolling comes before the cell is measured, because the cell's position depends on it and a
    // row outside the viewport would not be in the picture.
    grid.scrollTo(row);
    const QRect cell = grid.ValueCell(row);
    const QPoint swatch = TPropertyTreeDelegate::SwatchRect(cell).center();

    TTempFolder folder;
    const std::string path = folder / "tag-page.png";
    ASSERT_TRUE(grid.viewport()->grab().save(QString::fromStdString(path)));
    const QImage shot(QString::fromStdString(path));
    ASSERT_FALSE(shot.isNull());
    // Widget coordinates are logical while the saved image has device pixels: at a ratio of 2, x =
    // 100 is found at 200.
    const qreal ratio = grid.viewport()->devicePixelRatioF();
    const QPoint pixel(int(swatch.x() * ratio), int(swatch.y() * ratio));
    EXPECT_EQ(shot.pixelColor(pixel), QColor(255, 128, 0));
    // A point 30 to the right of the cell's edge is past the swatch, which shows that the colour
    // does not fill the whole cell.
    const QPoint text(int((cell.left() + 30) * ratio), pixel.y());
    EXPECT_NE(shot.pixelColor(text), QColor(255, 128, 0));
}

}  // namespace
}  // namespace qrv::config::testing
