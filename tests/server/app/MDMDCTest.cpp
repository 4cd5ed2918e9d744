// The add-subdevice-and-group menu with its first item drawn by the data
// module, offscreen.
#include "app/MDMDC.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QImage>

#include "ShellTestSupport.h"

namespace qrv::app {
namespace {

struct TColourCount {
    int white = 0;
    int grey = 0;
};

// QRect's right and bottom are the last pixels inside it, so both loops run to them inclusively:
// an item of 20 by 10 gives 200 pixels looked at.
TColourCount CountIn(const QImage& image, const QRect& rect) {
    TColourCount count;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x) {
            // The mask drops the alpha byte, so only the colour is compared. The match is exact: a
            // blended pixel at a glyph's edge counts as neither white nor grey.
            const QRgb pixel = image.pixel(x, y) & 0xFFFFFF;
            count.white += pixel == 0xFFFFFF;
            count.grey += pixel == 0x808080;
        }
    return count;
}

class MDMDCTest : public ::testing::Test {
protected:
    QImage Shown() {
        // popup() returns at once, where exec() would wait for a choice. The events processed
        // after it let the menu appear before it is grabbed.
        QMenu& menu = *module.pupmAddSubAndGroup();
        menu.popup({40, 40});
        QApplication::processEvents();
        return menu.grab().toImage();
    }
    QRect ItemRect() const {
        return module.pupmAddSubAndGroup()->actionGeometry(module.pupmiAddSubdevice);
    }

    // Members are made in the order of their declaration: the application comes first because a
    // QMenu needs one, and the font and texts precede the module that takes them.
    TQtApplicationOwner& owner = testing::ShellApplicationOwner();
    TTextCatalogue texts;
    const config::FontSetting menuFont{"Verdana", 10};
    TMDMDC_ module{menuFont, texts};
};

TEST_F(MDMDCTest, TheMenuHoldsItsFourItems) {
    const QList<QAction*> actions = module.pupmAddSubAndGroup()->actions();
    ASSERT_EQ(actions.size(), 4);
    EXPECT_EQ(actions[0]->objectName(), "pupmiAddSubdevice");
    EXPECT_EQ(actions[0]->text(), "Добавить подустройство");
    EXPECT_EQ(actions[3]->text(), "Удалить");
}

TEST_F(MDMDCTest, ADisabledItemIsEngravedWhiteUnderGrey) {
    module.pupmiAddSubdevice->setEnabled(false);
    const QImage image = Shown();
    testing::SaveScreenshot(*module.pupmAddSubAndGroup(), "pupmAddSubAndGroup-disabled.png");
    const TColourCount disabled = CountIn(image, ItemRect());
    EXPECT_GT(disabled.white, 0);
    EXPECT_GT(disabled.grey, 0);
    // The item is measured in the menu font: its height + 4.
    EXPECT_EQ(ItemRect().height(), QFontMetrics(QFont("Verdana", 10)).height() + 4);

    // The menu is closed before the item is enabled, so the second grab comes from a fresh popup.
    module.pupmAddSubAndGroup()->hide();
    module.pupmiAddSubdevice->setEnabled(true);
    const TColourCount enabled = CountIn(Shown(), ItemRect());
    EXPECT_EQ(enabled.grey, 0);
    module.pupmAddSubAndGroup()->hide();
}

}  // namespace
}  // namespace qrv::app
