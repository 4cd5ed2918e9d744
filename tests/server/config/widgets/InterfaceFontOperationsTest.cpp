/*
 * Checks that a chosen font is recorded in the settings and handed to the right controls of a
 * window. The apply functions find their controls by object name, so each test first adds children
 * under the expected names, then applies a font and reads it back from the widgets. The two store
 * functions get no window and only record the setting.
 */
#include <gtest/gtest.h>

#include <QListView>
#include <QStatusBar>
#include <QTabWidget>

#include "config/widgets/InterfaceFontOperations.h"
#include "support/QtApplication.h"

namespace qrv::config {
namespace {

class InterfaceFontsTest : public ::testing::Test {
protected:
    template <typename T>
    T* Add(const char* name) {
        // The window is the parent, which makes the control findable by name and leaves its
        // deletion to the window.
        auto* control = new T(&window);
        control->setObjectName(name);
        return control;
    }

    // Members are built in order of declaration, and a QWidget needs an existing QApplication, so
    // app must stay above window.
    QApplication& app{TestApplication()};
    QWidget window;
    InterfaceFonts fonts;
};

TEST_F(InterfaceFontsTest, ListViewsTakeFaceAndSizeButNotTheStyle) {
    const char* names[] = {"lvTegs", "lvRunTime", "LVMessages", "LVTrace", "LVMesScripts", "lvHDA"};
    for (const char* name : names) Add<QListView>(name);
    QListView* unrelated = Add<QListView>("lvOther");
    const QFont before = unrelated->font();
    QFont chosen("DejaVu Serif", 12);
    // Bold is set to show that it is dropped: the setting holds only a face and a size.
    chosen.setBold(true);
    ApplyListViewFont(fonts, window, chosen);
    EXPECT_EQ(fonts.ListView, (FontSetting{"DejaVu Serif", 12}));
    for (const char* name : names) {
        const QFont font = window.findChild<QWidget*>(name)->font();
        EXPECT_EQ(font.family(), "DejaVu Serif") << name;
        EXPECT_EQ(font.pointSize(), 12) << name;
        EXPECT_FALSE(font.bold()) << name;
    }
    EXPECT_EQ(unrelated->font(), before);
}

TEST_F(InterfaceFontsTest, EachSettingReachesItsControls) {
    QWidget* tree = Add<QListView>("MainTree");
    QWidget* tabs = Add<QTabWidget>("pcPCProp");
    QWidget* status = Add<QStatusBar>("StatusBar1");
    QWidget* header = Add<QWidget>("Header1");
    QWidget* ribbon = Add<QWidget>("Ribbon1");
    ApplyTreeViewFont(fonts, window, QFont("DejaVu Sans", 9));
    ApplyTabSheetFont(fonts, window, QFont("DejaVu Sans", 11));
    ApplyStatusBarFont(fonts, window, QFont("DejaVu Sans Mono", 8));
    ApplyRibbonMenuFont(fonts, window, QFont("DejaVu Serif", 14));
    EXPECT_EQ(tree->font().pointSize(), 9);
    EXPECT_EQ(tabs->font().pointSize(), 11);
    EXPECT_EQ(status->font().family(), "DejaVu Sans Mono");
    // The header has no setting of its own here; it takes the status bar's size 8.
    EXPECT_EQ(header->font().pointSize(), 8);
    EXPECT_EQ(ribbon->font().pointSize(), 14);
    EXPECT_EQ(fonts.TabSheet, (FontSetting{"DejaVu Sans", 11}));

    const QFont treeFont = tree->font();
    StoreScriptsFont(fonts, QFont("DejaVu Sans Mono", 16));
    StoreContextMenuFont(fonts, QFont("DejaVu Sans", 7));
    EXPECT_EQ(fonts.Scripts, (FontSetting{"DejaVu Sans Mono", 16}));
    EXPECT_EQ(fonts.ContextMenu, (FontSetting{"DejaVu Sans", 7}));
    EXPECT_EQ(tree->font(), treeFont);
    // Size 16 was given to the scripts font alone, so finding it on a control would mean that
    // storing had touched the window.
    for (QWidget* control : window.findChildren<QWidget*>())
        EXPECT_NE(control->font().pointSize(), 16) << control->objectName().toStdString();
}

}  // namespace
}  // namespace qrv::config
