// The main window offscreen on a small project: the controls it is made
// of, the tree driven by the object tree, the tag table, the header, the
// popup menus and their drawing.
#include "app/MainForm.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QScreen>
#include <QTest>
#include <QToolButton>

#include <QSplitter>
#include <QTreeWidget>

#include "FormFixture.h"
#include "ShellTestSupport.h"
#include "app/ProgramDialogs.h"
#include "config/JsonDocument.h"
#include "config/ScriptTextCodec.h"
#include "config/TreeAccess.h"
#include "config/widgets/InterfaceFontOperations.h"
#include "config/widgets/PropertyButtonEditors.h"
#include "dialogs/EditFonts.h"
#include "dialogs/EntryForms.h"
#include "dialogs/ValueForms.h"
#include "dialogs/core/PasswordEntry.h"
#include "dialogs/ProtocolChoosers.h"
#include "dialogs/core/TagCopies.h"
#include "dialogs/core/CommNodeAdd.h"
#include "core/ProjectFixture.h"
#include "core/WindowFakes.h"
#include "editors/ScriptEditorForm.h"
#include "support/LayoutChecks.h"
#include "support/QtApplication.h"

namespace qrv::app {
namespace {

// The program's context and the recording surroundings of the
// controller's tests, with the real window.
class MainFormTest : public testing::FormOnProjectTest {
protected:
    TMainWindowController& W() { return Form().Controller(); }
    // Walks child indices down from the first node. In this project {0} is the node N1, {0, 0} the
    // device D1, {0, 0, 0} the group G1 and {0, 0, 0, 1} its tag T2; an empty path gives the
    // server element itself. Each index must exist. A path names a place and not an element, so
    // after a deletion the same path can lead to another one.
    config::TreeNode* Node(std::initializer_list<size_t> path) {
        config::TreeNode* node = W().Config.MainTree.GetFirst();
        for (size_t i : path) node = node->Child(i);
        return node;
    }
    QString PageTitle() { return Form().findChild<QTabWidget*>("PageControl2")->tabText(0); }

};

TEST_F(MainFormTest, TheWindowOnAProjectWithATagSelected) {
    TMainForm& f = Form();
    EXPECT_FALSE(f.Notice().Form());
    ASSERT_NE(f.MDMDC_(), nullptr);
    EXPECT_EQ(f.MDMDC_()->pupmAddSubAndGroup()->actions().size(), 4);
    config::TreeNode* tag = Node({0, 0, 0, 0});
    // Showing one node has to reach three views at once: the tree's current row, the property
    // grid's fields and the page's title, each checked below.
    W().ShowTreeNode(tag);
    QApplication::processEvents();
    testing::SaveScreenshot(f, "MainForm-tag.png");

    auto* tree = f.findChild<QTreeView*>("MainTree");
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->model()->rowCount(), 1);
    EXPECT_EQ(tree->model()->index(0, 0).data().toString(), "Server");
    EXPECT_EQ(TObjectTreeModel::Node(tree->currentIndex()), tag);
    auto* grid = f.findChild<config::TVirtualPropertyTree*>("PropertyTree");
    ASSERT_NE(grid, nullptr);
    EXPECT_FALSE(grid->Fields().Fields.empty());
    EXPECT_GT(grid->model()->rowCount(), 0);
    QStringList tabs;
    for (int i = 0; i < f.Ribbon1->count(); ++i) tabs << f.Ribbon1->tabText(i);
    EXPECT_EQ(tabs, (QStringList{"Конфигурация", "Общие настройки", "Помощь"}));
    EXPECT_EQ(PageTitle(), "Устройство <<Generic>> Тег  <<T1>>");
    EXPECT_TRUE(f.windowTitle().endsWith("Build - 5.0.9"));
    EXPECT_EQ(f.ActionOf(W().Actions.acLoadConfig)->text(), "Загрузить");
    // The ribbon's button is a widget of its own, found by the action's name with "dx" added, so
    // its enabled state is checked apart from the action's.
    EXPECT_EQ(f.findChild<QWidget*>("acLoadConfigdx")->isEnabled(), true);
    EXPECT_FALSE(f.findChild<QWidget*>("acSaveConfigdx")->isEnabled());
    EXPECT_FALSE(f.PageControl1->isTabVisible(1));
}

// Centred on its screen and moved by the start's offset where it fits
// along an edge; kept on the screen however far the offset goes; a window
// larger than the screen along an edge keeps its top left corner on it.
// The ribbon makes the window wider than the offscreen screen.
TEST_F(MainFormTest, TheWindowIsCentredMovedByTheOffsetAndKeptOnTheScreen) {
    TMainForm& f = Form();
    const QRect area = f.screen()->availableGeometry();
    // The size asked for is smaller than the window can take in width; the two assertions after
    // the first placing check what it really became.
    f.resize(area.width() / 2, area.height() / 3);
    // Starting well off the screen proves that the position found later comes from PlaceOnScreen
    // and is not left from an earlier place.
    f.move(-300, -300);
    f.PlaceOnScreen(0, 0);
    const QRect centred = f.frameGeometry();
    ASSERT_GT(centred.width(), area.width());
    // More than 200 free rows mean more than 100 above and below the centred window, so the shifts
    // by -100 and 99 in the cases fit without being cut short.
    ASSERT_LT(centred.height() + 200, area.height());
    EXPECT_EQ(centred.center().y(), area.center().y());
    // Only the top differs between cases. bottom() is the last row inside the area, hence the + 1:
    // with rows 0 to 599 and a frame 200 high the lowest top is 599 + 1 - 200 = 400.
    const struct {
        int left, top;
        int wantTop;
    } cases[] = {
        {-100, -100, centred.top() - 100},
        {99, 99, centred.top() + 99},
        {0, 10000, area.bottom() + 1 - centred.height()},
        {0, -10000, area.top()},
    };
    for (const auto& c : cases) {
        f.move(-300, -300);
        f.PlaceOnScreen(c.left, c.top);
        EXPECT_EQ(f.frameGeometry().top(), c.wantTop) << c.left << "," << c.top;
        // The frame is wider than the area, so no horizontal offset has room and the left edge
        // stays at the area's left in every case.
        EXPECT_EQ(f.frameGeometry().left(), area.left()) << c.left << "," << c.top;
    }
}

TEST_F(MainFormTest, AClickAndAKeyMoveTheSelection) {
    TMainForm& f = Form();
    // A row under a collapsed parent has no rectangle to click, so the tree is opened first. It
    // also makes the node's first child the next row for the Down key.
    f.MainTree->expandAll();
    QApplication::processEvents();
    config::TreeNode* node = Node({0});
    const QRect rect = f.MainTree->visualRect(f.TreeModel().IndexOf(node));
    // An item view takes mouse events on its viewport, in the viewport's coordinates, which are
    // also those of visualRect(); the key press below goes to the view itself.
    QTest::mouseClick(f.MainTree->viewport(), Qt::LeftButton, {}, rect.center());
    EXPECT_EQ(W().SelectedTreeNode, node);
    EXPECT_EQ(PageTitle(), "Узел <<TCPIP  >> Протокол <<MODBUS>> ");
    QTest::keyClick(f.MainTree, Qt::Key_Down);
    EXPECT_EQ(W().SelectedTreeNode, Node({0, 0}));
    EXPECT_EQ(W().ShownNode, Node({0, 0}));
}

TEST_F(MainFormTest, TheTreeFollowsChangesOfTheObjectTree) {
    TMainForm& f = Form();
    config::ObjectTree& tree = W().Config.MainTree;
    W().ShowTreeNode(Node({0, 0, 0, 1}));
    // From here to EndUpdate() the model reports that it is resetting. The selected tag lies
    // inside the group about to be deleted, so the selection is dropped before DeleteNode().
    tree.BeginUpdate();
    W().ForgetSelection();
    tree.DeleteNode(Node({0, 0, 0}));
    // The views paint while the change is under way; they reach no node.
    f.repaint();
    QApplication::processEvents();
    EXPECT_TRUE(f.TreeModel().Resetting());
    tree.EndUpdate();
    EXPECT_FALSE(f.TreeModel().Resetting());
    // The path now leads to another element: with G1 gone, T3 has moved up to index 0 and is the
    // device's only child, as the row count of 1 confirms.
    tree.SetFocusedNode(Node({0, 0, 0}));
    W().ShowTreeNode(Node({0, 0, 0}));
    EXPECT_EQ(f.TreeModel().rowCount(f.TreeModel().IndexOf(Node({0, 0}))), 1);
    EXPECT_EQ(f.MainTree->currentIndex().data().toString(), "T3");
}

TEST_F(MainFormTest, TheTagTableFillsWhenItsPageOpens) {
    TMainForm& f = Form();
    W().ShowTreeNode(Node({0, 0, 0}));
    EXPECT_EQ(f.lvTegs->model()->rowCount(), 0);
    // Showing the group alone leaves the table at 0 rows; turning to its page is what fills it,
    // here with the group's two tags.
    f.pcPCProp->setCurrentIndex(1);
    ASSERT_EQ(f.lvTegs->model()->rowCount(), 2);
    EXPECT_EQ(f.lvTegs->model()->headerData(0, Qt::Horizontal).toString(), "Имя");
    EXPECT_EQ(f.lvTegs->model()->index(0, 0).data().toString(), "N1.D1.G1.T1");
    EXPECT_EQ(f.lvTegs->model()->index(0, 1).data().toString(), "Holding");
    ExpectColumnsWhole(*f.lvTegs);
    testing::SaveScreenshot(f, "MainForm-tags.png");

    f.lvTegs->selectAll();
    // The signal is emitted by hand in place of a right click. The item's caption depends on the
    // selection at that moment: with all rows marked it offers to clear them, and triggering it
    // does.
    emit f.lvTegs->customContextMenuRequested({5, 5});
    EXPECT_EQ(f.ActionOf(W().Menus.pupmmiSelectAll)->text(), "Отменить выделение");
    f.ActionOf(W().Menus.pupmmiSelectAll)->trigger();
    EXPECT_TRUE(f.lvTegs->selectionModel()->selectedRows().empty());
    f.PopupMenuOf(TPopupMenuKind::TagList)->hide();

    const QRect second = f.lvTegs->visualRect(f.lvTegs->model()->index(1, 0));
    // A widget's double click comes alone; the press before it marks the row.
    QTest::mouseClick(f.lvTegs->viewport(), Qt::LeftButton, {}, second.center());
    QTest::mouseDClick(f.lvTegs->viewport(), Qt::LeftButton, {}, second.center());
    // Row 1 of the table is the group's second tag. The double click selects that tag in the tree
    // and brings the property page back to the front.
    EXPECT_EQ(W().SelectedTreeNode, Node({0, 0, 0, 1}));
    EXPECT_EQ(f.pcPCProp->currentIndex(), 0);
}

// Renaming an element whose tag table is open shows the new name in the
// table's paths at once: a group's for its tags, a tag's for itself.
TEST_F(MainFormTest, TheTagTableShowsARenameAtOnce) {
    TProgramDialogs programDialogs;
    // The callback binds the dialogs to the window's controller while ShowForm() prepares the
    // window; the rename command below needs them to ask for a name.
    TMainForm& f = ShowForm(programDialogs, [&](TMainForm& made) { programDialogs.Bind(made.Controller(), made); });
    // The cases build on each other and must keep this order: the first turns G1 into Pumps, so
    // the second already expects "N1.D1.Pumps.T2" before its own rename. Row 0 is the group's
    // first tag in the first case and the tag itself in the second.
    const struct {
        std::initializer_list<size_t> element;
        const char* before;
        const char* name;
        const char* after;
    } cases[] = {{{0, 0, 0}, "N1.D1.G1.T1", "Pumps", "N1.D1.Pumps.T1"},
                 {{0, 0, 0, 1}, "N1.D1.Pumps.T2", "Counter", "N1.D1.Pumps.Counter"}};
    for (const auto& c : cases) {
        W().ShowTreeNode(Node(c.element));
        f.pcPCProp->setCurrentIndex(1);
        QApplication::processEvents();
        ASSERT_EQ(f.lvTegs->model()->index(0, 0).data().toString(), c.before);
        TUiSteps steps;
        // The step is set up before the command is triggered, because trigger() does not return
        // while the modal dialog is open. The step then runs from inside the dialog's event loop,
        // fills in the name and accepts.
        steps.When([] { return QApplication::activeModalWidget() != nullptr; },
                   [&] {
                       QWidget* form = QApplication::activeModalWidget();
                       auto* field = form->findChild<QLineEdit*>();
                       ASSERT_NE(field, nullptr);
                       field->setText(c.name);
                       static_cast<QDialog*>(form)->accept();
                   });
        ASSERT_TRUE(W().Actions.acEditRename.Enabled()) << c.name;
        f.ActionOf(W().Actions.acEditRename)->trigger();
        ASSERT_TRUE(steps.Done()) << c.name;
        // The object tree is checked before the table, so a rename that never took place is told
        // apart from a table that did not follow it.
        ASSERT_EQ(config::GetNodeName(Node(c.element)), c.name);
        QApplication::processEvents();
        EXPECT_EQ(f.lvTegs->model()->index(0, 0).data().toString(), c.after);
    }
}

// After "Создать" only the server element is left: no tag table tab
// stays from the element shown before.
TEST_F(MainFormTest, NewLeavesNoTagTableTab) {
    TMainForm& f = Form();
    W().ShowTreeNode(Node({0, 0, 0}));
    QApplication::processEvents();
    // The tab has to be visible for the group first; otherwise its absence after the command would
    // prove nothing.
    ASSERT_TRUE(f.pcPCProp->isTabVisible(1));
    f.ActionOf(W().Actions.acNewConfig)->trigger();
    QApplication::processEvents();
    EXPECT_EQ(W().Config.MainTree.TotalCount(), 1);
    EXPECT_FALSE(f.pcPCProp->isTabVisible(1));
    // The page is hidden and not removed, so the count stays at 2 and index 1 remains valid for
    // the next element that has tags.
    EXPECT_EQ(f.pcPCProp->count(), 2);
}

TEST_F(MainFormTest, TheHeaderSnapsBackToItsTextWidth) {
    TMainForm& f = Form();
    EXPECT_EQ(f.Header1->model()->headerData(0, Qt::Horizontal).toString(), "Teкущая конфигурация : plant.qxp");
    const int width = f.Header1->sectionSizeHint(0);
    EXPECT_GT(width, f.Header1->fontMetrics().horizontalAdvance(QStringLiteral("Teкущая конфигурация : plant.qxp")));
    EXPECT_EQ(f.Header1->sectionSize(0), width);
    // Widening the section by 120 pixels is undone before resizeSection() returns: the next line
    // reads the old width with no events processed in between.
    f.Header1->resizeSection(0, width + 120);
    EXPECT_EQ(f.Header1->sectionSize(0), width);
    // A larger status line font keeps the text whole, in width and height.
    config::InterfaceFonts fonts;
    // Unlike the resize above, the new font is given a round of events before the sizes are read,
    // so that the layout can settle. The width and height are then measured with the header's own
    // new font.
    config::ApplyStatusBarFont(fonts, f, QFont("Verdana", 20));
    QApplication::processEvents();
    const QFontMetrics large(f.Header1->font());
    EXPECT_GT(f.Header1->sectionSize(0), large.horizontalAdvance(QStringLiteral("Teкущая конфигурация : plant.qxp")));
    EXPECT_GE(f.Header1->height(), large.height());
}

// On every ribbon tab a text stands once: a group of one button shows no
// caption repeating the button's.
TEST_F(MainFormTest, EveryRibbonTabShowsEachTextOnce) {
    TMainForm& f = Form();
    for (int i = 0; i < f.Ribbon1->count(); ++i) {
        // Widgets on a page at the back are not visible, and the isVisible() filters below would
        // skip them all, so each tab is brought to the front before its texts are gathered.
        f.Ribbon1->setCurrentIndex(i);
        QApplication::processEvents();
        QStringList texts;
        for (QLabel* label : f.Ribbon1->widget(i)->findChildren<QLabel*>())
            if (label->isVisible()) texts << label->text();
        for (QToolButton* button : f.Ribbon1->widget(i)->findChildren<QToolButton*>())
            if (button->isVisible()) texts << button->text();
        // The count includes the text itself, so 1 means it is unique on the tab. Labels and
        // buttons share one list, which is how a group caption equal to its button's text is
        // found. Empty texts count as well: two of them on a tab would fail.
        for (const QString& text : texts)
            EXPECT_EQ(texts.count(text), 1) << f.Ribbon1->tabText(i).toStdString() << ": " << text.toStdString();
    }
}

TEST_F(MainFormTest, PopupItemsAreDrawnByTheWindow) {
    TMainForm& f = Form();
    // The warning menu's one item is disabled: white on silver.
    QMenu& menu = *f.PopupMenuOf(TPopupMenuKind::Hacking);
    menu.popup({30, 30});
    QApplication::processEvents();
    const QImage image = menu.grab().toImage();
    const QRect item = menu.actionGeometry(menu.actions().front());
    int silver = 0, white = 0;
    for (int y = item.top(); y <= item.bottom(); ++y)
        for (int x = item.left(); x <= item.right(); ++x) {
            const QRgb pixel = image.pixel(x, y) & 0xFFFFFF;
            silver += pixel == 0xC0C0C0;
            white += pixel == 0xFFFFFF;
        }
    testing::SaveScreenshot(menu, "pupmHacking-disabled.png");
    menu.hide();
    // Silver is the background and must fill more than half of the item: for 200 by 20 pixels,
    // more than 2000. White is only the text, so a few pixels over 10 are enough to show that it
    // was drawn.
    EXPECT_GT(silver, item.width() * item.height() / 2);
    EXPECT_GT(white, 10);
    const QFontMetrics metrics(QFont("Verdana", 10));
    EXPECT_EQ(item.height(), metrics.height() + 4);

    // A caption set on the controller's item reaches the window's action without the ampersand.
    W().Menus.pmiAllCopy.SetCaption("&Копировать");
    EXPECT_EQ(f.ActionOf(W().Menus.pmiAllCopy)->text(), "Копировать");
}

TEST_F(MainFormTest, WithChineseTheBracketsAreCutFromItems) {
    // The language is set before the window is first asked for, so that it is in force when the
    // window is made.
    app.Settings.UiLanguage = "ch";
    TMainForm& f = Form();
    W().Menus.pmiAllCopy.SetCaption("Слово (x)");
    // The cut starts at the bracket itself, so the space before it stays at the end of the text.
    EXPECT_EQ(f.ActionOf(W().Menus.pmiAllCopy)->text(), "Слово ");
}

TEST_F(MainFormTest, MinimisingBeforeTheFirstTrayShowIsOrdinary) {
    TMainForm& f = Form();
    f.showMinimized();
    QApplication::processEvents();
    // Without MinimizeToTray a minimise touches no tray operation. The window still counts as
    // visible, since Qt's isVisible() stays true for a minimised window; only the hiding below
    // makes it false.
    EXPECT_TRUE(tray.operations.empty());
    EXPECT_TRUE(f.isVisible());
    // The window is restored first so that the second showMinimized() is a real change of state,
    // which the handling of a minimise depends on.
    f.showNormal();
    QApplication::processEvents();
    W().MinimizeToTray = true;
    f.showMinimized();
    QApplication::processEvents();
    EXPECT_EQ(tray.operations, (std::vector<int>{0, 1}));
    EXPECT_FALSE(f.isVisible());
}

TEST_F(MainFormTest, WithoutANotificationAreaAMinimiseAfterATrayShowKeepsTheWindowMinimised) {
    TMainForm& f = Form();
    tray.available = false;
    W().MinimizeToTray = true;
    f.showMinimized();
    QApplication::processEvents();
    // Only operation 0 is recorded here, where the test above sees 0 and then 1. The window is not
    // hidden, so the user can still reach it.
    EXPECT_EQ(tray.operations, std::vector<int>{0});
    EXPECT_TRUE(f.isVisible());
    EXPECT_TRUE(f.isMinimized());
}

// Drags the handle between the splitter's two panes so that the first
// would get `size` pixels.
void DragSplitter(QSplitter& splitter, int size) {
    // Qt numbers a handle by the pane to its right or below; handle(0) is always hidden, so the
    // one between the first two panes is 1.
    QSplitterHandle* handle = splitter.handle(1);
    // Gripping the handle at x = 0 keeps the press from adding an offset of its own to the
    // distance dragged.
    const QPoint grip(0, handle->height() / 2);
    const auto send = [&](QEvent::Type type, const QPoint& local, Qt::MouseButtons buttons) {
        const QPoint global = handle->mapToGlobal(local);
        QMouseEvent event(type, local, global, Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(handle, &event);
    };
    send(QEvent::MouseButtonPress, grip, Qt::LeftButton);
    // The events are in the handle's coordinates while the size is in the splitter's, so the point
    // goes through the global ones. With the handle at 200 and a size of 120 the target is x =
    // -80.
    const QPoint target = handle->mapFromGlobal(splitter.mapToGlobal(QPoint(size, grip.y())));
    send(QEvent::MouseMove, target, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, target, Qt::NoButton);
}

TEST_F(MainFormTest, TheSplittersRefuseAFirstPaneAtOrBelowTheirMinimum) {
    TMainForm& f = Form();
    f.show();
    for (const char* name : {"Splitter3", "Splitter1"}) {
        auto* splitter = f.findChild<QSplitter*>(name);
        ASSERT_NE(splitter, nullptr) << name;
        // The splitter's page in front: the run-time one is hidden in design mode.
        auto* pages = f.findChild<QTabWidget*>("PageControl1");
        const int page = pages->indexOf(splitter->parentWidget());
        pages->setTabVisible(page, true);
        pages->setCurrentIndex(page);
        QApplication::processEvents();
        const int minimum = TMainWindowController::SplitterMinSize;
        // A first drag to 120 gives a known size. The drag to the minimum itself must then leave
        // 120 unchanged, while one pixel more is accepted: the limit is exclusive.
        DragSplitter(*splitter, 120);
        EXPECT_EQ(splitter->sizes().front(), 120) << name;
        DragSplitter(*splitter, minimum);
        EXPECT_EQ(splitter->sizes().front(), 120) << name;
        DragSplitter(*splitter, minimum + 1);
        EXPECT_EQ(splitter->sizes().front(), minimum + 1) << name;
    }
}

TEST_F(MainFormTest, AStartWithParametersMakesTheWindowBelowTheScreenAndShowFromTheTrayBringsItBack) {
    // The setting must be in place before Form() is first called, since it decides where the
    // window is made.
    app.Settings.StartedWithParameters = 1;
    TMainForm& f = Form();
    const int screenHeight = f.screen()->geometry().height();
    // A top equal to the screen's height is the first row below a screen that starts at 0, so the
    // window exists but nothing of it is seen.
    EXPECT_EQ(f.y(), screenHeight);
    const int remembered = W().RememberedWindowTop;
    // -1 stands for no remembered top. The assertion makes sure there is a real position to return
    // to, and after the return the value is -1 again.
    ASSERT_NE(remembered, -1);
    f.showMinimized();
    QApplication::processEvents();
    W().ShClick();
    QApplication::processEvents();
    EXPECT_EQ(f.y(), remembered);
    EXPECT_EQ(W().RememberedWindowTop, -1);
    EXPECT_TRUE(f.isVisible());
    EXPECT_FALSE(f.isMinimized());
}

// The application menu's heading reads whole above its three entries.
TEST_F(MainFormTest, TheApplicationMenuShowsItsHeadingWhole) {
    TMainForm& f = Form();
    auto* heading = f.findChild<QAction*>("SeparatorMode");
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(heading->text().trimmed(), "Режимы работы");
    QMenu* menu = nullptr;
    // The menu is found through its heading: among the objects the action was added to, the one
    // that is a QMenu is taken.
    for (QObject* owner : heading->associatedObjects())
        if (auto* shown = qobject_cast<QMenu*>(owner)) menu = shown;
    ASSERT_NE(menu, nullptr);
    menu->popup({40, 40});
    // The geometry of the heading is read only once the menu is really on the screen, when its
    // items have been laid out.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    // The item must be wider than its bare text by at least 8 pixels. The text is trimmed because
    // the caption may carry spaces at its ends, which are not part of what has to be readable.
    EXPECT_GE(menu->actionGeometry(heading).width(),
              menu->fontMetrics().horizontalAdvance(heading->text().trimmed()) + 8);
    testing::SaveScreenshot(*menu, "ApplicationMenu.png");
    menu->hide();
}

TEST_F(MainFormTest, ExitFromTheApplicationMenuClosesTheWindowInDesignMode) {
    TMainForm& f = Form();
    // Checked first so that the hidden window at the end can be put down to the exit command.
    ASSERT_TRUE(f.isVisible());
    f.ActionOf(W().Actions.acExitFromProgram)->trigger();
    QApplication::processEvents();
    EXPECT_FALSE(f.isVisible());
    EXPECT_TRUE(f.Closed());
}

TEST_F(MainFormTest, TheGridsScriptButtonOpensTheProgramEditorOverTheProjectsTags) {
    TProgramDialogs programDialogs;
    ShowForm(programDialogs, [&](TMainForm& made) { programDialogs.Bind(made.Controller(), made); });
    std::string shown;
    std::vector<std::string> tags;
    TUiSteps steps;
    // EditScript() below blocks while the editor is open, so everything to be checked is copied
    // out into locals from within this step. The editor is then rejected, which is why
    // EditScript() must give back the stored text unchanged.
    steps.OnModal<editors::TFORMProgramsyn>([&](editors::TFORMProgramsyn* editor) {
        shown = editor->Control().GetText();
        QTest::mousePress(editor->tvTegs->viewport(), Qt::LeftButton, {}, QPoint(100, 100));
        // The iterator goes through all levels of the tree, so it meets the node N1 as well as the
        // tag T1 lying three levels below it.
        for (QTreeWidgetItemIterator it(editor->tvTegs); *it; ++it) tags.push_back((*it)->text(0).toStdString());
        editor->reject();
    });
    // EditScript() takes and returns the encoded form, while the editor shows the decoded one; the
    // line break must survive the way there.
    const std::string stored = config::EncodeScriptText("x = 1\r\n");
    EXPECT_EQ(W().EditScript(stored), stored);
    EXPECT_EQ(shown, "x = 1\r\n");
    EXPECT_NE(std::find(tags.begin(), tags.end(), "T1"), tags.end());
    EXPECT_NE(std::find(tags.begin(), tags.end(), "N1"), tags.end());
    ASSERT_NE(programDialogs.Editors(), nullptr);
    EXPECT_NE(programDialogs.Editors()->Program.EditorBounds.Width, -1);
}

// A font cell of the window's grid opens the program's fonts dialog, as the
// fonts command does.
TEST_F(MainFormTest, TheGridsFontCellOpensTheFontsDialog) {
    TProgramDialogs programDialogs;
    TMainForm& f = ShowForm(programDialogs, [&](TMainForm& made) { programDialogs.Bind(made.Controller(), made); });
    config::FieldSet& fields = f.PropertyTree->Fields();
    config::TField cell;
    cell.Category = "c";
    cell.Name = "fonts";
    cell.DataType = config::dtEditFonts;
    cell.Data = std::string("F");
    // The field is appended to the grid's own set, so it is the last one and its index is the size
    // less 1. The grid has to be refreshed before that row is looked up and made current, and the
    // cell must be current before its button is clicked.
    fields.Fields.push_back(cell);
    f.PropertyTree->RefreshFields();
    f.PropertyTree->setCurrentIndex(f.PropertyTree->FieldNode(fields.Fields.size() - 1));
    int opened = 0;
    TUiSteps steps;
    steps.OnModal<dialogs::TfrmEditFonts>([&](dialogs::TfrmEditFonts* fonts) {
        ++opened;
        fonts->reject();
    });
    QTest::mouseClick(f.PropertyTree->ButtonEditor(config::dtEditFonts)->Button(), Qt::LeftButton);
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(steps.Done());
}

TEST_F(MainFormTest, TheWindowsDialogsAddANodeTheTreeShowsSelectedAndOpenTheirChoosers) {
    TMainForm& f = Form();
    dialogs::TDialogsContext& context = W().Dialogs;
    config::TreeNode* root = W().Config.MainTree.GetFirst();
    ASSERT_TRUE(dialogs::AddCommNodeForProtocol(context, W().GetMainTree(), root, "COM", "MODBUS"));
    QApplication::processEvents();
    // Nothing here selects the new node: adding it through the window's dialogs context must by
    // itself make it the tree's current row and the controller's selection.
    const QModelIndex current = f.MainTree->currentIndex();
    EXPECT_EQ(current.data().toString(), "MODBUS");
    EXPECT_EQ(W().SelectedTreeNode, root->LastChild());

    // The key "subdevice" stands twice in the object, and both entries have to survive parsing in
    // their order, because the flags below match them by position.
    const config::JsonPtr subDevices = config::ParseJson(
        R"({"subdevice":{"name":"A","en_del":"true"},"subdevice":{"name":"B","en_del":"true"}})");
    std::vector<int> flags(2, 0);
    TUiSteps steps;
    // The step accepts any modal dialog, and the cast inside then asserts the type, so a wrong
    // dialog is reported as such. Checking row 1 alone turns the flags from {0, 0} into {0, 1}.
    steps.OnModal<QDialog>([](QDialog* modal) {
        auto* form = dynamic_cast<dialogs::TAddProtocolSubDevice*>(modal);
        ASSERT_NE(form, nullptr);
        form->lvProtocol->topLevelItem(1)->setCheckState(0, Qt::Checked);
        form->btYesClick();
    });
    dialogs::ShowAddProtocolSubDevice(context, subDevices.get(), flags, false);
    EXPECT_EQ(flags, (std::vector<int>{0, 1}));
}

// Takes only the direct children, in tree order, so comparing two results checks their number and
// order as well as the names.
std::vector<std::string> NamesBelow(const config::TreeNode* parent) {
    std::vector<std::string> names;
    for (size_t i = 0; i < parent->ChildCount(); ++i) names.push_back(config::GetNodeName(parent->Child(i)));
    return names;
}

TEST_F(MainFormTest, TheWindowsDuplicationOfATagIsOneStepItsUndoTakesBack) {
    Form();
    // T2, a tag without plug-in properties.
    config::TreeNode* tag = Node({0, 0, 0, 1});
    config::TreeNode* parent = tag->Parent();
    W().ShowTreeNode(tag);
    QApplication::processEvents();
    // Names are kept and not node pointers, since the undo may replace the nodes; for the same
    // reason the parent is looked up again by its path afterwards.
    const std::vector<std::string> before = NamesBelow(parent);
    const size_t messagesBefore = boxes.messages.size();
    TUiSteps steps;
    steps.When([] { return dynamic_cast<dialogs::TDOUBLETEGFRM*>(QApplication::activeModalWidget()) != nullptr; },
               [] {
                   auto* form = dynamic_cast<dialogs::TDOUBLETEGFRM*>(QApplication::activeModalWidget());
                   // Two copies are asked for, so the parent must gain exactly two children, of
                   // which the last is selected.
                   form->cspeCountCopy->setValue(2);
                   form->btYesClick();
               });
    ASSERT_TRUE(dialogs::DuplicateTagNode(W().Dialogs, tag));
    EXPECT_EQ(parent->ChildCount(), before.size() + 2);
    EXPECT_EQ(W().SelectedTreeNode, parent->LastChild());
    // The timer's handler is called by hand, so the test does not wait for it. It runs before the
    // undo command is checked and used.
    W().tmDesignTimeTimerTimer();
    // Every message box shown since the count was taken is reported with its text, which tells
    // more than a bare difference in number.
    for (size_t i = messagesBefore; i < boxes.messages.size(); ++i) ADD_FAILURE() << boxes.messages[i];
    ASSERT_TRUE(W().Actions.acUndo.Enabled());
    W().acUndoExecute();
    QApplication::processEvents();
    config::TreeNode* restored = Node({0, 0, 0});
    EXPECT_EQ(NamesBelow(restored), before);
    EXPECT_EQ(boxes.messages.size(), messagesBefore);
}

TEST_F(MainFormTest, TheGridsPasswordAndScaleFieldsOpenTheirDialogs) {
    TProgramDialogs programDialogs;
    ShowForm(programDialogs, [&](TMainForm& made) { programDialogs.Bind(made.Controller(), made); });
    ASSERT_NE(W().Dialogs.Forms, nullptr);
    TUiSteps steps;
    // Both steps are set up in advance and each waits for its own type of dialog, so the password
    // call and the scale call below each find the right one.
    steps.When([] { return dynamic_cast<dialogs::TEditPassword*>(QApplication::activeModalWidget()) != nullptr; },
               [] {
                   auto* password = dynamic_cast<dialogs::TEditPassword*>(QApplication::activeModalWidget());
                   password->tePassword->setText("pw");
                   password->tePod->setText("pw");
                   password->btYesClick();
               });
    steps.When([] { return dynamic_cast<dialogs::TCalcScale*>(QApplication::activeModalWidget()) != nullptr; },
               [] {
                   auto* scale = dynamic_cast<dialogs::TCalcScale*>(QApplication::activeModalWidget());
                   scale->teScale1Max->setText("1000");
                   scale->teScale2Max->setText("100");
                   scale->btYesClick();
               });
    EXPECT_EQ(W().ChangePassword("old"), "pw");
    // The new password is both returned and stored in the project's lock, so the two places must
    // agree.
    EXPECT_EQ(W().Config.EditLock.CfgPsw, "pw");
    // The maxima entered map 1000 to 100, a factor of 100 / 1000 = 0.1 with no shift; the result
    // is the factor and the shift, each with five decimals.
    EXPECT_EQ(W().Ports.Dialogs->RunCalcScaleDialog("1;0"), "0.10000;0.00000");
    EXPECT_TRUE(W().Dialogs.ScaleTextPending);
    EXPECT_TRUE(steps.Done());
}

}  // namespace
}  // namespace qrv::app
