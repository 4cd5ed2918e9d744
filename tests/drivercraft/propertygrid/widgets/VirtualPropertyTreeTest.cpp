// The tool's property grid driven offscreen with the shared editors.
#include "propertygrid/widgets/VirtualPropertyTree.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "DrivercraftTestSupport.h"
#include "config/widgets/PropertyButtonEditors.h"
#include "config/widgets/PropertyCombo.h"
#include "config/widgets/PropertyEdit.h"
#include "support/QtApplication.h"

namespace qrv::drivercraft::testing {
namespace {

// Fixture with a shown window that holds the grid and, below it, a plain line edit that can take
// the focus away. Both are children of window, which deletes them, so the raw pointers own
// nothing. Member order matters: app comes first because widgets need a QApplication, and
// messages, services and globals stand before window so that they outlive the grid using them.
class ToolGridTest : public ::testing::Test {
protected:
    ToolGridTest() {
        window.resize(420, 360);
        grid = new TVirtualPropertyTree(&window, globals, services);
        grid->setGeometry(0, 0, 420, 300);
        other = new QLineEdit(&window);
        other->setGeometry(0, 320, 100, 24);
        window.show();
        window.activateWindow();
        // Keyboard focus reaches widgets of an active window, and the editor tests rely on focus
        // moving.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    TField& Add(TDataType type, const std::string& category = "c") {
        TField& field = grid->Fields().emplace_back();
        // The number is read after the append, so the field at index 0 is named f1.
        field.Name = "f" + std::to_string(grid->Fields().size());
        field.Category = category;
        field.DataType = type;
        return field;
    }
    void Select(size_t field) {
        // The rows are rebuilt first, so that FieldNode can find fields added since the last
        // refresh.
        grid->RefreshFields();
        grid->setCurrentIndex(grid->FieldNode(field));
    }
    // Replaces the editor's text by keystrokes and ends with key. Key_unknown sends no closing
    // key, which leaves the edit pending for a test of losing focus.
    void Type(const QString& text, Qt::Key key) {
        config::TVTPropertyEdit* edit = grid->EditEditor();
        ASSERT_TRUE(edit->isVisible());
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        if (key != Qt::Key_unknown) QTest::keyClick(edit, key);
    }
    // Reads the grid's text for the field rather than the editor's, so typed but uncommitted text
    // does not count.
    std::string Shown(size_t field) { return grid->Grid().FieldText(field); }
    // Answers the warning boxes shown during `act`, keeping their texts.
    std::vector<std::string> Boxes(const std::function<void()>& act) {
        std::vector<std::string> shown;
        QTimer watch;
        // A modal box holds act() in an event loop of its own, where this timer still fires.
        // Accepting the box from here is what lets act() go on.
        QObject::connect(&watch, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible()) return;
            shown.push_back(box->windowTitle().toStdString() + ": " + box->text().toStdString());
            box->accept();
        });
        watch.start(10);
        act();
        // Leaves time for about three more ticks, to catch a box that opens late.
        QTest::qWait(30);
        // A box takes the activation with it, and later focus changes need the window active
        // again.
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        return shown;
    }

    QApplication& app{TestApplication()};
    RecordingMessages messages;
    ProgramServices services{nullptr, &messages};
    PropertyGridGlobals globals;
    QWidget window;
    TVirtualPropertyTree* grid;
    QLineEdit* other;
};

TEST_F(ToolGridTest, TextEditorCommitsOnEnterTabAndLeavingAndEscapeRestores) {
    TField& field = Add(dtInteger);
    field.MinIntValue = 1;
    field.MaxIntValue = 10;
    field.Data = int32_t(5);
    Select(0);
    Type("6", Qt::Key_Return);
    EXPECT_EQ(Shown(0), "6");
    Type("7", Qt::Key_Tab);
    EXPECT_EQ(Shown(0), "7");
    // Escape drops the typed 8: the field and the editor both go back to 7.
    Type("8", Qt::Key_Escape);
    EXPECT_EQ(Shown(0), "7");
    EXPECT_EQ(grid->EditEditor()->text(), "7");
    // No key ends this edit, so the 9 is committed by the focus moving to the other widget.
    Type("9", Qt::Key_unknown);
    other->setFocus();
    EXPECT_EQ(Shown(0), "9");

    // 11 is above the maximum of 10, so it is refused with a box, and both field and editor return
    // to 9.
    EXPECT_EQ(Boxes([&] { Type("11", Qt::Key_Return); }),
              (std::vector<std::string>{"Error...: Value must be in range of 1 - 10!"}));
    EXPECT_EQ(Shown(0), "9");
    EXPECT_EQ(grid->EditEditor()->text(), "9");
    EXPECT_EQ(Boxes([&] { Type("1x", Qt::Key_Return); }),
              (std::vector<std::string>{"Error...: \"1x\" is not a valid number!"}));

    // Cleared first, so that the 1 below can come from this Return alone, although the field
    // already holds 9.
    globals.WasPropertyChange = 0;
    Type("9", Qt::Key_Return);
    EXPECT_EQ(globals.WasPropertyChange, 1) << "also when nothing changed";
    EXPECT_EQ(globals.ObjectPropertyChange, grid);
}

TEST_F(ToolGridTest, ExtendedChoiceAndButtonFields) {
    Add(dtExtended).Data = 0.0L;
    // Gives the field an upper limit that 1.234567 stays below.
    grid->Fields()[0].MaxExtValue = 10;
    TField& combo = Add(dtCombo);
    combo.ComboData = {"a", "b"};
    combo.Data = int32_t(0);
    Add(dtEditScript).Data = std::string("old");
    Add(dtEditFonts).Data = std::string("Verdana");
    grid->SetEditScriptFunction([](const std::string& text) { return text + "+"; });
    grid->SetEditFontsFunction([](const std::string&) { return std::string("Arial"); });

    Select(0);
    Type("1.234567", Qt::Key_Return);
    // Shown with six significant digits, so 1.234567 is rounded to 1.23457.
    EXPECT_EQ(Shown(0), "1.23457");

    grid->setCurrentIndex(grid->FieldNode(1));
    config::TVTPropertyCombo* list = grid->ComboEditor();
    ASSERT_TRUE(list->isVisible());
    globals.WasPropertyChange = 0;
    // Setting the index in code does not emit activated, so the test emits it. Choosing the entry
    // already held marks no change, unlike Return in the text editor.
    list->setCurrentIndex(0);
    emit list->activated(0);
    EXPECT_EQ(globals.WasPropertyChange, 0);
    list->setCurrentIndex(1);
    emit list->activated(1);
    EXPECT_EQ(Shown(1), "b");
    EXPECT_EQ(globals.WasPropertyChange, 1);

    grid->setCurrentIndex(grid->FieldNode(2));
    QTest::mouseClick(grid->ButtonEditor(dtEditScript)->Button(), Qt::LeftButton);
    EXPECT_EQ(std::get<std::string>(grid->Fields()[2].Data), "old+");
    EXPECT_EQ(grid->ButtonEditor(dtEditScript)->Edit()->text(), "Вызов редактора скрипта...");
    grid->setCurrentIndex(grid->FieldNode(3));
    QTest::mouseClick(grid->ButtonEditor(dtEditFonts)->Button(), Qt::LeftButton);
    EXPECT_EQ(std::get<std::string>(grid->Fields()[3].Data), "Verdana") << "the fonts editor commits its fixed text";
    // The font returned by the function stays in the editor's Held(), while the field keeps
    // Verdana.
    EXPECT_EQ(grid->ButtonEditor(dtEditFonts)->Held(), "Arial");
    EXPECT_EQ(grid->GetButtonIndex(grid->FieldNode(1)), 0);
    EXPECT_EQ(grid->GetButtonIndex(grid->FieldNode(2)), -1);
    // A category row gives -2, apart from the -1 of a field with a script button.
    EXPECT_EQ(grid->GetButtonIndex(grid->model()->index(0, 0, {})), -2);
}

TEST_F(ToolGridTest, RowsAndEditorPlacement) {
    // The repeated A joins the first one: two top rows, with fields 0 and 2 under A.
    for (const char* category : {"A", "B", "A"}) Add(dtString, category);
    grid->RefreshFields();
    QAbstractItemModel* model = grid->model();
    ASSERT_EQ(model->rowCount({}), 2);
    EXPECT_EQ(model->index(0, 0, {}).data().toString(), "A");
    EXPECT_EQ(model->rowCount(model->index(0, 0, {})), 2);
    EXPECT_TRUE(model->index(0, 0, {}).data(Qt::FontRole).value<QFont>().bold());

    grid->setCurrentIndex(grid->FieldNode(2));
    // The editor fills the value cell less one pixel at the top and one at the bottom.
    EXPECT_EQ(grid->EditEditor()->geometry(), grid->ValueCell(grid->FieldNode(2)).adjusted(0, 1, 0, -1));
    // Widening the name column moves the value cell, and the open editor has to follow it.
    grid->header()->resizeSection(0, grid->columnWidth(0) + 30);
    EXPECT_EQ(grid->EditEditor()->geometry(), grid->ValueCell(grid->FieldNode(2)).adjusted(0, 1, 0, -1));
    grid->HideFields();
    EXPECT_FALSE(grid->EditEditor()->isVisible());
}

}  // namespace
}  // namespace qrv::drivercraft::testing
