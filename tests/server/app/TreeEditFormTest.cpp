// The tree's editing in the real window offscreen: the design tree's keys
// and the element menu a right click opens.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <filesystem>
#include <thread>

#include "FormFixture.h"
#include "ShellTestSupport.h"
#include "app/MainForm.h"
#include "app/QtHelpViewer.h"
#include "dialogs/html/FormHtmlEdit.h"
#include "drivers/ScriptPackageInstall.h"
#include "win/Files.h"
#include "config/TreeAccess.h"
#include "core/ProjectFixture.h"
#include "core/WindowFakes.h"
#include "support/LayoutChecks.h"
#include "support/QtApplication.h"

namespace qrv::app {
namespace {

// The menu as the user sees it: its edge drawn apart from its entries, and
// each caption's ink inside the frame with room on both sides.
void ExpectFramedCaptions(QMenu& menu) {
    // The checks below read painted pixels, not widget state. Geometry from actionGeometry()
    // indexes the image directly, which fits as long as one logical pixel is one image pixel.
    const QImage image = menu.grab().toImage();
    const int right = image.width() - 1;
    for (QAction* action : menu.actions()) {
        if (!action->isVisible() || action->isSeparator()) continue;
        const std::string text = action->text().toStdString();
        const QRect place = menu.actionGeometry(action);
        const int y = place.center().y();
        // Column 0 is the frame and column 2 is already inside it, so equal colours mean that no
        // edge was drawn at this entry's height.
        EXPECT_NE(image.pixel(0, y), image.pixel(2, y)) << text << ": no left edge";
        EXPECT_NE(image.pixel(right, y), image.pixel(right - 2, y)) << text << ": no right edge";
        // The two bounds start at opposite ends, so the first dark pixel found sets both of them.
        int first = right, last = 0;
        for (int row = place.top(); row <= place.bottom(); ++row)
            for (int x = 1; x < right; ++x)
                if (qGray(image.pixel(x, row)) < 128) {
                    // A grey value under 128 counts as ink. The scan leaves out column 0 and the
                    // last column, or a dark frame would be taken for the caption.
                    first = std::min(first, x);
                    last = std::max(last, x);
                }
        // One pixel of frame and three of room on each side: in an image 200 wide, right is 199
        // and the ink must stay within columns 4 to 195.
        EXPECT_GE(first, 1 + 3) << text;
        EXPECT_LE(last, right - 1 - 3) << text;
    }
}

class TreeEditFormTest : public testing::FormOnProjectTest {
protected:
    // The plug-in is registered in the constructor, so it is there before a test body first calls
    // Form().
    TreeEditFormTest() {
        plugins.Add("MODBUS", "Generic", R"({"name":"Generic","singletags":{"tag":{"type":"int16"}}})");
    }
    TMainWindowController& W() { return Form().Controller(); }
    // Walks root, first bus, first device, and starts anew on each call. The script test below
    // writes its own project with the same shape so that this path still holds.
    config::TreeNode* Device() { return W().Config.MainTree.GetFirst()->Child(0)->Child(0); }
    // Returns the first visible top-level menu, or null. With a menu and its submenu both open
    // either could come back, so callers ask before opening a submenu and hide everything before
    // the next right click.
    static QMenu* ShownMenu() {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* menu = qobject_cast<QMenu*>(top); menu && menu->isVisible()) return menu;
        return nullptr;
    }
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
    // An ASSERT, because the next line reads Child(1), which exists only if the undo brought the
    // node back.
    ASSERT_EQ(device->ChildCount(), 2u);
    EXPECT_EQ(config::GetNodeName(device->Child(1)), "T3");
}

TEST_F(TreeEditFormTest, UnderTheEditLockTheKeysAndTheCommandsChangeNothingUntilItIsLifted) {
    TMainForm& f = Form();
    config::TreeNode* device = Device();
    device->Child(1)->Properties().SetValue("en_del", "true");
    W().Config.EditLock = {"secret", true, false, false};
    W().ShowTreeNode(device->Child(1));
    // The delete command stays enabled under the lock, so what stops the edits below is the lock
    // itself and not a greyed-out action.
    ASSERT_TRUE(W().Actions.acDelete.Enabled());
    QApplication::processEvents();
    f.MainTree->setFocus();
    QTest::keyClick(f.MainTree, Qt::Key_Delete, Qt::ShiftModifier);
    QTest::keyClick(f.MainTree, Qt::Key_Up, Qt::ControlModifier);
    // The action is triggered directly as well, since menu and ribbon commands do not pass through
    // the tree's key handling.
    f.ActionOf(W().Actions.acDelete)->trigger();
    QApplication::processEvents();
    EXPECT_EQ(device->ChildCount(), 2u);
    EXPECT_FALSE(W().Modified.IsConfigModified());

    // The counter-check: the same key on the same node now deletes, which shows that the earlier
    // key press reached the tree and was held back only by the lock.
    W().Config.EditLock.CfgEditEnabled = true;
    QTest::keyClick(f.MainTree, Qt::Key_Delete, Qt::ShiftModifier);
    QApplication::processEvents();
    EXPECT_EQ(device->ChildCount(), 1u);
}

TEST_F(TreeEditFormTest, ARightClickOnADeviceOpensItsMenu) {
    TMainForm& f = Form();
    // A row inside a collapsed parent has no visual rectangle to click, so the tree is opened
    // first and the events are let through.
    f.MainTree->expandAll();
    QApplication::processEvents();
    const QRect rect = f.MainTree->visualRect(f.TreeModel().IndexOf(Device()));
    // visualRect() answers in viewport coordinates, so the click goes to the viewport and not to
    // the tree widget.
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


// The menu a right click opens on each kind of element, and the add
// submenus among them, show each entry whole with room on either side,
// inside a frame that sets the menu off the window below it.
TEST_F(TreeEditFormTest, EveryEntryOfTheElementMenusIsWhole) {
    TMainForm& f = Form();
    f.MainTree->expandAll();
    QApplication::processEvents();
    const config::FontSetting& setting = W().Settings.Fonts.ContextMenu;
    const QFont font(QString::fromStdString(setting.Name), setting.Size);
    config::ObjectTree& tree = W().Config.MainTree;
    // Counts the submenus opened. The final check on it keeps the test from passing when no
    // element offered one, and the first one opened is also the one saved as a screenshot.
    int submenus = 0;
    for (config::TreeNode* element = tree.GetFirst(); element; element = tree.GetNext(element)) {
        const QRect rect = f.MainTree->visualRect(f.TreeModel().IndexOf(element));
        QTest::mouseClick(f.MainTree->viewport(), Qt::RightButton, {}, rect.center());
        QApplication::processEvents();
        QMenu* shown = ShownMenu();
        ASSERT_NE(shown, nullptr) << config::GetNodeName(element);
        ExpectMenuEntriesWhole(*shown, font);
        ExpectFramedCaptions(*shown);
        for (QAction* entry : shown->actions()) {
            if (!entry->isVisible() || !entry->menu()) continue;
            QTest::mouseClick(shown, Qt::LeftButton, {}, shown->actionGeometry(entry).center());
            // The submenu may open only after a delay, so the test waits up to two seconds instead
            // of checking at once.
            ASSERT_TRUE(QTest::qWaitFor([&] { return entry->menu()->isVisible(); }, 2000));
            ExpectMenuEntriesWhole(*entry->menu(), font);
            ExpectFramedCaptions(*entry->menu());
            if (submenus++ == 0) testing::SaveScreenshot(*entry->menu(), "pupmAllOperation-add.png");
            entry->menu()->hide();
        }
        // Submenu and menu are both hidden before the next element, otherwise ShownMenu() could
        // return this one again.
        shown->hide();
    }
    EXPECT_GT(submenus, 0);
}

// The add menu's protocol-tag entry shows the new tag's page, which makes
// the element menus anew while the entry's own menu still handles the
// click: the tag is added, and the menu lives until the click is done.
TEST_F(TreeEditFormTest, TheProtocolTagEntryAddsATagFromTheMenuThatItRebuilds) {
    // Package, catalogue, project and pointer are all put in place before this test first calls
    // Form(), so that Device() below finds the SCRIPT device.
    ASSERT_TRUE(drivers::InstallScriptPackage(QRV_SCRIPT_PACKAGE_DIR, data.Path()));
    app.Catalogue.LoadPluginCatalogue(data.Path());
    const testing::TElement scriptDevice{{"Category=Device", "NameInTree=SCRIPT", "Level=2", "TypeDevice=PLUGIN",
                                    "SubTypeDevice=SCRIPT", "NameDevice=SCRIPT"},
                                   {}};
    const testing::TElement node{
        {"Category=Bus", "NameInTree=SCRIPT", "Level=1", "TypeNode=PROGRAM", "TypePlugin=SCRIPT"}, {scriptDevice}};
    ASSERT_TRUE(testing::WriteProject(Cfg("script.qxp"), testing::ServerElement({node})));
    WritePointer("script.qxp");
    TMainForm& f = Form();
    f.MainTree->expandAll();
    QApplication::processEvents();
    config::TreeNode* device = Device();
    const size_t tags = device->ChildCount();
    QTest::mouseClick(f.MainTree->viewport(), Qt::RightButton, {},
                      f.MainTree->visualRect(f.TreeModel().IndexOf(device)).center());
    QApplication::processEvents();
    QMenu* shown = ShownMenu();
    ASSERT_NE(shown, nullptr);
    // Compares captions without the mnemonic sign and outer spaces, so "&Тег протокола " would
    // match "Тег протокола". Gives null when no visible entry fits.
    const auto entry = [](QMenu& menu, const QString& text) -> QAction* {
        for (QAction* action : menu.actions())
            if (action->isVisible() && QString(action->text()).remove('&').trimmed() == text) return action;
        return nullptr;
    };
    QAction* add = entry(*shown, "Добавить");
    ASSERT_TRUE(add && add->menu());
    QTest::mouseClick(shown, Qt::LeftButton, {}, shown->actionGeometry(add).center());
    QMenu* submenu = add->menu();
    ASSERT_TRUE(QTest::qWaitFor([&] { return submenu->isVisible(); }, 2000));
    QAction* tag = entry(*submenu, "Тег протокола");
    ASSERT_NE(tag, nullptr);
    QTest::mouseClick(submenu, Qt::LeftButton, {}, submenu->actionGeometry(tag).center());
    QApplication::processEvents();
    // processEvents() alone can leave deleteLater() requests pending, so they are delivered here,
    // while the test can still notice a menu destroyed too early. The menu and action pointers
    // above may be dangling afterwards; only the device is read.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(device->ChildCount(), tags + 1);
}

TEST_F(TreeEditFormTest, AProtocolsPageOpensInTheViewerWindow) {
    Form();
    std::filesystem::create_directories(data.Path() + "/HELP");
    WriteWholeFile(data.Path() + "/HELP/qrvplugin-MODBUS-protocol.html", "<h1>Протокол</h1>");
    W().ShowTreeNode(Device());
    QString title;
    bool onTop = false;
    int minimum = 0;
    QString text;
    // Polls until the viewer shows: messages are let through before it opens.
    QTimer poll;
    poll.setInterval(10);
    // The viewer is modal and holds up the click call below, so only a timer running in its event
    // loop can inspect it. The lambda copies what it sees into the locals and closes the viewer,
    // which lets that call return.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* viewer = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible() && top->isModal()) viewer = top;
        if (!viewer) return;
        poll.stop();
        title = viewer->windowTitle();
        onTop = viewer->windowFlags() & Qt::WindowStaysOnTopHint;
        minimum = viewer->minimumHeight();
        // A viewer of another class leaves the text empty and fails the last check. The plain text
        // drops the markup, so the h1 page reads as its bare word.
        if (auto* html = dynamic_cast<dialogs::Tformhtmledit*>(viewer)) text = html->WebBrowser1->toPlainText();
        testing::SaveScreenshot(*viewer, "QRVHTMLViewer.png");
        viewer->close();
    });
    poll.start();
    W().pupmAllOperationRenDelClick(302);
    poll.stop();
    EXPECT_EQ(title, "QRVHTMLViewer");
    EXPECT_TRUE(onTop);
    EXPECT_EQ(minimum, 200);
    EXPECT_EQ(text, "Протокол");
}

TEST(QtHelpViewer, CompiledHelpGoesToTheViewerFoundOnPath) {
    TTempFolder folder;
    const std::string bin = folder.Path() + "/bin";
    std::filesystem::create_directories(bin);
    const std::string seen = folder.Path() + "/seen";
    // Builtins only: the child's PATH is the test's.
    WriteWholeFile(bin + "/kchmviewer", "#!/bin/sh\necho \"$1\" > " + seen + "\n");
    std::filesystem::permissions(bin + "/kchmviewer", std::filesystem::perms::owner_all);
    // Copied into a string, because the pointer from getenv() may not survive the setenv() calls
    // below.
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    // The relative entry comes first and holds no viewer, so the search has to go on to the
    // absolute folder after it.
    setenv("PATH", ("relative:" + bin).c_str(), 1);
    TQtHelpViewer viewer(nullptr, "/opt/qrv");
    EXPECT_TRUE(viewer.CanShowChm());
    // The part from "::" on names a page inside the help file. The viewer program is given only
    // the file, joined to the base folder: /opt/qrv/HELP/tandil.chm.
    EXPECT_TRUE(viewer.ShowHelpTopic("HELP/tandil.chm::/Page.htm"));
    // The script runs as a separate process, so the test polls for up to five seconds (500 times
    // 10 ms). It waits for the newline because the shell creates the file empty before echo writes
    // to it.
    for (int i = 0; i < 500 && win::ReadFile(seen).value_or("").find('\n') == std::string::npos; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(win::ReadFile(seen).value_or(""), "/opt/qrv/HELP/tandil.chm\n");
    // PATH now names the parent of bin, which has no viewer directly in it, so both calls must
    // answer false.
    setenv("PATH", folder.Path().c_str(), 1);
    TQtHelpViewer none(nullptr, "/opt/qrv");
    EXPECT_FALSE(none.CanShowChm());
    EXPECT_FALSE(none.ShowHelpTopic("HELP/x.chm"));
    // The environment belongs to the whole test process, so PATH is put back for the tests that
    // run after this one.
    setenv("PATH", oldPath.c_str(), 1);
}

}  // namespace
}  // namespace qrv::app
