// The nodeview's windows driven offscreen: the view over a page, the type
// chooser, and the two choice-string editors opened from a choice item.
#include <gtest/gtest.h>

#include <QColorDialog>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "DrivercraftTestSupport.h"
#include "nodeview/widgets/CheckedComboBox.h"
#include "nodeview/widgets/ChooseTypeProperty.h"
#include "nodeview/widgets/FrmCombo.h"
#include "nodeview/widgets/FrmComboData.h"
#include "nodeview/widgets/NodeViewDelegate.h"
#include "nodeview/widgets/NodeViewModel.h"
#include "nodeview/widgets/NodeViewView.h"
#include "support/QtApplication.h"

namespace qrv::drivercraft::testing {
namespace {

// The values, services and page state are members so that they outlive the windows and dialogs a
// test opens over them.
class NodeViewWidgetsTest : public ::testing::Test {
protected:
    // Qt requires an application object before a widget is created, and the tests create theirs
    // after this constructor has run.
    NodeViewWidgetsTest() { TestApplication(); }

    // Opens the value cell's editor of the row and types into it.
    static void TypeInto(TNodeViewView& view, const QString& caption, const QString& text) {
        // Column 0 holds the caption and column 1 the value, so the row found by caption is moved
        // to its sibling before editing.
        const QModelIndex row = view.NodeViewModel()->Find(caption);
        ASSERT_TRUE(row.isValid()) << caption.toStdString();
        view.setCurrentIndex(row.siblingAtColumn(1));
        auto* edit = qobject_cast<QLineEdit*>(view.indexWidget(row.siblingAtColumn(1)));
        // The editor may not be registered as the cell's index widget; then the first line edit in
        // the viewport is taken, which relies on no other editor being open.
        if (!edit) edit = view.viewport()->findChild<QLineEdit*>();
        ASSERT_NE(edit, nullptr);
        // Typing replaces the old text because it is selected first; otherwise the keys would be
        // inserted into it.
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
        // The delegate commits after the key, from the event loop.
        QApplication::processEvents();
    }

    RecordingMessages messages;
    ProgramServices services{nullptr, &messages};
    ToolFonts fonts;
    PropertyPageState state;
};

TEST_F(NodeViewWidgetsTest, ViewShowsThePageAndEditsTheCallersValues) {
    QWidget panel;
    panel.resize(400, 500);
    TDMProp nodeview(state, services);
    int changes = 0;
    nodeview.CreateNodeView([&] { ++changes; });
    // The view is a stack object with a parent. Declared after the panel, it is destroyed first
    // and leaves the parent's child list; in the other order the panel would delete it too.
    TNodeViewView view(nodeview, fonts, &panel);
    std::string name = "P", comment;
    // 0x4 is the TCP/IP kind, which makes the page show the TCP/IP category whose port and address
    // are edited below.
    uint32_t kinds = 0x4;
    ProtocolConnectionDefaults defaults;
    nodeview.ShowProtocolPage(name, comment, kinds, defaults);
    panel.show();

    TNodeViewModel& model = *view.NodeViewModel();
    // 250 at least, wider when a caption shown needs it (the program's
    // inspector test measures the captions).
    EXPECT_GE(view.columnWidth(0), 250);
    EXPECT_EQ(view.font().family(), "Verdana");
    const QModelIndex set = model.Find("Коммуникационный узел");
    EXPECT_TRUE(view.isExpanded(set));
    EXPECT_EQ(model.rowCount(set), 7);
    EXPECT_TRUE(model.Find("Cвойства TCP/IP по умолчанию").isValid());

    // Members are listed by name, which puts tnUDP at row 5 of 7. The assertion after it confirms
    // this before the check is changed.
    const QModelIndex udp = model.index(5, 1, set);
    ASSERT_EQ(udp.siblingAtColumn(0).data().toString(), "tnUDP");
    EXPECT_TRUE(model.setData(udp, Qt::Checked, Qt::CheckStateRole));
    // 0x4 with the UDP bit 0x8 added gives 0xC.
    EXPECT_EQ(kinds, 0xCu);
    EXPECT_EQ(set.siblingAtColumn(1).data().toString(), "[tnTCPIP,tnUDP]");

    TypeInto(view, "Название", "GEN");
    EXPECT_EQ(name, "GEN");
    TypeInto(view, "IP порт", "503");
    EXPECT_EQ(defaults.NetPort, 503);
    // The semicolon makes the address unacceptable, so the default stays and one message is
    // recorded.
    TypeInto(view, "IP адрес", "a;b");
    EXPECT_EQ(defaults.NetAddress, "127.0.0.1");
    EXPECT_EQ(messages.shown.size(), 1u);
    // A check counts as one change and a text edit as two, so the total is not the number of
    // edits.
    EXPECT_EQ(changes, 5);

    TagPageValues tag;
    tag.HdaEnabled = 1;
    nodeview.ShowTagPage(tag);
    EXPECT_TRUE(model.Find("HDA Свойства").isValid());
    // Unchecking hides the section, and Find then gives an invalid index, since the model does not
    // present hidden items.
    EXPECT_TRUE(model.setData(model.Find("Разрешение HDA").siblingAtColumn(1), Qt::Unchecked, Qt::CheckStateRole));
    EXPECT_FALSE(model.Find("HDA Свойства").isValid());
    EXPECT_EQ(tag.HdaEnabled, 0);
}

TEST_F(NodeViewWidgetsTest, ChooserDoneStartsEnabledWhenAddingAndAfterAChangeWhenEditing) {
    TPropertyTypeChooser chooser(state, services, fonts);
    PropertySettings settings;
    settings.Name = "Speed";
    std::vector<bool> enabled;
    // Steps have to be queued before the dialog is opened: ChoosePropertyType does not return
    // until its modal run ends, so the queued step is what operates the buttons.
    TUiSteps steps;
    steps.OnModal<TpcfChooseTypeProperty>([&](TpcfChooseTypeProperty* dialog) {
        enabled.push_back(dialog->btnYes->isEnabled());
        EXPECT_EQ(dialog->windowTitle(), "Выбор типа свойства");
        EXPECT_EQ(dialog->size(), QSize(418, 273));
        dialog->btnYes->click();
    });
    // Mode 1 is adding, where Done is enabled from the start and the dialog can be confirmed
    // without an edit.
    chooser.SetPropertyDialogMode(1);
    EXPECT_TRUE(chooser.ChoosePropertyType(settings));

    steps.OnModal<TpcfChooseTypeProperty>([&](TpcfChooseTypeProperty* dialog) {
        enabled.push_back(dialog->btnYes->isEnabled());
        auto* view = dialog->findChild<TNodeViewView*>();
        ASSERT_NE(view, nullptr);
        TypeInto(*view, "Название", "Rate");
        enabled.push_back(dialog->btnYes->isEnabled());
        // Moved before it is closed, so that the check on Bounds below can show that the position
        // is kept even after a cancelled run.
        dialog->move(20, 10);
        dialog->btnNo->click();
    });
    // Mode 0 is editing: Done starts disabled and the typed name enables it, giving the second and
    // third entries of the list below.
    chooser.SetPropertyDialogMode(0);
    EXPECT_FALSE(chooser.ChoosePropertyType(settings));
    EXPECT_EQ(enabled, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(settings.Name, "Rate") << "edited in place whatever the result";
    EXPECT_EQ(chooser.Bounds.left, 20);
    EXPECT_TRUE(steps.Done());
}

TEST_F(NodeViewWidgetsTest, ChoiceItemsOpenTheirEditorsFromTheChooser) {
    TChoiceForms forms(services);
    state.Dialogs = &forms;
    state.PropertyNames = [] { return std::vector<std::string>{"Speed", "Mode"}; };
    TPropertyTypeChooser chooser(state, services, fonts);
    PropertySettings settings;
    settings.Type = 7;
    settings.Minimum = "a,b";
    settings.Maximum = "int32$ReadOnly$true#Speed;Mode";
    std::vector<std::string> seen;
    // The "…" of a row, pressed from the event loop so that the step ends
    // before the editor's own modal run begins.
    auto press = [](TpcfChooseTypeProperty* dialog, const char* caption) {
        auto* view = dialog->findChild<TNodeViewView*>();
        // Making the value cell current is what brings up its editor, and the button is a part of
        // that editor.
        view->setCurrentIndex(view->NodeViewModel()->Find(caption).siblingAtColumn(1));
        QToolButton* button = view->viewport()->findChild<QToolButton*>();
        ASSERT_NE(button, nullptr);
        // The button is also the timer's context object, so the click is dropped if the button is
        // destroyed before the timer fires.
        QTimer::singleShot(0, button, &QToolButton::click);
    };
    TUiSteps steps;
    // Five steps follow one nested run: chooser, choice memo, chooser again, synchronisation form,
    // chooser again. The chooser stays open underneath and takes its next step when the inner form
    // has closed.
    steps.OnModal<TpcfChooseTypeProperty>([&](TpcfChooseTypeProperty* dialog) { press(dialog, "Строка выбора"); });
    steps.OnModal<TfrmCombo>([&](TfrmCombo* form) {
        seen.push_back(form->memoCase->toPlainText().toStdString());
        // The memo holds " a ", an empty line, "b" and "c". The empty line counts, the final line
        // break adds nothing, so the panel shows 4, and joining the trimmed lines gives "a,,b,c".
        form->memoCase->setPlainText(" a \n\nb\nc\n");
        // Lets the event loop run before the label with the count is read, since the text was set
        // from within this step.
        QTest::qWait(250);
        seen.push_back(form->Panel4->text().toStdString());
        form->btnYes->click();
    });
    steps.OnModal<TpcfChooseTypeProperty>([&](TpcfChooseTypeProperty* dialog) {
        auto* view = dialog->findChild<TNodeViewView*>();
        seen.push_back(view->NodeViewModel()->Find("Строка выбора").siblingAtColumn(1).data().toString().toStdString());
        seen.push_back(dialog->btnYes->isEnabled() ? "enabled" : "disabled");
        press(dialog, "Строка синхронизации");
    });
    steps.OnModal<TfrmComboData>([&](TfrmComboData* form) {
        // The form already has four choices, the empty one included, because it opens with the
        // string confirmed in the memo and not with the original "a,b".
        seen.push_back(std::to_string(form->ChoiceTree->count()));
        seen.push_back(form->cbDataType->ShownText().toStdString());
        // A checked property is a hidden one; "Speed" comes from the part of the first record
        // after #.
        seen.push_back(form->chbProp->item(0)->checkState() == Qt::Checked ? "Speed hidden" : "Speed shown");
        form->cbDataType->Toggle(10);  // float, after int32
        // From here the lists show the second choice, the empty one. The old string had no record
        // for it, so its access reads "none".
        form->SelectChoice(1);
        seen.push_back(form->cbAccess->ShownText().toStdString());
        // Belongs to the selected choice: "Mode" is added to the second record, while the first
        // keeps its own two names.
        form->chbProp->item(1)->setCheckState(Qt::Checked);
        form->btnYes->click();
    });
    steps.OnModal<TpcfChooseTypeProperty>([&](TpcfChooseTypeProperty* dialog) { dialog->btnYes->click(); });
    chooser.SetPropertyDialogMode(0);
    EXPECT_TRUE(chooser.ChoosePropertyType(settings));
    EXPECT_EQ(seen, (std::vector<std::string>{"a\nb", "Cтрока выбора: всего элементов - 4", "a,,b,c", "enabled",
                                              "4", "int32", "Speed hidden", "none"}));
    EXPECT_EQ(state.GetComboItemText(), "a,,b,c");
    // The first record gains float behind int32, the second has just the hidden "Mode", and the
    // last two, for "b" and "c", are filled with defaults.
    EXPECT_EQ(state.GetComboDataItemText(),
              "int32;float$ReadOnly$true#Speed;Mode,none$none$none#Mode,none$none$none,none$none$none");
    EXPECT_TRUE(steps.Done());
}

}  // namespace
// The colour item, which the page makes by itself for a colour value once
// the inspector's items are registered (a second registration changes
// nothing): its text reads red, green, blue, a swatch of the colour stands
// before it (none for no colour), and its "…" opens the colour dialog,
// whose choice becomes the value.
TEST_F(NodeViewWidgetsTest, AColourItemShowsItsSwatchAndTextAndTakesTheColourDialogsChoice) {
    RegisterInspectorItems();
    NodeViewItemRegister& inspector = NodeViewItemRegister::Inspector();
    const size_t registrations = inspector.Registrations();
    RegisterInspectorItems();
    // Another kind for a type already registered is refused; the count and the colour kind checked
    // below stay as they were.
    EXPECT_FALSE(inspector.RegisterAsDefaultItem("TColor", NodeViewItemKind::Text));
    EXPECT_EQ(inspector.Registrations(), registrations);
    EXPECT_EQ(inspector.DefaultItemFor("TColor"), NodeViewItemKind::Color);

    NodeViewPage page;
    // Red is in the lowest byte of the stored value, the reverse of the displayed text: 0x0000FF
    // is shown as 0xFF0000 and is red, 0xFF0000 is shown as 0x0000FF and is blue.
    uint32_t fill = 0x0000FF, frame = kColorNone, text = 0xFF0000;
    NodeViewItem* colours = page.AddCategory(nullptr, "Цвета", false, true);
    // The items get the addresses of the three variables, so a colour chosen in the dialog can be
    // read directly from fill.
    for (auto [caption, value] : {std::pair{"Заливка", &fill}, {"Рамка", &frame}, {"Текст", &text}})
        page.AddItemOfType(colours, caption, "TColor")->Color = value;
    QTreeView view;
    // Model and delegate are children of the view and go with it, because setModel and
    // setItemDelegate do not take ownership. The page is declared earlier and outlives all three.
    auto* model = new TNodeViewModel(page, &view);
    view.setModel(model);
    view.setItemDelegate(new TNodeViewDelegate(page, &view));
    view.resize(400, 200);
    view.expandAll();
    view.show();
    const auto value = [&](const char* caption) { return model->Find(caption).siblingAtColumn(1); };
    EXPECT_EQ(value("Заливка").data().toString(), "0xFF0000");
    EXPECT_EQ(value("Текст").data().toString(), "0x0000FF");
    // One picture serves the three swatch checks, so it has to be taken after the view is shown
    // and before a colour changes.
    const QImage shot = view.viewport()->grab().toImage();
    const auto swatch = [&](const char* caption) {
        const QRect cell = view.visualRect(value(caption));
        // Samples half a cell height in from the left edge and at mid-height, a point inside the
        // swatch that stands before the text.
        return shot.pixelColor(cell.left() + cell.height() / 2, cell.center().y());
    };
    EXPECT_EQ(swatch("Заливка"), QColor(255, 0, 0));
    EXPECT_EQ(swatch("Текст"), QColor(0, 0, 255));
    // Without a colour there is no swatch, and the same point shows the view's own background.
    EXPECT_EQ(swatch("Рамка"), view.palette().color(QPalette::Base));

    // The dialog takes the focus, which may close the editor: it is opened
    // for each press.
    const auto press = [&] {
        view.setCurrentIndex(value("Заливка"));
        view.edit(value("Заливка"));
        auto* button = view.viewport()->findChild<QToolButton*>();
        ASSERT_NE(button, nullptr);
        button->click();
    };
    TUiSteps steps;
    // Queued before the press, since the click does not return until the colour dialog has closed.
    steps.OnModal<QColorDialog>([](QColorDialog* dialog) {
        dialog->setCurrentColor(QColor(0, 128, 255));
        dialog->accept();
    });
    press();
    EXPECT_TRUE(steps.Done());
    // Red 0, green 128 and blue 255 are stored with blue highest: 0xFF, 0x80, 0x00. The text turns
    // the order round to 0x0080FF.
    EXPECT_EQ(fill, 0xFF8000u);
    EXPECT_EQ(value("Заливка").data().toString(), "0x0080FF");
    steps.OnModal<QColorDialog>([](QColorDialog* dialog) {
        // The dialog opens with the stored value turned back into a colour, so the byte order is
        // checked in this direction too.
        EXPECT_EQ(dialog->currentColor(), QColor(0, 128, 255));
        // Picks a different colour before rejecting; otherwise an unchanged fill would not prove
        // that the choice was discarded.
        dialog->setCurrentColor(QColor(1, 2, 3));
        dialog->reject();
    });
    press();
    EXPECT_TRUE(steps.Done());
    EXPECT_EQ(fill, 0xFF8000u);
}

}  // namespace qrv::drivercraft::testing
