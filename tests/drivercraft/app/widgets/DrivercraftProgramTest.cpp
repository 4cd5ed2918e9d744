// The whole tool offscreen: a protocol built by the window's commands only,
// saved, the window closed and made again, the package reopened from the
// recent list; the server's catalogue takes what the hidden key sequence
// saved. And the program file itself: switches, the lock and a normal start.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTextBrowser>
#include <QTextCursor>
#include <QLabel>
#include <QMouseEvent>
#include <QMenu>
#include <QTreeWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <chrono>
#include <thread>

#include "../ConstructorFixture.h"
#include "DriversTestSupport.h"
#include "app/widgets/AboutForm.h"
#include "app/widgets/DriverConstructorWindow.h"
#include "app/widgets/ProtocolTreeModel.h"
#include "drivers/PluginCatalogue.h"
#include "model/NodeNames.h"
#include "model/NewProtocolTree.h"
#include "package/ProtocolPackage.h"
#include "tree/ProtocolNodeFactories.h"
#include "dialogs/html/FormHtmlEdit.h"
#include "nodeview/widgets/ChooseTypeProperty.h"
#include "nodeview/widgets/NodeViewView.h"
#include "support/WidgetScreenshot.h"
#include "templates/widgets/TemplateEdit.h"
#include "support/QtApplication.h"
#include "win/Process.h"

namespace qrv::drivercraft::testing {
namespace {

namespace fs = std::filesystem;

// Drives the real main window through its actions, buttons and keys and checks the result in the
// node tree, the saved packages and the plug-in catalogue. The fixture gives each test its own
// temporary folders and a recorder that takes the place of message boxes, so a test can set an
// answer and read what was asked. A test usually opens a window, makes a node current with
// ClickNode, triggers a command and looks at the controller's current node. Modal forms need their
// step registered before the command that opens them, and button states may need a timer tick and
// ShowView first. The last test leaves the fixture and starts the built program as a separate
// process.
class Program : public ::testing::Test {
protected:
    // The application object has to exist before any widget is made. The output subfolders are
    // created up front because the tests save packages and copy plug-ins straight into them.
    void SetUp() override {
        TestApplication();
        folders = MakeDrivercraftFolders(temp.Path(), temp.Path());
        for (const char* sub : {"/SERVERCFG", "/SERVERPLUGINS/TEMPLATES_PCF", "/SERVERPLUGINS/INPOUT"})
            fs::create_directories(folders.DataDir + sub);
    }
    // The program's own dialogs unless `fake`.
    std::unique_ptr<Tdriverconstructor> Open(bool fake = false) {
        // The window keeps using the recorder and the fake dialogs by pointer, so it must be gone
        // before the fixture is. In the tests it is a local variable, which ensures that.
        auto window = std::make_unique<Tdriverconstructor>(ProgramServices{nullptr, &messages}, folders,
                                                           fake ? &dialogs : nullptr);
        window->show();
        QApplication::processEvents();
        return window;
    }
    // Sends the press straight to the tree and returns when it is handled; no release follows. The
    // window therefore need not be the active one on the desktop.
    static void Key(Tdriverconstructor& w, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QKeyEvent press(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(w.Tree(), &press);
    }
    // Edits a node as the inspector would: changes the edit buffers, reports the change, then
    // confirms with the button. The wait matters because click() on a disabled button does
    // nothing, and the change would silently stay unapplied.
    static void Apply(Tdriverconstructor& w, const std::function<void(NodeEditBuffers&)>& change) {
        change(w.Controller().Edits());
        w.Controller().NodeViewChanged();
        QTRY_Wait([&] { return w.btnChange->isEnabled(); });
        w.btnChange->click();
    }
    // Keeps the event loop running so that timers can fire, for up to 300 rounds of 5 ms, about
    // 1.5 seconds. A timeout is recorded as a failure but does not stop the caller, so the
    // following lines still run.
    static void QTRY_Wait(const std::function<bool()>& ready) {
        for (int i = 0; i < 300 && !ready(); ++i) {
            QApplication::processEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_TRUE(ready());
    }

    TTempFolder temp;
    DrivercraftFolders folders;
    RecordingMessages messages;
    FakeDialogs dialogs;
};

TEST_F(Program, BuildsSavesAndReopensAProtocolByItsCommands) {
    auto w = Open();
    DriverConstructor& c = w->Controller();
    TUiSteps steps;
    EXPECT_EQ(w->windowTitle(), "Drivercraft");
    EXPECT_EQ(w->size(), QSize(981, 653));
    EXPECT_FALSE(w->btnChange->isEnabled());

    TreeNode* protocol = c.ProtocolNode();
    w->ClickNode(protocol);
    Apply(*w, [](NodeEditBuffers& e) { e.Name = "MyProto"; });
    w->tbAddDevice->trigger();
    TreeNode* device = c.CurrentNode();
    ASSERT_EQ(NodeCategory(device), "Device");
    // A device's last child is its static group and its first child the dynamic one; the tests
    // rely on this order throughout.
    TreeNode* statics = device->LastChild();
    w->ClickNode(statics);
    ASSERT_TRUE(w->tbAddSubDevice->isEnabled());
    w->tbAddSubDevice->trigger();
    TreeNode* sub = c.CurrentNode();
    ASSERT_EQ(NodeCategory(sub), "SubDevice");
    w->tbAddGroup->trigger();
    TreeNode* group = c.CurrentNode();
    w->tbAddTag->trigger();
    // The new tag has become current, so the group is selected again and the second tag lands
    // beside the first one.
    w->ClickNode(group);
    w->tbAddTag->trigger();
    TreeNode* tag = c.CurrentNode();
    ASSERT_EQ(ChildNames(group), (std::vector<std::string>{"Tag1", "Tag2"}));

    // The identifier from the context menu's submenu.
    w->ClickNode(tag, true);
    QMenu* menu = w->findChild<QMenu*>("pupmiSetIdent");
    ASSERT_NE(menu, nullptr);
    ASSERT_GE(menu->actions().size(), 2);
    EXPECT_EQ(menu->actions()[1]->text(), "Group1.Tag2");
    menu->actions()[1]->trigger();
    // Triggering an entry from code does not close the context menu, so an open popup is closed
    // here before the next step.
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    EXPECT_EQ(tag->Properties().Value("TagID"), "Group1.Tag2");

    // A property through the type chooser, confirmed as it opens.
    w->ClickNode(tag);
    // The step is registered first because the click below does not return until the modal form is
    // closed. Done() then proves that the form really appeared and the step ran.
    steps.OnModal<TpcfChooseTypeProperty>([](TpcfChooseTypeProperty* form) { form->btnYes->click(); });
    w->btnAddOptionProperty->click();
    EXPECT_TRUE(steps.Done());
    EXPECT_EQ(w->lvProperties->topLevelItemCount(), 1);
    EXPECT_NE(tag->Properties().Value("Properties"), "");

    // A dynamic tag with its import template, made in the template editor.
    w->ClickNode(device->FirstChild());
    // The node just clicked is the device's dynamic group. Its tag is the kind for which the
    // import template command is visible.
    w->tbAddTag->trigger();
    EXPECT_TRUE(w->tbEditTemplateImport->isVisible());
    steps.OnModal<Ttemplateedit>([](Ttemplateedit* form) {
        EXPECT_EQ(form->windowTitle(), "Создание шаблона");
        form->Comment->setText("Счётчик");
        form->chbUseTemplate->setChecked(true);
        form->btnOk->click();
    });
    w->tbEditTemplateImport->trigger();
    EXPECT_TRUE(steps.Done());
    EXPECT_EQ(c.CurrentNode()->Properties().Value("UseTemplate"), "true");

    // The protocol description through the HTML text window.
    steps.OnModal<dialogs::Tformhtmledit>([](dialogs::Tformhtmledit* form) {
        form->Commands["ToolButton1"]->trigger();
        // The cursor is put at the end so that the phrase is added after the existing description
        // instead of going into the middle of it.
        QTextCursor end(form->WebBrowser1->document());
        end.movePosition(QTextCursor::End);
        form->WebBrowser1->setTextCursor(end);
        form->WebBrowser1->textCursor().insertText("Опрос счётчиков");
        // The form's timer handler is called directly, so the step need not wait for a tick before
        // confirming.
        form->Timer1Timer();
        form->btnOk->click();
    });
    w->tbEditDescriptionProtocol->trigger();
    EXPECT_TRUE(steps.Done());
    // The page is kept as separate lines. They are joined without separators, so the search works
    // wherever the lines were broken.
    std::string description;
    for (const std::string& line : c.Document().Pages[ProtocolDescriptionText]) description += line;
    EXPECT_NE(description.find("Опрос счётчиков"), std::string::npos);

    w->tbSaveProtocol->trigger();
    // The streamed text is evaluated only when the check fails, so front() is never called on an
    // empty list.
    EXPECT_TRUE(messages.shown.empty()) << messages.shown.front();
    // The package name uses the protocol name in lower case, while the .tim file keeps its
    // capitals. Both spellings matter on a case-sensitive file system.
    const std::string saved = folders.DataDir + "/SERVERPLUGINS/TEMPLATES_PCF/qrvplugin-myproto.pcf";
    ASSERT_TRUE(fs::exists(saved));
    EXPECT_TRUE(fs::exists(folders.DataDir + "/SERVERPLUGINS/TEMPLATES_PCF/qrvplugin-MyProto.tim"));
    // The names are taken before the file is opened again, so they describe the tree as it was
    // built and serve as the measure for the reopened one.
    const std::vector<std::string> names = TreeNames(c.Tree());
    w->Run([&] { c.OpenProtocolFile(saved); });
    qrvtest::SaveScreenshot(*w, "Tdriverconstructor.png");
    w->mmExit->trigger();
    // The first window is destroyed before the second is made, so the second can know the path
    // only from what was stored on disk.
    w.reset();

    auto again = Open();
    // A new window starts with a different tree. Without this check the equality after the reopen
    // could hold even if the menu item did nothing.
    EXPECT_NE(TreeNames(again->Controller().Tree()), names);
    ASSERT_TRUE(again->mmReopenItems[0]->isVisible());
    EXPECT_EQ(again->mmReopenItems[0]->text().toStdString(), saved);
    again->mmReopenItems[0]->trigger();
    EXPECT_EQ(TreeNames(again->Controller().Tree()), names);
    // Child(1) is the device added by the test; a new protocol already contains one device at
    // index 0.
    TreeNode* reopened = ChildNamed(ChildNamed(ChildNamed(again->Controller().ProtocolNode()->Child(1), "StaticGroup"),
                                               "SubDevice1"),
                                    "Group1");
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(ChildNamed(reopened, "Tag2")->Properties().Value("TagID"), "Group1.Tag2");

    // Ctrl+3 then 3 on the tree: the save the server's catalogue reads.
    again->Tree()->setFocus();
    Key(*again, Qt::Key_3, Qt::ControlModifier);
    Key(*again, Qt::Key_3);
    // The recorder is shared by both windows and was never cleared. A single entry therefore also
    // shows that neither the exit after saving nor the reopening asked anything.
    ASSERT_EQ(messages.asked, std::vector<std::string>{"Сохранение в рабочую папку OPC сервера. Вы уверены?"});
    // The catalogue lists a protocol by its plug-in library, so one is placed next to the saved
    // files under the matching name.
    fs::copy_file(QRV_PLUGIN_FULL, folders.DataDir + "/SERVERPLUGINS/INPOUT/qrvplugin-MyProto.spl");
    drivers::testing::RecordingWindow window;
    drivers::testing::MarkingTranslator translator;
    drivers::TPluginCatalogue catalogue{drivers::TPluginHostServices{&window, &translator}};
    catalogue.LoadPluginCatalogue(folders.DataDir);
    EXPECT_TRUE(window.serverMessages.empty());
    EXPECT_EQ(catalogue.FindPluginIndex("MyProto"), 0);
    EXPECT_TRUE(catalogue.PluginHasImportTemplates("MyProto"));
    // The name is given in lower case on purpose: the lookup must find MyProto regardless of
    // letter case.
    EXPECT_NE(catalogue.FindPluginDeviceDescription("myproto", "Device1"), nullptr);
}

// A package of 50,000 tags, each as the tool adds one, written by a tool
// without the entry limit: its plug-in description is larger than a
// package entry may be. drivercraft opens it (it reads no description);
// with one tag added its save names the entry and the excess and keeps the
// work in the window, also when the save was the answer to the close
// question. qrv names the package and the entry it cannot read when it
// lists the protocol.
TEST_F(Program, AFiftyThousandTagPackageIsRefusedWithItsReasonsOnEverySide) {
    const std::string package = temp / "qrvplugin-big.pcf";
    {
        ProtocolDocument older(ProgramServices{nullptr, &messages});
        // The limit is raised to 1 GiB for this document only, so it can write an entry that the
        // normal limit of 16777216 bytes, 16 MiB, refuses. The block ends before the window opens,
        // which frees this large tree.
        older.MaxPackageEntryBytes = uint64_t(1) << 30;
        BuildNewProtocolTree(older.Tree, older.Services);
        ResetDescriptionPages(older.Pages);
        older.Pages[NodeSetText] = {"1"};
        TreeNode* statics = older.Tree.Tree.GetFirst()->FirstChild()->FirstChild()->LastChild();
        // The first tag is made the regular way and its property lines become the pattern for the
        // other 49,999. Only the two name keys differ, so each record is as large as one the tool
        // would write.
        const std::vector<std::string> made = AddProtocolTagNode(older.Tree, statics)->Properties().Lines();
        for (int i = 2; i <= 50000; ++i) {
            TPropertyList& list = AppendNodeWithRecord(older.Tree, statics)->Properties();
            list = TPropertyList(made);
            for (const char* key : {"NameInTree", "Name"}) list.SetValue(key, "Tag" + std::to_string(i));
        }
        ASSERT_TRUE(SaveProtocolFile(older, package));
    }
    auto w = Open();
    DriverConstructor& c = w->Controller();
    w->Run([&] { c.OpenProtocolFile(package); });
    ASSERT_TRUE(messages.shown.empty()) << messages.shown.front();
    TreeNode* statics = c.ProtocolNode()->FirstChild()->LastChild();
    ASSERT_EQ(statics->ChildCount(), 50000u);
    w->ClickNode(statics);
    w->tbAddTag->trigger();
    ASSERT_EQ(statics->ChildCount(), 50001u);

    // The target name comes from the protocol inside the package, not from the file it was opened
    // from, so the save goes to a path that does not exist yet.
    const std::string saved = folders.DataDir + "/SERVERPLUGINS/TEMPLATES_PCF/qrvplugin-newprotocol.pcf";
    const std::string over = " байт при допустимых 16777216 (больше на ";
    w->tbSaveProtocol->trigger();
    ASSERT_EQ(messages.shown.size(), 1u);
    // rfind with position 0 can match only at the start, so a result of 0 means that the message
    // begins with this text. The byte counts that follow are not fixed here; only the limit and
    // the wording around it are checked.
    EXPECT_EQ(messages.shown[0].rfind("Ошибка сохранения конфигурации протокола " + saved + ": раздел \"Properties\": ", 0),
              0u)
        << messages.shown[0];
    EXPECT_NE(messages.shown[0].find(over), std::string::npos) << messages.shown[0];
    // A refused save must leave no file behind, and the document must still count as changed, or
    // the next close would drop the work without asking.
    EXPECT_FALSE(fs::exists(saved));
    EXPECT_TRUE(c.HasUnsavedChanges());

    // Yes starts the same save, which fails again. The close must then be called off: one
    // question, a second error message, and the window still open with all 50,001 tags.
    messages.threeWay = QuestionAnswer::Yes;
    w->close();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(messages.asked, std::vector<std::string>{"Файл изменен! Сохранить?"});
    EXPECT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(statics->ChildCount(), 50001u);

    // The package and the library share the name Big, so the catalogue takes them as one plug-in.
    fs::copy_file(package, folders.DataDir + "/SERVERPLUGINS/INPOUT/qrvplugin-Big.pcf");
    fs::copy_file(QRV_PLUGIN_FULL, folders.DataDir + "/SERVERPLUGINS/INPOUT/qrvplugin-Big.spl");
    drivers::testing::RecordingWindow window;
    drivers::TPluginCatalogue catalogue{drivers::TPluginHostServices{&window, nullptr}};
    catalogue.LoadPluginCatalogue(folders.DataDir);
    ASSERT_EQ(window.serverMessages.size(), 1u);
    // The plug-in stays listed at index 0 although its description could not be read. Its
    // description is null, and the stored fault repeats the message shown at loading, so later
    // callers can still give the reason.
    ASSERT_EQ(catalogue.FindPluginIndex("Big"), 0);
    EXPECT_EQ(window.serverMessages[0].rfind(
                  "Ошибка загрузки описания протокола: qrvplugin-Big.pcf, раздел \"Properties\": ", 0),
              0u)
        << window.serverMessages[0];
    EXPECT_NE(window.serverMessages[0].find(over), std::string::npos) << window.serverMessages[0];
    EXPECT_EQ(catalogue.GetPluginDescription(0), nullptr);
    EXPECT_EQ(catalogue.GetPluginDescriptionFault(0), window.serverMessages[0]);
}

// Two tags with one property each: the list shows the row of the tag shown,
// and "Удалить" deletes that one.
TEST_F(Program, ThePropertyListShowsTheRowsOfTheShownNode) {
    auto w = Open();
    DriverConstructor& c = w->Controller();
    TreeNode* statics = c.ProtocolNode()->FirstChild()->LastChild();
    w->ClickNode(statics);
    w->tbAddTag->trigger();
    TreeNode* first = c.CurrentNode();
    w->ClickNode(statics);
    w->tbAddTag->trigger();
    TreeNode* second = c.CurrentNode();
    w->ClickNode(first);
    TUiSteps steps;
    steps.OnModal<TpcfChooseTypeProperty>([](TpcfChooseTypeProperty* form) { form->btnYes->click(); });
    w->btnAddOptionProperty->click();
    ASSERT_TRUE(steps.Done());
    std::string other = first->Properties().Value("Properties");
    ASSERT_NE(other.find("\"Property1\""), std::string::npos) << other;
    // The quoted name is 9 + 2 = 11 characters long. The second tag gets the same property under
    // another name, so both lists have one row and only the caption tells which node is shown.
    other.replace(other.find("\"Property1\""), 11, "\"Other\"");
    second->Properties().SetValue("Properties", other);
    // Refreshes the window before reading. Any row count other than one gives a marker that equals
    // neither expected name, so leftover or missing rows fail the comparison too.
    const auto shown = [&] {
        w->ShowView();
        return w->lvProperties->topLevelItemCount() == 1 ? w->lvProperties->topLevelItem(0)->text(0).toStdString()
                                                         : std::string("<rows>");
    };
    w->ClickNode(first);
    EXPECT_EQ(shown(), "Property1");
    w->ClickNode(second);
    EXPECT_EQ(shown(), "Other");
    w->lvProperties->setCurrentItem(w->lvProperties->topLevelItem(0));
    // The delete button follows the selected row only after a tick and a redraw. They are run by
    // hand here; otherwise the button could still be disabled and the click would have no effect.
    w->Controller().Timer1Tick();
    w->ShowView();
    ASSERT_TRUE(w->btnDelete->isEnabled());
    w->btnDelete->click();
    EXPECT_EQ(w->lvProperties->topLevelItemCount(), 0);
    EXPECT_EQ(second->Properties().Value("Properties").find("Other"), std::string::npos);
    // The other tag's property must survive, which proves that the row was deleted from the shown
    // node and not from the one selected earlier.
    EXPECT_NE(first->Properties().Value("Properties").find("Property1"), std::string::npos);
}

// Every caption of an inspector is shown whole: its column of captions is as
// wide as the row that needs most, indentation included.
void ExpectWholeCaptions(const TNodeViewView& view, const std::string& what) {
    ASSERT_TRUE(view.isVisible()) << what;
    std::vector<QModelIndex> due{QModelIndex()};
    int rows = 0;
    while (!due.empty()) {
        const QModelIndex parent = due.back();
        due.pop_back();
        for (int row = 0; row < view.model()->rowCount(parent); ++row) {
            const QModelIndex index = view.model()->index(row, 0, parent);
            const QString caption = index.data().toString();
            const int needed = view.fontMetrics().horizontalAdvance(caption);
            // In the tree column visualRect starts after the indentation, so its width is the room
            // really left for the text.
            EXPECT_GE(view.visualRect(index).width(), needed) << what << ": " << caption.toStdString();
            ++rows;
            if (view.isExpanded(index)) due.push_back(index);
        }
    }
    // Guards against an empty or collapsed inspector, for which the loop would check next to
    // nothing and pass.
    EXPECT_GT(rows, 3) << what;
}

TEST_F(Program, InspectorsAndTheListHeadingsShowTheirCaptionsWhole) {
    auto w = Open();
    DriverConstructor& c = w->Controller();
    w->ClickNode(c.ProtocolNode());
    Apply(*w, [](NodeEditBuffers& e) { e.NodeKinds = 0x1 | 0x2 | 0x4; });
    w->ClickNode(c.ProtocolNode());
    QApplication::processEvents();
    const auto* inspector = w->findChild<TNodeViewView*>();
    ASSERT_NE(inspector, nullptr);
    ExpectWholeCaptions(*inspector, "protocol");
    qrvtest::SaveScreenshot(*w, "Tdriverconstructor-protocol-inspector.png");

    TreeNode* statics = c.ProtocolNode()->FirstChild()->LastChild();
    w->ClickNode(statics);
    w->tbAddSubDevice->trigger();
    QApplication::processEvents();
    ExpectWholeCaptions(*w->findChild<TNodeViewView*>(), "subdevice");
    QHeaderView* headings = w->lvProperties->header();
    // A heading's size hint is the width its text and margins need, so a narrower section would
    // cut the text.
    for (int column = 0; column < w->lvProperties->columnCount(); ++column)
        EXPECT_GE(headings->sectionSize(column), headings->sectionSizeHint(column))
            << w->lvProperties->headerItem()->text(column).toStdString();
    qrvtest::SaveScreenshot(*w, "Tdriverconstructor-subdevice-inspector.png");

    TUiSteps steps;
    steps.OnModal<TpcfChooseTypeProperty>([](TpcfChooseTypeProperty* form) {
        // The step runs as soon as the form is up, so pending layout events are handled before the
        // widths are measured. The form is then left with its No button.
        QApplication::processEvents();
        ExpectWholeCaptions(*form->findChild<TNodeViewView*>(), "property type");
        qrvtest::SaveScreenshot(*form, "TpcfChooseTypeProperty.png");
        form->btnNo->click();
    });
    w->btnAddOptionProperty->click();
    EXPECT_TRUE(steps.Done());
}

// The window's New and Open, by toolbar and menu, ask before unsaved work
// would go; Cancel keeps it.
TEST_F(Program, NewAndOpenAskFirstAndCancelKeepsTheWork) {
    // Fake dialogs are used so that a command that got past the question would leave a trace in
    // openFolders instead of stopping the test in a real file dialog.
    auto w = Open(true);
    DriverConstructor& c = w->Controller();
    TreeNode* statics = c.ProtocolNode()->FirstChild()->LastChild();
    w->ClickNode(statics);
    w->tbAddTag->trigger();
    messages.threeWay = QuestionAnswer::Cancel;
    for (QAction* command : {w->tbNewProtocol, w->mmCreate, w->tbOpenProtocol, w->mmOpen}) {
        // Cleared for each command, so every one of the four must ask exactly once by itself.
        messages.asked.clear();
        command->trigger();
        EXPECT_EQ(messages.asked, std::vector<std::string>{"Файл изменен! Сохранить?"})
            << command->objectName().toStdString();
        EXPECT_EQ(statics->ChildCount(), 1u) << command->objectName().toStdString();
    }
    EXPECT_TRUE(dialogs.openFolders.empty());
}

TEST_F(Program, EditingStateLocksTheTreeUntilApplyOrCancel) {
    auto w = Open();
    w->ClickNode(w->Controller().ProtocolNode()->FirstChild());
    // Reporting a change is enough to enter the editing state; no value has to differ. The buttons
    // follow later, hence the wait.
    w->Controller().NodeViewChanged();
    QTRY_Wait([&] { return w->btnCancel->isEnabled(); });
    EXPECT_FALSE(w->Tree()->isEnabled());
    EXPECT_FALSE(w->tbSaveProtocol->isEnabled());
    w->btnCancel->click();
    EXPECT_TRUE(w->Tree()->isEnabled());
    EXPECT_FALSE(w->btnChange->isEnabled());
}

TEST_F(Program, WithoutATemporaryFileThePageIsNotEdited) {
    auto w = Open();
    const char* old = getenv("TMPDIR");
    // The value is copied at once because setenv may invalidate the pointer that getenv returned.
    // Afterwards the pointer serves only to tell an unset variable from an empty one.
    const std::string saved = old ? old : "";
    setenv("TMPDIR", (temp / "missing").c_str(), 1);
    const PageLines before = w->Controller().Document().Pages[LicenceText];
    w->tbEditLicenze->trigger();
    // The environment belongs to the whole process, so it is put back before the checks; otherwise
    // later tests would look for temporary files in a missing folder.
    if (old) setenv("TMPDIR", saved.c_str(), 1);
    else unsetenv("TMPDIR");
    EXPECT_EQ(messages.shown, std::vector<std::string>{"Не удалось создать временный файл"});
    EXPECT_EQ(w->Controller().Document().Pages[LicenceText], before);
    // The failure must come before the editor opens: no modal form may be left waiting.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(Program, F1TellsThatNoHelpCanBeShown) {
    auto w = Open();
    QAction* help = w->findChild<QAction*>("actHelp");
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->shortcut(), QKeySequence(Qt::Key_F1));
    // The action is triggered directly and its key is checked separately, so the test does not
    // depend on which widget has the focus.
    help->trigger();
    EXPECT_EQ(messages.shown, std::vector<std::string>{"Невозможно отобразить файл помощи (HHCTRL.OCX)"});
}

TEST_F(Program, AboutShowsTheVersionAndClosesOnItsLabel) {
    TAboutForm about(ProgramServices{nullptr, &messages}, "1.2.0.0");
    EXPECT_EQ(about.Label1->text(), "ver 1.2.0.0");
    EXPECT_EQ(about.size(), QSize(399, 377));
    EXPECT_TRUE(about.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(TAboutForm(ProgramServices{}, "").Label1->text(), "ver ");
    about.show();
    // Only a release is sent, without a press before it, because the labels act on the release.
    // The same event object serves both labels: the first answers with a message, the second
    // closes the form.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(about.Label4, &release);
    EXPECT_EQ(messages.shown, std::vector<std::string>{"Ну чего ты тыкаешь сюда? Не видишь кода нету :)"});
    QApplication::sendEvent(about.NLabel, &release);
    EXPECT_FALSE(about.isVisible());
}

// At the designed size every toolbar command has its own visible button
// inside the bar, none behind the overflow arrow; Undo and Redo work
// through theirs.
TEST_F(Program, EveryToolbarCommandIsReachableAtTheDesignedSize) {
    auto w = Open();
    DriverConstructor& c = w->Controller();
    w->ClickNode(c.ProtocolNode()->FirstChild()->FirstChild());
    w->tbAddTag->trigger();  // a dynamic tag: the template command is shown too
    QApplication::processEvents();
    // The bar's room depends on the window width, so the checks below mean something only at
    // exactly this size.
    ASSERT_EQ(w->size(), QSize(981, 653));
    auto* bar = w->findChild<QToolBar*>("ToolBar1");
    ASSERT_NE(bar, nullptr);
    for (QAction* command : {w->tbNewProtocol, w->tbOpenProtocol, w->tbSaveProtocol, w->tbSaveProtocolAs,
                             w->tbAddDevice, w->tbAddSubDevice, w->tbAddGroup, w->tbAddTag, w->tbUndo, w->tbRedo,
                             w->tbEditLicenze, w->tbEditDescriptionProtocol, w->tbEditDescriptionDriver,
                             w->tbEditTemplateImport, w->tbCodeGeneration}) {
        QWidget* button = bar->widgetForAction(command);
        ASSERT_NE(button, nullptr) << command->objectName().toStdString();
        EXPECT_TRUE(button->isVisible()) << command->objectName().toStdString();
        // A child's geometry is given in its parent's coordinates, so it can be compared with the
        // bar's own rectangle. A button that sticks out even partly fails.
        EXPECT_TRUE(bar->rect().contains(button->geometry())) << command->objectName().toStdString();
        EXPECT_EQ(button->toolTip(), command->text()) << command->objectName().toStdString();
        EXPECT_FALSE(command->icon().isNull()) << command->objectName().toStdString();
    }
    // This is the object name Qt gives to the toolbar's overflow button; if it shows, some command
    // did not fit.
    for (QToolButton* arrow : bar->findChildren<QToolButton*>("qt_toolbar_ext_button"))
        EXPECT_FALSE(arrow->isVisible());
    EXPECT_EQ(w->lvProperties->headerItem()->text(0), "Название");
    qrvtest::SaveScreenshot(*w, "Tdriverconstructor-981x653.png");

    const size_t tags = c.ProtocolNode()->FirstChild()->FirstChild()->ChildCount();
    // Undo becomes available on a tick and is drawn by ShowView. Both are called by hand, here and
    // again before Redo, because a click on a disabled button is ignored.
    w->Controller().Timer1Tick();
    w->ShowView();
    auto* undo = qobject_cast<QToolButton*>(bar->widgetForAction(w->tbUndo));
    ASSERT_NE(undo, nullptr);
    ASSERT_TRUE(undo->isEnabled());
    undo->click();
    // The group is looked up from the protocol node again after each step, so the count does not
    // depend on a node pointer surviving the undo.
    EXPECT_EQ(c.ProtocolNode()->FirstChild()->FirstChild()->ChildCount(), tags - 1);
    w->Controller().Timer1Tick();
    w->ShowView();
    qobject_cast<QToolButton*>(bar->widgetForAction(w->tbRedo))->click();
    EXPECT_EQ(c.ProtocolNode()->FirstChild()->FirstChild()->ChildCount(), tags);
}

// A group the author collapsed stays collapsed while the timers tick and
// other commands run, rebuilding ones included; the scroll stays too.
TEST_F(Program, TheTreeKeepsTheAuthorsExpansionAcrossTicksAndCommands) {
    auto w = Open();
    DriverConstructor& c = w->Controller();
    TreeNode* statics = c.ProtocolNode()->FirstChild()->LastChild();
    w->ClickNode(statics);
    w->tbAddGroup->trigger();
    TreeNode* group = c.CurrentNode();
    for (int i = 0; i < 3; ++i) w->tbAddTag->trigger();
    w->ClickNode(statics);
    w->tbAddGroup->trigger();
    TreeNode* other = c.CurrentNode();
    w->ClickNode(group);
    w->Tree()->setFocus();
    // The index is asked for again at each later check instead of being kept, since a model index
    // may stop being valid once the model changes.
    const QModelIndex index = w->TreeModel()->IndexOf(group);
    ASSERT_TRUE(w->Tree()->isExpanded(index));
    Key(*w, Qt::Key_Left);  // the tree's own key: the current group closes
    ASSERT_FALSE(w->Tree()->isExpanded(w->TreeModel()->IndexOf(group)));

    // Here the real timers run, unlike in tests that call Timer1Tick themselves. The event loop is
    // kept going for 1.2 seconds so that an automatic refresh gets its chance to reopen the group.
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(1200)) {
        QApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_FALSE(w->Tree()->isExpanded(w->TreeModel()->IndexOf(group))) << "after two ticks of Timer1";
    w->ClickNode(other);
    w->tbAddTag->trigger();  // a command that changes the tree's shape elsewhere
    Apply(*w, [](NodeEditBuffers& e) { e.Tag.Name = "Renamed"; });
    EXPECT_EQ(NodeNameInTree(other->FirstChild()), "Renamed");
    // One group must stay closed while the other stays open, so neither expanding everything nor
    // collapsing everything during a rebuild would pass.
    EXPECT_FALSE(w->Tree()->isExpanded(w->TreeModel()->IndexOf(group)));
    EXPECT_TRUE(w->Tree()->isExpanded(w->TreeModel()->IndexOf(other)));
    QApplication::processEvents();
    qrvtest::SaveScreenshot(*w, "Tdriverconstructor-collapsed-group.png");
}

// A node that becomes current is scrolled into view, and the view stays
// where the author left it while nothing changes.
TEST_F(Program, TheCurrentNodeIsScrolledIntoView) {
    auto w = Open();
    DriverConstructor& c = w->Controller();
    TreeNode* statics = c.ProtocolNode()->FirstChild()->LastChild();
    w->ClickNode(statics);
    w->tbAddGroup->trigger();
    w->tbAddTag->trigger();
    TreeNode* top = c.CurrentNode();
    w->ClickNode(statics);
    w->tbAddGroup->trigger();
    TreeNode* group = c.CurrentNode();
    w->Run([&] {
        for (int i = 0; i < 2000; ++i) {
            // Each added tag becomes current, so the group is selected again every time. The 2,000
            // rows are far more than the view can hold, which pushes the first group's tag out of
            // sight.
            c.MouseDown(group, false);
            c.AddObject(AddTag);
        }
    });
    QApplication::processEvents();
    // A node counts as visible when its row overlaps the viewport, even partly. A row without a
    // rectangle overlaps nothing and counts as hidden.
    const auto visible = [&](const TreeNode* node) {
        return w->Tree()->viewport()->rect().intersects(w->Tree()->visualRect(w->TreeModel()->IndexOf(node)));
    };
    EXPECT_TRUE(visible(c.CurrentNode())) << "the last tag added";
    EXPECT_FALSE(visible(top));
    w->Run([&] { c.MouseDown(top, false); });
    QApplication::processEvents();
    EXPECT_EQ(c.CurrentNode(), top);
    EXPECT_TRUE(visible(top));
    const int scroll = w->Tree()->verticalScrollBar()->value();
    // A tick without any change must not scroll back to the current node, or the author could
    // never look at another part of the tree.
    w->Controller().Timer1Tick();
    w->ShowView();
    EXPECT_EQ(w->Tree()->verticalScrollBar()->value(), scroll);
}

// Runs the built program to its end with its data folder redirected to the given one and without
// needing a display. It returns the exit code, or -1 when the program is still running after 10
// seconds; that copy is terminated so it does not outlive the test.
int RunDrivercraft(const std::string& data, const std::vector<std::string>& args) {
    win::TProcess process;
    win::Environment environment = win::CurrentEnvironment();
    environment["PROGRAMDATA"] = data;
    environment["QT_QPA_PLATFORM"] = "offscreen";
    std::vector<std::string> argv{QRV_DRIVERCRAFT};
    argv.insert(argv.end(), args.begin(), args.end());
    EXPECT_EQ(process.Start(win::ProcessStart{QRV_DRIVERCRAFT, argv, data, environment}), 0);
    const auto exit = process.Wait(10000);
    EXPECT_TRUE(exit.has_value());
    if (!exit) process.Terminate();
    return exit ? exit->code : -1;
}

TEST(DrivercraftProcess, SwitchesEndAtOnceAndASecondCopyLeavesTheFirst) {
    TTempFolder data;
    EXPECT_EQ(RunDrivercraft(data.Path(), {"/regserver"}), 0);
    // The switch is recognised inside a longer argument and in either letter case. Neither run may
    // create the data folder, so the program must end before its normal start.
    EXPECT_EQ(RunDrivercraft(data.Path(), {"x/UNREGSERVERy"}), 0);
    EXPECT_FALSE(fs::exists(data / "Kavro"));

    win::TProcess first;
    win::Environment environment = win::CurrentEnvironment();
    environment["PROGRAMDATA"] = data.Path();
    environment["QT_QPA_PLATFORM"] = "offscreen";
    ASSERT_EQ(first.Start(win::ProcessStart{QRV_DRIVERCRAFT, {QRV_DRIVERCRAFT, "/RUN"}, data.Path(), environment}), 0);
    win::TInstanceLock probe;
    bool held = false;
    // Waits up to 500 times 10 ms, about 5 seconds, for the first copy to take its lock. The lock
    // lies in the data folder, so there is nothing to probe until that folder exists.
    for (int i = 0; i < 500 && !held; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (!fs::exists(data / "Kavro")) continue;
        held = probe.Acquire(data / "Kavro", DrivercraftMutexName) == win::InstanceLockResult::AlreadyHeld;
        // If the probe got the lock itself, it has to give it up at once, or the first copy would
        // find it taken.
        probe.Release();
    }
    ASSERT_TRUE(held);
    // The second copy must end by itself with code 0. The first must still be running after that,
    // so waiting 200 ms for it gives no exit value.
    EXPECT_EQ(RunDrivercraft(data.Path(), {}), 0);
    EXPECT_FALSE(first.Wait(200).has_value());
    first.Terminate();
    // Waits for the terminated process to be really gone before the temporary folder it uses is
    // removed.
    first.Wait(5000);
}

}  // namespace
}  // namespace qrv::drivercraft::testing
