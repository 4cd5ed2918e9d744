// qrvopchdaservice's windows driven offscreen in this process against the
// OPC HDA library served by the COM test host in a process of its own,
// registered in the test's key store: connect, tick, "Готово" and the
// result file; the server selection and the command words.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <filesystem>

#include "CommandRoutine.h"
#include "HdaImportForm.h"
#include "HdaService.h"
#include "OpcClientFrm.h"
#include "com/Transport.h"
#include "support/ComHost.h"
#include "support/ProgramDataFolder.h"
#include "support/QtApplication.h"

namespace {

using namespace qrv::hdaimport;
using qrv::util::NodeValue;
using qrv::util::TImportNode;
using Strings = std::vector<std::string>;

// The header has no semicolon at its end, while each data row closes its fifth column with one.
constexpr const char* kHeader = "Name;DataType;Access;Comment;NameOpcTag\r\n";

// The order of the members matters. Data comes first because Csv is built from its path and the
// host is started in it, so the folder is also destroyed last. Shown stands before Context, whose
// callback appends to it.
class HdaImport : public ::testing::Test {
protected:
    // Qt needs its application object before the first widget, so it is asked for before a test
    // can build a form.
    HdaImport() { TestApplication(); }

    // Serves the items (with "hdaattr" lines) through the host process.
    void Serve(const Strings& lines) {
        // The definitions come first so that a test's "hdaattr" lines can refer to them: "hdaattr
        // A.c 3 8 m3" gives A.c the attribute 3, Unit, as a text (type 8).
        Strings model{"hdadef 1 2 Data Type", "hdadef 2 8 Description", "hdadef 3 8 Unit"};
        model.insert(model.end(), lines.begin(), lines.end());
        ASSERT_TRUE(Host.Start(COM_TEST_HOST, Data.Path(), model));
    }
    // Gives a visible form with server and file filled in but not yet connected; the caller owns
    // it. No modal loop runs here: the tests call the click handlers themselves and look at the
    // outcome as soon as these return.
    std::unique_ptr<TGetSerAndTag> Form(const std::string& server) {
        auto form = std::make_unique<TGetSerAndTag>(Context, Library, [](int) {});
        form->edServer->setText(QString::fromStdString(server));
        form->SetCsvFile(Csv);
        form->show();
        return form;
    }
    static std::string Status(TGetSerAndTag& form) { return form.StatusBar1Text->text().toStdString(); }

    TProgramDataFolder Data;
    TComHost Host;
    THistLink Library;
    Strings Shown;
    // Messages meant for the operator land in Shown, where a test can compare them, and no message
    // box has to be answered.
    qrv::util::TUtilityContext Context{"qrvopchdaservice", "", {}, [this](const std::string& t) { Shown.push_back(t); }};
    std::string Csv = Data / "qrvimport.csv";
};

TEST_F(HdaImport, ItemsWithTheirAttributesBecomeRows) {
    // Type code 5 on A.B.x becomes "double", but 7 on A.B.y has no name and reaches the file as
    // its own text "7 ". The description of A.B.y is the number 2.5 of type 5, written with four
    // decimals. A.c has no data type and gets "float"; its Unit is not among the columns.
    Serve({"hda A.B.x", "hda A.B.y", "hda A.c", "hdaattr A.B.x 1 2 5", "hdaattr A.B.x 2 8 Pump 1",
           "hdaattr A.B.y 1 2 7", "hdaattr A.B.y 2 5 2.5", "hdaattr A.c 3 8 m3"});
    auto form = Form("Kavro.TestHistory.HDA");
    form->btnConnectClick();
    EXPECT_EQ(Status(*form), "Соединение с сервером Kavro.TestHistory.HDA установлено");
    EXPECT_TRUE(form->btnYes->isEnabled());
    EXPECT_TRUE(form->tbAddAll->isEnabled());
    EXPECT_TRUE(form->btnConnect->isEnabled());
    // The tree is complete once the connect handler has returned: root, group A, group B, then x
    // as the first tag.
    TImportNode* a = form->Browse().RootNode()->Child(0);
    ASSERT_EQ(NodeValue(a, "NameInTree"), "A");
    EXPECT_EQ(NodeValue(a->Child(0)->Child(0), "DataType"), "double");
    form->tbAddAllClick();
    form->btnYesClick();
    EXPECT_EQ(ReadWholeFile(Csv), std::string(kHeader) + "A.B.x;double;ReadOnly;Pump 1 ;A.B.x;\r\n" +
                                      "A.B.y;7 ;ReadOnly;   2.5000 ;A.B.y;\r\n" + "A.c;float;ReadOnly;;A.c;\r\n");
}

// Our server lists its items branch by branch (A.B.x, A.B.z, A.y); the
// order-dependent groups of other orders are shown by the logic tests.
TEST_F(HdaImport, GroupsFollowTheOrderOfTheItems) {
    // A.B.z is given after A.y but is listed before it, so B stays one group. T is both an item
    // and the start of T.u, which turns it into a group, and the file then has a row for T.u but
    // none for T itself.
    Serve({"hda A.B.x", "hda A.y", "hda A.B.z", "hda T", "hda T.u"});
    auto form = Form("localhost\\Kavro.TestHistory.HDA");
    form->btnConnectClick();
    const TImportNode* root = form->Browse().RootNode();
    Strings top;
    for (int i = 0; i < root->ChildCount(); ++i) top.push_back(NodeValue(root->Child(i), "NameInTree"));
    EXPECT_EQ(top, (Strings{"A", "T"}));
    const TImportNode* a = root->Child(0);
    Strings underA;
    for (int i = 0; i < a->ChildCount(); ++i) underA.push_back(NodeValue(a->Child(i), "NameInTree"));
    EXPECT_EQ(underA, (Strings{"B", "y"}));
    form->tbAddAllClick();
    form->btnYesClick();
    EXPECT_EQ(ReadWholeFile(Csv), std::string(kHeader) + "A.B.x;float;ReadOnly;;A.B.x;\r\nA.B.z;float;ReadOnly;;A.B.z;\r\n" +
                                      "A.y;float;ReadOnly;;A.y;\r\nT.u;float;ReadOnly;;T.u;\r\n");
}

// An item id of 70 segments from the server: the tree stops at the import
// depth and the operator is told below which node, once the items are read.
TEST_F(HdaImport, AnItemDeeperThanTheImportTreeHoldsIsCutWithAMessage) {
    // The id runs L1.L2 and so on to L70, six levels more than the tree takes.
    std::string id = "L1";
    for (int i = 2; i <= 70; ++i) id += ".L" + std::to_string(i);
    Serve({"hda " + id, "hda Near.x"});
    auto form = Form("Kavro.TestHistory.HDA");
    form->btnConnectClick();
    EXPECT_EQ(Shown, Strings{"Дерево глубже 64 уровней: не показано то, что вложено в L64"});
    EXPECT_EQ(Status(*form), "Соединение с сервером Kavro.TestHistory.HDA установлено");
    form->tbAddAllClick();
    form->btnYesClick();
    // The cut branch gives no row even with everything ticked, since its item would be at L70.
    // Near.x, read after it, is unharmed.
    EXPECT_EQ(ReadWholeFile(Csv), std::string(kHeader) + "Near.x;float;ReadOnly;;Near.x;\r\n");
}

// The operator's ticks are kept when the file cannot be written: he is told
// why, and "Готово" and "Отмена" are there again.
TEST_F(HdaImport, AResultFileThatCannotBeWrittenKeepsTheFormOpen) {
    Serve({"hda A.x", "hda A.y"});
    auto form = Form("Kavro.TestHistory.HDA");
    // The folder "missing" is not created, so the write fails whatever rights the account running
    // the test has.
    const std::string unwritable = Data / "missing/qrvimport.csv";
    form->SetCsvFile(unwritable);
    form->btnConnectClick();
    form->tbAddAllClick();
    form->btnYesClick();
    EXPECT_EQ(Shown, Strings{"Не удвлось сохранить в " + unwritable});
    EXPECT_TRUE(form->isVisible());
    EXPECT_NE(form->result(), QDialog::Accepted);
    EXPECT_TRUE(form->btnYes->isEnabled());
    EXPECT_TRUE(form->btnNo->isEnabled());
    // This is the tag A.x. Its tick is still set, so a second try needs no new selection.
    EXPECT_EQ(form->Browse().RootNode()->Child(0)->Child(0)->CheckState(), qrv::util::TCheckState::Checked);
}

// A socket folder open to other users keeps a server from being sought in
// it: the status says why.
TEST(HdaImportSocketFolder, ASocketFolderOpenToOthersIsNamedWithTheServerNotFound) {
    TestApplication();
    TProgramDataFolder data;
    // A Unix socket path holds only about a hundred bytes. With 120 more characters in the data
    // folder's path the sockets cannot live there, so their folder is elsewhere and has to be
    // removed separately at the end.
    const std::string deep = data / std::string(120, 'x');
    std::filesystem::create_directories(deep);
    // The variable is set before the socket folder is asked for and the library is built, so that
    // both work from the long path.
    setenv("PROGRAMDATA", deep.c_str(), 1);
    const std::string folder = com::transport::SocketFolder();
    std::filesystem::create_directories(folder);
    // Set in a step of its own, because the mode of a newly created folder is narrowed by the
    // process's umask.
    std::filesystem::permissions(folder, std::filesystem::perms::all);
    THistLink library;
    qrv::util::TUtilityContext context{"qrvopchdaservice", "", {}, [](const std::string&) {}};
    TGetSerAndTag form(context, library, [](int) {});
    form.edServer->setText("Kavro.TestHistory.HDA");
    form.show();
    form.btnConnectClick();
    EXPECT_EQ(form.StatusBar1Text->text().toStdString(),
              "Сервер не найден - папка сокетов " + folder + " открыта другим пользователям");
    std::filesystem::remove_all(folder);
}

// Three texts lead to the same status: an unregistered name, a registered name on another host,
// and no text. Connect stays enabled after each for another try, while ticking and saving stay
// disabled.
TEST_F(HdaImport, UnknownServersAndNothingTicked) {
    Serve({"hda A"});
    for (const char* server : {"Kavro.Nothing.HDA", "otherhost\\Kavro.TestHistory.HDA", ""}) {
        SCOPED_TRACE(server);
        auto form = Form(server);
        form->btnConnectClick();
        EXPECT_EQ(Status(*form), "Сервер не найден");
        EXPECT_FALSE(form->btnYes->isEnabled());
        EXPECT_FALSE(form->tbAddAll->isEnabled());
        EXPECT_TRUE(form->btnConnect->isEnabled());
    }
    auto form = Form("Kavro.TestHistory.HDA");
    form->btnConnectClick();
    TUiSteps steps;
    // btnYesClick does not return while the panel waits for its answer, so the step that presses
    // "ok" is set up beforehand and runs once the panel reports that it is waiting.
    steps.When([&] { return form->Panels().Waiting(); }, [&] {
        for (auto* b : form->findChildren<QPushButton*>())
            if (b->text() == "ok" && b->isVisible()) b->click();
    });
    form->btnYesClick();
    // Shows that the panel really appeared; without this the test would also pass if the click had
    // silently done nothing.
    EXPECT_TRUE(steps.Done());
    EXPECT_TRUE(form->isVisible()) << "the form stays open";
    EXPECT_FALSE(std::filesystem::exists(Csv));
}

TEST_F(HdaImport, TheServerSelectionListsTheLocalServersAndWritesTheChoiceBack) {
    Serve({"hda A"});
    const std::string command = Data / "qrvparameters.prf";
    WriteWholeFile(command,
                   "{\"Command\":{\"Name\":\"getopchdaserver\",\"Parameters\":{\"Property\":\"old\",\"CSVFile\":\"x\"}}}");
    THdaWindows windows(Context, Library, [](int) {});
    TUiSteps steps;
    // The command runs the selection form modally and returns only after it closes, so the step
    // that drives the form must be registered before the command starts.
    steps.OnModal<qrv::opcclient::Topcclientfrm>([](qrv::opcclient::Topcclientfrm* form) {
        EXPECT_EQ(form->LocalComputer->childCount(), 1);
        // EXPECT_EQ does not stop the step. Rejecting the form here avoids reading a child that
        // may not exist and lets the modal loop end, so the test fails instead of hanging.
        if (form->LocalComputer->childCount() != 1) return form->reject();
        QTreeWidgetItem* server = form->LocalComputer->child(0);
        EXPECT_EQ(server->text(0), "Kavro.TestHistory.HDA");
        EXPECT_EQ(form->NetworkRoot->childCount(), 0);
        form->NodeMouseDown(server);
        EXPECT_TRUE(form->btnYes->isEnabled());
        form->btnYes->click();
    });
    EXPECT_EQ(qrv::util::RunCommandRoutine(HdaUtilityProfile(windows), {command}, Context), 0);
    EXPECT_TRUE(steps.Done());
    // The command file was written with no tab after the colon, so a match with the tab also shows
    // that the program wrote the file anew.
    EXPECT_NE(ReadWholeFile(command).find("\"Property\":\t\"Kavro.TestHistory.HDA\""), std::string::npos)
        << ReadWholeFile(command);

    // Cancelled: the text stays.
    WriteWholeFile(command, "{\"Command\":{\"Name\":\"getopchdaserver\",\"Parameters\":{\"Property\":\"old\"}}}");
    TUiSteps cancel;
    cancel.OnModal<qrv::opcclient::Topcclientfrm>([](qrv::opcclient::Topcclientfrm* form) {
        // Text typed before cancelling must not reach the file. The file is still rewritten, as
        // the tab before "old" below shows, but with its former value.
        form->edServer->setText("typed");
        form->btnNo->click();
    });
    EXPECT_EQ(qrv::util::RunCommandRoutine(HdaUtilityProfile(windows), {command}, Context), 0);
    EXPECT_NE(ReadWholeFile(command).find("\"Property\":\t\"old\""), std::string::npos) << ReadWholeFile(command);
}

TEST_F(HdaImport, TheTagCommandRunsTheFormOnTheCommandsServerAndFile) {
    // Type code 11 is the one named "bool" in the row below.
    Serve({"hda A.b", "hdaattr A.b 1 2 11"});
    const std::string command = Data / "qrvparameters.prf";
    WriteWholeFile(command, "{\"Command\":{\"Name\":\"getopchdatags\",\"Parameters\":{\"Property\":"
                            "\"Kavro.TestHistory.HDA\",\"CSVFile\":\"" + Csv + "\"}}}");
    THdaWindows windows(Context, Library, [](int) {});
    TUiSteps steps;
    steps.OnModal<TGetSerAndTag>([](TGetSerAndTag* form) {
        form->btnConnectClick();
        form->tbAddAllClick();
        form->btnYesClick();
    });
    EXPECT_EQ(qrv::util::RunCommandRoutine(HdaUtilityProfile(windows), {command}, Context), 0);
    EXPECT_EQ(ReadWholeFile(Csv), std::string(kHeader) + "A.b;bool;ReadOnly;;A.b;\r\n");

    // No CSVFile: no file named "0", the message of a missing path.
    WriteWholeFile(command, "{\"Command\":{\"Name\":\"getopchdatags\",\"Parameters\":{\"Property\":"
                            "\"Kavro.TestHistory.HDA\"}}}");
    // A second set of steps, since the first has already been used up by the form of the first
    // command.
    TUiSteps again;
    again.OnModal<TGetSerAndTag>([](TGetSerAndTag* form) {
        form->btnConnectClick();
        form->tbAddAllClick();
        form->btnYesClick();
    });
    EXPECT_EQ(qrv::util::RunCommandRoutine(HdaUtilityProfile(windows), {command}, Context), 0);
    // Shown has gathered messages from both commands, so a single entry also proves that the
    // first, successful one gave none.
    EXPECT_EQ(Shown, Strings{"Не определен файл для сохранения"});
    EXPECT_FALSE(std::filesystem::exists("0"));
}

}  // namespace
