// The property grid and its editors driven offscreen.
#include <gtest/gtest.h>

#include <QColorDialog>
#include <QComboBox>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <set>

#include "config/FieldSetters.h"
#include "config/widgets/PropertyButtonEditors.h"
#include "config/widgets/PropertyColor.h"
#include "config/widgets/PropertyCombo.h"
#include "config/widgets/PropertyEdit.h"
#include "config/widgets/PropertyTreeDelegate.h"
#include "config/widgets/VirtualPropertyTree.h"
#include "server/config/FieldTestSupport.h"
#include "server/config/pages/PageTestSupport.h"
#include "support/QtApplication.h"
#include "support/TempFolder.h"

namespace qrv::config {
namespace {

using testing::IdentityTranslator;

// Gives each test a shown, active window with the grid and, below it, a plain line edit that
// serves as a place for the focus to go. The globals are shared with the grid, so tests reset and
// read WasPropertyChange directly.
class GridTest : public ::testing::Test {
protected:
    GridTest() {
        window.resize(420, 360);
        grid = new TVirtualPropertyTree(&window, globals, translator);
        grid->setGeometry(0, 0, 420, 320);
        other = new QLineEdit(&window);
        other->setGeometry(0, 330, 100, 24);
        testing::UseMainGridTexts(grid->Fields());
        window.show();
        window.activateWindow();
        // Focus and focus-out commits depend on an active window. This is EXPECT because the
        // ASSERT macros cannot be used in a constructor.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // Selects the field's row, which shows its editor.
    void Select(size_t field) {
        const QModelIndex node = grid->FieldNode(field);
        // A failed ASSERT leaves only this helper, and the calling test goes on.
        ASSERT_TRUE(node.isValid());
        grid->setCurrentIndex(node);
    }
    // Types the text into the shown text editor, then the key.
    void Type(const QString& text, Qt::Key key) {
        TVTPropertyEdit* edit = grid->EditEditor();
        ASSERT_TRUE(edit->isVisible());
        edit->setFocus();
        // Without the selection the keys would be added to the old text, turning 5 into 510
        // instead of 10.
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, key);
    }
    // Answers every message box that shows during `act` and keeps its texts;
    // the window is active again afterwards.
    // `whileShown` runs while a box is on screen, as a timer of the window
    // would.
    std::vector<std::string> Boxes(const std::function<void()>& act,
                                   const std::function<void()>& whileShown = {}) {
        std::vector<std::string> shown;
        QTimer watch;
        // A modal box runs its own event loop inside act, so act does not return until the box is
        // closed. The timer still ticks in that loop and is what closes it. Modal windows of other
        // kinds are left alone.
        QObject::connect(&watch, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible()) return;
            shown.push_back(box->windowTitle().toStdString() + ": " + box->text().toStdString());
            // Runs after the texts are recorded and before the box closes, so the code that opened
            // the box is still waiting for it.
            if (whileShown) whileShown();
            box->accept();
        });
        watch.start(10);
        act();
        // Keeps the timer ticking for a few more rounds, so a box that opens only after act has
        // returned is still recorded and closed.
        QTest::qWait(30);
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        return shown;
    }
    int64_t IntegerOf(size_t field) const {
        // std::get throws if the field holds another kind of value, so this is for fields stored
        // as integers, which includes bool and colour.
        return std::get<int64_t>(grid->FieldList()[field].Data);
    }
    std::vector<std::string> Rows() const {
        std::vector<std::string> rows;
        QAbstractItemModel* model = grid->model();
        for (int c = 0; c < model->rowCount({}); ++c) {
            const QModelIndex category = model->index(c, 0, {});
            // Each category reads as its name and its number of fields, for example B/2.
            rows.push_back(category.data().toString().toStdString() + "/" +
                           std::to_string(model->rowCount(category)));
        }
        return rows;
    }
    std::vector<QWidget*> VisibleEditors() const {
        std::vector<QWidget*> visible;
        // Only direct children count, so the inner edit and button of a composite editor are not
        // listed beside the editor itself.
        for (QWidget* child : grid->viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (child->isVisible()) visible.push_back(child);
        return visible;
    }

    // Has to stay above window, because members are built in order and the widgets need the
    // application.
    QApplication& app{TestApplication()};
    IdentityTranslator translator;
    TPropertyGridGlobals globals{2, 0};
    QWidget window;
    // Owned by window through the parent link, so the fixture does not delete it. A test may free
    // it earlier, since a deleted child removes itself from its parent.
    TVirtualPropertyTree* grid;
    QLineEdit* other;
};

TEST_F(GridTest, CategoryRowsInOrderOfFirstUseBoldAndWithoutEditors) {
    FieldSet& fields = grid->Fields();
    // B comes back after A, yet its second field joins the first B row, which gives B/2 rather
    // than a new category. Passing the current size as the index appends each field.
    for (const char* category : {"B", "A", "B", "C"})
        SetStringField(fields, fields.Fields.size(), category, "a rather long field name", "v");
    grid->RefreshFields();
    EXPECT_EQ(Rows(), (std::vector<std::string>{"B/2", "A/1", "C/1"}));
    const int nameWidth = grid->fontMetrics().horizontalAdvance("a rather long field name");
    EXPECT_GE(grid->columnWidth(0), TVirtualPropertyTree::kGutter + nameWidth);
    const QModelIndex b = grid->model()->index(0, 0, {});
    EXPECT_TRUE(b.data(Qt::FontRole).value<QFont>().bold());
    EXPECT_TRUE(grid->isExpanded(b));
    // A larger font given afterwards, as the window gives its grid font,
    // keeps the widest caption whole.
    const std::string wide = "Разрешение выполнения скрипта перед записью";
    SetStringField(fields, fields.Fields.size(), "C", wide, "v");
    grid->RefreshFields();
    // No refresh follows the font change, so the grid has to measure its captions again by itself.
    grid->setFont(QFont(grid->font().family(), 20));
    EXPECT_GE(grid->columnWidth(0),
              TVirtualPropertyTree::kGutter + QFontMetrics(grid->font()).horizontalAdvance(QString::fromStdString(wide)));
    // A category has no value to edit, so making it current must leave no editor on screen.
    grid->setCurrentIndex(b);
    EXPECT_TRUE(VisibleEditors().empty());

    fields.Fields.clear();
    grid->RefreshFields();
    EXPECT_TRUE(Rows().empty());
    EXPECT_TRUE(VisibleEditors().empty());
}

TEST_F(GridTest, IntegerEditorStoresRefusesAndRestores) {
    SetIntegerField(grid->Fields(), 0, "c", "n", 1, 10, 5);
    grid->RefreshFields();
    Select(0);
    TVTPropertyEdit* edit = grid->EditEditor();
    EXPECT_EQ(VisibleEditors(), (std::vector<QWidget*>{edit}));
    // The editor fills the value cell except for one pixel at the top and one at the bottom.
    EXPECT_EQ(edit->geometry(), grid->ValueCell(grid->FieldNode(0)).adjusted(0, 1, 0, -1));

    // The upper limit itself is accepted: 10 is stored without a box. The next value, 11, is
    // refused, and the editor goes back to the stored 10.
    EXPECT_TRUE(Boxes([&] { Type("10", Qt::Key_Return); }).empty());
    EXPECT_EQ(IntegerOf(0), 10);
    EXPECT_EQ(Boxes([&] { Type("11", Qt::Key_Return); }),
              (std::vector<std::string>{"Ошибка: Значение  должно быть в диапазоне  1 - 10"}));
    EXPECT_EQ(IntegerOf(0), 10);
    EXPECT_EQ(edit->text(), "10");
    EXPECT_EQ(Boxes([&] { Type("1x", Qt::Key_Return); }),
              (std::vector<std::string>{"Ошибка: \"1x\" не правильное значение"}));
    // Tab commits as Return does. The text is parsed and written back in plain form, so 007
    // becomes 7, and the focus returns to the grid.
    EXPECT_TRUE(Boxes([&] { Type("007", Qt::Key_Tab); }).empty());
    EXPECT_EQ(IntegerOf(0), 7);
    EXPECT_EQ(edit->text(), "7");
    EXPECT_TRUE(grid->hasFocus());

    // The commits above may have set the flag, so it is cleared to show that Escape drops the text
    // without marking a change.
    globals.WasPropertyChange = 0;
    Type("12", Qt::Key_Escape);
    EXPECT_EQ(IntegerOf(0), 7);
    EXPECT_EQ(edit->text(), "7");
    EXPECT_EQ(globals.WasPropertyChange, 0);
    // Up neither commits nor leaves the editor: the focus stays, and the field still holds 7 while
    // 4 is only typed.
    Type("4", Qt::Key_Up);
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(IntegerOf(0), 7);
}

// A node's address typed into its row: what is no IPv4 address is refused
// as a bad number is, and the page stores the last good one.
TEST_F(GridTest, TheNodePageRefusesAnAddressThatIsNoIPv4Address) {
    testing::RecordingWindow recording;
    ConfigContext config{translator, recording};
    testing::FakePageHost host;
    TPageContext context{config, host};
    TPropertyList node({"Category=Bus", "TypeNode=TCPIP", "IPAddress=10.0.0.5", "IPPort=502"});
    ShowObjectProperties(context, node, grid->Fields());
    const auto& fields = grid->FieldList();
    // The row is looked up by caption, so the test does not depend on where the page places the
    // address.
    const auto row = std::find_if(fields.begin(), fields.end(), [](const TField& f) { return f.Name == "IP адрес"; });
    ASSERT_NE(row, fields.end());
    Select(size_t(row - fields.begin()));
    // One text is a host name, the other has the four-part form but a first part above 255.
    for (const char* text : {"plc.local", "999.1.1.1"}) {
        EXPECT_EQ(Boxes([&] { Type(text, Qt::Key_Return); }),
                  (std::vector<std::string>{"Ошибка: \"" + std::string(text) + "\" не правильное значение"}));
        EXPECT_EQ(grid->EditEditor()->text().toStdString(), "10.0.0.5");
    }
    // Storing after two refusals must write the old address. It must also leave the editor shown,
    // because the next Type works on it without selecting the row again.
    StoreObjectProperties(context, node, grid->Fields());
    EXPECT_EQ(node.Value("IPAddress"), "10.0.0.5");
    EXPECT_TRUE(Boxes([&] { Type("10.0.0.7", Qt::Key_Return); }).empty());
    StoreObjectProperties(context, node, grid->Fields());
    EXPECT_EQ(node.Value("IPAddress"), "10.0.0.7");
}

// Keys go where the focus is: a click on a field's caption or value hands
// the keyboard to its editor, so typed digits become the value.
TEST_F(GridTest, AClickOnAFieldGivesItsEditorTheKeyboard) {
    SetIntegerField(grid->Fields(), 0, "c", "n", 1, 100, 5);
    SetIntegerField(grid->Fields(), 1, "c", "m", 1, 100, 6);
    grid->RefreshFields();
    // One number picks both the field and the column: the first round clicks the caption of field
    // 0, the second the value of field 1.
    for (const int column : {0, 1}) {
        // Moves the focus away first, so that the click alone has to bring it to the editor.
        other->setFocus();
        const QModelIndex node = grid->FieldNode(size_t(column)).siblingAtColumn(column);
        const QRect cell = grid->visualRect(node);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        ASSERT_TRUE(grid->EditEditor()->isVisible());
        ASSERT_EQ(QApplication::focusWidget(), grid->EditEditor()) << column;
        // Nothing is selected by the test here, so the click must leave the old text ready to be
        // replaced. Otherwise 5 and 42 would run together and miss the expected 42.
        QTest::keyClicks(QApplication::focusWidget(), "42");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(IntegerOf(size_t(column)), 42) << column;
    }
}

TEST_F(GridTest, ThePageMayBeShownAgainWhileARefusalIsOnScreen) {
    SetIntegerField(grid->Fields(), 0, "c", "n", 1, 10, 5);
    grid->RefreshFields();
    Select(0);
    // Replaces the whole page while the editor is still in the middle of refusing 11. The integer
    // field it was editing is gone, and index 0 now holds a string.
    const auto refill = [&] {
        grid->FieldList().clear();
        SetStringField(grid->Fields(), 0, "c", "s", "kept");
        grid->RefreshFields();
    };
    EXPECT_EQ(Boxes([&] { Type("11", Qt::Key_Return); }, refill).size(), 1u);
    ASSERT_EQ(grid->FieldList().size(), 1u);
    // When the box closes, the interrupted commit must not write into the field that took the old
    // index.
    EXPECT_EQ(std::get<std::string>(grid->FieldList()[0].Data), "kept");
    // The refilled page has no selected row, so the editor must not stay on screen over it.
    EXPECT_FALSE(grid->EditEditor()->isVisible());
}

TEST_F(GridTest, LeavingTheEditorCommitsOnce) {
    SetIntegerField(grid->Fields(), 0, "c", "n", 1, 10, 5);
    grid->RefreshFields();
    Select(0);
    TVTPropertyEdit* edit = grid->EditEditor();
    edit->setFocus();
    // The old text is not selected on purpose or otherwise cleared here, but the result is above
    // 10 whether 99 replaces the 5 or joins it.
    QTest::keyClicks(edit, "99");
    // Moving the focus commits the text, and the refusal box takes the focus as well. Exactly one
    // box shows that this does not start a second commit.
    EXPECT_EQ(Boxes([&] { other->setFocus(); }).size(), 1u);
    EXPECT_EQ(IntegerOf(0), 5);
    // The refusal does not pull the focus back: once the box is closed, it is where the user moved
    // it.
    EXPECT_TRUE(other->hasFocus());

    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, "8");
    other->setFocus();
    EXPECT_EQ(IntegerOf(0), 8);
    EXPECT_EQ(globals.WasPropertyChange, 1);
}

TEST_F(GridTest, ExtendedFieldsRoundToTheGridDecimals) {
    SetExtendedField(grid->Fields(), 0, "c", "x", 0, 100, 1);
    grid->RefreshFields();
    Select(0);
    // With two decimals 99.999 rounds to 100.00, which the limit of 100 still allows. 100.02 keeps
    // its excess after rounding and is refused.
    Type("99.999", Qt::Key_Return);
    EXPECT_EQ(grid->EditEditor()->text(), "100.00");
    EXPECT_EQ(Boxes([&] { Type("100.02", Qt::Key_Return); }),
              (std::vector<std::string>{"Ошибка: Значение  должно быть в диапазоне  0 - 100"}));
}

TEST_F(GridTest, ComboCommitsAPickedItemAtOnce) {
    // The field holds the position in the list rather than the text: false is 0 and true is 1.
    SetBoolField(grid->Fields(), 0, "c", "b", "false,true", "false");
    grid->RefreshFields();
    Select(0);
    TVTPropertyCombo* combo = grid->ComboEditor();
    ASSERT_TRUE(combo->isVisible());
    EXPECT_FALSE(combo->isEditable());
    EXPECT_EQ(combo->currentText(), "false");
    globals.WasPropertyChange = 0;
    combo->setFocus();
    // Down picks the next item, and the new value is stored without Return or a change of focus.
    QTest::keyClick(combo, Qt::Key_Down);
    EXPECT_EQ(IntegerOf(0), 1);
    EXPECT_EQ(globals.WasPropertyChange, 1);
    // The first field is row 0 under category row 0, and its value is in column 1.
    EXPECT_EQ(grid->model()->index(0, 1, grid->model()->index(0, 0, {})).data().toString(), "true");
}

// The cell's own text must not show through the button editor beside its
// inner edit ("ВыВызов редактора скрипта..."): the strip left of the edit
// is one colour.
TEST_F(GridTest, AButtonEditorCoversTheCellTextUnderIt) {
    SetEditScriptField(grid->Fields(), 0, "c", "script", "encoded");
    grid->RefreshFields();
    Select(0);
    TVTPropertyButtonEdit* script = grid->ButtonEditor(dtEditScript);
    ASSERT_TRUE(script->isVisible());
    // Lets pending layout and paint events run before the picture is taken.
    QApplication::processEvents();
    const QImage shown = grid->viewport()->grab().toImage();
    // Covers the part of the frame left of the inner edit, kept a little inside its borders so
    // that their lines add no colours of their own.
    const QRect strip(script->x() + 1, script->y() + 2, TVTPropertyButtonFrame::kEditLeft - 2, script->height() - 4);
    std::set<QRgb> colours;
    for (int y = strip.top(); y <= strip.bottom(); ++y)
        for (int x = strip.left(); x <= strip.right(); ++x) colours.insert(shown.pixel(x, y));
    // A single pixel of the cell's text showing through would add a second colour to the set.
    EXPECT_EQ(colours.size(), 1u);
}

TEST_F(GridTest, ButtonEditorsRunTheirCallbacks) {
    FieldSet& fields = grid->Fields();
    SetEditScriptField(fields, 0, "c", "script", "encoded");
    SetGetStringField(fields, 1, "c", "port", "COM1", {"sff", "util", "cmd", "Port"});
    SetStringField(fields, 2, "c", "plain", "x");
    // The fonts field is filled in by hand, after the three fields that the setters create at
    // indexes 0 to 2.
    fields.Fields.resize(4);
    fields.Fields[3].Category = "c";
    fields.Fields[3].Name = "fonts";
    fields.Fields[3].DataType = dtEditFonts;
    fields.Fields[3].Data = std::string("old");
    grid->RefreshFields();
    int changes = 0;
    QObject::connect(grid->model(), &QAbstractItemModel::dataChanged, [&] { ++changes; });
    std::vector<std::string> received;
    // Returns the text unchanged. The click below still counts as one change, so a change is
    // reported even when the value stays equal.
    grid->SetEditScriptFunction([&](const std::string& text) {
        received.push_back(text);
        return text;
    });
    // Gets the field's current value followed by the four parameters the field was given, and its
    // result becomes the new value.
    grid->SetGetStringFunction([&](const std::string& text, const std::string& p1,
                                   const std::string& p2, const std::string& p3,
                                   const std::string& p4) {
        received.push_back(text + "|" + p1 + "|" + p2 + "|" + p3 + "|" + p4);
        return std::string("COM2");
    });
    grid->SetEditFontsFunction([](const std::string&) { return std::string("Arial"); });

    Select(0);
    TVTPropertyButtonEdit* script = grid->ButtonEditor(dtEditScript);
    ASSERT_TRUE(script->isVisible());
    EXPECT_TRUE(script->Edit()->isReadOnly());
    // The edit shows a fixed caption instead of the script, while the field's data keeps the
    // script text before and after the click.
    EXPECT_EQ(script->Edit()->text(), "Вызов редактора скрипта...");
    EXPECT_EQ(script->Button()->width(), TVTPropertyButtonFrame::kButtonWidth);
    globals.WasPropertyChange = 0;
    QTest::mouseClick(script->Button(), Qt::LeftButton);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(globals.WasPropertyChange, 1);
    EXPECT_EQ(std::get<std::string>(fields.Fields[0].Data), "encoded");
    EXPECT_EQ(script->Edit()->text(), "Вызов редактора скрипта...");

    Select(1);
    QTest::mouseClick(grid->ButtonEditor(dtGetString)->Button(), Qt::LeftButton);
    EXPECT_EQ(std::get<std::string>(fields.Fields[1].Data), "COM2");
    EXPECT_EQ(received, (std::vector<std::string>{"encoded", "COM1|sff|util|cmd|Port"}));

    Select(3);
    QTest::mouseClick(grid->ButtonEditor(dtEditFonts)->Button(), Qt::LeftButton);
    // The fonts field differs from the script field: its data ends up as the caption, and the
    // callback's result is read through Held.
    EXPECT_EQ(std::get<std::string>(fields.Fields[3].Data), "Вызов редактора настройки шрифтов...");
    EXPECT_EQ(grid->ButtonEditor(dtEditFonts)->Held(), "Arial");

    Select(0);
    changes = 0;
    globals.WasPropertyChange = 0;
    script->Edit()->setFocus();
    // Leaving by Tab runs no callback and emits no dataChanged, yet WasPropertyChange is set. The
    // two signals therefore do not stand for each other.
    QTest::keyClick(script->Edit(), Qt::Key_Tab);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(globals.WasPropertyChange, 1);
}

TEST_F(GridTest, ColourEditorTakesTheDialogsColour) {
    FieldSet& fields = grid->Fields();
    fields.Fields.resize(1);
    fields.Fields[0].Category = "c";
    fields.Fields[0].Name = "colour";
    fields.Fields[0].DataType = dtColor;
    // The low byte is red, so 0x0000FF reads as 255, 0, 0 and not as blue.
    fields.Fields[0].Data = int64_t(0x0000FF);
    grid->RefreshFields();
    Select(0);
    TVTPropertyColor* colour = grid->ColorEditor();
    ASSERT_TRUE(colour->isVisible());
    EXPECT_EQ(colour->Edit()->text(), "255, 0, 0");
    // The answer is prepared before the click, because the click does not return while the modal
    // dialog is open.
    TUiSteps choose;
    choose.OnModal<QColorDialog>([](QColorDialog* dialog) {
        dialog->setCurrentColor(QColor(255, 128, 0));
        dialog->accept();
    });
    QTest::mouseClick(colour->Button(), Qt::LeftButton);
    EXPECT_TRUE(choose.Done());
    // Stored with red lowest: 255 + 128 * 256 = 33023.
    EXPECT_EQ(IntegerOf(0), 33023);
    EXPECT_EQ(colour->Edit()->text(), "255, 128, 0");
    const QImage image = colour->grab().toImage();
    EXPECT_EQ(image.pixelColor(colour->SwatchRect().center()), QColor(255, 128, 0));

    // Rejecting the dialog must leave the colour chosen before, not clear it.
    TUiSteps cancel;
    cancel.OnModal<QColorDialog>([](QColorDialog* dialog) { dialog->reject(); });
    QTest::mouseClick(colour->Button(), Qt::LeftButton);
    EXPECT_TRUE(cancel.Done());
    EXPECT_EQ(IntegerOf(0), 33023);
}

TEST_F(GridTest, GutterClickTogglesTheCategoryAndSelectsIt) {
    SetStringField(grid->Fields(), 0, "c", "name", "v");
    grid->RefreshFields();
    const QModelIndex category = grid->model()->index(0, 0, {});
    // Five pixels in from the row's corner lies in the gutter. The first row does not move when
    // its category closes, so the same point serves both clicks.
    const QPoint gutter = grid->visualRect(category).topLeft() + QPoint(5, 5);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, gutter);
    EXPECT_FALSE(grid->isExpanded(category));
    EXPECT_EQ(grid->currentIndex(), category);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, gutter);
    EXPECT_TRUE(grid->isExpanded(category));
}

TEST_F(GridTest, EditorFollowsItsRowWhenRowsAboveCloseAndHidesWithIt) {
    FieldSet& fields = grid->Fields();
    SetStringField(fields, 0, "A", "a1", "1");
    SetStringField(fields, 1, "A", "a2", "2");
    SetStringField(fields, 2, "B", "b1", "3");
    grid->RefreshFields();
    Select(2);
    TVTPropertyEdit* edit = grid->EditEditor();
    const QRect before = edit->geometry();
    // Closing A takes two rows away above the selected one. The editor has to move up with its row
    // although neither the selection nor the data changed.
    grid->setExpanded(grid->model()->index(0, 0, {}), false);
    EXPECT_LT(edit->geometry().top(), before.top());
    EXPECT_EQ(edit->geometry(), grid->ValueCell(grid->FieldNode(2)).adjusted(0, 1, 0, -1));
    // Now the editor's own category closes. Its row is no longer shown, so the editor must hide
    // rather than stay at its last place.
    grid->setExpanded(grid->model()->index(1, 0, {}), false);
    EXPECT_FALSE(edit->isVisible());
}

TEST_F(GridTest, FreeingTheGridEmptiesAndDeletesIt) {
    SetStringField(grid->Fields(), 0, "c", "name", "v");
    grid->RefreshFields();
    // QPointer turns null when its object is destroyed, so it proves the deletion apart from the
    // fixture's own pointer.
    QPointer<QWidget> alive(grid);
    // Takes the pointer by reference and sets it to null. The grid is gone as soon as the call
    // returns, since no event loop runs before the checks.
    FreePropertyFields(grid);
    EXPECT_EQ(grid, nullptr);
    EXPECT_TRUE(alive.isNull());
    EXPECT_TRUE(window.findChildren<TVirtualPropertyTree*>().empty());
}

}  // namespace
}  // namespace qrv::config
