// A tag import through the real main window offscreen, with the real
// wizard and a catalogued protocol: the import is one edit, marked
// modified and taken back and repeated by Undo and Redo.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <fstream>

#include "DriversTestSupport.h"
#include "FormFixture.h"
#include "ShellTestSupport.h"
#include "app/ImportWizardPort.h"
#include "app/MainForm.h"
#include "config/TreeAccess.h"
#include "core/ProjectFixture.h"
#include "core/WindowFakes.h"
#include "dialogs/EntryForms.h"
#include "import/ImportWizard.h"
#include "import/ImportWizardStep3.h"
#include "import/core/ImportTemplate.h"
#include "server/import/core/ImportFixture.h"
#include "support/QtApplication.h"

namespace qrv::app {
namespace {

// The default rules as the protocol's one template.
std::string DefaultTemplate() {
    // The writer puts these default values into a template text without a name; the lines below
    // add one, since the template has to be called Generic like the device in the package
    // description.
    config::TPropertyList values;
    import::FillDefaultTemplateValues(values, {});
    std::string text = import::WriteImportTemplateText("default rules", values, {});
    // The marker has to match the writer's output to the character, tab included. The name goes in
    // right behind the brace as the first member, so it carries its own trailing comma.
    const std::string marker = "\"Template\":\t{";
    text.insert(text.find(marker) + marker.size(), "\"Name\":\"Generic\",");
    return text;
}

// The active modal window as a T, or null when none is open or it is of another type. Step
// conditions can therefore poll it until the window they wait for is on top.
template <class T>
T* Modal() {
    return dynamic_cast<T*>(QApplication::activeModalWidget());
}

// Every element in tree order with all its lines.
std::string Lines(config::ObjectTree& tree) {
    std::string text;
    for (config::TreeNode* n = tree.GetFirst(); n; n = tree.GetNext(n)) {
        // With the level in the text, an element that moved to another depth changes the dump even
        // if its properties stay the same.
        text += "-- " + std::to_string(n->Level()) + "\n";
        for (const std::string& line : n->Properties().Lines()) text += line + "\n";
    }
    return text;
}

// The constructor prepares the project, the protocol package with its template and the CSV file. A
// test then calls Shown() once before the helpers that go through W() or the form.
class TagImportForm : public testing::FormOnProjectTest {
protected:
    TagImportForm() {
        // D2 stands after D1 on the same node.
        testing::TElement project = testing::FixtureProject();
        // D2 gives D1 a following sibling, so a device that is taken out and appended again shows
        // in the order: D1, D2 becomes D2, D1.
        project.children[0].children.push_back(
            {{"Category=Device", "NameInTree=D2", "Level=2", "TypeDevice=PLUGIN", "SubTypeDevice=MODBUS",
              "NameDevice=Generic"},
             {}});
        EXPECT_TRUE(testing::WriteProject(Cfg("plant.qxp"), project));
        // The adjacent raw literals join before any + applies. The six closing braces end
        // properties, tag, singletags, device, devices and the root object. The name Generic is
        // the one D2 carries in NameDevice.
        const std::string description = R"({"PLUGIN_API_VERSION":1,"devices":{"device":{"name":"Generic",)"
                                        R"("singletags":{"tag":{"name":"Tag","en_del":"true","properties":{"_type_":)" +
                                        Def("combo", "float") + R"(,"_access_":)" + Def("combo", "ReadOnly") +
                                        "}}}}}}";
        packages.AddPackage(QRV_PLUGIN_FULL, "qrvplugin-modbus",
                            {{"Protocol", "x"},
                             {"Properties", description},
                             {"Licenze", "licence"},
                             {"Description Protocol", "p"},
                             {"Description Driver", "d"},
                             {"Node Kinds", "2\r\n"},
                             {"Short Description Protocol", "s"}});
        packages.Zip("qrvplugin-modbus.tim", {{"Generic", DefaultTemplate()}});
        app.Catalogue.LoadPluginCatalogue(packages.Data());
        csv = data.Path() + "/tags.csv";
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the wizard opens it. The first row has a dotted name; after the import
        // the test finds an element called just Temp.
        std::ofstream(csv, std::ios::binary)
            << "Name;DataType;Access;Comment\r\nBoiler.Temp;float;ReadOnly;t\r\nLevel;int16;ReadWrite;l\r\n";
    }
    // The body runs before the members are destroyed, so the package folder still exists while the
    // catalogue is released.
    ~TagImportForm() override { app.Catalogue.FreePluginCatalogue(); }

    TMainWindowController& W() { return form->Controller(); }
    TMainForm& Shown() {
        return ShowForm(dialogs, [this](TMainForm& made) {
            import = std::make_unique<TImportWizardPort>(made.Controller(), &made, nullptr);
            // The controller gets a bare pointer; the fixture's member keeps the ownership, so the
            // port has to stay alive while an import can be started.
            made.Controller().Ports.Import = import.get();
        });
    }
    // The first element of that name in tree order, or null. Look elements up again after an edit,
    // import, undo or redo rather than keeping the pointer, since those may replace them.
    config::TreeNode* Find(const std::string& name) {
        config::ObjectTree& tree = W().Config.MainTree;
        for (config::TreeNode* n = tree.GetFirst(); n; n = tree.GetNext(n))
            if (config::GetNodeName(n) == name) return n;
        return nullptr;
    }
    // The wizard's two steps as an operator goes through them: the file
    // chosen in the file dialog, "Далее", then all rows moved and "Готово".
    void Import() {
        using import::TfrmImportFromCSVST1;
        using import::TfrmImportFromCSVST2;
        // Each act runs after the step, since a click may open a window.
        const auto later = [](std::function<void()> act) { QTimer::singleShot(0, std::move(act)); };
        // All steps are queued before the menu entry is triggered, because the wizard's windows
        // are modal and the test's own code goes on only after they close.
        TUiSteps steps;
        steps.OnModal<TfrmImportFromCSVST1>([&](TfrmImportFromCSVST1* step) { later([step] { step->btnOpenFile->click(); }); });
        steps.OnModal<QFileDialog>([&](QFileDialog* dialog) {
            dialog->findChild<QLineEdit*>("fileNameEdit")->setText(QString::fromStdString(csv));
            // accept() is protected in QFileDialog but public in QDialog, hence the cast; the call
            // is virtual and still runs the file dialog's own version.
            later([dialog] { static_cast<QDialog*>(dialog)->accept(); });
        });
        // The first step is the active modal window again only when the file dialog has closed, so
        // "Далее" comes after the file was chosen.
        steps.OnModal<TfrmImportFromCSVST1>([&](TfrmImportFromCSVST1* step) { later([step] { step->btnMore->click(); }); });
        steps.When([] { auto* step = Modal<TfrmImportFromCSVST2>(); return step && step->Timer1.isActive(); },
                   [&] {
                       TfrmImportFromCSVST2* step = Modal<TfrmImportFromCSVST2>();
                       step->btnSelectAll->click();
                       // The timer's handler is called directly, so the form catches up with each
                       // click at once and the next click doesn't depend on a tick.
                       step->Timer1Timer();
                       step->btnMove->click();
                       step->Timer1Timer();
                       later([step] { step->btnOk->click(); });
                   });
        // The entry of the device's tree menu, which offers it for the
        // protocol's template.
        W().DesignTreeMouseDown(true, Find("D1"));
        QMenu* menu = form->PopupMenuOf(TPopupMenuKind::AllOperation);
        QAction* entry = form->ActionOf(W().Menus.pmiAllImportTags);
        // A failing ASSERT returns from Import() only, not from the test that called it.
        ASSERT_TRUE(menu->isVisible() && menu->actions().contains(entry));
        ASSERT_TRUE(entry->isVisible() && entry->isEnabled());
        // The entry is triggered as an action and not clicked in the menu, so the menu has to be
        // closed by hand.
        menu->hide();
        entry->trigger();
        EXPECT_TRUE(steps.Done());
        QApplication::processEvents();
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        form->MainTree->setFocus();
        QTest::keyClick(form->MainTree, key, modifiers);
        QApplication::processEvents();
    }
    // The tree's lines after every element was shown once (a page adds
    // the keys an element lacks).
    std::string Dump(config::ObjectTree& tree) {
        // This leaves the last element shown, so a test that needs another one current must show
        // it again after a dump.
        for (config::TreeNode* n = tree.GetFirst(); n; n = tree.GetNext(n)) W().ShowTreeNode(n);
        QApplication::processEvents();
        return Lines(tree);
    }
    // Runs the design-time timer's handler by hand; tests call it before they read the modified
    // mark or the state of Undo and Redo.
    void Ticks() {
        for (int i = 0; i < 3; ++i) W().tmDesignTimeTimerTimer();
    }

    drivers::testing::TPackageFolder packages;
    std::string csv;
    std::unique_ptr<TImportWizardPort> import;
};

TEST_F(TagImportForm, AnImportMarksTheConfigurationModifiedAndClosingAsksToSave) {
    Shown();
    ASSERT_FALSE(W().Modified.IsConfigModified());
    Import();
    // D1 stood before D2, so being the last child proves that it was put in anew.
    ASSERT_EQ(Find("D1")->Parent()->LastChild(), Find("D1")) << "the import rebuilt the device";
    ASSERT_NE(Find("Temp"), nullptr);
    Ticks();
    EXPECT_TRUE(W().Modified.IsConfigModified());
    EXPECT_TRUE(form->ActionOf(W().Actions.acSaveConfig)->isEnabled());
    // The save question is answered with No. Comparing the whole list below also fails if a second
    // box appears.
    boxes.answer = false;
    form->close();
    EXPECT_EQ(boxes.messages, std::vector<std::string>{"Файл изменен! Сохранить?"});
}

TEST_F(TagImportForm, UndoTakesTheImportBackWholeAndRedoRepeatsIt) {
    Shown();
    config::ObjectTree& tree = W().Config.MainTree;
    // An older step on D1: T3 deleted by its key.
    Find("T3")->Properties().SetValue("en_del", "true");
    // Taken after en_del was set, so that change belongs to the starting state and no undo is
    // expected to remove it.
    const std::string opened = Dump(tree);
    W().ShowTreeNode(Find("T3"));
    Key(Qt::Key_Delete, Qt::ShiftModifier);
    ASSERT_EQ(Find("T3"), nullptr);
    W().ShowTreeNode(Find("G1"));
    const std::string edited = Dump(tree);
    Import();
    // The three dumps are the stations of the history: two undos go from imported to edited to
    // opened, two redos go back up the same way.
    const std::string imported = Dump(tree);
    ASSERT_NE(imported, edited);
    EXPECT_EQ(Children(Find("N1")), (std::vector<std::string>{"Device:D2", "Device:D1"}));
    Ticks();
    ASSERT_TRUE(W().Actions.acUndo.Enabled());
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Dump(tree), edited) << "the device as it was, at its place";
    Ticks();
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Dump(tree), opened) << "the older step finds what it changed";
    // The import changed the order of the devices; a T3 restored by a stale position could land
    // under D2, which has to stay empty.
    EXPECT_EQ(Children(Find("D2")), std::vector<std::string>{});
    Ticks();
    ASSERT_TRUE(W().Actions.acRedo.Enabled());
    W().Actions.acRedo.Execute();
    QApplication::processEvents();
    EXPECT_EQ(Dump(tree), edited);
    Ticks();
    W().Actions.acRedo.Execute();
    QApplication::processEvents();
    EXPECT_EQ(Dump(tree), imported);
}

TEST_F(TagImportForm, StepThreeRenamesThroughTheEditorsNameForm) {
    Shown();
    using import::TfrmImportFromCSVST3;
    const auto later = [](std::function<void()> act) { QTimer::singleShot(0, std::move(act)); };
    // A form answered by typing: the text replaces the field's, then "Да".
    const auto type = [&](const QString& text) {
        // The text is captured by value, because the returned function outlives the call that made
        // it.
        return [&, text](dialogs::TRENTEGFRM* form) {
            form->EDTNameGroup->selectAll();
            QTest::keyClicks(form->EDTNameGroup, text);
            later([form] { form->btYes->click(); });
        };
    };
    const auto rename = [&](TfrmImportFromCSVST3* step) {
        // Two levels below the device is a tag inside a group; the checks at the end show that it
        // is T1.
        step->ImportTreeMouseDown(step->ImportDeviceNode->FirstChild()->FirstChild(), false);
        step->Timer1Timer();
        later([step] { step->tbRename->click(); });
    };
    TUiSteps steps;
    steps.OnModal<TfrmImportFromCSVST3>(rename);
    const auto nameForm = [] { return Modal<dialogs::TRENTEGFRM>() != nullptr; };
    steps.When(nameForm, [&] { type("a.b")(Modal<dialogs::TRENTEGFRM>()); });
    // The refusal of "a.b" must leave a name form open, otherwise the next step would have nothing
    // to type into.
    steps.When([this] { return !boxes.messages.empty(); },
               [] { ASSERT_NE(Modal<dialogs::TRENTEGFRM>(), nullptr) << "asked again after the refusal"; });
    // Of the 300 characters typed the field keeps 249 and drops the other 51, so the long name is
    // shortened and not refused.
    steps.When(nameForm, [&] { type(QString(300, 'x'))(Modal<dialogs::TRENTEGFRM>()); });
    // While the name form is open it is the active modal window, so this condition holds only
    // after the rename has ended.
    steps.When([] { return Modal<TfrmImportFromCSVST3>() != nullptr; },
               [&] { later([] { Modal<TfrmImportFromCSVST3>()->btnOk->click(); }); });
    W().ShowTreeNode(Find("D1"));
    W().Actions.acDriverConstructor.Execute();
    EXPECT_TRUE(steps.Done());
    EXPECT_EQ(boxes.messages, std::vector<std::string>{"В имени тега не должно быть точки"});
    ASSERT_EQ(Find("T1"), nullptr);
    EXPECT_NE(Find(std::string(249, 'x')), nullptr) << "the form holds 249 characters";
    EXPECT_TRUE(W().Modified.IsConfigModified());
}

}  // namespace
}  // namespace qrv::app
