// The import form of getopcuatags driven offscreen against the node-opcua
// import fixture.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QThread>
#include <QToolButton>
#include <QTimer>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <thread>

#include "GetSerAndTag.h"
#include "UaImportPeer.h"
#include "UaImportRows.h"
#include "support/DrivenProgram.h"
#include "support/QtApplication.h"
#include "support/TempFolder.h"

namespace {

using namespace qrv::opcuaimport;
using qrv::util::NodeValue;
using qrv::util::TImportNode;

// Drives the real import form and client library against a server started for each test, and
// judges the outcome by the status line, the node tree and the CSV file. The usual path is
// connect, list nodes by clicks or by a full walk, tick tags, then press btnYes, which writes the
// file or shows a message. A node has to be listed before it can be ticked. The client between
// form and library counts calls, can refuse one node and lets a test step in during a walk.
// Connecting may go on in a worker after the form has given up, so the fixture waits for workers
// before it goes away.
constexpr const char* kHeader =
    "Name;DataType;Access;Comment;NameOpcTag;TypeInServer;Array;ArraySize;IndexInArray;Historizing\r\n";
// What TickFixture must produce. The array Speed of size 3 becomes three rows, named .1 to .3 with
// IndexInArray 0 to 2, all pointing at one server tag. Ticking Temperature gives its own row, with
// the name repeated, and one for Units below it.
constexpr const char* kRows =
    "Boiler.Pump.Speed;double;ReadWrite;\"pump speed; rpm\";\"ns=1;s=Boiler.Pump.Speed\";same;false;0;0;false;\r\n"
    "Boiler.Temperature.Temperature;double;ReadOnly;;\"ns=1;s=Boiler.Temperature\";same;false;0;0;true;\r\n"
    "Boiler.Temperature.Units;string;ReadWrite;;\"ns=1;s=Boiler.Temperature.Units\";same;false;0;0;false;\r\n"
    "Line1.Speed.1;int32;ReadWrite;;\"ns=1;s=Line1.Speed\";same;true;3;0;false;\r\n"
    "Line1.Speed.2;int32;ReadWrite;;\"ns=1;s=Line1.Speed\";same;true;3;1;false;\r\n"
    "Line1.Speed.3;int32;ReadWrite;;\"ns=1;s=Line1.Speed\";same;true;3;2;false;\r\n"
    "Line1.Label;string;ReadWrite;;\"ns=1;s=Line1.Label\";localizedtext;false;0;0;false;\r\n";

// A null node gives null, so lookups can be chained and only the end result needs a check.
TImportNode* Child(TImportNode* node, const std::string& name) {
    for (int i = 0; node && i < node->ChildCount(); ++i)
        if (NodeValue(node->Child(i), "NameInTree") == name) return node->Child(i);
    return nullptr;
}

// The real library, refusing the browse of one node; it counts the browses
// of each node and runs `onBrowse` after each.
class RefusingClient : public TUaClientLibrary {
public:
    explicit RefusingClient(std::string refused) : refused_(std::move(refused)) {}
    // The count goes up before the refusal, so a refused node is counted too. A refusal returns
    // 800 without asking the server, leaves status and lists as they were and skips onBrowse.
    int Browse(uint32_t session, int32_t& status, const std::string& nodeId, TUaBrowseLists& lists) override {
        ++browsed[nodeId];
        if (nodeId == refused_) return 800;
        const int result = TUaClientLibrary::Browse(session, status, nodeId, lists);
        if (onBrowse) onBrowse(nodeId);
        return result;
    }
    uint32_t CreateSession(const std::string& server, int32_t& status, int groupSize, int identity, const char* user,
                           const char* password, int timeoutMs, int references) override {
        // Counted before the library is called, so an attempt that fails counts as well.
        ++sessions;
        return TUaClientLibrary::CreateSession(server, status, groupSize, identity, user, password, timeoutMs,
                                               references);
    }
    // Atomic because a connection is made in a worker while the test thread reads the count.
    std::atomic<int> sessions{0};
    std::map<std::string, int> browsed;
    std::function<void(const std::string&)> onBrowse;

private:
    std::string refused_;
};

class UaImportForm : public ::testing::Test {
protected:
    // Qt needs its application object before the first widget is made.
    UaImportForm() { TestApplication(); }
    // The wait belongs in the body, since client_ is destroyed as soon as the body ends. It has no
    // time limit, so a worker that never finishes hangs the test here.
    ~UaImportForm() override {
        // A worker still connecting uses the client.
        while (TUaSessionAttempt::Running() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }

    // The form is shown, not executed, so the test keeps control and can click its buttons
    // directly. Forms made in one test share the client, the window memory and the CSV path.
    std::unique_ptr<TGetSerAndTag> Form(const std::string& server, const std::string& typeConnection = "Anonymous",
                                        const std::string& login = {}, const std::string& password = {}) {
        auto form = std::make_unique<TGetSerAndTag>(context_, client_, memory_);
        TUaImportArgs args;
        args.server = server;
        args.csvFile = csv_;
        args.typeConnection = typeConnection;
        args.login = login;
        args.password = password;
        form->SetCommand(args);
        form->show();
        return form;
    }
    // Finds only nodes already listed; a name missing on the way gives null.
    static TImportNode* Path(TGetSerAndTag& form, std::initializer_list<const char*> names) {
        TImportNode* node = form.BrowseSession().RootNode();
        for (const char* name : names) node = Child(node, name);
        return node;
    }
    // A press on the node, as the view passes it on.
    static TImportNode* Click(TGetSerAndTag& form, TImportNode* node, bool right = false) {
        EXPECT_NE(node, nullptr);
        form.BrowseSession().vstDesignTimeMouseDown(node, right);
        // Returned so that presses can be nested, the inner one listing the children the outer one
        // needs.
        return node;
    }
    // Ticks through the model as the view does, and first checks that the model offers a check box
    // there. A failed ASSERT leaves only this helper, not the calling test.
    static void Tick(TGetSerAndTag& form, TImportNode* node) {
        ASSERT_NE(node, nullptr);
        const QModelIndex index = form.Model().IndexOf(node);
        ASSERT_TRUE(form.Model().flags(index) & Qt::ItemIsUserCheckable) << NodeValue(node, "NameInTree");
        EXPECT_TRUE(form.Model().setData(index, Qt::Checked, Qt::CheckStateRole));
    }
    // Needs Boiler, Pump, Temperature and Line1 to have been listed, by clicks or by a full walk.
    // Matrix is listed as well but must not be offered for ticking.
    void TickFixture(TGetSerAndTag& form) {
        Tick(form, Path(form, {"Objects", "Boiler", "Pump", "Speed"}));
        Tick(form, Path(form, {"Objects", "Boiler", "Temperature"}));
        Tick(form, Path(form, {"Objects", "Line1", "Speed"}));
        Tick(form, Path(form, {"Objects", "Line1", "Label"}));
        TImportNode* matrix = Path(form, {"Objects", "Line1", "Matrix"});
        ASSERT_NE(matrix, nullptr);
        EXPECT_FALSE(form.Model().flags(form.Model().IndexOf(matrix)) & Qt::ItemIsUserCheckable);
        // A method cannot be ticked; one ticked all the same gives no row.
        TImportNode* method = Path(form, {"Objects", "Boiler", "Pump", "Start"});
        ASSERT_NE(method, nullptr);
        EXPECT_FALSE(method->HasCheckBox());
        // Set on the tree itself, past the model that would refuse it.
        form.BrowseSession().Tree().SetCheckState(method, qrv::util::TCheckState::Checked);
    }
    std::string StatusText(TGetSerAndTag& form) const { return form.StatusBar1Text->text().toStdString(); }
    // "Готово" clicked; the text of the message box it shows, closed with OK.
    static std::string MessageOfYes(TGetSerAndTag& form) {
        QString shown;
        TUiSteps steps;
        // Registered before the click, because the message box runs its own event loop and click()
        // returns only once the box is closed.
        steps.OnModal<QMessageBox>([&](QMessageBox* box) {
            shown = box->text();
            box->button(QMessageBox::Ok)->click();
        });
        form.btnYes->click();
        // Fails when no message box came up, so an empty text is not mistaken for a message.
        EXPECT_TRUE(steps.Done());
        return shown.toStdString();
    }

    TTempFolder dir_;
    std::string csv_ = dir_ / "qrvimport.csv";
    qrv::util::TUtilityContext context_{"qrvopcuaservice", "", {}, nullptr};
    RefusingClient client_{""};
    TUaWindowMemory memory_;
};

TEST_F(UaImportForm, LevelByLevelAndFullBrowseGiveTheSameRows) {
    TUaImportPeer peer(dir_.Path());
    ASSERT_TRUE(peer.Ready());
    auto interactive = Form(peer.Url());
    interactive->btnConnect->click();
    EXPECT_EQ(StatusText(*interactive), "Co" "e" "динение установлено");
    EXPECT_NE(interactive->BrowseSession().Session(), 0u);
    TImportNode* objects = Click(*interactive, Path(*interactive, {"Objects"}));
    // One press lists one level: Boiler is there with an expander, but its own children are not
    // read yet.
    EXPECT_EQ(Child(objects, "Boiler")->ChildCount(), 0);
    EXPECT_TRUE(Child(objects, "Boiler")->ShowsExpandButton());
    // The inner press lists Boiler, the outer one its first child, Pump, so that Speed and Start
    // below it can be found.
    Click(*interactive, Click(*interactive, Path(*interactive, {"Objects", "Boiler"}))->Child(0));
    Click(*interactive, Path(*interactive, {"Objects", "Boiler", "Temperature"}));
    Click(*interactive, Path(*interactive, {"Objects", "Line1"}));
    TickFixture(*interactive);
    interactive->btnYes->click();
    EXPECT_EQ(interactive->result(), QDialog::Accepted);
    const std::string levelByLevel = ReadWholeFile(csv_);
    EXPECT_EQ(levelByLevel, std::string(kHeader) + kRows);
    // Removed so that the second comparison cannot pass on the file of the first run.
    std::filesystem::remove(csv_);

    auto full = Form(peer.Url());
    full->chbInteractive->setChecked(false);
    full->btnConnect->click();
    // A full walk has read everything it needs and closes its session, whereas browsing by clicks
    // keeps one open.
    EXPECT_EQ(full->BrowseSession().Session(), 0u);
    EXPECT_EQ(StatusText(*full), "Co" "e" "динение установлено");
    TickFixture(*full);
    full->btnYes->click();
    EXPECT_EQ(ReadWholeFile(csv_), levelByLevel);
}

TEST_F(UaImportForm, OneReferencePerBrowseStillGetsEveryChild) {
    TUaImportPeer peer(dir_.Path());
    ASSERT_TRUE(peer.Ready());
    auto form = Form(peer.Url());
    form->chbCountReferences->setChecked(true);
    // With one reference per answer, the rest of a node's children come only by continued reading,
    // so the three children of Line1 show that the reading goes on to the end.
    form->teCountReferences->setValue(1);
    form->btnConnect->click();
    // Objects has to be pressed before Line1 can be looked up; the condition fixes that order.
    TImportNode* line = Click(*form, Click(*form, Path(*form, {"Objects"})) ? Path(*form, {"Objects", "Line1"}) : nullptr);
    ASSERT_NE(line, nullptr);
    ASSERT_EQ(line->ChildCount(), 3);
    EXPECT_EQ(NodeValue(line->Child(2), "NameInTree"), "Label");
    EXPECT_NE(Child(Path(*form, {"Objects"}), "Boiler"), nullptr);
}

TEST_F(UaImportForm, NothingTickedIsShownAndTheFormStaysOpen) {
    TUaImportPeer peer(dir_.Path());
    ASSERT_TRUE(peer.Ready());
    auto form = Form(peer.Url());
    form->btnConnect->click();
    EXPECT_EQ(MessageOfYes(*form), "Не выбраны теги");
    // The message does not end the form, so the operator can still tick tags and try again.
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(std::filesystem::exists(csv_));
}

// LoopA organizes LoopB, which organizes LoopA again: the full walk lists
// each once and ends.
TEST_F(UaImportForm, AFullWalkOverAReferenceLoopListsEachNodeOnce) {
    TUaImportPeer peer(dir_.Path(), {"--loop"});
    ASSERT_TRUE(peer.Ready());
    auto form = Form(peer.Url());
    form->chbInteractive->setChecked(false);
    form->btnConnect->click();
    EXPECT_EQ(StatusText(*form), "Co" "e" "динение установлено");
    TImportNode* b = Path(*form, {"Objects", "LoopA", "LoopB"});
    ASSERT_NE(b, nullptr);
    // LoopA is already on the path above, so it is not listed again below LoopB.
    EXPECT_EQ(b->ChildCount(), 0);
    EXPECT_EQ(Path(*form, {"Objects", "LoopA"})->ChildCount(), 1);
    EXPECT_NE(Path(*form, {"Objects", "Boiler", "Pump", "Speed"}), nullptr);
    TickFixture(*form);
    form->btnYes->click();
    EXPECT_EQ(ReadWholeFile(csv_), std::string(kHeader) + kRows);
}

// Two folders per level, each organizing both of the next: a node met
// along another path is listed there but read once, so the walk makes a
// browse per node and not per path.
TEST_F(UaImportForm, AFullWalkOverALatticeReadsEachNodeOnce) {
    // Paths double with each level: 20 levels hold 40 folders, but 2 to the power of 20, over a
    // million, paths lead to the last level.
    constexpr int kLevels = 20;
    TUaImportPeer peer(dir_.Path(), {"--lattice", std::to_string(kLevels)});
    ASSERT_TRUE(peer.Ready());
    auto form = Form(peer.Url());
    form->chbInteractive->setChecked(false);
    form->btnConnect->click();
    EXPECT_EQ(StatusText(*form), "Co" "e" "динение установлено");
    // No node is read twice; the loop after it makes sure that all 40 folders were read at all.
    for (const auto& [id, count] : client_.browsed) EXPECT_EQ(count, 1) << id;
    for (int k = 1; k <= kLevels; ++k)
        for (const char* side : {"a", "b"})
            EXPECT_EQ(client_.browsed.count("ns=1;s=L" + std::to_string(k) + side), 1u) << k << side;
    // The first path goes down through every "a" folder; the later ones
    // show the folders they meet again without reading them.
    TImportNode* node = Path(*form, {"Objects", "Lattice"});
    for (int k = 1; k <= kLevels; ++k) node = Child(node, "L" + std::to_string(k) + "a");
    ASSERT_NE(node, nullptr);
    Tick(*form, Child(node, "Value"));
    // Its children are where the walk met it first, and the session ends
    // with the walk: no expander that leads nowhere.
    TImportNode* again = Path(*form, {"Objects", "Lattice", "L1b", "L2a"});
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->ChildCount(), 0);
    EXPECT_FALSE(again->ShowsExpandButton());
    EXPECT_FALSE(again->HasCheckBox());
    form->btnYes->click();
    const std::string written = ReadWholeFile(csv_);
    // Only the end of the name is compared, as the full name carries every folder on the way down.
    EXPECT_NE(written.find(".L20a.Value;double;"), std::string::npos) << written;
}

// "Отмена" pressed while the full walk reads: the walk stops at once, the
// session is closed and the form ends without a file.
TEST_F(UaImportForm, CancelDuringAFullWalkStopsItAndEndsTheForm) {
    TUaImportPeer peer(dir_.Path(), {"--lattice", "20"});
    ASSERT_TRUE(peer.Ready());
    auto form = Form(peer.Url());
    form->chbInteractive->setChecked(false);
    bool enabledDuringWalk = false;
    client_.onBrowse = [&](const std::string& id) {
        if (id != "ns=1;s=L5a") return;
        // Noted during the walk, because the button's state after the form has ended would tell
        // nothing about it.
        enabledDuringWalk = form->btnNo->isEnabled();
        // As the operator's click, taken while the walk serves messages.
        QTimer::singleShot(0, form->btnNo, &QPushButton::click);
    };
    // Returns only when the walk is over, so the outcome can be checked right after it.
    form->btnConnect->click();
    EXPECT_TRUE(enabledDuringWalk);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->result(), QDialog::Rejected);
    EXPECT_EQ(form->BrowseSession().Session(), 0u);
    // L6a is the next folder down from L5a, so one more read after the cancel would show up here.
    EXPECT_EQ(client_.browsed.count("ns=1;s=L6a"), 0u) << "read on after the cancel";
    EXPECT_FALSE(std::filesystem::exists(csv_));
}

// A chain of objects as deep as an import tree holds and one deeper: the
// walk lists 64 levels below the root (Objects, Level1 .. Level63); the
// deeper chain's Level63 is listed without its children and without an
// expander, and the status names it.
TEST_F(UaImportForm, AFullWalkListsSixtyFourLevelsAndNamesWhereADeeperChainIsCut) {
    // Objects and Level1 to Level63 make 64 levels. A chain of 63 fits exactly and connects as
    // usual; one of 64 has a single level too many and gets the status that names Level63.
    const std::pair<int, std::string> cases[] = {
        {63, "Co" "e" "динение установлено"},
        {64, "Дерево глубже 64 уровней: не показано то, что вложено в Level63 (ns=1;s=Level63)"},
    };
    for (const auto& [chain, status] : cases) {
        TUaImportPeer peer(dir_.Path(), {"--chain", std::to_string(chain)});
        ASSERT_TRUE(peer.Ready());
        auto form = Form(peer.Url());
        form->chbInteractive->setChecked(false);
        form->btnConnect->click();
        TImportNode* deepest = Path(*form, {"Objects"});
        int level = 0;
        // Goes down until the next name is missing, leaving the deepest listed node and its
        // number.
        while (TImportNode* next = Child(deepest, "Level" + std::to_string(level + 1))) {
            deepest = next;
            ++level;
        }
        EXPECT_EQ(level, 63) << chain;
        ASSERT_NE(deepest, nullptr);
        EXPECT_EQ(deepest->ChildCount(), 0);
        EXPECT_EQ(StatusText(*form), status);
        if (chain == 64) {
            EXPECT_FALSE(deepest->ShowsExpandButton());
        }
    }
}

// Level by level, a click lists the node's children down to the deepest
// level an import tree holds: a click on Level63 there lists nothing and
// says so.
TEST_F(UaImportForm, AClickBrowsesNoDeeperThanTheImportTreeHolds) {
    // A chain of 70 goes on well past the limit, so an empty Level63 is due to the limit and not
    // to the end of the chain.
    TUaImportPeer peer(dir_.Path(), {"--chain", "70"});
    ASSERT_TRUE(peer.Ready());
    auto form = Form(peer.Url());
    form->btnConnect->click();
    TImportNode* node = Click(*form, Path(*form, {"Objects"}));
    for (int level = 1; level <= 63; ++level) {
        node = Child(node, "Level" + std::to_string(level));
        ASSERT_NE(node, nullptr) << level;
        Click(*form, node);
    }
    EXPECT_EQ(node->ChildCount(), 0);
    EXPECT_FALSE(node->ShowsExpandButton());
    EXPECT_EQ(StatusText(*form), "Дерево глубже 64 уровней: не показано то, что вложено в Level63 (ns=1;s=Level63)");
    // Reaching the limit is no connection error: the session stays open for the other branches.
    EXPECT_NE(form->BrowseSession().Session(), 0u);
}

// ArrayDimensions of [2000000000] would make as many rows.
TEST_F(UaImportForm, AnArrayBeyondTheLimitIsRefusedNamingTheTag) {
    TUaImportPeer peer(dir_.Path(), {"--huge-array"});
    ASSERT_TRUE(peer.Ready());
    auto form = Form(peer.Url());
    form->chbInteractive->setChecked(false);
    form->btnConnect->click();
    // An ordinary array is ticked too: one tag over the limit of 100000 elements stops the whole
    // import, and no partial file is left.
    Tick(*form, Path(*form, {"Objects", "Line1", "Speed"}));
    Tick(*form, Path(*form, {"Objects", "Line1", "Huge"}));
    EXPECT_EQ(MessageOfYes(*form),
              "Массив тега слишком велик: Line1.Huge (2000000000 элементов, допустимо не более 100000)");
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(std::filesystem::exists(csv_));
}

// A server with signed and signed-and-encrypted endpoints only: imported
// on each mode, anonymously and by user name; a wrong password, and the
// same address with another certificate, refused in the status line and
// the log with the library's reasons.
TEST_F(UaImportForm, ASecuredServerIsImportedOnEachModeAndRefusalsSayWhy) {
    TChildEnvironment env;
    // Moves the kept certificates and the log into the temporary folder, where the end of this
    // test reads them.
    env.Set("PROGRAMDATA", dir_ / "programdata");
    const std::string password = "boiler-room-4711";
    const std::vector<std::string> secure = {"--secure", "--user", "op:" + password, "--pki"};
    auto peer = std::make_unique<TUaImportPeer>(dir_.Path(), [&] {
        auto args = secure;
        args.push_back(dir_ / "first");
        return args;
    }());
    ASSERT_TRUE(peer->Ready());
    const std::string url = peer->Url();
    // Each mode and each identity once (the library's tests take every pair).
    for (const auto& [mode, type] : {std::pair{"Sign", "Anonymous"}, std::pair{"Sign & Encrypt", "Password"}}) {
        SCOPED_TRACE(std::string(mode) + " " + type);
        auto form = Form(url + " - [Basic256Sha256," + mode + ",Binary]", type, "op", password);
        form->chbInteractive->setChecked(false);
        // The first connection also makes the client keep the server's certificate, which the last
        // part of this test relies on.
        form->btnConnect->click();
        ASSERT_EQ(StatusText(*form), "Co" "e" "динение установлено");
        TickFixture(*form);
        form->btnYes->click();
        EXPECT_EQ(ReadWholeFile(csv_), std::string(kHeader) + kRows);
        std::filesystem::remove(csv_);
    }
    const std::string encrypted = url + " - [Basic256Sha256,Sign & Encrypt,Binary]";
    // Same address and user as before, so only the password can be the cause of the refusal.
    auto wrong = Form(encrypted, "Password", "op", "wrong");
    wrong->btnConnect->click();
    EXPECT_EQ(StatusText(*wrong), "Нет с" "oe" "динения (OpcUa_BadUserAccessDenied)");

    const int port = peer->Port();
    // The old server must be gone before the new one starts, since it takes the same port. A plain
    // assignment would build the new one first.
    peer.reset();
    peer = std::make_unique<TUaImportPeer>(dir_.Path(), [&] {
        auto args = secure;
        // Another key folder gives the server another certificate, while its address stays what
        // the client already knows.
        args.push_back(dir_ / "second");
        return args;
    }(), port);
    ASSERT_TRUE(peer->Ready());
    auto changed = Form(encrypted);
    // Taken before the long reason is shown, to compare the width the form asks for afterwards.
    const int width = changed->width();
    changed->btnConnect->click();
    // The kept certificate is filed under host and port, so the same port leads the client to the
    // entry of the first server.
    const std::string entry = dir_ / ("programdata/Kavro/Plurex Tandil Server/PKI/trusted/127.0.0.1_" +
                                      std::to_string(port) + ".der");
    const std::string why = "Сервер " + url + " не доверен: его сертификат не тот, что принят при первом " +
                            "подключении. Если сертификат сервера заменён законно, удалите файл " + entry +
                            " и подключитесь снова";
    EXPECT_EQ(StatusText(*changed), "Нет с" "oe" "динения (0x801A0000): " + why);
    EXPECT_TRUE(changed->btnConnect->isEnabled());
    // Lets the layout take in the new text before the size hint is read.
    QCoreApplication::processEvents();
    EXPECT_LE(changed->minimumSizeHint().width(), width) << "the long reason wraps";
    const std::string log = ReadWholeFile(dir_ / "programdata/Kavro/Plurex Tandil Server/SERVERLOGS/qrvopcuaservice.log");
    // The log has two lines for this refusal, the code and then the reason, where the status line
    // joins both.
    EXPECT_NE(log.find("Inf : " + encrypted + ": нет соединения (0x801A0000)\n"), std::string::npos) << log;
    EXPECT_NE(log.find("Inf : " + encrypted + ": " + why + "\n"), std::string::npos) << log;
    EXPECT_NE(log.find(encrypted + ": нет соединения (OpcUa_BadUserAccessDenied)"), std::string::npos) << log;
}

TEST_F(UaImportForm, StatusTextsOfAStoppedServerAndOfCertificates) {
    // A port that was just found free has nobody listening, so the connection fails.
    auto stopped = Form("opc.tcp://127.0.0.1:" + std::to_string(FreePort()));
    stopped->btnConnect->click();
    EXPECT_EQ(StatusText(*stopped), "Нет с" "oe" "динения (0x800D0000)");
    EXPECT_TRUE(stopped->btnConnect->isEnabled());
    const int sessions = client_.sessions;
    auto certificate = Form("opc.tcp://127.0.0.1:1", "Certificate");
    certificate->btnConnect->click();
    EXPECT_EQ(StatusText(*certificate), "Co" "e" "динение не поддерживается (Certificate)");
    // The count is unchanged, so the Certificate type is turned down before any connection is
    // tried.
    EXPECT_EQ(client_.sessions, sessions);
    EXPECT_TRUE(certificate->btnNo->isEnabled());
}

TEST_F(UaImportForm, ABrowseRefusedAtDepth3InAFullWalkKeepsTheTreeAndTheSessionOpen) {
    TUaImportPeer peer(dir_.Path());
    ASSERT_TRUE(peer.Ready());
    // Takes the place of the fixture's client so that one node can be refused. Declared before the
    // form, it also outlives it.
    RefusingClient refusing("ns=1;s=Boiler.Pump");
    TGetSerAndTag form(context_, refusing, memory_);
    TUaImportArgs args;
    args.server = peer.Url();
    args.typeConnection = "Anonymous";
    form.SetCommand(args);
    form.show();
    form.chbInteractive->setChecked(false);
    form.btnConnect->click();
    EXPECT_EQ(StatusText(form), "Соединение разорвано. Ошибка запроса Browse. Попробуйте уменьшить количество ссылок");
    // The failed walk falls back to browsing by clicks: the check box is set again and the session
    // stays open, so the operator can go on with what was listed.
    EXPECT_TRUE(form.BrowseSession().Interactive());
    EXPECT_TRUE(form.chbInteractive->isChecked());
    EXPECT_NE(form.BrowseSession().Session(), 0u);
    TImportNode* pump = Path(form, {"Objects", "Boiler", "Pump"});
    ASSERT_NE(pump, nullptr);
    // Only the refused node stays empty; its sibling Temperature and the later branch Line1 are
    // still listed.
    EXPECT_EQ(pump->ChildCount(), 0);
    EXPECT_NE(Path(form, {"Objects", "Boiler", "Temperature"}), nullptr);
    EXPECT_NE(Path(form, {"Objects", "Line1"}), nullptr);
    EXPECT_TRUE(form.btnYes->isEnabled());
    form.btnDisconnect->click();
    EXPECT_EQ(form.BrowseSession().Session(), 0u);
}

TEST_F(UaImportForm, DisconnectDuringAHangingConnectReturnsAtOnceAndTheLateSessionIsClosed) {
    const int proxy = FreePort();
    TUaImportPeer peer(dir_.Path(), {"--proxy", std::to_string(proxy), "3000"});
    ASSERT_TRUE(peer.Ready());
    auto form = Form("opc.tcp://127.0.0.1:" + std::to_string(proxy));
    // Fires inside the click below, which serves messages while it waits for the connection.
    QTimer::singleShot(300, form.get(), [&] { form->btnDisconnect->click(); });
    form->btnConnect->click();
    // No session has been made yet when the click returns, so the form did not wait for the slow
    // connection.
    EXPECT_EQ(peer.Sessions().second, 0);
    EXPECT_EQ(form->BrowseSession().Session(), 0u);
    EXPECT_EQ(StatusText(*form), "Нет с" "oe" "динения (0x00000000)");
    EXPECT_TRUE(form->btnConnect->isEnabled());
    std::pair<int, int> sessions;
    // Waits up to 300 times 50 ms, about 15 seconds, for the abandoned attempt to get its session,
    // close it again and end its worker.
    for (int i = 0; i < 300; ++i) {
        sessions = peer.Sessions();
        if (sessions.second >= 1 && sessions.first == 0 && TUaSessionAttempt::Running() == 0) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // One session was made in all and none is open: the late one was closed although the form had
    // already let go of it.
    EXPECT_EQ(sessions.second, 1);
    EXPECT_EQ(sessions.first, 0);
}

}  // namespace
