// The real qrv from its build folder on a saved start configuration,
// driven by the UI driver on the offscreen screen and on an X server with a
// window manager: how it ends, on its close, on a signal with a dialog
// open, after a copy of its project; where its window lies on the X
// server's screen. Its data lies below a temporary PROGRAMDATA.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "DrivenQrv.h"
#include "TestMaster.h"
#include "config/ScriptTextCodec.h"
#include "SavedProjectLines.h"
#include "support/UiDesktop.h"
#include "support/XFrames.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// What a stop may take at most; a signal in design mode ends well before.
constexpr auto kStopBudget = 20000ms;

// qrv on a desktop of its own.
class DrivenQrv : public TDrivenQrv {
protected:
    explicit DrivenQrv(const std::string& kind) : desktop(kind, root / "desktop") {}
    bool Start(const std::string& steps) { return TDrivenQrv::Start(desktop, steps); }

    qrvtest::TUiDesktop desktop;
};

class WindowProgram : public DrivenQrv, public ::testing::TestWithParam<std::string> {
protected:
    WindowProgram() : DrivenQrv(GetParam()) {}
    void SetUp() override { ASSERT_EQ(desktop.Failure(), ""); }
};

INSTANTIATE_TEST_SUITE_P(Desktops, WindowProgram, qrvtest::kUiDesktops, qrvtest::UiDesktopName);

// Whether a connection to the loopback port is taken; the socket, -1 when not.
win::TUniqueFd ConnectTo(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(uint16_t(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    win::TUniqueFd fd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (::connect(fd.Get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) fd.Reset();
    return fd;
}

// A server-mode TCPIP node with a peer that sends a byte every 12 ms, never
// pausing for the node's character interval: ☰ ▸ Стоп ends the run at once,
// and the Старт after it listens on the port again.
TEST_P(WindowProgram, StopWhileAPeerTricklesThenStartServesThePortAgainAtOnce) {
    const int port = iec104::test::freeTcpPort();
    const std::string script = "function OnInit() end\r\nfunction OnBeforeReading() end\r\n"
                               "function OnAfterReading() end\r\nfunction OnClose() end\r\n";
    const qrv::app::testing::TElement device{
        {"Category=Device", "NameInTree=S", "Level=2", "Enabled=true", "TypeDevice=PLUGIN", "SubTypeDevice=SCRIPT",
         "NameDevice=Generic", "EnableScript=true",
         "SourceCodeScript=" + qrv::config::EncodeScriptText(script)},
        {}};
    const qrv::app::testing::TElement node{{"Category=Bus", "NameInTree=Srv", "Level=1", "TypeNode=TCPIP", "TypePlugin=SCRIPT",
                                            "Enabled=true", "ConnectOfSlave=true", "IPAddress=127.0.0.1",
                                            "IPPort=" + std::to_string(port), "CharacterInterval=20"},
                                           {device}};
    const qrv::app::testing::TElement project{{"Category=Main", "NameInTree=Server", "Level=0", "CreateLogFile=true",
                                               "MaxSizeRecords=1000", "LogInfo=true", "LogError=true"},
                                              {node}};
    ASSERT_TRUE(qrv::app::testing::WriteProject(data + "/SERVERCFG/plant.qxp", project));
    const std::string stop = root / "stop";
    const std::string again = root / "again";
    const std::string done = root / "done";
    ASSERT_TRUE(Start("cell:Srv|idle:|start:☰|menu:Старт|file:" + stop + "|start:☰|menu:Стоп|see:Конфигурирование" +
                      "|file:" + again + "|start:☰|menu:Старт|file:" + done +
                      "|start:☰|menu:Стоп|see:Конфигурирование|start:☰|menu:Выход"));
    win::TUniqueFd peer;
    for (auto end = Clock::now() + 60s; Clock::now() < end && !peer.Valid() && !program.Wait(0);)
        if (!(peer = ConnectTo(port)).Valid()) std::this_thread::sleep_for(100ms);
    ASSERT_TRUE(peer.Valid()) << ReadWholeFile(said);
    std::atomic<bool> trickling{true};
    std::thread trickle([&] {
        while (trickling && ::send(peer.Get(), "x", 1, MSG_NOSIGNAL) == 1) std::this_thread::sleep_for(12ms);
    });
    std::this_thread::sleep_for(1s);
    WriteWholeFile(stop, "stop\n");
    const auto asked = Clock::now();
    const bool stopped = Took("see:Конфигурирование", 30s);
    const auto took = Clock::now() - asked;
    trickling = false;
    trickle.join();
    ASSERT_TRUE(stopped) << ReadWholeFile(said);
    EXPECT_LT(took, 5s);
    WriteWholeFile(again, "again\n");
    win::TUniqueFd next;
    const auto restarted = Clock::now();
    for (auto end = Clock::now() + 30s; Clock::now() < end && !next.Valid() && !program.Wait(0);)
        if (!(next = ConnectTo(port)).Valid()) std::this_thread::sleep_for(50ms);
    EXPECT_TRUE(next.Valid()) << ReadWholeFile(said);
    EXPECT_LT(Clock::now() - restarted, 10s);
    WriteWholeFile(done, "done\n");
    EXPECT_EQ(Finish(60s), 0) << ReadWholeFile(said);
    const std::string log = ReadWholeFile(data + "/SERVERLOGS/Server.log");
    const std::string listening = "серверное соединение 127.0.0.1 " + std::to_string(port);
    EXPECT_NE(log.find(listening), std::string::npos) << log;
    EXPECT_EQ(log.find("не завершился за отведенное время"), std::string::npos) << log;
    EXPECT_EQ(log.find("Разрешается одно использование адреса сокета"), std::string::npos) << log;
}

// A copy written elsewhere, through a dialog titled by its command, leaves
// the project as loaded: closing asks nothing, so the program ends by itself.
TEST_P(WindowProgram, CopyAsThenCloseAsksNothing) {
    const std::string copy = root / "copy.qxp";
    ASSERT_TRUE(Start("cell:T1|idle:|start:Копировать как ...|window:Копировать как|see:Типы файлов:|type:" + copy +
                      "|click:&Сохранить|idle:|start:☰|menu:Выход"));
    EXPECT_EQ(Finish(30s), 0) << ReadWholeFile(said);
    EXPECT_TRUE(fs::exists(copy));
}

// "Сделать стартовым" on a project never saved offers to save it first: Yes
// saves it through the file dialog and makes it the start configuration;
// No leaves the start configuration as it was. (A project of the Server
// alone is never saved: it gets a node first.)
TEST_P(WindowProgram, MakeStartOnANewProjectOffersToSaveItFirst) {
    const std::string made = "cell:T1|idle:|click:Создать|start:Добавить протокол|pick:SCRIPT|click:PROGRAM"
                             "|click:Да|start:Сделать стартовым|see:Конфигурация не сохранена. Сохранить её, чтобы "
                             "сделать стартовой?";
    const std::string pointer = data + "/SERVERCFG/__startconfigqxp__";
    ASSERT_TRUE(Start(made + "|start:Да|see:Типы файлов:|type:" + data +
                      "/SERVERCFG/fresh.qxp|click:&Сохранить|idle:|start:☰|menu:Выход"));
    EXPECT_EQ(Finish(30s), 0) << ReadWholeFile(said);
    EXPECT_NE(SavedProjectLines(data + "/SERVERCFG/fresh.qxp").find("Category=Bus\n"), std::string::npos);
    EXPECT_EQ(ReadWholeFile(pointer), "fresh.qxp\r\n");

    WriteWholeFile(pointer, "plant.qxp\r\n");
    ASSERT_TRUE(Start(made + "|click:Нет|start:☰|startmenu:Выход|see:Файл изменен! Сохранить?|click:Нет"));
    EXPECT_EQ(Finish(30s), 0) << ReadWholeFile(said);
    EXPECT_EQ(ReadWholeFile(pointer), "plant.qxp\r\n");
}

// The duplicate dialog's count field has the keyboard: the count typed
// there is the number of copies made.
TEST_P(WindowProgram, ATypedDuplicateCountMakesThatManyCopies) {
    ASSERT_TRUE(Start("cell:T1|idle:|rpick:T3|startmenu:Дублировать|type:3|key:Return|cell:T6"
                      "|click:Сохранить|start:☰|menu:Выход"));
    EXPECT_EQ(Finish(30s), 0) << ReadWholeFile(said);
    const std::string project = SavedProjectLines(data + "/SERVERCFG/plant.qxp");
    for (const char* copy : {"T3", "T4", "T5", "T6"})
        EXPECT_NE(project.find(std::string("NameInTree=") + copy + "\n"), std::string::npos) << copy << project;
    EXPECT_EQ(project.find("NameInTree=T7\n"), std::string::npos);
}

// A device file holding what the server does not build where it would
// stand (groups deeper than it builds, a node inside the device), or a
// group of more tags than an element may hold, imported through the node's
// menu: the box names the element, nothing goes in, and closing asks
// nothing.
TEST_P(WindowProgram, ADeviceFileOutOfPlaceIsRefusedNamingItsElement) {
    std::string groups = R"({"Category":"Teg","NameInTree":"T"})";
    for (int i = 12; i >= 1; --i)
        groups = R"({"Category":"Group","NameInTree":"G)" + std::to_string(i) + R"(","node":)" + groups + "}";
    std::string tags;
    for (int i = 0; i < 20000; ++i) tags += R"(,"node":{"Category":"Teg","NameInTree":"T"})";
    const struct {
        std::string inside;
        std::string refusal;
    } cases[] = {
        {groups, "Группа N1.Deep.G1.G2.G3.G4.G5.G6.G7.G8.G9.G10.G11.G12 может стоять только под устройством, "
                 "подустройством или группой до уровня дерева 13"},
        {R"({"Category":"Bus","NameInTree":"InnerBus","TypeNode":"TCPIP"})",
         "Коммуникационный узел N1.Deep.InnerBus может стоять только прямо под сервером"},
        {R"({"Category":"Group","NameInTree":"Many")" + tags + "}",
         "Допустимо не более 10000 обьектов на этом уровне: Many"},
    };
    for (const auto& c : cases) {
        const std::string file = root / "Deep.sdv";
        WriteWholeFile(file, R"({"node":{"Category":"Device","NameInTree":"Deep","TypeDevice":"PLUGIN",)"
                             R"("SubTypeDevice":"MODBUS","NameDevice":"Generic","node":)" + c.inside + "}}");
        ASSERT_TRUE(Start("cell:T1|idle:|rpick:N1|startmenu:Импорт устройства|see:Типы файлов:|type:" + file +
                          "|key:Return|see:" + c.refusal + "|click:OK|start:☰|menu:Выход"));
        EXPECT_EQ(Finish(30s), 0) << ReadWholeFile(said);
        EXPECT_EQ(SavedProjectLines(data + "/SERVERCFG/plant.qxp").find("NameInTree=Deep\n"), std::string::npos);
    }
}

// SIGTERM (or SIGINT) while a dialog holds the program in its loop: the
// dialog is answered No and the program ends within the stop's budget, as
// without a dialog. The click that opened the dialog is still under way
// while the dialog is shown, which the driver says once it sees it.
TEST_P(WindowProgram, SigtermWithADialogOpenEndsTheProgramWithinTheStopBudget) {
    const struct {
        const char* steps;
        const char* opened;
        int signal;
    } cases[] = {
        {"cell:T1|idle:|rpick:Server|startmenu:Узлы в работе|window:Узлы в работе", "window:Узлы в работе", SIGTERM},
        // Changed (the window's timer notes the edit), the open first asks
        // "Файл изменен! Сохранить?".
        {"cell:T1|idle:|pick:Server|pick:Комментарий|type:changed|key:Return|pick:Точность|wait:500"
         "|start:Загрузить|see:Файл изменен! Сохранить?",
         "see:Файл изменен! Сохранить?", SIGTERM},
        {"cell:T1|idle:|rpick:Server|startmenu:Узлы в работе|window:Узлы в работе", "window:Узлы в работе", SIGINT},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(Start(c.steps)) << c.opened;
        ASSERT_TRUE(Took(c.opened)) << ReadWholeFile(said);
        const auto signalled = Clock::now();
        ASSERT_TRUE(program.Signal(c.signal));
        EXPECT_EQ(Finish(kStopBudget), 0) << c.opened << " " << c.signal << "\n" << ReadWholeFile(said);
        EXPECT_LT(Clock::now() - signalled, kStopBudget) << c.opened << " " << c.signal;
    }
}

// Under a window manager the frame, title bar included, lies on the
// screen, start after start.
class WindowOnX : public DrivenQrv, public ::testing::Test {
protected:
    WindowOnX() : DrivenQrv("xcb") {}
    void SetUp() override { ASSERT_EQ(desktop.Failure(), ""); }
};

TEST_F(WindowOnX, TheFrameLiesOnTheScreen) {
    for (int start = 0; start < 2; ++start) {
        const std::string seen = root / ("seen" + std::to_string(start));
        ASSERT_TRUE(Start("cell:T1|file:" + seen + "|start:☰|menu:Выход"));
        ASSERT_TRUE(Took("cell:T1")) << ReadWholeFile(said);
        const std::optional<qrvtest::TXFrame> frame = Frame();
        ASSERT_TRUE(frame);
        EXPECT_TRUE(frame->OnScreen()) << frame->x << "," << frame->y << " " << frame->width << "x" << frame->height
                                       << " on " << frame->screenWidth << "x" << frame->screenHeight;
        // The window manager's frame adds the title bar above the window.
        EXPECT_GT(frame->height, 700);
        WriteWholeFile(seen, "seen");
        EXPECT_EQ(Finish(30s), 0) << ReadWholeFile(said);
    }
}

}  // namespace
