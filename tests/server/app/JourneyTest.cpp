// Journeys of a user through the real qrv, started from its build folder
// with its SCRIPT package beside it, each on the toolkit's offscreen screen
// and on an X server with a window manager, and driven by the UI driver
// only through clicks, menu entries, keys and typed text where a user can
// reach them. Its data lies below a temporary PROGRAMDATA.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "FieldTestSupport.h"
#include "QrvJourneyStart.h"
#include "SavedProjectLines.h"
#include "platform/opcua/peer/PeerProcess.h"
#include "support/CrashDumps.h"
#include "support/InstalledTree.h"
#include "support/MosquittoBroker.h"
#include "support/MqttObserver.h"
#include "support/Screenshots.h"
#include "support/TempFolder.h"
#include "support/UiDesktop.h"
#include "TestMaster.h"
#include "win/Process.h"
// Last: libmodbus defines names the other headers use.
#include "../drivers/ModbusTcpServer.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr uint32_t kJourneyMs = 240000;

constexpr const char* kMainWindowTitle = "Plurex SDK Tandil Server Build - " QRV_PROGRAM_VERSION;

// A node of the SCRIPT protocol of the kind `kind` from the ribbon, set up
// on its page by `nodePage`, its device from the node's context menu, two
// protocol tags from the device's (whose add menu offers no node), and the
// device's script written in the script editor.
std::string ScriptDeviceSteps(const std::string& kind, const std::string& nodePage, const std::string& script) {
    return "click:Создать|start:Добавить протокол|pick:SCRIPT|click:" + kind + "|click:Да" + nodePage +
           "|rpick:SCRIPT|menu:Добавить устройство|rpick:SCRIPT#2|menu:Добавить|seemenu:Тег протокола"
           "|nomenu:SCRIPT|menu:Тег протокола|rpick:SCRIPT#2|menu:Добавить|menu:Тег протокола"
           "|pick:SCRIPT#2|pick:Выполнение скрипта|choose:true|pick:Server|pick:SCRIPT#2"
           "|pick:Редактирование кода скрипта|start:…|clickon:QsciScintillaBase|key:Ctrl+A|key:Delete"
           "|text:" + script + "|click:Компилировать|close:Редактор скрипта|gone:Редактор скрипта";
}

// Saved as first.qxp and made the start configuration. The save lets
// messages through while it ends: the next click waits until it is over.
constexpr const char* kSaveAsStartSteps =
    "|start:Сохранить|see:Типы файлов:|type:first.qxp|click:&Сохранить|idle:|click:Сделать стартовым";

// The steps of a first project: a PROGRAM node whose device's script
// counts into its tags, and OPC UA switched on at `port` on the Main page;
// saved and made the start configuration.
std::string FirstProjectSteps(int port, const std::string& mainPageShot) {
    const std::string script =
        "n = 0\\nfunction OnInit() end\\nfunction OnBeforeReading() end\\n"
        "function OnAfterReading() n = n + 1 server.WriteTag('SCRIPT.SCRIPT.Tag', n) "
        "server.WriteTag('SCRIPT.SCRIPT.Tag1', n * 2) end\\nfunction OnClose() end\\n";
    return ScriptDeviceSteps("PROGRAM", "", script) +
           // A click on a field gives its editor the keyboard: the port is typed at once.
           "|pick:Server|pick:Разрешение работы|choose:true|pick:Порт|type:" + std::to_string(port) +
           "|key:Return|pick:Комментарий|shot:" + mainPageShot + kSaveAsStartSteps;
}

// The README's lua block that begins with the line `first`, so a journey
// runs what the README shows; empty when it has none.
std::string ReadmeScript(const std::string& first) {
    const std::string readme = ReadWholeFile(QRV_README);
    const std::string open = "```lua\n" + first + "\n";
    const size_t start = readme.find(open);
    if (start == std::string::npos) return {};
    const size_t end = readme.find("```", start + open.size());
    if (end == std::string::npos) return {};
    return readme.substr(start + 7, end - start - 7);
}

// The device script of the README's first project.
std::string ReadmeDeviceScript() {
    return ReadmeScript("-- Holding registers 0 and 1 of unit 1 into the device's two tags.");
}

// The first project on a TCP/IP node at 127.0.0.1:`port`, the address and
// port typed on the node's page, whose device's script polls two holding
// registers of a Modbus peer into its tags; OPC UA on at `uaPort` and MQTT
// on to the broker at `brokerPort` (user "qrv", password "secret") on the
// Main page, each tag published to first/<its name>; saved and made the
// start configuration.
std::string TcpIpNodePage(int port) {
    return "|pick:IP адрес|type:127.0.0.1|key:Return|pick:IP порт|type:" + std::to_string(port) +
           "|key:Return|pick:Комментарий";
}

// MQTT on Server's page, to the broker at `brokerPort` as user "qrv" with
// the password "secret".
std::string MqttSteps(int brokerPort) {
    return "|pick:Разрешение работы#3|choose:true|pick:Порт#3|type:" + std::to_string(brokerPort) +
           "|key:Return|pick:Имя пользователя#2|key:Ctrl+A|type:qrv|key:Return|pick:Пароль пользователя#2|start:…"
           "|clickon:tePassword|type:secret|clickon:tePod|type:secret|click:Да|pick:Комментарий";
}

// A row of a tag's page switched on, and its text row given `text`.
std::string TagRowSteps(const std::string& flag, const std::string& row, const std::string& text) {
    return "|pick:" + flag + "|choose:true|pick:" + row + "|type:" + text + "|key:Return|pick:Включен в работу";
}

std::string TcpIpProjectSteps(int port, int uaPort, int brokerPort, const std::string& script) {
    const std::string mainPage = "|pick:Server|pick:Разрешение работы|choose:true|pick:Порт|type:" +
                                 std::to_string(uaPort) + "|key:Return" + MqttSteps(brokerPort);
    std::string tags;
    for (const char* tag : {"Tag", "Tag1"})
        tags += std::string("|pick:") + tag + TagRowSteps("Publish", "Publish topic", std::string("first/") + tag);
    return ScriptDeviceSteps("TCP/IP", TcpIpNodePage(port), script) + mainPage + tags + kSaveAsStartSteps;
}

// The README's whole road on a TCP/IP node: a third tag, the device script
// of four registers and Tag1's write script; OPC UA at `uaPort`, IEC 104 at
// `iecPort`, MQTT and the journal on Server's page; Tag1 subscribed to
// first/Tag1/set and the tags at the IEC 104 addresses 1, 2 and 3; saved
// and made the start configuration.
std::string WholeRoadSteps(int port, int uaPort, int iecPort, int brokerPort, const std::string& deviceScript,
                           const std::string& writeScript) {
    const std::string thirdTag = "|rpick:SCRIPT#2|menu:Добавить|menu:Тег протокола|cell:Tag2";
    const std::string tag1Write =
        "|pick:Tag1|pick:Тип данных в сервере|choose:uint16|pick:Server|pick:Tag1"
        "|pick:Разрешение выполнения скрипта перед записью|choose:true|pick:Server|pick:Tag1"
        "|pick:Редактирование кода скрипта записи|start:…|clickon:QsciScintillaBase|key:Ctrl+A|key:Delete"
        "|text:" + writeScript + "|click:Компилировать|close:Редактор скрипта|gone:Редактор скрипта";
    const std::string mainPage =
        "|pick:Server|pick:Разрешение записи|choose:true|pick:Максимальный размер (кб)|type:1000|key:Return"
        "|pick:Разрешение работы|choose:true|pick:Порт|type:" + std::to_string(uaPort) +
        "|key:Return|pick:Разрешение работы#2|choose:true|pick:Порт#2|type:" + std::to_string(iecPort) + "|key:Return" +
        MqttSteps(brokerPort);
    std::string tags;
    int address = 0;
    for (const char* tag : {"Tag", "Tag1", "Tag2"})
        tags += std::string("|pick:") + tag +
                TagRowSteps("Отображать в сервере", "МЭК Адрес", std::to_string(++address));
    tags += "|pick:Tag1" + TagRowSteps("Subscribe", "Subscribe topic", "first/Tag1/set");
    return ScriptDeviceSteps("TCP/IP", TcpIpNodePage(port), deviceScript) + thirdTag + tag1Write + mainPage + tags +
           kSaveAsStartSteps;
}

// The short floats of a station interrogation's answer by their addresses.
std::map<int, float> InterrogatedFloats(iec104::test::TestMaster& master) {
    std::map<int, float> values;
    for (const sInformationObject& object : iec104::test::stationInterrogation(master))
        if (object.type == M_ME_NC_1) values[object.objectAddress] = object.floatValue;
    return values;
}

class Journey : public ::testing::TestWithParam<std::string> {
protected:
    Journey() {
        fs::create_directories(root / "home");
        fs::permissions(root / "home", fs::perms::owner_all);
    }
    void SetUp() override { ASSERT_EQ(desktop.Failure(), ""); }

    // The program of the build's folder, or the one at `path`; the folder
    // `programs` comes first on its PATH.
    bool Start(const std::string& steps, const std::string& path = QRV_PROGRAM, const std::string& programs = "") {
        win::ProcessStart start = QrvJourneyStart(path, root, desktop, QRV_UI_DRIVER, steps);
        if (!programs.empty()) (*start.environment)["PATH"] = programs + ":" + (*start.environment)["PATH"];
        return program.Start(start) == 0;
    }
    // The exit code; -1 when the program had to be stopped.
    int Finish(std::chrono::milliseconds within = std::chrono::milliseconds(kJourneyMs)) {
        const auto exit = program.Wait(uint32_t(within.count()));
        if (!exit) program.Terminate();
        // A crash's report lies in the data folder, which goes with the test.
        for (const std::string& name : CrashDumpNames(data))
            ADD_FAILURE() << ReadWholeFile(CrashDumpFolder(data) + "/" + name);
        return exit ? exit->code : -1;
    }
    std::string Project() const { return SavedProjectLines(data + "/SERVERCFG/first.qxp"); }
    // The status of the OPC UA client's write of a float to the tag; -1 when
    // the client failed.
    long WriteOverOpcUa(int port, const std::string& tag, double value, const std::string& dataType = "Float") {
        PeerProcess client(root.Path());
        std::ostringstream json;
        json << R"({"write":{"nodeId":"ns=1;s=)" << tag << R"(","dataType":")" << dataType << R"(","value":)" << value
             << "}}";
        if (!client.Start("ua-client.js", {"opc.tcp://127.0.0.1:" + std::to_string(port), json.str()})) return -1;
        if (client.Finish(60000) != 0) return -1;
        const std::string line = client.LineWith({"\"status\":"});
        const size_t at = line.find("\"status\":");
        return at == std::string::npos ? -1 : std::stol(line.substr(at + 9));
    }
    // The value the OPC UA client reads of the tag, empty on a failure.
    std::string ReadOverOpcUa(int port, const std::string& tag) {
        PeerProcess client(root.Path());
        if (!client.Start("ua-client.js", {"opc.tcp://127.0.0.1:" + std::to_string(port),
                                            R"({"read":"ns=1;s=)" + tag + R"("})"}))
            return {};
        if (client.Finish(60000) != 0) return {};
        const std::string line = client.LineWith({"\"value\":\""});
        const size_t at = line.find("\"value\":\"");
        return at == std::string::npos ? std::string() : line.substr(at + 9, line.find('"', at + 9) - at - 9);
    }

    // What the OPC UA client is told of the tag once subscribed: the value
    // it finds and the changes after it, `count` in all; fewer on a failure,
    // and without a value not read yet (null).
    std::vector<std::string> WatchOverOpcUa(int port, const std::string& tag, int count) {
        PeerProcess client(root.Path());
        if (!client.Start("ua-client.js", {"opc.tcp://127.0.0.1:" + std::to_string(port),
                                            R"({"subscribe":{"nodeId":"ns=1;s=)" + tag + R"(","count":)" +
                                                std::to_string(count) + "}}"}))
            return {};
        if (client.Finish(60000) != 0) return {};
        const std::string line = client.LineWith({"\"step\":\"subscribe\""});
        const std::string key = "\"value\":\"";
        std::vector<std::string> values;
        for (size_t at = line.find(key); at != std::string::npos; at = line.find(key, at + key.size())) {
            const size_t start = at + key.size();
            const std::string value = line.substr(start, line.find('"', start) - start);
            if (value != "null") values.push_back(value);
        }
        return values;
    }

    // A screenshot of this journey's desktop.
    std::string Shot(const std::string& name) const { return qrvtest::ScreenshotPath(GetParam() + "-" + name); }

    TTempFolder root;
    qrvtest::TUiDesktop desktop{GetParam(), root / "desktop"};
    const std::string data = root / "programdata/Kavro/Plurex SDK Tandil Server";
    win::TProcess program;
};

INSTANTIATE_TEST_SUITE_P(Desktops, Journey, qrvtest::kUiDesktops, qrvtest::UiDesktopName);

TEST_P(Journey, AFirstProjectFromNothingRunsAndServesItsValuesOverOpcUa) {
    if (const std::string missing = PeerProcess::MissingNode(); !missing.empty()) GTEST_SKIP() << missing;
    const int port = qrvtest::FreeLoopbackPort();
    const std::string read = root / "read";
    ASSERT_TRUE(Start(FirstProjectSteps(port, Shot("journey-main-page.png")) +
                      // Run mode from the application menu; the run-time list
                      // shows the values changing.
                      "|start:☰|menu:Старт|cell:2|cell:4|shot:" + Shot("journey-first-run.png") +
                      // The same menu, still beside the hidden tabs, stops the
                      // run: design mode again, its ribbon and its tree.
                      "|file:" + read + "|start:☰|seemenu:Стоп|shot:" + Shot("journey-run-mode-menu.png") +
                      "|menu:Стоп|see:Конфигурирование|see:Файл конфигурации|pick:Tag1|pick:Server|shot:" +
                      Shot("journey-first-end.png") + "|start:☰|menu:Выход"));
    // Watched while it runs: the values go on.
    std::vector<std::string> seen;
    for (auto end = std::chrono::steady_clock::now() + 120s; std::chrono::steady_clock::now() < end && seen.size() < 2;)
        if ((seen = WatchOverOpcUa(port, "SCRIPT.SCRIPT.Tag1", 2)).size() < 2) std::this_thread::sleep_for(500ms);
    std::ofstream(read) << "read\n";
    EXPECT_EQ(Finish(), 0);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_GT(std::stod(seen[1]), std::stod(seen[0]));
    EXPECT_EQ(std::stoi(seen[0]) % 2, 0) << seen[0];
    const std::string project = Project();
    EXPECT_NE(project.find("OPCUAEnable=true"), std::string::npos);
    EXPECT_NE(project.find("OPCUAPort=" + std::to_string(port)), std::string::npos);
    EXPECT_NE(ReadWholeFile(data + "/SERVERCFG/__startconfigqxp__").find("first.qxp"), std::string::npos);
}

// A close while run mode stops for it is not asked again: the device's
// OnClose keeps the stop busy for seconds, a second close meanwhile asks
// nothing, and the program ends once the stop is done.
TEST_P(Journey, AClosePendingTheStopIsNotAskedAgain) {
    const std::string script =
        "function OnInit() end\\nfunction OnBeforeReading() end\\nfunction OnAfterReading() end\\n"
        "function OnClose() local t = os.clock() while os.clock() - t < 4 do end end\\n";
    const std::string close = std::string("|close:") + kMainWindowTitle;
    ASSERT_TRUE(Start(ScriptDeviceSteps("PROGRAM", "", script) + kSaveAsStartSteps + "|start:☰|menu:Старт|see:RunTime" +
                      close + "|see:Вы в режиме RunTime.Вы уверены в выходе из  сервера?|start:Да" +
                      "|see:Остановка работы SCRIPT" + close));
    EXPECT_EQ(Finish(60s), 0);
}

// A script whose fifth line is faulty: the compile names that line and
// marks it (the shot shows the marker); closing the editor then asks
// whether to drop the changes.
TEST_P(Journey, ACompileErrorOnTheFifthLineIsNamedInTheMessage) {
    ASSERT_TRUE(Start("click:Создать|start:Добавить протокол|pick:SCRIPT|click:PROGRAM|click:Да"
                      "|rpick:SCRIPT|menu:Добавить устройство|pick:SCRIPT#2|pick:Выполнение скрипта|choose:true"
                      "|pick:Server|pick:SCRIPT#2|pick:Редактирование кода скрипта"
                      "|start:…|clickon:QsciScintillaBase|key:Ctrl+A|key:Delete"
                      "|text:x = 1\\nx = 2\\nx = 3\\nx = 4\\nx = = 5\\nx = 6\\n|click:Компилировать"
                      "|see:Ошибка компиляции в строке 5: unexpected symbol near '='|shot:" +
                      Shot("journey-compile-error.png") +
                      "|close:Редактор скрипта|see:Компиляция не выполнена. Все изменения в программе после последней "
                      "компиляции будут отменены. Выйти?|click:Да|start:☰|startmenu:Выход"
                      "|see:Файл изменен! Сохранить?|click:Нет"));
    EXPECT_EQ(Finish(), 0);
}

// The project made before is the start configuration the program opens. A
// rename records no undo step, so the undo and redo go over an added tag.
TEST_P(Journey, AProjectOpenedAgainIsAsSavedAfterUndoRedoAndARename) {
    ASSERT_TRUE(Start(FirstProjectSteps(qrvtest::FreeLoopbackPort(), Shot("journey-reopen-main-page.png")) +
                      "|start:☰|menu:Выход"));
    ASSERT_EQ(Finish(), 0);
    ASSERT_NE(Project().find("NameInTree=Tag1"), std::string::npos);
    // The window shown and its start over before the first right-click.
    ASSERT_TRUE(Start("cell:Tag1|idle:|rpick:SCRIPT#2|menu:Добавить|menu:Тег протокола|cell:Tag2"
                      "|click:Отменить|click:Вернуть|cell:Tag2|click:Сохранить"
                      "|pick:Tag1|start:Переименовать|type:Counter|click:Да|cell:Counter"
                      // Saved, so the open asks nothing.
                      "|click:Сохранить|start:Загрузить|see:Типы файлов:|pick:first.qxp|click:&Открыть|idle:"
                      "|pick:Counter|pick:Tag2|shot:" + Shot("journey-reopened.png") + "|start:☰|menu:Выход"));
    EXPECT_EQ(Finish(), 0);
    const std::string project = Project();
    for (const char* name : {"Tag", "Counter", "Tag2"})
        EXPECT_NE(project.find(std::string("NameInTree=") + name + "\n"), std::string::npos) << name;
    EXPECT_EQ(project.find("NameInTree=Tag1"), std::string::npos);
}

// The ribbon's editing commands of the server, all others off, checked
// once the window's timers have run.
constexpr const char* kServerCommands =
    "|wait:500|enabled:Добавить протокол|disabled:Переименовать|disabled:Копировать|disabled:Удалить"
    "|disabled:Встввить|disabled:Добавить группу|disabled:Переместить вверх|disabled:Переместить вниз";

// The commands follow the element shown: after an open and after New the
// server is shown, whatever element was selected before.
TEST_P(Journey, AfterAnOpenAndAfterNewTheCommandsAreTheServersWhateverWasSelected) {
    ASSERT_TRUE(Start("click:Создать|start:Добавить протокол|pick:SCRIPT|click:PROGRAM|click:Да"
                      "|rpick:SCRIPT|menu:Добавить устройство|start:Сохранить|see:Типы файлов:|type:select.qxp"
                      "|click:&Сохранить|idle:|pick:SCRIPT#2|enabled:Переименовать|enabled:Копировать"
                      "|start:Загрузить|see:Типы файлов:|pick:select.qxp|click:&Открыть|idle:" +
                      std::string(kServerCommands) + "|pick:SCRIPT#2|enabled:Переименовать|click:Создать" +
                      kServerCommands + "|shot:" + Shot("journey-after-new.png") + "|start:☰|menu:Выход"));
    EXPECT_EQ(Finish(), 0);
}

// "Шрифты" on the page of the general settings opens the fonts dialog,
// each of whose tabs a user reaches without scrolling.
TEST_P(Journey, TheFontsButtonOpensTheFontsDialog) {
    std::string tabs;
    for (const char* tab : {"Ленточный интерфейс (Ribbon)", "Строки состояния", "Заголовки страниц", "Контекстные меню",
                            "Редактор скриптов", "Редактор свойств", "Cписок", "Дерево обьектов"})
        tabs += std::string("|tab:") + tab;
    ASSERT_TRUE(Start("tab:Общие настройки|start:Шрифты|see:Выбор шрифта" + tabs + "|shot:" +
                      Shot("journey-fonts-dialog.png") + "|close:Настройка шрифтов|tab:Конфигурация|start:☰|menu:Выход"));
    EXPECT_EQ(Finish(), 0);
}

// A help viewer that notes what it was to open: each file's path as a line
// of a file named like it in `notes`.
void WriteRecordingViewer(const std::string& path, const std::string& notes) {
    fs::create_directories(fs::path(path).parent_path());
    fs::create_directories(notes);
    WriteWholeFile(path, "#!/bin/sh\necho \"$1\" >> \"" + notes + "/$(basename \"$1\")\"\n");
    fs::permissions(path, fs::perms::owner_all);
}

// The lines noted for the file, once there are `count` of them.
std::vector<std::string> Noted(const std::string& file, size_t count) {
    std::vector<std::string> lines;
    for (auto end = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < end;) {
        std::istringstream text(ReadWholeFile(file));
        lines.clear();
        for (std::string line; std::getline(text, line);) lines.push_back(line);
        if (lines.size() >= count) break;
        std::this_thread::sleep_for(50ms);
    }
    return lines;
}

// F1 on an element of a protocol with a help file (in the tree and in the
// grid) opens that file, on the server the window's help file, the ribbon's
// "?" its own help file and "Справка" the window's again, each in the help
// viewer the window finds on the PATH (a recording one here), from the HELP
// folder of an installed program folder.
TEST_P(Journey, F1AndTheHelpButtonOpenTheHelpOfTheShownElementAndOfTheWindow) {
    const std::string programs = qrvtest::InstalledProgramFolder(root / "installed");
    ASSERT_FALSE(programs.empty()) << ReadWholeFile(root / "installed.log");
    fs::create_directories(programs + "/HELP");
    WriteWholeFile(programs + "/HELP/qrvplugin-SCRIPT.chm", "the SCRIPT protocol");
    const std::string notes = root / "viewed";
    WriteRecordingViewer(root / "viewer/xchm", notes);
    ASSERT_TRUE(Start("click:Создать|start:Добавить протокол|pick:SCRIPT|click:PROGRAM|click:Да"
                      "|rpick:SCRIPT|menu:Добавить устройство|rpick:SCRIPT#2|menu:Добавить|menu:Тег протокола"
                      "|pick:Tag|key:F1|file:" + notes + "/qrvplugin-SCRIPT.chm|pick:HDA доступ|key:F1"
                      "|pick:Server|key:F1|file:" + notes + "/plurexopcserver.chm|click:?|file:" + notes +
                      "/brelvanopcserver.chm|tab:Помощь|click:Справка|start:☰|startmenu:Выход|see:Файл изменен! Сохранить?"
                      "|click:Нет",
                      programs + "/qrv", root / "viewer"));
    EXPECT_EQ(Finish(), 0);
    const std::string help = programs + "/HELP/";
    EXPECT_EQ(Noted(notes + "/qrvplugin-SCRIPT.chm", 2),
              (std::vector<std::string>{help + "qrvplugin-SCRIPT.chm", help + "qrvplugin-SCRIPT.chm"}));
    EXPECT_EQ(Noted(notes + "/plurexopcserver.chm", 2),
              (std::vector<std::string>{help + "plurexopcserver.chm", help + "plurexopcserver.chm"}));
    EXPECT_EQ(Noted(notes + "/brelvanopcserver.chm", 1), std::vector<std::string>{help + "brelvanopcserver.chm"});
}

// The README's first project: the registers of a Modbus peer in the
// run-time list, over OPC UA and over MQTT; the second changes once the run
// showed it (a shot of the run-time list into the test's folder is the
// program's signal). The run starts and stops with the device selected,
// shown long enough for the window to watch its page; what the run wrote
// into the project is no edit, and the close asks nothing.
TEST_P(Journey, TheFirstProjectOnATcpIpNodeServesTheRegistersOfAModbusPeerOverOpcUaAndMqtt) {
    if (const std::string missing = PeerProcess::MissingNode(); !missing.empty()) GTEST_SKIP() << missing;
    const std::string script = ReadmeDeviceScript();
    ASSERT_NE(script.find("SendAndReceiveDataByMask"), std::string::npos) << QRV_README;
    qrv::drivers::testing::TModbusTcpServer peer;
    peer.SetRegister(0, 1234);
    peer.SetRegister(1, 4321);
    fs::create_directories(root / "broker");
    qrvtest::TMosquittoBroker broker(root / "broker", {{"qrv", "secret"}, {"observer", "watch"}});
    ASSERT_TRUE(broker.Running()) << broker.Log();
    qrvtest::TMqttObserver observer(broker.Port(), "observer", "watch", "first/#");
    ASSERT_TRUE(observer.Subscribed());
    const int uaPort = qrvtest::FreeLoopbackPort();
    const std::string running = Shot("journey-tcpip-run.png");
    const std::string shown = root / "shown.png";
    const std::string changed = root / "changed";
    ASSERT_TRUE(Start(TcpIpProjectSteps(peer.Port(), uaPort, broker.Port(), script) +
                      "|pick:SCRIPT#2|wait:400|start:☰|menu:Старт|cell:1234|cell:4321|shot:" + shown +
                      "|shot:" + running + "|file:" + changed + "|cell:5678|start:☰|menu:Стоп" +
                      "|see:Конфигурирование|shot:" + Shot("journey-tcpip-end.png") + "|start:☰|menu:Выход"));
    // Until the list shows the registers, or the program ended on a failed step.
    for (auto end = std::chrono::steady_clock::now() + 200s;
         std::chrono::steady_clock::now() < end && !fs::exists(shown) && !program.Wait(0);)
        std::this_thread::sleep_for(100ms);
    EXPECT_EQ(ReadOverOpcUa(uaPort, "SCRIPT.SCRIPT.Tag1"), "4321");
    // The value's text with its zero byte, as the server always sends it.
    EXPECT_TRUE(observer.WaitForPayload("first/Tag", std::string("1234", 5))) << broker.Log();
    EXPECT_TRUE(observer.WaitForPayload("first/Tag1", std::string("4321", 5))) << broker.Log();
    peer.SetRegister(1, 5678);
    std::ofstream(changed) << "changed\n";
    EXPECT_EQ(Finish(), 0);
    EXPECT_TRUE(observer.WaitForPayload("first/Tag1", std::string("5678", 5)));
    EXPECT_TRUE(fs::exists(running));
    EXPECT_GT(peer.Requests(), 1);
    const std::string project = Project();
    for (const std::string& line :
         std::vector<std::string>{"TypeNode=TCPIP", "IPAddress=127.0.0.1", "IPPort=" + std::to_string(peer.Port()),
                                  "OPCUAEnable=true", "MQTTEnable=true", "MQTT_USERNAME=qrv",
                                  "MQTT_PublishTopic=first/Tag1"})
        EXPECT_NE(project.find(line + "\n"), std::string::npos) << line;
}

// The README's whole road: the float of two registers over OPC UA and in a
// station interrogation at its address, ten polls that write nothing back,
// one device write per OPC UA and MQTT write, and values the register
// cannot hold refused as Bad by Tag1's type; the journal has the run's start.
TEST_P(Journey, TheReadmesWholeRoadWritesTheDeviceOncePerClientWriteAndServesAFloatOverIec104) {
    if (const std::string missing = PeerProcess::MissingNode(); !missing.empty()) GTEST_SKIP() << missing;
    const std::string deviceScript = ReadmeScript("-- Holding registers 0 to 3 of unit 1: 0 and 1 into Tag and Tag1, the");
    const std::string writeScript = ReadmeScript("-- Tag1's write script: a client's write goes to holding register 1 of");
    ASSERT_NE(deviceScript.find("float:1:3210"), std::string::npos) << QRV_README;
    ASSERT_NE(writeScript.find("IsWriteFromScript"), std::string::npos) << QRV_README;
    qrv::drivers::testing::TModbusTcpServer peer;
    // 91.25 as a float, high word first.
    for (const auto& [index, value] : {std::pair{0, 1234}, {1, 4321}, {2, 17078}, {3, 32768}})
        peer.SetRegister(index, uint16_t(value));
    fs::create_directories(root / "broker");
    qrvtest::TMosquittoBroker broker(root / "broker", {{"qrv", "secret"}, {"observer", "watch"}});
    ASSERT_TRUE(broker.Running()) << broker.Log();
    qrvtest::TMqttObserver observer(broker.Port(), "observer", "watch", "first/#");
    ASSERT_TRUE(observer.Subscribed());
    const int uaPort = qrvtest::FreeLoopbackPort();
    const int iecPort = qrvtest::FreeLoopbackPort();
    const std::string shown = root / "shown.png";
    // The checks hand the program back to its driver in two parts, each
    // within the driver's time for one step even on a loaded machine.
    const std::string overOpcUa = root / "over-opc-ua";
    const std::string done = root / "done";
    ASSERT_TRUE(Start(WholeRoadSteps(peer.Port(), uaPort, iecPort, broker.Port(), deviceScript, writeScript) +
                      "|pick:SCRIPT#2|wait:400|start:☰|menu:Старт|cell:91.250000|shot:" + shown + "|file:" +
                      overOpcUa + "|file:" + done +
                      "|start:☰|menu:Стоп|see:Конфигурирование|start:☰|menu:Выход"));
    const auto until = [&](const std::function<bool()>& condition, std::chrono::seconds limit) {
        for (auto end = std::chrono::steady_clock::now() + limit; std::chrono::steady_clock::now() < end;) {
            if (condition()) return true;
            if (program.Wait(0)) return false;
            std::this_thread::sleep_for(100ms);
        }
        return false;
    };
    ASSERT_TRUE(until([&] { return fs::exists(shown); }, 200s)) << "the run-time list never showed the float";
    const long polled = peer.Requests();
    EXPECT_TRUE(until([&] { return peer.Requests() >= polled + 10; }, 60s));
    EXPECT_EQ(peer.Writes(), 0) << "the device script's own stores were written back";
    EXPECT_EQ(ReadOverOpcUa(uaPort, "SCRIPT.SCRIPT.Tag2"), "91.25");

    EXPECT_EQ(WriteOverOpcUa(uaPort, "SCRIPT.SCRIPT.Tag1", 77, "UInt16"), 0);
    EXPECT_TRUE(until([&] { return peer.Register(1) == 77; }, 30s));
    const long afterWrite = peer.Requests();
    EXPECT_TRUE(until([&] { return peer.Requests() >= afterWrite + 3; }, 30s));
    EXPECT_EQ(peer.Writes(), 1);
    EXPECT_EQ(ReadOverOpcUa(uaPort, "SCRIPT.SCRIPT.Tag1"), "77");

    // Tag1 is a UInt16 node: what the register cannot hold is no UInt16,
    // and a value of another type is refused by the server itself.
    for (const double value : {70000.0, 1.5, -1.0})
        EXPECT_EQ(WriteOverOpcUa(uaPort, "SCRIPT.SCRIPT.Tag1", value, "Double"), 0x80740000L) << value;
    const long afterRefusal = peer.Requests();
    EXPECT_TRUE(until([&] { return peer.Requests() >= afterRefusal + 3; }, 30s));
    EXPECT_EQ(peer.Writes(), 1) << "a value the register cannot hold reached it";
    EXPECT_EQ(peer.Register(1), 77);
    EXPECT_EQ(ReadOverOpcUa(uaPort, "SCRIPT.SCRIPT.Tag1"), "77");

    std::ofstream(overOpcUa) << "done\n";
    observer.Publish("first/Tag1/set", "55");
    EXPECT_TRUE(until([&] { return peer.Register(1) == 55; }, 30s)) << broker.Log();
    EXPECT_EQ(peer.Writes(), 2);

    iec104::test::TestMaster master(iecPort);
    ASSERT_TRUE(master.connected());
    master.acknowledgeEvery(1);
    master.sendU(iec104::UFunction::StartDtAct);
    std::map<int, float> values;
    EXPECT_TRUE(until([&] { return (values = InterrogatedFloats(master))[2] == 55; }, 30s));
    EXPECT_EQ(values, (std::map<int, float>{{1, 1234}, {2, 55}, {3, 91.25f}}));
    EXPECT_NE(ReadWholeFile(data + "/SERVERLOGS/Server.log").find("Start Configuration "), std::string::npos);

    std::ofstream(done) << "done\n";
    EXPECT_EQ(Finish(), 0);
    const std::string project = Project();
    for (const std::string& line :
         std::vector<std::string>{"IEC104Enable=true", "IEC104_Address=3", "MQTT_SubscribeTopic=first/Tag1/set",
                                  "EnableProgramBeforeTagWrite=true", "CreateLogFile=true", "MaxSizeRecords=1000",
                                  "Type=uint16"})
        EXPECT_NE(project.find(line + "\n"), std::string::npos) << line;
}

// A device script that fails at its third poll: its tag's quality reads
// "CONFIG_ERROR" in the run-time list, and the error's message line, which
// names the device and the event, shows whole in its tool tip with the
// pointer resting on it, however narrow the list.
TEST_P(Journey, AFailedScriptsTagSaysConfigErrorAndItsMessageReadsWhole) {
    const std::string script =
        "n = 0\\nfunction OnInit() end\\nfunction OnBeforeReading() end\\nfunction OnAfterReading() n = n + 1 "
        "server.WriteTag('SCRIPT.SCRIPT.Tag', n) if n > 2 then local q = nil q.x = 1 end end\\n"
        "function OnClose() end\\n";
    const std::string error = "attempt to index local 'q' (a nil value)";
    ASSERT_TRUE(Start(ScriptDeviceSteps("PROGRAM", "", script) + kSaveAsStartSteps +
                      "|start:☰|menu:Старт|pick:SCRIPT#2|cell:CONFIG_ERROR|tab:Сообщения протоколов и скриптов"
                      "|hover:" + error + "|tip:SCRIPT >> SCRIPT.SCRIPT OnAfterReading:4: " + error + "|shot:" +
                      Shot("journey-failed-script.png") + "|start:☰|menu:Стоп|see:Конфигурирование|start:☰|menu:Выход"));
    EXPECT_EQ(Finish(), 0);
}

// "Сделать стартовым" on a new project of the Server alone: its save is
// refused in a box captioned with the product name like every other, and
// "Сохранить" stays disabled as before, since nothing was changed.
TEST_P(Journey, ARefusedSaveBeforeMakeStartIsCaptionedByTheProductAndLeavesSaveDisabled) {
    ASSERT_TRUE(Start("click:Создать|disabled:Сохранить|start:Сделать стартовым"
                      "|see:Конфигурация не сохранена. Сохранить её, чтобы сделать стартовой?|start:Да"
                      "|see:Типы файлов:|type:only.qxp|start:&Сохранить|window:Plurex SDK Tandil Server|shot:" +
                      Shot("journey-refused-save.png") +
                      "|close:Plurex SDK Tandil Server|wait:300|disabled:Сохранить|start:☰|menu:Выход"));
    EXPECT_EQ(Finish(), 0);
    EXPECT_FALSE(fs::exists(data + "/SERVERCFG/only.qxp"));
}

}  // namespace
