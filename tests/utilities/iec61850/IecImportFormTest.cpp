// The import form of "importtags" driven offscreen against the test MMS
// server: connect, tick, "Готово", and the result file; server texts,
// time-outs, empty and dropping servers; and tshark on a whole browse.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QToolButton>
#include <QTreeView>

#include "CommandRoutine.h"
#include "GetSerAndTag.h"
#include "Iec61850Service.h"
#include "MmsDissector.h"
#include "TestPeer.h"
#include "iec61850/client/MmsIedConnection.h"
#include "support/QtApplication.h"
#include "support/TempFolder.h"

namespace {

using namespace qrv::iecimport;
using qrv::util::NodeValue;
using qrv::util::TImportNode;
using Strings = std::vector<std::string>;

constexpr const char* kHeader = "Name;DataType;Access;Comment;FC;MMSDataType;FullNameInServer;DSMember;DSN;DS;RCB\r\n";
// Pos$stVal is at position 3 of LD0/LLN0.Events, which two report blocks send, so the row has
// DSMember true, DSN 3 and both block names joined by a comma.
constexpr const char* kPosRow =
    "LD0.XCBR1.Pos$stVal;string;ReadOnly;;ST;visible-string;LD0/XCBR1.Pos.stVal;true;3;LD0/LLN0.Events;"
    "LD0/LLN0.RP.urcbEv01,LD0/LLN0.BR.brcbEv01;\r\n";
// A tag in no data set is written with DSMember false, DSN -1 and empty DS and RCB columns.
constexpr const char* kBlobRow = "LD0.XCBR1.Blob$data;string;ReadOnly;;SP;octet-string;LD0/XCBR1.Blob.data;false;-1;;;\r\n";

// Returns the first child whose NameInTree matches, or null. A null node is accepted, so lookups
// can be chained along a path without checking each step.
TImportNode* Child(const TImportNode* node, const std::string& name) {
    for (int i = 0; node && i < node->ChildCount(); ++i)
        if (NodeValue(node->Child(i), "NameInTree") == name) return node->Child(i);
    return nullptr;
}

Strings ChildNames(const TImportNode* node) {
    Strings names;
    for (int i = 0; node && i < node->ChildCount(); ++i) names.push_back(NodeValue(node->Child(i), "NameInTree"));
    return names;
}

// Only a visible button counts, so the result stays null until the panel with that caption is
// shown; this lets it serve as a condition to wait for.
QPushButton* PanelButton(QWidget& form, const QString& caption) {
    for (auto* b : form.findChildren<QPushButton*>())
        if (b->text() == caption && b->isVisible()) return b;
    return nullptr;
}

// Drives the real form with a real MMS client over TCP. Messages the form would show are collected
// in shown_, and the result file path lies in a folder of the test's own.
class IecImportForm : public ::testing::Test {
protected:
    // Qt needs its application object before the first widget is constructed, and the tests make
    // their forms after this constructor has run.
    IecImportForm() { TestApplication(); }

    // Replaces backend_, which destroys the one an earlier form was given, so that form must be
    // gone before the next call. The loops below get this by making the form local to one turn.
    std::unique_ptr<TGetSerAndTag> Form(const std::string& server, int timeoutMs = 5000) {
        backend_ = std::make_unique<iec61850::client::MmsIedBackend>(timeoutMs);
        auto form = std::make_unique<TGetSerAndTag>(context_, *backend_, [](int) {});
        form->edServer->setText(QString::fromStdString(server));
        form->SetCsvFile(csv_);
        form->show();
        return form;
    }
    // Follows the names down from the root. An unknown name gives null, which the remaining steps
    // pass on, so the caller has to check the result before using it.
    static TImportNode* Node(TGetSerAndTag& form, std::initializer_list<const char*> path) {
        TImportNode* node = form.Browse().RootNode();
        for (const char* name : path) node = Child(node, name);
        return node;
    }
    // Ticks through the model, as a click on the check box would, so the node must also be offered
    // as checkable. A failed ASSERT leaves only this function and not the test that called it.
    static void Tick(TGetSerAndTag& form, TImportNode* node) {
        ASSERT_NE(node, nullptr);
        const QModelIndex index = form.Model().IndexOf(node);
        ASSERT_TRUE(form.Model().flags(index) & Qt::ItemIsUserCheckable);
        EXPECT_TRUE(form.Model().setData(index, Qt::Checked, Qt::CheckStateRole));
    }
    static std::string Status(TGetSerAndTag& form) { return form.StatusBar1Text->text().toStdString(); }

    TTempFolder dir_;
    std::string csv_ = dir_ / "qrvimport.csv";
    Strings shown_;
    // The callback fills shown_ in place of a message box, which would block an offscreen run.
    qrv::util::TUtilityContext context_{"qrv61850service", "", {}, [this](const std::string& t) { shown_.push_back(t); }};
    std::unique_ptr<iec61850::client::MmsIedBackend> backend_;
};

TEST_F(IecImportForm, ImportTagsFromTheCommandFileToTheResultFile) {
    MmsTestPeer peer("import.json");
    ASSERT_TRUE(peer.Ready());
    const std::string command = dir_ / "qrvparameters.prf";
    WriteWholeFile(command, R"({"Command":{"Name":"importtags","Parameters":{"Property":")" + peer.Address() +
                                R"(","CSVFile":")" + csv_ + R"("}}})");
    iec61850::client::MmsIedBackend backend;
    TIecWindows windows(context_, backend, [](int) {});
    TUiSteps steps;
    // The form runs modally inside RunCommandRoutine, so the handler is registered beforehand;
    // steps.Done() afterwards proves that the form really opened and the handler ran.
    steps.OnModal<TGetSerAndTag>([](TGetSerAndTag* form) {
        EXPECT_EQ(form->windowTitle().toStdString(), "Импорт IEC 61850 тегов");
        EXPECT_FALSE(form->btnYes->isEnabled());
        form->btnConnect->click();
        EXPECT_TRUE(form->btnYes->isEnabled());
        EXPECT_TRUE(form->tbAddAll->isEnabled());
        // Blob$data is ticked before Pos$stVal, yet the expected file has Pos$stVal first: rows
        // follow the tree and not the order of ticking.
        Tick(*form, Node(*form, {"LD0", "XCBR1", "Blob$data"}));
        Tick(*form, Node(*form, {"LD0", "XCBR1", "Pos$stVal"}));
        form->btnYes->click();
    });
    EXPECT_EQ(qrv::util::RunCommandRoutine(Iec61850UtilityProfile(windows), {command}, context_), 0);
    EXPECT_TRUE(steps.Done());
    EXPECT_EQ(ReadWholeFile(csv_), std::string(kHeader) + kPosRow + kBlobRow);
}

TEST_F(IecImportForm, ClosingTheFormWritesNoFileAndEndsWithZero) {
    MmsTestPeer peer("import.json");
    ASSERT_TRUE(peer.Ready());
    const std::string command = dir_ / "qrvparameters.prf";
    WriteWholeFile(command, R"({"Command":{"Name":"importtags","Parameters":{"Property":")" + peer.Address() +
                                R"(","CSVFile":")" + csv_ + R"("}}})");
    iec61850::client::MmsIedBackend backend;
    TIecWindows windows(context_, backend, [](int) {});
    TUiSteps steps;
    steps.OnModal<TGetSerAndTag>([](TGetSerAndTag* form) {
        form->btnConnect->click();
        Tick(*form, Node(*form, {"LD0", "XCBR1", "Pos$stVal"}));
        // The tag is ticked but btnYes is not pressed. The exit code is 0 just as after a saved
        // import, so only the absence of the result file tells the two apart.
        form->close();
    });
    EXPECT_EQ(qrv::util::RunCommandRoutine(Iec61850UtilityProfile(windows), {command}, context_), 0);
    EXPECT_TRUE(steps.Done());
    EXPECT_FALSE(std::filesystem::exists(csv_));
}

// A data object whose type nests `levels` structures d in each other above
// stVal, in a data set, and a second logical node after it. Read either
// way the connection holds: every tag of both nodes is in the tree. At 63
// levels the data set's leaves are all known; at 70 the client reads the
// type 64 levels deep, so the deep leaf misses its data set, and the
// operator is told which member was cut.
TEST_F(IecImportForm, ATypeDeeperThanTheClientReadsKeepsTheConnectionAndNamesTheMember) {
    for (const int levels : {63, 70}) {
        std::string deep = "{\"stVal\": [\"integer\", 5]}";
        std::string name = "stVal";
        // Each turn wraps the type in one more structure and prefixes the tag name to match. Two
        // turns would give {"d": {"d": {"stVal": ...}}} and the name d$d$stVal.
        for (int i = 0; i < levels; ++i) {
            deep = "{\"d\": " + deep + "}";
            name = "d$" + name;
        }
        const std::string model = dir_ / "deep.json";
        // The data set lists Deep as a whole object but Ok by its leaf. Marking Deep's leaf
        // therefore depends on how deep its type could be read, while marking Ok$stVal does not.
        WriteWholeFile(model, "{\"LD0\": {\"nodes\": {\"LN1\": {\"ST\": {\"Deep\": " + deep +
                                  ", \"Ok\": {\"stVal\": [\"integer\", 1]}}}, \"LN2\": {\"ST\": {\"Ok\": "
                                  "{\"stVal\": [\"integer\", 2]}}}}, \"dataSets\": {\"LN1$Set\": "
                                  "[\"LD0/LN1$ST$Deep\", \"LD0/LN1$ST$Ok$stVal\"]}}}");
        MmsTestPeer peer(model);
        ASSERT_TRUE(peer.Ready());
        // shown_ outlives the turn, so it is emptied to compare this turn's messages alone.
        shown_.clear();
        auto form = Form(peer.Address());
        form->btnConnect->click();
        EXPECT_EQ(ChildNames(Node(*form, {"LD0", "LN1"})), (Strings{"Deep$" + name, "Ok$stVal"})) << levels;
        EXPECT_EQ(ChildNames(Node(*form, {"LD0", "LN2"})), Strings{"Ok$stVal"});
        // Ok$stVal follows Deep in the data set, so its mark shows that cutting one member does
        // not stop the members after it.
        EXPECT_EQ(NodeValue(Node(*form, {"LD0", "LN1", "Ok$stVal"}), "DS"), "LD0/LN1.Set");
        const bool cut = levels > 63;
        // At 70 levels the leaf is still in the tree, because the tags are found separately from
        // the data set members; only its DS value is empty.
        EXPECT_EQ(NodeValue(Node(*form, {"LD0", "LN1", ("Deep$" + name).c_str()}), "DS"), cut ? "" : "LD0/LN1.Set");
        EXPECT_EQ(shown_, cut ? Strings{"Дерево глубже 64 уровней: не показано то, что вложено в LD0/LN1.Deep[ST]"}
                              : Strings{});
    }
}

TEST_F(IecImportForm, TheTreeShowsWhatTheFakeShows) {
    MmsTestPeer peer("import.json");
    ASSERT_TRUE(peer.Ready());
    auto form = Form(peer.Address());
    form->btnConnect->click();
    EXPECT_EQ(Status(*form), "Соединение с сервером " + peer.Address() + " установлено");
    EXPECT_EQ(ChildNames(Node(*form, {"LD0", "XCBR1"})),
              (Strings{"Pos$stVal", "Pos$q", "Pos$t", "Loc$stVal", "Loc$q", "OpCnt$stVal", "A$mag$f", "Pos$ctlModel",
                       "Blob$data", "Blob$cnt", "Blob$txt"}));
    const TImportNode* beh = Node(*form, {"LD0", "LLN0", "Beh$stVal"});
    // Positions count from 0 and run parallel to the data sets the tag belongs to, here three of
    // them.
    EXPECT_EQ(NodeValue(beh, "DSN"), "2,1,6");
    // Blocks of one data set are joined by a comma and the groups of different data sets by {:}.
    // There are two groups for three data sets, because one of the sets is sent by no block.
    EXPECT_EQ(NodeValue(beh, "RCB"), "LD0/LLN0.RP.urcbEv01,LD0/LLN0.BR.brcbEv01{:}LD0/LLN0.RP.urcbMeas");
    EXPECT_EQ(form->Model().data(form->Model().IndexOf(beh, 4), Qt::DisplayRole).toString().toStdString(), "2,1,6");
    // The data set's member of the same reference has another FC.
    EXPECT_FALSE(Node(*form, {"LD0", "XCBR1", "Pos$ctlModel"})->Record()->Has("DSN"));
    EXPECT_EQ(form->Model().headerData(2, Qt::Horizontal, Qt::DisplayRole).toString().toStdString(), "Тип данных MMS");
    EXPECT_TRUE(form->btnConnect->isEnabled());
    EXPECT_TRUE(form->btnNo->isEnabled());
    // Hidden and shown again (as when minimised), the tree stays.
    form->hide();
    form->show();
    // The same node pointer shows that the tree was kept and not rebuilt with equal contents.
    EXPECT_EQ(Node(*form, {"LD0", "LLN0", "Beh$stVal"}), beh);
}

TEST_F(IecImportForm, ServerTextsConnectOrNameNoAddress) {
    MmsTestPeer peer("import.json");
    ASSERT_TRUE(peer.Ready());
    const std::string port = std::to_string(peer.Port());
    const struct {
        std::string text;
        std::string status;
        bool connects;
    } cases[] = {
        {"127.0.0.1:" + port, "Соединение с сервером 127.0.0.1:" + port + " установлено", true},
        {"localhost:" + port, "Соединение с сервером localhost:" + port + " установлено", true},
        {"nosuchhost.invalid:" + port, "Сервер не найден - IED_ERROR_INVALID_ADDRESS", false},
        {"a\\b", "Сервер не найден - IED_ERROR_INVALID_ADDRESS", false},
        {"127.0.0.1:70000", "Сервер не найден - IED_ERROR_INVALID_ADDRESS", false},
        {"127.0.0.1:", "Сервер не найден - IED_ERROR_INVALID_ADDRESS", false},
        {"127.0.0.1:" + std::to_string(ClosedPort()), "Сервер не найден - IED_ERROR_CONNECTION_REJECTED", false},
    };
    for (const auto& c : cases) {
        auto form = Form(c.text);
        // One peer serves the whole table, so only the difference between the counts belongs to
        // this case.
        const int before = peer.Connections(0);
        form->btnConnect->click();
        EXPECT_EQ(Status(*form), c.status) << c.text;
        EXPECT_EQ(peer.Connections() - before, c.connects ? 1 : 0) << c.text;
        EXPECT_EQ(form->btnYes->isEnabled(), c.connects) << c.text;
        // The single child is the device LD0; after a failed connect the root has no children.
        EXPECT_EQ(form->Browse().RootNode()->ChildCount(), c.connects ? 1 : 0) << c.text;
    }
}

TEST_F(IecImportForm, FourTimeOutsThenAnAnswerGiveTheTagAndFiveStopPassOne) {
    for (const int timeouts : {4, 5}) {
        // The peer holds back its first 4 or 5 answers for this item by 400 ms. The client waits
        // 150 ms, so each held answer counts as a time-out.
        MmsTestPeer peer("import.json", {"--delay", "LD0/XCBR1$ST$Pos$stVal:" + std::to_string(timeouts) + ":400"});
        ASSERT_TRUE(peer.Ready());
        auto form = Form(peer.Address(), 150);
        form->btnConnect->click();
        const TImportNode* xcbr = Node(*form, {"LD0", "XCBR1"});
        ASSERT_NE(xcbr, nullptr);
        // After four time-outs the fifth read succeeds and the node gets its 11 tags. A fifth
        // time-out ends pass one at the first tag of XCBR1, leaving it empty, while LLN0, read
        // earlier, still gets its data set marks.
        if (timeouts == 4) {
            EXPECT_EQ(xcbr->ChildCount(), 11);
            EXPECT_EQ(NodeValue(Child(xcbr, "Pos$stVal"), "DSN"), "3");
        } else {
            EXPECT_EQ(xcbr->ChildCount(), 0);
            EXPECT_EQ(NodeValue(Node(*form, {"LD0", "LLN0", "Beh$stVal"}), "DSN"), "2,1,6");
        }
        EXPECT_EQ(Status(*form), "Соединение с сервером " + peer.Address() + " установлено");
    }
}

TEST_F(IecImportForm, AServerWithoutDevicesLeavesGotovoDisabled) {
    MmsTestPeer peer("empty.json");
    ASSERT_TRUE(peer.Ready());
    auto form = Form(peer.Address());
    form->btnConnect->click();
    // Connecting succeeded, so the status keeps its usual text and only gains the note that no
    // devices were found.
    EXPECT_EQ(Status(*form), "Соединение с сервером " + peer.Address() + " установлено. Logical devices not found");
    EXPECT_FALSE(form->btnYes->isEnabled());
    EXPECT_FALSE(form->tbAddAll->isEnabled());
    EXPECT_TRUE(form->btnConnect->isEnabled());
}

TEST_F(IecImportForm, AServerThatDropsTheConnectionLeavesAUsableForm) {
    MmsTestPeer peer("import.json", {"--drop-after", "12", "--page", "1000"});
    ASSERT_TRUE(peer.Ready());
    auto form = Form(peer.Address());
    form->btnConnect->click();
    EXPECT_TRUE(form->btnConnect->isEnabled());
    EXPECT_TRUE(form->btnNo->isEnabled());
    ASSERT_TRUE(form->btnYes->isEnabled());
    const TImportNode* lln0 = Node(*form, {"LD0", "LLN0"});
    ASSERT_NE(lln0, nullptr);
    // How many tags arrive before the drop is left open; what matters is that some did, and that
    // they can still be ticked and saved.
    EXPECT_GT(lln0->ChildCount(), 0);
    form->tbAddAll->click();
    form->btnYes->click();
    EXPECT_EQ(form->result(), QDialog::Accepted);
    // The comparison stops before the data set columns, so the test does not depend on whether the
    // marking was reached before the connection went.
    EXPECT_TRUE(ReadWholeFile(csv_).starts_with(std::string(kHeader) + "LD0.LLN0.Mod$stVal;int32;ReadOnly;;ST;integer;"));
}

TEST_F(IecImportForm, AResultFileThatCannotBeWrittenKeepsTheFormOpen) {
    MmsTestPeer peer("import.json");
    ASSERT_TRUE(peer.Ready());
    auto form = Form(peer.Address());
    // The folder "missing" does not exist, so opening the file for writing fails. SetCsvFile
    // replaces the path that Form() had set.
    const std::string unwritable = dir_ / "missing/qrvimport.csv";
    form->SetCsvFile(unwritable);
    form->btnConnect->click();
    Tick(*form, Node(*form, {"LD0", "XCBR1", "Pos$stVal"}));
    form->btnYes->click();
    EXPECT_EQ(shown_, Strings{"Не удвлось сохранить в " + unwritable});
    EXPECT_TRUE(form->isVisible());
    EXPECT_NE(form->result(), QDialog::Accepted);
    EXPECT_TRUE(form->btnYes->isEnabled());
    EXPECT_TRUE(form->btnNo->isEnabled());
    // The tick survives the failed save, so the operator can press the button again without a new
    // browse or selection.
    EXPECT_EQ(Node(*form, {"LD0", "XCBR1", "Pos$stVal"})->CheckState(), qrv::util::TCheckState::Checked);
}

TEST_F(IecImportForm, NothingTickedShowsThePanelAndKeepsTheFormOpen) {
    MmsTestPeer peer("import.json");
    ASSERT_TRUE(peer.Ready());
    auto form = Form(peer.Address());
    form->btnConnect->click();
    // Only a group ticked, then its tags unticked one by one.
    TImportNode* lln0 = Node(*form, {"LD0", "LLN0"});
    // Ticking the group and then unticking its children leaves no tag chosen, although a group had
    // been ticked.
    Tick(*form, lln0);
    for (int i = 0; i < lln0->ChildCount(); ++i)
        form->Model().setData(form->Model().IndexOf(lln0->Child(i)), Qt::Unchecked, Qt::CheckStateRole);
    bool sawPanel = false;
    TUiSteps steps;
    // The panel appears while the click on btnYes is still being handled, so the step that answers
    // it has to be registered before that click.
    steps.When([&] { return PanelButton(*form, "ok") != nullptr; },
               [&] {
                   // The state is taken while the panel is up, because the controls are enabled
                   // again once it has been answered.
                   sawPanel = !form->btnNo->isEnabled() && !form->btnConnect->isEnabled() &&
                              !form->vstDesignTime->isEnabled();
                   bool text = false;
                   // The form has other labels too, so the loop asks whether one of them carries
                   // the text.
                   for (auto* l : form->findChildren<QLabel*>()) text = text || l->text() == "Не выбраны теги";
                   EXPECT_TRUE(text);
                   PanelButton(*form, "ok")->click();
               });
    form->btnYes->click();
    EXPECT_TRUE(steps.Done());
    EXPECT_TRUE(sawPanel);
    EXPECT_TRUE(form->isVisible());
    EXPECT_NE(form->result(), QDialog::Accepted);
    EXPECT_TRUE(form->btnNo->isEnabled());
    EXPECT_FALSE(std::filesystem::exists(csv_));
}

TEST_F(IecImportForm, TsharkDecodesAWholeBrowse) {
    // The inner block ends the form and the peer before the trace is read, so nothing is still
    // being added to the file.
    const std::string trace = dir_ / "trace.txt";
    {
        MmsTestPeer peer("import.json", {"--trace", trace, "--page", "8"});
        ASSERT_TRUE(peer.Ready());
        auto form = Form(peer.Address());
        form->btnConnect->click();
        ASSERT_TRUE(form->btnYes->isEnabled());
    }
    const MmsDissection d = DissectTrace(dir_.Path(), trace);
    ASSERT_GT(d.frames.size(), 20u);
    std::string infos;
    for (const auto& f : d.frames) {
        EXPECT_TRUE(f.malformed.empty()) << f.info;
        EXPECT_EQ(f.severity.find("8388608"), std::string::npos) << f.info;  // error level
        infos += f.info + "\n";
    }
    // The layers follow the connection's life. Frame 0 only sets up COTP; frame 2 opens the
    // association, with the MMS initiate carried inside ACSE; frame 4 is an ordinary request,
    // which no longer needs ACSE; the last frame releases the association and carries no MMS.
    EXPECT_EQ(d.frames[0].protocols, "eth:ethertype:ip:tcp:tpkt:cotp");
    EXPECT_EQ(d.frames[2].protocols, "eth:ethertype:ip:tcp:tpkt:cotp:ses:pres:acse:mms");
    EXPECT_EQ(d.frames[4].protocols, "eth:ethertype:ip:tcp:tpkt:cotp:ses:pres:mms");
    EXPECT_EQ(d.frames.back().protocols, "eth:ethertype:ip:tcp:tpkt:cotp:ses:pres:acse");
    // The frame texts are searched as one string, so this proves that each step occurred but not
    // in which order.
    for (const char* info : {"CR TPDU", "CC TPDU", "initiate-RequestPDU", "initiate-ResponsePDU", "conclude-RequestPDU",
                             "conclude-ResponsePDU", "Release-Request", "Release-Response"})
        EXPECT_NE(infos.find(info), std::string::npos) << info;
    // The two lists hold service names, so equality means that every request was answered by the
    // same service in the same order.
    EXPECT_EQ(d.requests, d.responses);
    for (const char* service : {"getNameList", "read", "getVariableAccessAttributes", "getNamedVariableListAttributes"})
        EXPECT_NE(std::find(d.requests.begin(), d.requests.end(), service), d.requests.end()) << service;
}

}  // namespace
