// The tree's editing in the real window offscreen: the design tree's keys
// and the element menu a right click opens.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QTest>

#include "FormFixture.h"
#include "ShellTestSupport.h"
#include "app/MainForm.h"
#include "config/TreeAccess.h"
#include "core/ProjectFixture.h"
#include "core/WindowFakes.h"
#include "support/QtApplication.h"

namespace qrv::app {
namespace {

class TreeEditFormTest : public testing::FormOnProjectTest {
protected:
    TreeEditFormTest() {
        plugins.Add("MODBUS", "Generic", R"({"name":"Generic","singletags":{"tag":{"type":"int16"}}})");
    }
    TMainWindowController& W() { return Form().Controller(); }
    config::TreeNode* Device() { return W().Config.MainTree.GetFirst()->Child(0)->Child(0); }
};

TEST_F(TreeEditFormTest, ShiftDeleteDeletesAndCtrlZTakesItBack) {
    TMainForm& f = Form();
    config::TreeNode* device = Device();
    ASSERT_EQ(device->ChildCount(), 2u);
    // T3, with the right to be deleted.
    device->Child(1)->Properties().SetValue("en_del", "true");
    W().ShowTreeNode(device->Child(1));
    ASSERT_TRUE(W().Actions.acDelete.Enabled());
    QApplication::processEvents();
    f.MainTree->setFocus();
    QTest::keyClick(f.MainTree, Qt::Key_Delete, Qt::ShiftModifier);
    QApplication::processEvents();
    EXPECT_EQ(device->ChildCount(), 1u);
    EXPECT_TRUE(W().Modified.IsConfigModified());
    // The design timer's tick enables Undo; the key runs it.
    W().tmDesignTimeTimerTimer();
    ASSERT_TRUE(W().Actions.acUndo.Enabled());
    QTest::keyClick(f.MainTree, Qt::Key_Z, Qt::ControlModifier);
    QApplication::processEvents();
    ASSERT_EQ(device->ChildCount(), 2u);
    EXPECT_EQ(config::GetNodeName(device->Child(1)), "T3");
}

TEST_F(TreeEditFormTest, ARightClickOnADeviceOpensItsMenu) {
    TMainForm& f = Form();
    f.MainTree->expandAll();
    QApplication::processEvents();
    const QRect rect = f.MainTree->visualRect(f.TreeModel().IndexOf(Device()));
    QTest::mouseClick(f.MainTree->viewport(), Qt::RightButton, {}, rect.center());
    QApplication::processEvents();
    QMenu& menu = *f.PopupMenuOf(TPopupMenuKind::AllOperation);
    ASSERT_TRUE(menu.isVisible());
    QStringList shown;
    for (QAction* action : menu.actions())
        if (action->isVisible() && !action->isSeparator()) shown << action->text();
    testing::SaveScreenshot(menu, "pupmAllOperation-device.png");
    menu.hide();
    EXPECT_TRUE(shown.contains("Экспорт устройства")) << shown.join(",").toStdString();
    EXPECT_TRUE(shown.contains("Удалить несколько...")) << shown.join(",").toStdString();
    EXPECT_FALSE(shown.contains("Импорт узла")) << shown.join(",").toStdString();
    EXPECT_FALSE(shown.contains("Дублировать")) << shown.join(",").toStdString();
}

}  // namespace
}  // namespace qrv::app
