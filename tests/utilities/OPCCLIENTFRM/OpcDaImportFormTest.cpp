// "getopcdatags" of qrvopcservice driven offscreen in this process against
// our DA server in the COM test host's own process, and the rows and file
// of the ticked tags.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeView>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

#include "CommandRoutine.h"
#include "OpcDaCommands.h"
#include "OpcDaImportForm.h"
#include "UtilityLog.h"
#include "com/ClassObjects.h"
#include "com/Guid.h"
#include "support/ComHost.h"
#include "support/ProgramDataFolder.h"
#include "support/QtApplication.h"

namespace {

using namespace qrv::opcclient;
using qrv::util::TImportNode;

class TWindows : public IOpcDaWindows {
public:
    TWindows(const qrv::util::TUtilityContext& context, TMessages& messages, qrv::util::TFormWait wait,
             std::optional<QRect>& bounds)
        : context_(context), messages_(messages), wait_(std::move(wait)), bounds_(bounds) {}
    bool RunServerSelectDialog(std::string&) override { return false; }
    bool RunTagImport(const std::string& server, const std::string& csvFile) override {
        return RunTagImportForm(server, csvFile, context_, shared_, bounds_, wait_,
                                [this](const std::string& text) { messages_.AddMessage(text); });
    }

private:
    const qrv::util::TUtilityContext& context_;
    TMessages& messages_;
    qrv::util::TFormWait wait_;
    TBrowseShared shared_;
    std::optional<QRect>& bounds_;
};

class OpcDaImportForm : public ::testing::Test {
protected:
    OpcDaImportForm() { TestApplication(); }
    void SetUp() override {
        ASSERT_TRUE(Host.Start(COM_TEST_HOST, Data.Path(), Model));
        Messages.LogPath = Data / "qrvopcservice.log";
        com::CoInitializeEx(nullptr, com::COINIT_APARTMENTTHREADED);
    }
    void TearDown() override { com::CoUninitialize(); }

    // Runs the command with the server text; the steps act on the form.
    void Run(const std::string& server, std::function<void(Topcclientfrmteg*)> act) {
        WriteWholeFile(Command, "{\"Command\":{\"Name\":\"getopcdatags\",\"Parameters\":{\"Property\":\"" + server +
                                    "\",\"CSVFile\":\"" + Csv + "\"}},\"Properties\":{}}");
        TUiSteps steps;
        steps.OnModal<Topcclientfrmteg>(std::move(act));
        TWindows windows(Context, Messages, Wait, Bounds);
        EXPECT_EQ(qrv::util::RunCommandRoutine(OpcDaUtilityProfile(windows), {Command}, Context), 0);
        EXPECT_TRUE(steps.Done());
        Messages.Close();
    }
    std::string LogText() { return ReadWholeFile(Data / "qrvopcservice.log"); }
    // The log's lines after "] Inf : ".
    std::vector<std::string> LogLines() {
        std::vector<std::string> lines;
        std::istringstream in(LogText());
        for (std::string line; std::getline(in, line);)
            if (auto at = line.find("] Inf : "); at != std::string::npos) lines.push_back(line.substr(at + 8));
        return lines;
    }
    static std::vector<std::string> Names(const TImportNode* node) {
        std::vector<std::string> names;
        for (int i = 0; i < node->ChildCount(); ++i) names.push_back(node->Child(i)->Record()->Value("NameInTree"));
        return names;
    }
    static TImportNode* Child(TImportNode* node, const std::string& name) {
        for (int i = 0; node && i < node->ChildCount(); ++i)
            if (node->Child(i)->Record()->Value("NameInTree") == name) return node->Child(i);
        return nullptr;
    }

    // Our DA server's tags, and the fake DA server with a group X whose
    // browse move never returns.
    std::vector<std::string> Model{"da T1 int32 Pump; 1", "da T2 bool",         "da T3 string",
                                   "fakeda tree",         "fakeitem A.a1 3 3",  "fakeitem X.x1 3 3",
                                   "fakeitem B.b1 5 5 Pump", "fakehang X"};
    TProgramDataFolder Data;
    TComHost Host;
    TMessages Messages;
    std::string Command = Data / "qrvparameters.prf";
    std::string Csv = Data / "qrvimport.csv";
    qrv::util::TFormWait Wait = [](int) {};  // the form's pauses
    std::optional<QRect> Bounds;              // kept by the program between showings
    std::vector<std::string> Shown;
    qrv::util::TUtilityContext Context{"qrvopcservice", "", {}, [this](const std::string& s) { Shown.push_back(s); }};
};

TEST_F(OpcDaImportForm, AFullWalkTicksAllAndWritesEveryTag) {
    Run("Kavro.PlurexSDKTandilServer.DA", [](Topcclientfrmteg* form) {
        form->chbInteractive->setChecked(false);
        form->btnConnect->click();
        EXPECT_EQ(form->btnConnect->text(), "Разорвать");
        EXPECT_TRUE(form->tbAddAll->isEnabled());
        EXPECT_FALSE(form->lblSelect0->isEnabled());
        EXPECT_EQ(form->StatusBar1Text->text(),
                  "Соединение с сервером Kavro.PlurexSDKTandilServer.DA установлено");
        form->tbAddAll->click();
        form->btnYes->click();
    });
    EXPECT_EQ(ReadWholeFile(Csv),
              "Name;DataType;Access;Comment;NameOpcTag\r\n"
              "N.D.T1;int32;ReadWrite;Pump_ 1;N.D.T1;\r\n"
              "N.D.T2;bool;ReadWrite;;N.D.T2;\r\n"
              "N.D.T3;string;ReadWrite;;N.D.T3;\r\n");
    const std::string log = LogText();
    for (const char* line : {"CLSIDFromProgID", "CoCreateInstance", "QueryInterface(IID_IOPCBrowseServerAddressSpace)",
                             "QueryInterface(IID_IOPCSyncIO)", "Go Down: N", "Received tags: T1 | T2 | T3"})
        EXPECT_NE(log.find(std::string("] Inf : ") + line + "\n"), std::string::npos) << line;
}

TEST_F(OpcDaImportForm, AResultFileThatCannotBeWrittenKeepsTheFormOpen) {
    const std::string unwritable = Data / "missing/qrvimport.csv";
    Csv = unwritable;
    Run("Kavro.PlurexSDKTandilServer.DA", [&](Topcclientfrmteg* form) {
        form->chbInteractive->setChecked(false);
        form->btnConnect->click();
        form->tbAddAll->click();
        form->btnYes->click();
        EXPECT_EQ(Shown, std::vector<std::string>{"Не удвлось сохранить в " + unwritable});
        EXPECT_TRUE(form->isVisible());
        EXPECT_TRUE(form->btnYes->isEnabled());
        EXPECT_TRUE(form->btnNo->isEnabled());
        form->btnNo->click();
    });
    EXPECT_FALSE(std::filesystem::exists(unwritable));
}

TEST_F(OpcDaImportForm, ATreeWiseConnectListsAGroupOnItsFirstClick) {
    Run("Kavro.PlurexSDKTandilServer.DA", [this](Topcclientfrmteg* form) {
        form->btnConnect->click();
        auto& import = form->Import();
        TImportNode* n = Child(import.RootNode(), "N");
        ASSERT_NE(n, nullptr);
        EXPECT_EQ(n->ChildCount(), 0);
        form->TreeMouseDown(n, false);
        TImportNode* d = Child(n, "D");
        ASSERT_NE(d, nullptr);
        form->TreeMouseDown(d, false);
        ASSERT_EQ(d->ChildCount(), 3);
        EXPECT_EQ(d->Record()->Value("WasBrowse"), "True");
        form->TreeMouseDown(d, false);  // listed once only
        EXPECT_EQ(d->ChildCount(), 3);
        EXPECT_TRUE(form->vst->isVisibleTo(form));
        import.Tree().Check(Child(d, "T2"), qrv::util::TCheckState::Checked);
        form->TreeMouseDown(Child(d, "T2"), true);  // the later siblings follow
        form->btnYes->click();
    });
    EXPECT_EQ(ReadWholeFile(Csv),
              "Name;DataType;Access;Comment;NameOpcTag\r\n"
              "N.D.T2;bool;ReadWrite;;N.D.T2;\r\n"
              "N.D.T3;string;ReadWrite;;N.D.T3;\r\n");
}

TEST_F(OpcDaImportForm, AFullWalkWhoseWatchdogMissesAMoveReconnectsAndSkipsTheGroup) {
    Run("Kavro.PlurexSDKTandilServer.DA", [](Topcclientfrmteg* form) {
        form->chbInteractive->setChecked(false);
        int browses = 0;
        uint64_t now = 0;
        form->Import().AdjustHost = [&](TBrowseHost& host) {
            // The first walk's watchdog reaches no server: its moves time out.
            if (browses++ == 0) host.ServerText = [] { return std::string("Nothing.Here"); };
            host.Ticks = [&] { return now; };
            host.Sleep = [&](int ms) { now += uint64_t(ms) * 10; std::this_thread::sleep_for(std::chrono::milliseconds(1)); };
        };
        form->btnConnect->click();
        EXPECT_EQ(browses, 2);
        EXPECT_EQ(form->btnConnect->text(), "Разорвать");
        form->btnNo->click();
    });
    const std::string log = LogText();
    const std::vector<std::string> order{"Go Down: N", "Bad group : N", "Received bad group : N. Reinit connection",
                                         "CLSIDFromProgID", "Skip bad group : N"};
    size_t at = 0;
    for (const auto& line : order) {
        const size_t found = log.find("] Inf : " + line + "\n", at);
        EXPECT_NE(found, std::string::npos) << line << "\n" << log;
        if (found != std::string::npos) at = found;
    }
}

// The real clock throughout: the watchdog's move into X never returns, the
// walk gives up on X after 2001 ms, reconnects by itself and finishes with
// X empty; the stuck watchdog is left to itself (the test would hang if it
// were joined) until the host process ends.
TEST_F(OpcDaImportForm, AGroupWhoseMoveHangsIsSkippedAfterAReconnectAndTheWalkFinishes) {
    std::chrono::steady_clock::duration took{};
    Run("Kavro.FakeDA", [&](Topcclientfrmteg* form) {
        form->chbInteractive->setChecked(false);
        const auto start = std::chrono::steady_clock::now();
        form->btnConnect->click();
        took = std::chrono::steady_clock::now() - start;
        EXPECT_EQ(form->btnConnect->text(), "Разорвать");
        TImportNode* root = form->Import().RootNode();
        ASSERT_EQ(Names(root), (std::vector<std::string>{"A", "X", "B"}));
        EXPECT_EQ(Names(root->Child(0)), std::vector<std::string>{"a1"});
        EXPECT_EQ(root->Child(1)->ChildCount(), 0);
        EXPECT_EQ(Names(root->Child(2)), std::vector<std::string>{"b1"});
        form->tbAddAll->click();
        form->btnYes->click();
    });
    EXPECT_GE(took, std::chrono::milliseconds(2001));
    EXPECT_EQ(ReadWholeFile(Csv),
              "Name;DataType;Access;Comment;NameOpcTag\r\n"
              "A.a1;int32;ReadWrite;;A.a1;\r\n"
              "B.b1;double;ReadWrite;Pump;B.b1;\r\n");
    const std::vector<std::string> lines = LogLines();
    const std::vector<std::string> order{"CLSIDFromProgID", "Go Down: A", "Go Up: A", "Go Down: X", "Bad group : X",
                                         "Received bad group : X. Reinit connection", "CLSIDFromProgID",
                                         "Go Down: A", "Skip bad group : X", "Go Down: B", "Received tags: b1",
                                         "Go Up: B"};
    auto at = lines.begin();
    for (const auto& line : order) {
        at = std::find(at, lines.end(), line);
        ASSERT_NE(at, lines.end()) << line << "\n" << LogText();
        ++at;
    }
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Go Down: X"), 1) << LogText();
}

// A flat namespace: the full walk lists every item under the root through
// the one-item validation, without groups, moves or "Received" lines; the
// tree-wise connect lists no leaves at the root and leaves the tree empty.
class OpcDaImportFormFlat : public OpcDaImportForm {
protected:
    OpcDaImportFormFlat() {
        Model = {"fakeda flat", "fakeitem P.a 3 3 Pump", "fakeitem P.Q.b 11 -", "fakeitem c 6 -", "fakeitem d 5 6"};
    }
};

TEST_F(OpcDaImportFormFlat, TheFullWalkListsTheItemsAndTheTreeWiseConnectNone) {
    Run("Kavro.FakeDA", [&](Topcclientfrmteg* form) {
        form->chbInteractive->setChecked(false);
        form->btnConnect->click();
        TImportNode* root = form->Import().RootNode();
        ASSERT_EQ(Names(root), (std::vector<std::string>{"P.a", "P.Q.b", "c", "d"}));
        EXPECT_EQ(root->Child(0)->Record()->lines,
                  (std::vector<std::string>{"NameInTree=P.a", "indexinlist=0", "Category=Tag", "NameTagForQRV=P.a",
                                            "STypeTag=int32", "SDataAccess=ReadWrite", "Comment=Pump",
                                            "FullNameTag=P.a"}));
        EXPECT_EQ(root->Child(1)->Record()->Value("STypeTag"), "bool");
        EXPECT_EQ(root->Child(2)->Record()->Value("STypeTag"), "float");
        // The one-item validation does not read the canonical type property.
        EXPECT_EQ(root->Child(3)->Record()->Value("STypeTag"), "double");
        const std::vector<std::string> walk = LogLines();
        EXPECT_NE(std::find(walk.begin(), walk.end(), "GetItemID P.Q.b"), walk.end()) << LogText();
        for (const auto& line : walk) {
            EXPECT_NE(line.rfind("Received", 0), 0u) << line;
            EXPECT_NE(line.rfind("Go ", 0), 0u) << line;
            EXPECT_NE(line.rfind("Validate", 0), 0u) << line;
            EXPECT_EQ(line.find("group"), std::string::npos) << line;
        }
        form->btnConnect->click();  // disconnect
        form->chbInteractive->setChecked(true);
        form->btnConnect->click();
        EXPECT_EQ(form->btnConnect->text(), "Разорвать");
        EXPECT_EQ(form->Import().RootNode()->ChildCount(), 0);
        form->btnNo->click();
    });
    const std::vector<std::string> lines = LogLines();
    EXPECT_EQ(lines.back(), "Received tags: ") << LogText();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Received groups: "), lines.end()) << LogText();
}

// Branches L1 .. L70 nested on the fake server, with an item at the end and
// one beside L1: the full walk lists L1 .. L64 and names L64 as the branch
// whose content it left out. The tree-wise browse lists a level per click;
// a click on a group at the deepest level names it and lists nothing (the
// chain of groups down to it is put into the tree here, as 64 clicks would
// list it, each one walking its whole path again).
class OpcDaImportFormDeep : public OpcDaImportForm {
protected:
    OpcDaImportFormDeep() {
        std::string id = "L1";
        for (int i = 2; i <= 70; ++i) id += ".L" + std::to_string(i);
        Model = {"fakeda tree", "fakeitem " + id + ".deep 3 3", "fakeitem near 3 3"};
    }
};

TEST_F(OpcDaImportFormDeep, BothWalksStopAtTheImportDepthAndNameWhere) {
    const std::string message = "Дерево глубже 64 уровней: не показано то, что вложено в L64";
    qrv::util::TImportRecordList chain;  // outlives the form's tree
    Run("Kavro.FakeDA", [&](Topcclientfrmteg* form) {
        form->chbInteractive->setChecked(false);
        form->btnConnect->click();
        TImportNode* node = form->Import().RootNode();
        int depth = 0;
        while (TImportNode* next = Child(node, "L" + std::to_string(depth + 1))) {
            node = next;
            ++depth;
        }
        EXPECT_EQ(depth, 64);
        EXPECT_EQ(node->ChildCount(), 0);
        EXPECT_EQ(Shown, std::vector<std::string>{message});
        EXPECT_NE(Child(form->Import().RootNode(), "near"), nullptr);

        Shown.clear();
        form->btnConnect->click();  // disconnect
        form->chbInteractive->setChecked(true);
        form->btnConnect->click();
        auto& import = form->Import();
        TImportNode* top = Child(import.RootNode(), "L1");
        ASSERT_NE(top, nullptr);
        form->TreeMouseDown(top, false);
        ASSERT_NE(Child(top, "L2"), nullptr);
        node = Child(top, "L2");
        std::string path = "L1.L2";
        for (int level = 3; level <= 64; ++level) {
            node->Record()->SetValue("WasBrowse", "True");
            path += ".L" + std::to_string(level);
            node = import.Tree().AddChild(node, chain.Add({"FullNameInTree=" + path, "NameInTree=L" + std::to_string(level),
                                                           "indexinlist=0", "Category=Group"},
                                                          2));
        }
        form->TreeMouseDown(node, false);
        EXPECT_EQ(node->ChildCount(), 0);
        EXPECT_EQ(node->Record()->Value("WasBrowse"), "True");
        EXPECT_EQ(Shown, std::vector<std::string>{message});
        form->btnNo->click();
    });
}

TEST_F(OpcDaImportForm, AnEmptyServerTextIsNotFoundAndDoneWithoutTicksStaysOpen) {
    WriteWholeFile(Csv, "old");
    Run("", [](Topcclientfrmteg* form) {
        form->btnConnect->click();
        EXPECT_EQ(form->StatusBar1Text->text(), "Сервер не найден");
        EXPECT_EQ(form->btnConnect->text(), "Соединить");
        EXPECT_FALSE(form->btnYes->isEnabled());
        form->edServer->setText("Kavro.PlurexSDKTandilServer.DA");
        form->btnConnect->click();
        form->btnConnect->click();  // disconnect: an empty tree again
        EXPECT_EQ(form->Import().RootNode()->ChildCount(), 0);
        form->btnYes->click();  // nothing ticked: the form stays
        EXPECT_TRUE(form->isVisible());
        form->btnNo->click();
    });
    EXPECT_EQ(ReadWholeFile(Csv), "old");
    const std::string log = LogText();
    const std::regex line(R"(^\[.+\.\d{3}\] Inf : (Error )?CLSIDFromProgID$)");
    std::istringstream in(log);
    int matched = 0;
    for (std::string l; std::getline(in, l);) matched += std::regex_match(l, line);
    EXPECT_GE(matched, 2) << log;
    EXPECT_NE(log.find("] Inf : Error CLSIDFromProgID\n"), std::string::npos) << log;
}

TEST_F(OpcDaImportForm, AnotherHostIsNotFound) {
    const std::string server = "myhost\\\\Kavro.PlurexSDKTandilServer.DA\\\\\\\\" + com::GuidToRegistryText(*Host.DaClass());
    Run(server, [](Topcclientfrmteg* form) {
        form->btnConnect->click();
        EXPECT_EQ(form->StatusBar1Text->text(), "Сервер не найден");
        form->btnNo->click();
    });
    const std::string log = LogText();
    EXPECT_NE(log.find("] Inf : CoClassCreator::CreateRemote\n"), std::string::npos) << log;
    EXPECT_NE(log.find("] Inf : Error CoClassCreator::CreateRemote\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("CLSIDFromProgID"), std::string::npos) << log;
}

// What the form shows during its pauses: the progress panel (Arial 16,
// as wide as its text's characters times 16, 150 high, centred, its top at
// half the form's height less 150) under the hourglass; none of it after.
TEST_F(OpcDaImportForm, TheProgressPanelIsShownDuringThePausesUnderTheHourglassAndGoesAfter) {
    struct TPanel {
        QString Text;
        QRect Geometry;
        QColor Colour;
        QFont Font;
        bool Hourglass;
    };
    std::vector<TPanel> panels;
    QWidget* shown = nullptr;
    auto panelsOf = [](QWidget* form) {
        QList<QLabel*> found;
        for (QLabel* label : form->findChildren<QLabel*>())
            if (label->autoFillBackground() && label->isVisible()) found.push_back(label);
        return found;
    };
    Wait = [&](int ms) {
        EXPECT_EQ(ms, 1000);
        for (QLabel* label : panelsOf(shown))
            panels.push_back({label->text(), label->geometry(), label->palette().color(QPalette::Window), label->font(),
                              QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor});
    };
    Run("Kavro.PlurexSDKTandilServer.DA", [&](Topcclientfrmteg* form) {
        shown = form;
        form->btnYes->click();  // nothing ticked, not even connected
        EXPECT_TRUE(form->isVisible());
        EXPECT_TRUE(panelsOf(form).isEmpty());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        ASSERT_EQ(panels.size(), 2u);
        EXPECT_EQ(panels[0].Text, "Запись тегов");
        const TPanel& last = panels[1];
        EXPECT_EQ(last.Text, "Не выбраны теги");
        const int width = 15 * 16;
        EXPECT_EQ(last.Geometry, QRect(form->width() / 2 - width / 2, form->height() / 2 - 150, width, 150));
        EXPECT_EQ(last.Colour, QColor(169, 211, 198));
        EXPECT_EQ(last.Font.family(), "Arial");
        EXPECT_EQ(last.Font.pointSize(), 16);
        EXPECT_TRUE(last.Hourglass);

        panels.clear();
        form->btnConnect->click();
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        EXPECT_TRUE(panelsOf(form).isEmpty());
        std::vector<QString> texts;
        for (const auto& p : panels) {
            texts.push_back(p.Text);
            EXPECT_TRUE(p.Hourglass) << p.Text.toStdString();
        }
        EXPECT_EQ(texts, (std::vector<QString>{"Попытка установления соединения", "Соединение установлено. Чтение тегов",
                                               "Чтение тегов"}));
        form->btnNo->click();
    });
}

// The form takes the bounds it had when it last closed; the program keeps them.
TEST_F(OpcDaImportForm, TheFormComesBackWithTheBoundsItClosedWith) {
    const QRect moved(40, 50, 700, 480);
    Run("Kavro.PlurexSDKTandilServer.DA", [&](Topcclientfrmteg* form) {
        EXPECT_EQ(form->size(), QSize(878, 562));
        form->setGeometry(moved);
        form->btnNo->click();
    });
    Run("Kavro.PlurexSDKTandilServer.DA", [&](Topcclientfrmteg* form) {
        EXPECT_EQ(form->geometry(), moved);
        form->btnNo->click();
    });
}

// The rows without a server: names of groups with "." and ";", a group
// named Server stopping the name, and the writer's empty list.
TEST(OpcDaImportRows, TagPathNamesAndTheWriter) {
    qrv::util::TImportTree tree;
    qrv::util::TImportRecordList records;
    auto add = [&](TImportNode* parent, std::vector<std::string> lines) {
        TImportNode* node = tree.AddChild(parent, records.Add(std::move(lines), 0));
        tree.SetCheckType(node, qrv::util::TCheckType::CheckBox);
        return node;
    };
    TImportNode* root = add(nullptr, {"Category=Main", "NameInTree=Импортируемые теги"});
    TImportNode* a = add(root, {"NameInTree=A.b;c", "Category=Group"});
    TImportNode* t = add(a, TagRecordLines("t", 0, "A.t", "int16", "ReadOnly", "x"));
    TImportNode* server = add(a, {"NameInTree=sErVeR", "Category=Group"});
    TImportNode* g = add(server, {"NameInTree=G", "Category=Group"});
    TImportNode* u = add(g, TagRecordLines("u", 0, "S.G.u", "bool", "ReadWrite", ""));
    EXPECT_EQ(TagPathName(tree, t), "A_b_c.t");
    EXPECT_EQ(TagPathName(tree, u), "G.u");
    tree.SetCheckState(t, qrv::util::TCheckState::Checked);
    tree.SetCheckState(u, qrv::util::TCheckState::Checked);
    auto rows = BuildOpcDaImportRows(tree);
    ASSERT_EQ(rows.rows.size(), 2u);
    EXPECT_EQ(rows.rows[0], (std::vector<std::string>{"A_b_c.t", "int16", "ReadOnly", "x", "A.t"}));

    TTempFolder folder;
    const std::string path = folder / "qrvimport.csv";
    WriteWholeFile(path, "old");
    qrv::util::TUtilityContext context{"qrvopcservice", "", {}, [](const std::string&) {}};
    EXPECT_EQ(WriteOpcDaImportCsv(path, {}, context), qrv::util::TResultWrite::NoRows);
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(WriteOpcDaImportCsv("", rows.rows, context), qrv::util::TResultWrite::NoPath);
    EXPECT_EQ(WriteOpcDaImportCsv(path, {{"n", "none", "ReadOnly", "", "i"}}, context),
              qrv::util::TResultWrite::Written);
    EXPECT_EQ(ReadWholeFile(path), "Name;DataType;Access;Comment;NameOpcTag\r\nn;none;ReadOnly;;i;\r\n");
}

}  // namespace
