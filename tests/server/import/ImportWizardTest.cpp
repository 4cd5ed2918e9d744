/*
 * Drives the tag import wizard through its real Qt windows and checks the device tree, the
 * messages and the wizard state that remain afterwards. The wizard calls block in nested modal
 * loops, so a test first queues its steps in a TUiSteps object and then makes the call; the steps
 * act on the windows as these come up. The fixture replaces the host: its callbacks take file
 * dialog answers from one queue and record filters, messages and progress texts, and the same
 * TImportContext carries state from window to window. A derived fixture runs the import with a
 * shell script in the place of the export utility, where no wizard window may appear.
 */
#include "import/ImportWizard.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QCursor>
#include <QToolButton>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <deque>
#include <filesystem>
#include <fstream>
#include <thread>

#include "config/JsonDocument.h"
#include "config/PropertyList.h"
#include "import/ConversionProgress.h"
#include "import/ImportReportWindows.h"
#include "import/TemplateEditor.h"
#include "import/core/ImportTemplate.h"
#include "server/import/core/ImportFixture.h"
#include "support/LayoutChecks.h"
#include "support/QtApplication.h"
#include "support/TempFolder.h"
#include "support/WidgetScreenshot.h"

namespace {

using namespace qrv::import;
using qrv::config::ObjectTree;
using qrv::config::TPropertyList;
using qrv::config::TreeNode;

TPlainTranslator translator;

// Handed out by FindPluginDeviceDescription for TESTPROTO and TestDevice. Parsed once per test in
// SetUp, it gives a tag a type, an access and an Address property.
const std::string kDescription = R"({"singletags":{"tag":{"name":"Tag","en_del":"true","en_copy":"true",
    "en_ren":"true","properties":{"_type_":)" + Def("combo", "float") + R"(,"_access_":)" + Def("combo", "ReadOnly") +
                                 R"(,"Address":)" + Def("string", "0") + "}}}}";

// The protocol's default template: the default rules, named.
std::string ProtocolTemplate(const std::string& name = "Modbus default", const std::string& extra = "") {
    TPropertyList values;
    FillDefaultTemplateValues(values, {});
    std::string text = WriteImportTemplateText("default rules", values, {});
    // The tab between colon and brace is part of the marker, so the search depends on the layout
    // that WriteImportTemplateText gives its text.
    const std::string marker = "\"Template\":\t{";
    const size_t at = text.find(marker);
    EXPECT_NE(at, std::string::npos) << text;
    // The insertion lands directly behind the opening brace, in front of the members already
    // there. The name brings its own comma, and extra has to end with one too, or the JSON breaks:
    // "UseUtil":"true", is right, the same without the last comma is not.
    text.insert(at + marker.size(), "\"Name\":\"" + name + "\"," + extra);
    EXPECT_TRUE(CheckImportTemplate(text)) << text;
    return text;
}

using qrvtest::SaveScreenshot;

// Gives null when no modal window is open or when the top one has another type. The When
// conditions rely on this: they are polled while other windows, such as the check list, may be on
// top.
template <class T>
T* Modal() {
    return qobject_cast<T*>(QApplication::activeModalWidget());
}

// Runs an action after the current step: a click that opens a nested
// window must not run inside a step.
void Later(std::function<void()> act) { QTimer::singleShot(0, std::move(act)); }

// Builds a small server tree and a host made of lambdas for each test. The lambdas capture this
// and write to the members below, so a test reads there what the wizard asked and said, and steers
// the file dialogs by filling answers.
class ImportWizard : public ::testing::Test {
protected:
    void SetUp() override {
        // Comes first because Qt needs its application object before the first widget is created,
        // and the next line creates one.
        TestApplication();
        mainFormHolder = std::make_unique<QWidget>();
        context.Host.MainForm = mainFormHolder.get();
        description = qrv::config::ParseJson(kDescription);
        // Dev1 is the device that receives the tags. Its Endpoint property is the one that the
        // utility template of AutomaticImport names as DeviceProperty.
        device = AddDeviceTree(tree, {"Category=Device", "NameInTree=Dev1", "TypeDevice=PLUGIN",
                                      "SubTypeDevice=TESTPROTO", "NameDevice=TestDevice", "NodeId=d1",
                                      "PluginProperties={\"TESTPROTO\":{\"properties\":{\"Endpoint\":" + Def("string", "e") + "}}}"});
        // AddDeviceTree returns the device itself, so the nodes above it are reached through its
        // parents.
        bus = device->Parent();
        server = bus->Parent();
        // A second device behind Dev1 makes a rebuild visible: the rebuilt Dev1 is added at the
        // end, which turns the order Dev1, Dev2 into Dev2, Dev1.
        TreeNode* other = tree.AddChild(bus);
        other->Properties() = TPropertyList({"Category=Device", "NameInTree=Dev2"});
        TImportWizardHost& host = context.Host;
        host.Translator = &translator;
        host.ShowServerMessage = [this](const std::string& text) { messages.push_back(text); };
        host.OpenFileName = [this](const TImportFileRequest& request) {
            requests.push_back(request.Filter);
            // With no answer queued the dialog returns an empty path, the same as a cancelled one,
            // so a test that expects no dialog needs no preparation.
            if (answers.empty()) return std::string();
            std::string answer = answers.front();
            answers.pop_front();
            return answer;
        };
        // The copied lambda captures the same this, so open and save dialogs share one queue of
        // answers and one list of requests.
        host.SaveFileName = host.OpenFileName;
        host.MainTree = &tree;
        host.CurrentTreeNode = [this] { return device; };
        host.Transfer.RemoveTreeNode = [this](TreeNode* node) { tree.DeleteNode(node); };
        // The pointer returned stays owned by the description member, which therefore has to live
        // as long as the wizard may use it. A different protocol or type gets null.
        host.FindPluginDeviceDescription = [this](std::string_view protocol, std::string_view type) -> const cJSON* {
            return protocol == "TESTPROTO" && type == "TestDevice" ? description.get() : nullptr;
        };
        host.DataFolder = folder.Path();
        host.ProgressShown = [this](const std::string& text) { progress.push_back(text); };
        // Reappears in the template name field as "Шаблон импорта - по умолчанию" when a form is
        // opened on a template without a comment.
        context.State.TemplateDisplayName = "по умолчанию";
    }

    std::string WriteCsv(const std::string& name, const std::string& text) {
        const std::string path = (folder / name);
        // Binary mode keeps the \r\n of the test data as written on all platforms. The temporary
        // stream closes at the end of the statement, so the file is complete before its path is
        // returned.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    // Reads one column of the top-level rows from top to bottom, so a whole list can be compared
    // with a single vector; child items are not visited.
    static std::vector<std::string> Cells(QTreeWidget* list, int column) {
        std::vector<std::string> cells;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            cells.push_back(list->topLevelItem(i)->text(column).toStdString());
        return cells;
    }

    TTempFolder folder;
    qrv::config::JsonPtr description;
    // Owns the nodes that server, bus and device point to. An import may delete the device node,
    // so after a successful run the tests look the device up again through bus instead of using
    // the old pointer.
    ObjectTree tree;
    TreeNode* server = nullptr;
    TreeNode* bus = nullptr;
    TreeNode* device = nullptr;
    // Declared before context, which holds a plain pointer to this widget in Host.MainForm;
    // members are destroyed in reverse order, so the widget outlives the context.
    std::unique_ptr<QWidget> mainFormHolder;
    TImportContext context;
    std::vector<std::string> messages;
    std::vector<std::string> progress;
    // The file filters the wizard asked with, in order of the calls; the number of entries also
    // tells how many dialogs were opened.
    std::vector<std::string> requests;
    // Consumed from the front, one entry per dialog. Tests assign the whole queue, which also
    // drops answers left over from an earlier action.
    std::deque<std::string> answers;
};

// Two good rows and one without a name. "Boiler.Temp" becomes the tag Temp in a group Boiler,
// "Line1{s}P" the tag P in a subdevice Line1. The type float and the access ReadOnly are there to
// differ from the default template, whose constants int16 and ReadWrite must win.
const char* kCsv = "Name;DataType;Access;Comment\r\nBoiler.Temp;float;ReadOnly;t\r\nLine1{s}P;int16;ReadWrite;p\r\n"
                   ";int16;ReadWrite;x\r\n";

TEST_F(ImportWizard, TemplateListsThatRefuseTheWizardOpenNoWindow) {
    // A null list stands for a protocol without templates and leads to the first of the two
    // messages expected below.
    RunTagImportWizard(context, "Modbus", "TestDevice", nullptr, false);
    std::string third = ProtocolTemplate();
    // Seven characters are "IDENT" with its two quotes. Renaming the key spoils just the third
    // template; the two good ones before it must not be enough to open the wizard.
    third.replace(third.find("\"IDENT\""), 7, "\"NAME\"");
    const std::vector<std::string> three{"a=" + ProtocolTemplate(), "b=" + ProtocolTemplate(), "c=" + third};
    RunTagImportWizard(context, "Modbus", "TestDevice", &three, false);
    EXPECT_EQ(messages, (std::vector<std::string>{"Шаблоны не определены-Modbus", "Ошибка в шаблоне"}));
    EXPECT_TRUE(context.ShownOnScreen.empty());
}

TEST_F(ImportWizard, StepOneShowsTheFirstTemplateAndKeepsAChosenFile) {
    const std::vector<std::string> templates{"a=" + ProtocolTemplate(), "b=" + ProtocolTemplate("second")};
    const std::string csv = WriteCsv("t.csv", kCsv);
    TUiSteps steps;
    steps.OnModal<TfrmImportFromCSVST1>([&](TfrmImportFromCSVST1* form) {
        EXPECT_EQ(form->windowTitle(), "Мастер импорта. 1 из 3 . Выбор файла и шаблона.");
        EXPECT_EQ(form->size(), QSize(695, 542));
        EXPECT_EQ(form->tedTemplateName->text(), "Modbus default");
        EXPECT_EQ(Cells(form->lvTemplate, 0),
                  (std::vector<std::string>{"Идентификатор", "Тип данных", "Доступ", "Комментарий"}));
        // A rule that takes a CSV field shows the column name here and "..." as its constant; a
        // rule with a constant shows dashes here and the constant in the next column.
        EXPECT_EQ(Cells(form->lvTemplate, 1), (std::vector<std::string>{"Name", " --- ", " --- ", " --- "}));
        EXPECT_EQ(Cells(form->lvTemplate, 2), (std::vector<std::string>{"...", "int16", "ReadWrite", " "}));
        EXPECT_FALSE(form->btnMore->isEnabled());
        // The first click gets the path, the second an empty string, which stands for a cancelled
        // dialog and must leave the chosen file in place.
        answers = {csv, ""};
        form->btnOpenFile->click();
        EXPECT_EQ(form->tedFileName->text(), "t.csv");
        EXPECT_TRUE(form->btnMore->isEnabled());
        SaveScreenshot(*form, "ImportStep1.png");
        form->btnOpenFile->click();  // cancelled
        EXPECT_EQ(form->tedFileName->text(), "t.csv");
        EXPECT_TRUE(form->btnMore->isEnabled());
        EXPECT_EQ(requests, (std::vector<std::string>{"CSV Files (*.csv)", "CSV Files (*.csv)"}));
        answers = {(folder / "missing.csv")};
        form->btnOpenFile->click();
        EXPECT_EQ(form->tedFileName->text(), "t.csv") << "a file that does not exist changes nothing";
        // Picked just before leaving the step, so that the next window can prove the choice was
        // stored in the shared state.
        form->cbDelimiter->setCurrentText("tab");
        Later([form] { form->btnMore->click(); });
    });
    steps.OnModal<TfrmImportFromCSVST2>([&](TfrmImportFromCSVST2* form) {
        EXPECT_EQ(context.State.ImportDelimiterText, "tab");
        Later([form] { form->btnBack->click(); });
    });
    // Going back opens step one a second time, which is why it needs a step of its own. File and
    // template must have come back from the state, as nothing is chosen here.
    steps.OnModal<TfrmImportFromCSVST1>([&](TfrmImportFromCSVST1* form) {
        EXPECT_EQ(form->tedFileName->text(), "t.csv");
        EXPECT_EQ(form->tedTemplateName->text(), "Modbus default");
        EXPECT_EQ(context.State.ImportCsvPath, csv);
        form->btnNo->click();
    });
    // Blocks until the last step closes the wizard. The steps capture locals by reference, so
    // these have to be declared before this call and outlive it.
    RunTagImportWizard(context, "TESTPROTO", "TestDevice", &templates, false);
    EXPECT_TRUE(steps.Done());
    EXPECT_EQ(context.ShownOnScreen,
              (std::vector<std::string>{"frmImportFromCSVST1", "frmImportFromCSVST2", "frmImportFromCSVST1"}));
    EXPECT_TRUE(context.State.Step1Place.Remembered());
}

TEST_F(ImportWizard, TemplateButtonsOfStepOne) {
    const std::vector<std::string> templates{"a=" + ProtocolTemplate()};
    const std::string unnamed = (folder / "mine.uit");
    qrv::config::TPropertyList values;
    FillDefaultTemplateValues(values, {});
    // The single value that differs from the default template. The list shows it as float in place
    // of int16, which tells the opened file from the default after opening and after the reset.
    values.SetValue("DATATYPE_Value", "float");
    ASSERT_TRUE(SaveImportTemplateFile(unnamed, WriteImportTemplateText("file comment", values, {})));
    const std::string broken = (folder / "broken.uit");
    // Valid JSON that the template check still refuses; the file can be read, so the message comes
    // from its content.
    ASSERT_TRUE(SaveImportTemplateFile(broken, R"({"Template":{"Properties":{"IDENT":{}}}})"));
    TUiSteps steps;
    steps.OnModal<TfrmImportFromCSVST1>([&](TfrmImportFromCSVST1* form) {
        // The buttons are enabled and disabled by the timer handler. Calling it directly brings
        // them up to date at once, without waiting for a real tick.
        form->Timer1Timer();
        EXPECT_FALSE(form->btnEditTemplate->isEnabled()) << "the default template is not edited";
        answers = {broken};
        form->btnOpenTemplate->click();
        // A refused file must change nothing: the message appears and the former template stays in
        // the window.
        EXPECT_EQ(messages, std::vector<std::string>{"Ошибка в шаблоне"});
        EXPECT_EQ(form->tedTemplateName->text(), "Modbus default");
        answers = {unnamed};
        form->btnOpenTemplate->click();
        EXPECT_EQ(requests.back(), "Файлы конфигурации (*.uit)");
        EXPECT_EQ(form->tedTemplateName->text(), "") << "a file without Name shows no name";
        EXPECT_EQ(form->teComment->text(), "file comment");
        EXPECT_EQ(form->lvTemplate->topLevelItem(1)->text(2), "float");
        EXPECT_EQ(context.State.TemplateFilePath, unnamed);
        EXPECT_FALSE(context.State.DefaultTemplateInUse);
        form->Timer1Timer();
        EXPECT_TRUE(form->btnEditTemplate->isEnabled());
        form->btnResetTemplate->click();
        EXPECT_EQ(form->tedTemplateName->text(), "Modbus default");
        // A reset clears the file path and sets the default flag together; one without the other
        // would leave the state contradicting itself.
        EXPECT_EQ(context.State.TemplateFilePath, "");
        EXPECT_TRUE(context.State.DefaultTemplateInUse);
        EXPECT_EQ(form->lvTemplate->topLevelItem(1)->text(2), "int16");
        form->btnNo->click();
    });
    RunTagImportWizard(context, "TESTPROTO", "TestDevice", &templates, false);
    EXPECT_TRUE(steps.Done());
}

TEST_F(ImportWizard, ATemplateWithoutCommentKeepsTheListButTakesUseUtil) {
    // Has no "Comment" and spells UseUtil with a capital T. The form takes the text "True" over as
    // it is, but does not treat it as the "true" that marks a utility template, so PendingOpen
    // stays false.
    const std::string noComment =
        R"({"Template":{"Name":"n","UseUtil":"True","Util":"u","Properties":{"IDENT":{}}}})";
    const std::string csv = WriteCsv("t.csv", kCsv);
    TUiSteps steps;
    steps.OnModal<TfrmImportFromCSVST1>([&](TfrmImportFromCSVST1* form) {
        EXPECT_EQ(form->tedTemplateName->text(), "Шаблон импорта - по умолчанию");
        EXPECT_EQ(form->lvTemplate->topLevelItemCount(), 0);
        EXPECT_EQ(form->UseUtil, "True");
        EXPECT_EQ(form->Util, "u");
        EXPECT_FALSE(form->PendingOpen) << "\"True\" is no utility template";
        // The operator chooses the file.
        answers = {csv};
        form->btnOpenFile->click();
        EXPECT_EQ(requests, std::vector<std::string>{"CSV Files (*.csv)"});
        EXPECT_EQ(context.State.ImportCsvPath, csv);
        form->ShowImportTemplate(ProtocolTemplate(), "");
        // ProtocolTemplate has no UseUtil here, so showing it must put the field back to "false"
        // instead of keeping the "True" of the template before.
        EXPECT_EQ(form->UseUtil, "false");
        form->btnNo->click();
    });
    // Set by hand because the form is built directly in this test, without RunTagImportWizard to
    // prepare the state.
    context.State.CurrentTemplateText = noComment;
    context.State.DefaultTemplateEntry = "x=" + noComment;
    // The entry applies the first template itself; a form made here shows
    // a template without "Comment".
    TfrmImportFromCSVST1 form(context, false);
    RunModalLoop(form);
    EXPECT_TRUE(steps.Done());
}

TEST_F(ImportWizard, ANormalImportEndToEnd) {
    const std::vector<std::string> templates{"a=" + ProtocolTemplate()};
    const std::string csv = WriteCsv("t.csv", kCsv);
    // Neither QDialog::Accepted nor QDialog::Rejected, so a dialog that never reported its end
    // cannot pass for either.
    int stepOneResult = -1;
    TUiSteps steps;
    steps.OnModal<TfrmImportFromCSVST1>([&](TfrmImportFromCSVST1* form) {
        // Caught through the signal because the form can no longer be asked once the wizard has
        // returned.
        QObject::connect(form, &QDialog::finished, [&](int r) { stepOneResult = r; });
        answers = {csv};
        form->btnOpenFile->click();
        Later([form] { form->btnMore->click(); });
    });
    steps.OnModal<TImportCheckListForm>([&](TImportCheckListForm* form) {
        // The list counts lines of the file, header included: the header is 1, Boiler.Temp 2,
        // Line1{s}P 3, and the row without a name 4.
        EXPECT_EQ(Cells(form->List(), 0), std::vector<std::string>{"4"});
        form->OkButton()->click();
    });
    // Being the top window is not enough, since the rows are still being prepared then. The
    // running timer marks step two as ready, and asking for the top window keeps the step from
    // acting beneath the check list.
    steps.When([] { return Modal<TfrmImportFromCSVST2>() && Modal<TfrmImportFromCSVST2>()->Timer1.isActive(); },
               [&] {
                   TfrmImportFromCSVST2* form = Modal<TfrmImportFromCSVST2>();
                   EXPECT_EQ(form->windowTitle(), "Мастер импорта. 2 из 3 . Выбор cтрок для импорта.");
                   EXPECT_EQ(form->size(), QSize(890, 680));
                   ASSERT_EQ(form->lvCSV->Model()->Rows.size(), 3u);
                   form->Timer1Timer();
                   EXPECT_FALSE(form->btnMove->isEnabled());
                   EXPECT_FALSE(form->btnUndo->isEnabled());
                   form->btnSelectAll->click();
                   // Two of the three rows: the one in error is passed over and stays behind in
                   // the CSV list after the move.
                   EXPECT_EQ(form->lvCSV->SelectedCount(), 2);
                   // Selection, move and undo change the lists at once, but the buttons follow at
                   // the next tick. A tick is needed before each check of a button, and before a
                   // click too, because Qt ignores click() on a disabled button.
                   form->Timer1Timer();
                   EXPECT_TRUE(form->btnMove->isEnabled());
                   EXPECT_FALSE(form->btnOk->isEnabled());
                   form->btnMove->click();
                   EXPECT_EQ(form->lvTags->Model()->Rows.size(), 2u);
                   EXPECT_EQ(form->lvCSV->Model()->Rows.size(), 1u);
                   form->Timer1Timer();
                   EXPECT_TRUE(form->btnOk->isEnabled());
                   form->btnUndo->click();
                   EXPECT_EQ(form->lvTags->Model()->Rows.size(), 0u);
                   form->Timer1Timer();
                   EXPECT_TRUE(form->btnRedo->isEnabled());
                   form->btnRedo->click();
                   // An assertion that stops the step, because the next check indexes the first
                   // row and would read past the end of an empty list.
                   ASSERT_EQ(form->lvTags->Model()->Rows.size(), 2u);
                   // The CSV says float and ReadOnly for this row. The template reads just the
                   // name from the file, so the constants int16 and ReadWrite and a blank comment
                   // arrive.
                   EXPECT_EQ(form->lvTags->Model()->Rows[0].Cells,
                             (std::vector<std::string>{"Boiler.Temp", "int16", "ReadWrite", " "}));
                   form->Timer1Timer();
                   // The rows' cells whole in both lists, as in the shot.
                   ExpectColumnsWhole(*form->lvCSV);
                   ExpectColumnsWhole(*form->lvTags);
                   SaveScreenshot(*form, "ImportStep2.png");
                   form->btnOk->click();
               });
    RunTagImportWizard(context, "TESTPROTO", "TestDevice", &templates, false);
    EXPECT_TRUE(steps.Done());
    EXPECT_EQ(stepOneResult, QDialog::Accepted);
    EXPECT_TRUE(context.State.WizardFinished);
    // The import replaces the device with a new node at the end of the bus, so it is found here
    // and not through the device member.
    TreeNode* rebuilt = bus->LastChild();
    EXPECT_EQ(rebuilt->Properties().Value("NameInTree"), "Dev1");
    EXPECT_EQ(Children(bus), (std::vector<std::string>{"Device:Dev2", "Device:Dev1"}));
    EXPECT_EQ(Children(rebuilt), (std::vector<std::string>{"SubDevice:Line1", "Group:Boiler"}));
    EXPECT_EQ(Children(rebuilt->Child(1)), std::vector<std::string>{"Teg:Temp"});
    EXPECT_EQ(Children(rebuilt->Child(0)), std::vector<std::string>{"Teg:P"});
    // The streamed text is evaluated only when the check fails, so front() is not reached with an
    // empty vector.
    EXPECT_TRUE(messages.empty()) << messages.front();
    EXPECT_TRUE(progress.empty()) << "no panel in a normal run";
}

TEST_F(ImportWizard, StepTwoUndoRingMissingFileAndRowsAllInError) {
    const std::string text = ProtocolTemplate();
    context.State.DefaultTemplateEntry = "TESTPROTO=" + text;
    // The data rows have one cell under a header of two, and are still loaded as two ordinary
    // rows.
    const std::string csv = WriteCsv("t.csv", "Name;X\r\na\r\nb\r\n");
    TUiSteps steps;
    steps.When([] { return Modal<TfrmImportFromCSVST2>() && Modal<TfrmImportFromCSVST2>()->Timer1.isActive(); },
               [&] {
                   TfrmImportFromCSVST2* form = Modal<TfrmImportFromCSVST2>();
                   const TImportRows opening = form->lvCSV->Model()->Rows;
                   ASSERT_EQ(opening.size(), 2u);
                   for (int i = 0; i < 2; ++i) {
                       // Index 0 is right in both rounds: once the first row has moved away, the
                       // second one takes its place. ClearAndSelect drops what was selected
                       // before, so one row moves per round and two undo entries arise.
                       form->lvCSV->selectionModel()->select(form->lvCSV->Model()->index(0, 0),
                                                             QItemSelectionModel::ClearAndSelect |
                                                                 QItemSelectionModel::Rows);
                       // Calls the handler itself, because the button is enabled by the timer
                       // tick, which has not run since the selection changed.
                       form->btnMoveClick();
                   }
                   EXPECT_EQ(form->lvTags->Model()->Rows.size(), 2u);
                   for (int i = 0; i < 2; ++i) {
                       form->Timer1Timer();
                       EXPECT_TRUE(form->btnUndo->isEnabled());
                       form->btnUndo->click();
                   }
                   form->Timer1Timer();
                   EXPECT_FALSE(form->btnUndo->isEnabled());
                   TImportRows now = form->lvCSV->Model()->Rows;
                   // Moving and undoing may leave a different selection, which is not what this
                   // check is about, so the flag is cleared on both sides before the rows are
                   // compared.
                   for (auto& row : now) row.Selected = false;
                   TImportRows expected = opening;
                   for (auto& row : expected) row.Selected = false;
                   EXPECT_EQ(now, expected);
                   EXPECT_TRUE(form->lvTags->Model()->Rows.empty());
                   form->btnNo->click();
               });
    RunImportStep2(context, text, "", csv, false);
    EXPECT_TRUE(context.State.WizardCancelled);
    ASSERT_TRUE(context.State.Step2Place.Remembered());
    // A place no window would take by itself, written into the state to prove that the next window
    // reads it from there.
    context.State.Step2Place = {30, 40, 900, 690};
    const TWindowPlace left = context.State.Step2Place;

    // A missing file: back at the next tick, without a message.
    bool back = false;
    TUiSteps missing;
    missing.When([] { return Modal<TfrmImportFromCSVST2>() && Modal<TfrmImportFromCSVST2>()->Timer1.isActive(); },
                 [&] {
                     TfrmImportFromCSVST2* form = Modal<TfrmImportFromCSVST2>();
                     EXPECT_EQ(form->geometry(), QRect(left.Left, left.Top, left.Width, left.Height))
                         << "reopened where it was left";
                     EXPECT_TRUE(form->BackFlag);
                     // Records whether the window closed with Accepted, which together with two
                     // unset wizard flags means going back to step one.
                     QObject::connect(form, &QDialog::finished, [&](int r) { back = r == QDialog::Accepted; });
                     form->Timer1Timer();
                 });
    RunImportStep2(context, text, "", (folder / "none.csv"), false);
    EXPECT_TRUE(back);
    // The run before left this flag set, so the value false also shows that a new run clears it.
    EXPECT_FALSE(context.State.WizardCancelled);
    EXPECT_FALSE(context.State.WizardFinished);
    EXPECT_TRUE(messages.empty());

    // Every row in error.
    const std::string bad = WriteCsv("bad.csv", "Name\r\n0\r\nx&y\r\n");
    TUiSteps allBad;
    allBad.OnModal<TImportCheckListForm>([](TImportCheckListForm* form) { form->OkButton()->click(); });
    allBad.When([] { return Modal<TfrmImportFromCSVST2>() && Modal<TfrmImportFromCSVST2>()->Timer1.isActive(); },
                [&] {
                    TfrmImportFromCSVST2* form = Modal<TfrmImportFromCSVST2>();
                    // Selecting all with nothing but bad rows selects none, and the move button
                    // has to stay disabled after the tick.
                    form->btnSelectAll->click();
                    form->Timer1Timer();
                    EXPECT_EQ(form->lvCSV->SelectedCount(), 0);
                    EXPECT_FALSE(form->btnMove->isEnabled());
                    form->btnNo->click();
                });
    RunImportStep2(context, text, "", bad, false);
    EXPECT_TRUE(allBad.Done());
}

TEST_F(ImportWizard, StepTwoCaptionsAndATemplateWithoutComment) {
    // The keys are in mixed case, such as "idEnt" and "DataType", and must still find their
    // captions. The comment is empty but present, which is enough for the template to be accepted.
    std::string text = R"({"Template":{"Comment":"","Properties":{
        "idEnt":{"IsField":"true","Field":"Name","IsScript":"false","Script":"","IsValue":"false","Value":""},
        "DataType":{"IsField":"false","Field":"","IsScript":"false","Script":"","IsValue":"true","Value":"int16"},
        "ACCESS":{"IsField":"false","Field":"","IsScript":"false","Script":"","IsValue":"true","Value":"ReadWrite"},
        "COMMENT":{"IsField":"false","Field":"","IsScript":"false","Script":"","IsValue":"true","Value":" "}}}})";
    context.State.DefaultTemplateEntry = "TESTPROTO=" + ProtocolTemplate();
    const std::string csv = WriteCsv("t.csv", "Name\r\na\r\n");
    TUiSteps steps;
    steps.When([] { return Modal<TfrmImportFromCSVST2>() && Modal<TfrmImportFromCSVST2>()->Timer1.isActive(); },
               [&] {
                   TfrmImportFromCSVST2* form = Modal<TfrmImportFromCSVST2>();
                   EXPECT_EQ(form->lvTags->Model()->Captions,
                             (std::vector<std::string>{"Идентификатор", "Тип данных", "Доступ", "Комментарий"}));
                   form->btnNo->click();
               });
    RunImportStep2(context, text, "", csv, false);
    EXPECT_TRUE(steps.Done());
    // Nine characters are "Comment" with its quotes. The search respects case, so it hits the
    // template's own comment and not the "COMMENT" rule further on.
    text.replace(text.find("\"Comment\""), 9, "\"Remark\"");
    // No step is queued for this call: the template is refused with a message before a window
    // opens.
    RunImportStep2(context, text, "", csv, false);
    EXPECT_EQ(messages, std::vector<std::string>{"Ошибка в шаблоне"});
}

// The conversions of step 2 run beside its window before its rows are
// shown: once done, the check list names only the value that failed; the
// progress window's "Отмена", or the import's deadline, ends them and the
// step, with no row taken.
TEST_F(ImportWizard, StepTwoConvertsBesideItsWindowUntilDoneCancelledOrPastItsDeadline) {
    TPropertyList values;
    FillDefaultTemplateValues(values, {});
    // Turns type, access and comment from constants into CSV fields. The comment also passes
    // through a script, so the conversions depend on the last column alone.
    for (const char* field : {"DATATYPE_IsField", "ACCESS_IsField", "COMMENT_IsField", "COMMENT_IsScript"})
        values.SetValue(field, "True");
    values.SetValue("COMMENT_Script", "scripted");
    const std::string text = WriteImportTemplateText("scripted", values, {});
    context.State.DefaultTemplateEntry = "TESTPROTO=" + ProtocolTemplate();
    std::string rows = "Name;DataType;Access;Comment\r\nA;int16;ReadOnly;rpm\r\nB;int16;ReadOnly;f\r\n"
                       "C;int16;ReadOnly;l\r\n";
    // Twenty rows of 40 ms each make about 800 ms when converted one after the other, well past
    // the 150 ms deadline below, and leave time to cancel in the middle.
    for (int i = 0; i < 20; ++i) rows += "S" + std::to_string(i) + ";int16;ReadOnly;slow" + std::to_string(i) + "\r\n";
    const std::string csv = WriteCsv("t.csv", rows);
    // Fails for "f" with a result other than 0 and leaves the content as it is. It captures
    // nothing, so it shares no data with the test while it runs beside the window.
    context.Host.RunConvertScript = [](std::string_view, std::string& content) {
        if (content.rfind("slow", 0) == 0) std::this_thread::sleep_for(std::chrono::milliseconds(40));
        return content == "f" ? 1 : 0;
    };
    enum class TEnd { Done, Cancel, Deadline };
    for (const TEnd end : {TEnd::Done, TEnd::Cancel, TEnd::Deadline}) {
        // The three rounds share one fixture, so messages of an earlier round would spoil the
        // check of the next.
        messages.clear();
        // The minute is far more than the slow rows need, so the first two rounds cannot end by
        // the deadline.
        context.Host.ConversionDeadline = end == TEnd::Deadline ? std::chrono::milliseconds(150) : std::chrono::minutes(1);
        std::vector<TImportCheckEntry> listed;
        size_t shownRows = 0;
        std::string progressText;
        TUiSteps steps;
        if (end == TEnd::Cancel)
            steps.When(
                [] {
                    auto* form = Modal<TConversionProgressForm>();
                    // Waits until the counter has left zero, so the cancel falls into running
                    // conversions and not before them.
                    return form && form->Text()->text() != "Преобразование значений: 0 из 24";
                },
                [&] {
                    auto* form = Modal<TConversionProgressForm>();
                    progressText = form->Text()->text().toStdString();
                    Later([form] { form->CancelButton()->click(); });
                });
        // The deadline round queues no step at all: the import has to end by itself, without a
        // click.
        if (end == TEnd::Done) {
            steps.OnModal<TImportCheckListForm>([&](TImportCheckListForm* form) {
                for (int i = 0; i < form->List()->topLevelItemCount(); ++i)
                    listed.push_back({form->List()->topLevelItem(i)->text(0).toInt(),
                                      form->List()->topLevelItem(i)->text(1).toStdString()});
                form->OkButton()->click();
            });
            steps.When([] { return Modal<TfrmImportFromCSVST2>() && Modal<TfrmImportFromCSVST2>()->Timer1.isActive(); },
                       [&] {
                           TfrmImportFromCSVST2* form = Modal<TfrmImportFromCSVST2>();
                           shownRows = form->lvCSV->Model()->Rows.size();
                           form->btnNo->click();
                       });
        }
        RunImportStep2(context, text, "", csv, false);
        EXPECT_TRUE(steps.Done());
        // True in all three rounds, but for different reasons: btnNo in the first, the cancel
        // button in the second, the deadline in the third.
        EXPECT_TRUE(context.State.WizardCancelled);
        if (end == TEnd::Done) {
            EXPECT_EQ(listed, (std::vector<TImportCheckEntry>{{3, "4 - f "}}));
            // Three named rows and twenty slow ones. The failed row is counted too: it is shown,
            // not dropped.
            EXPECT_EQ(shownRows, 23u);
            EXPECT_TRUE(messages.empty());
        } else if (end == TEnd::Cancel) {
            // Compares the beginning alone, since the count reached before the cancel differs from
            // run to run.
            EXPECT_EQ(progressText.rfind("Преобразование значений: ", 0), 0u) << progressText;
            EXPECT_TRUE(messages.empty());
        } else {
            EXPECT_EQ(messages, std::vector<std::string>{
                                    "Преобразование значений не уложилось в отведённое импорту время, импорт отменён"});
        }
    }
}

// Adds an export utility to the wizard fixture. A test first installs the script that plays the
// utility, then runs the wizard with UtilityTemplate and a last argument of true; the CSV is then
// expected at SERVEREXPORT/qrvimport.csv in the data folder.
class AutomaticImport : public ImportWizard {
protected:
    std::string UtilityTemplate() {
        // The part of Util before the colon equals the file name of the script made below. The
        // text ends with a comma because ProtocolTemplate puts it in front of further members.
        return ProtocolTemplate("util", R"("UseUtil":"true","Util":"fakeutil:IMPORT","DeviceProperty":"Endpoint",)");
    }
    // The fake utility: a shell script of the program folder with the body.
    void InstallFakeUtility(const std::string& body) {
        // Succeeds as well when the folder exists, so a test can install a second script over the
        // first.
        std::filesystem::create_directories(folder / "bin");
        const auto script = std::filesystem::path(folder / "bin") / "fakeutil";
        std::ofstream(script) << "#!/bin/sh\n" << body;
        // Without the execute permission the system would refuse to start the script. The stream
        // above is closed by then, as its temporary ends with the statement.
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        context.Host.ProgramFolder = (folder / "bin");
    }
    // A fake utility whose answer is the CSV text, left where a utility
    // writes it.
    void AnswerWith(const std::string& csv) {
        std::filesystem::create_directories(folder / "SERVEREXPORT");
        // The text waits under another name and is copied when the script runs, so the CSV appears
        // as the result of the utility and not before it.
        const std::string answer = (folder / "answer.csv");
        std::ofstream(answer, std::ios::binary) << csv;
        InstallFakeUtility("cp '" + answer + "' '" + (folder / "SERVEREXPORT/qrvimport.csv") + "'\n");
    }
};

TEST_F(AutomaticImport, AThousandRowsWithNoWindowShown) {
    // The utility's answer lies where a utility writes it; the fake is a
    // shell script of the program folder that leaves it in place.
    std::string csv = "Name;DataType;Access;Comment\r\n";
    // The names G.T0 to G.T999 share one prefix, which must give a single group with a thousand
    // tags.
    for (int i = 0; i < 1000; ++i) csv += "G.T" + std::to_string(i) + ";int16;ReadWrite;c\r\n";
    AnswerWith(csv);
    QWidget* panel = nullptr;
    // Replaces the fixture's callback, so it has to record the text itself for the order check
    // further down.
    context.Host.ProgressShown = [&](const std::string& text) {
        progress.push_back(text);
        // The panel is examined at the first text only; later calls do nothing but record.
        if (panel) return;
        panel = mainFormHolder->findChild<QWidget*>("ImportProgressPanel");
        // A failed ASSERT returns from this lambda alone, not from the test; it keeps the
        // following lines from using a null panel.
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->palette().color(QPalette::Window), QColor(169, 211, 198));
        EXPECT_EQ(panel->font().family(), "Arial");
        EXPECT_EQ(panel->font().pointSize(), 16);
        EXPECT_EQ(panel->height(), 150);
        EXPECT_EQ(panel->width(), ImportProgressPanelWidth(text));
        // Asks whether the panel would show if its parent did, because the main form is never
        // shown here and isVisible() would be false.
        EXPECT_TRUE(panel->isVisibleTo(mainFormHolder.get()));
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    };
    const std::vector<std::string> templates{"a=" + UtilityTemplate()};
    RunTagImportWizard(context, "TESTPROTO", "TestDevice", &templates, true);
    EXPECT_TRUE(context.ShownOnScreen.empty());
    ASSERT_FALSE(progress.empty()) << (messages.empty() ? "" : messages.front());
    std::vector<std::string> order;
    for (const std::string& text : progress) {
        // Cuts off a counter in brackets and merges equal neighbours, so the check does not depend
        // on how often progress was reported. Texts apart from each other are kept, which is why
        // "Импортировано 1000 тегов" stands twice in the expected order.
        const std::string head = text.substr(0, text.find(" ("));
        if (order.empty() || order.back() != head) order.push_back(head);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"Запуск импорта тегов", "Загрузка файла", "Импортировано 1000 тегов",
                                               "Проверка тегов", "Перенос тегов", "Обработка тегов",
                                               "Создание дерева тегов", "Импортировано 1000 тегов", "Импорт тегов",
                                               "Перенос тегов в дерево сервера"}));
    TreeNode* rebuilt = bus->LastChild();
    ASSERT_EQ(Children(rebuilt), std::vector<std::string>{"Group:G"});
    EXPECT_EQ(rebuilt->Child(0)->ChildCount(), 1000u);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the cursor is restored";
    EXPECT_EQ(mainFormHolder->findChild<QWidget*>("ImportProgressPanel"), nullptr);
    EXPECT_TRUE(context.State.WizardFinished);
}

TEST_F(AutomaticImport, NoOrUnreadableCsvEndsTheWizard) {
    // Ends with success but writes no CSV, so the exit code alone must not count as an answer.
    InstallFakeUtility("exit 0\n");
    const std::vector<std::string> templates{"a=" + UtilityTemplate()};
    RunTagImportWizard(context, "TESTPROTO", "TestDevice", &templates, true);
    EXPECT_TRUE(context.ShownOnScreen.empty());
    EXPECT_FALSE(context.State.WizardFinished);
    EXPECT_TRUE(messages.empty()) << messages.front();
    // Compares the node itself: a rebuild would have put a new node at the end and left Dev2 in
    // first place.
    EXPECT_EQ(bus->Child(0), device) << "the device was not rebuilt";

    // A first run left a CSV path behind; an answer that is no file ends the
    // wizard instead of importing the old one.
    context.State.ImportCsvPath = WriteCsv("old.csv", kCsv);
    // A directory under the CSV's name exists but cannot be read as a file, which tells a check
    // for existence from a real read.
    InstallFakeUtility("mkdir -p '" + (folder / "SERVEREXPORT/qrvimport.csv") + "'\n");
    RunTagImportWizard(context, "TESTPROTO", "TestDevice", &templates, true);
    // Proves that the script did run, so the empty path below is due to its answer.
    EXPECT_TRUE(std::filesystem::is_directory(folder / "SERVEREXPORT/qrvimport.csv"));
    EXPECT_FALSE(context.State.WizardFinished);
    EXPECT_EQ(context.State.ImportCsvPath, "");
    EXPECT_EQ(bus->Child(0), device);
    EXPECT_TRUE(context.ShownOnScreen.empty());
}

TEST_F(AutomaticImport, AllRowsInErrorRebuildTheDeviceUnchanged) {
    AnswerWith("Name\r\n0\r\n");
    // A tag the device had before the import. With no good row to import it has to be carried over
    // into the rebuilt device.
    TreeNode* old = tree.AddChild(device);
    old->Properties() = TPropertyList({"Category=Teg", "NameInTree=old"});
    bool checked = false;
    TUiSteps steps;
    // The check list opens in an automatic run as well, and the wizard waits for it, so this step
    // has to close it.
    steps.OnModal<TImportCheckListForm>([&](TImportCheckListForm* form) {
        checked = true;
        form->OkButton()->click();
    });
    const std::vector<std::string> templates{"a=" + UtilityTemplate()};
    RunTagImportWizard(context, "TESTPROTO", "TestDevice", &templates, true);
    EXPECT_TRUE(checked);
    EXPECT_EQ(context.ShownOnScreen, std::vector<std::string>{}) << "the check list is no wizard window";
    EXPECT_TRUE(context.State.WizardFinished);
    EXPECT_EQ(bus->LastChild()->Properties().Value("NameInTree"), "Dev1");
    EXPECT_EQ(Children(bus->LastChild()), std::vector<std::string>{"Teg:old"});
}

}  // namespace
