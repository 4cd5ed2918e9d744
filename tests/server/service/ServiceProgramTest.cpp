// qrvsvc itself, from its folder in the installed tree (InstalledTree.h);
// PROGRAMDATA, HOME and the service tools in a temporary folder, a notify
// socket of the test.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <set>
#include <thread>

#include "ServiceTools.h"
#include "TestMaster.h"
#include "platform/opcua/peer/PeerProcess.h"
#include "support/CrashDumps.h"
#include "support/InstalledTree.h"
#include "support/MosquittoBroker.h"
#include "support/MqttObserver.h"
#include "config/ScriptTextCodec.h"
#include "server/app/core/ProjectFixture.h"
#include "win/Process.h"
#include "win/UniqueFd.h"

namespace qrv::service {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr const char* kCountingScript =
    "n = 0\r\n"
    "function OnInit() end\r\n"
    "function OnBeforeReading() end\r\n"
    "function OnAfterReading() n = n + 1; server.WriteTag('P.S.Counter', n) end\r\n"
    "function OnClose() end\r\n";

// A script that never returns from its read: the node thread outlives any stop budget.
constexpr const char* kLoopingScript =
    "function OnInit() end\r\n"
    "function OnBeforeReading() end\r\n"
    "function OnAfterReading() while true do end end\r\n"
    "function OnClose() end\r\n";

app::testing::TElement CountingProject(std::vector<std::string> main = {},
                                       std::vector<std::string> counterLines = {},
                                       const char* script = kCountingScript) {
    std::vector<std::string> lines{"Category=Teg", "NameInTree=Counter", "Level=3",
                                   "Enabled=true", "Type=int32", "Access=ReadWrite"};
    lines.insert(lines.end(), counterLines.begin(), counterLines.end());
    const app::testing::TElement counter{lines, {}};
    const app::testing::TElement device{
        {"Category=Device", "NameInTree=S", "Level=2", "Enabled=true", "TypeDevice=PLUGIN", "SubTypeDevice=SCRIPT",
         "ReadingInterval=100", "TReadingInterval=ms", "EnableScript=true",
         "SourceCodeScript=" + config::EncodeScriptText(script)},
        {counter}};
    const app::testing::TElement node{{"Category=Bus", "NameInTree=P", "Level=1", "TypeNode=PROGRAM", "Enabled=true"},
                                      {device}};
    std::vector<std::string> mainLines{"Category=Main", "NameInTree=Server", "Level=0",
                                       "CreateLogFile=true", "LogInfo=true", "LogError=true"};
    mainLines.insert(mainLines.end(), main.begin(), main.end());
    return {mainLines, {node}};
}

// A listener on every address of the port that takes one connection, closes
// it and lets the port go: a server that does not answer, once.
class TOneRefusal {
public:
    explicit TOneRefusal(int port) : listener_(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(uint16_t(port));
        address.sin_addr.s_addr = htonl(INADDR_ANY);
        held_ = bind(listener_.Get(), reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                listen(listener_.Get(), 4) == 0;
        if (held_) thread_ = std::thread([this] { Refuse(); });
    }
    ~TOneRefusal() {
        if (thread_.joinable()) thread_.join();
    }
    bool Held() const { return held_; }
    bool Refused() const { return refused_; }

private:
    void Refuse() {
        pollfd p{listener_.Get(), POLLIN, 0};
        if (poll(&p, 1, 60000) == 1) win::TUniqueFd(accept4(listener_.Get(), nullptr, nullptr, SOCK_CLOEXEC));
        refused_ = p.revents & POLLIN;
        listener_.Reset(-1);
    }

    win::TUniqueFd listener_;
    bool held_ = false;
    std::atomic<bool> refused_{false};
    std::thread thread_;
};

class ServiceProgram : public ::testing::Test {
protected:
    ServiceProgram() {
        EXPECT_EQ(program, qrvtest::InstalledProgramFolder(root / "installed")) << ReadWholeFile(root / "installed.log");
        fs::create_directories(program + "/locale");
        for (const char* folder : {"home", "runtime", "programdata"}) fs::create_directories(root / folder);
        fs::permissions(root / "runtime", fs::perms::owner_all);
        // The service user must reach the program to have it installed.
        fs::permissions(root.Path(), fs::perms(0755));
    }

    void Identity(const std::vector<std::string>& lines) const {
        std::string text;
        for (const std::string& line : lines) text += line + "\r\n";
        WriteWholeFile(program + "/locale/REG.REG", text);
    }
    void StartConfiguration(const app::testing::TElement& project = CountingProject()) const {
        fs::create_directories(data + "/SERVERCFG");
        ASSERT_TRUE(app::testing::WriteProject(data + "/SERVERCFG/count.qxp", project));
        WriteWholeFile(data + "/SERVERCFG/__startconfigqxp__", "count.qxp");
    }

    win::ProcessStart Start(const std::vector<std::string>& arguments, const std::string& notify = "") {
        win::ProcessStart start{program + "/qrvsvc", {"qrvsvc"}, root.Path(), win::Environment{}};
        start.arguments.insert(start.arguments.end(), arguments.begin(), arguments.end());
        *start.environment = {{"PROGRAMDATA", root / "programdata"}, {"HOME", root / "home"},
                              {"XDG_RUNTIME_DIR", root / "runtime"}, {"PATH", "/usr/bin:/bin"},
                              {"FAKE", tools.folder.Path()},        {"QRV_UNIT_DIR", tools.Units()},
                              {"QRV_SYSTEMCTL", tools.Path("systemctl")}, {"QRV_USERADD", tools.Path("useradd")},
                              {"QRV_ID", tools.Path("id")}};
        if (!notify.empty()) (*start.environment)["NOTIFY_SOCKET"] = notify;
        out.Reset(open((root / "out.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
        err.Reset(open((root / "err.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
        start.stdoutFd = out.Get();
        start.stderrFd = err.Get();
        return start;
    }
    int Run(const std::vector<std::string>& arguments, uint32_t timeoutMs = 20000) {
        win::TProcess process;
        EXPECT_EQ(process.Start(Start(arguments)), 0);
        const auto exit = process.Wait(timeoutMs);
        if (!exit) process.Terminate();
        return exit ? exit->code : -1;
    }
    std::string Out() const { return ReadWholeFile(root / "out.txt"); }
    std::string Err() const { return ReadWholeFile(root / "err.txt"); }
    std::string ServerLog() const { return ReadWholeFile(data + "/SERVERLOGS/Server.log"); }

    // The socket systemd would notify, bound at the path; -1 when not.
    static win::TUniqueFd NotifySocket(const std::string& path) {
        win::TUniqueFd listener(socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0));
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strcpy(address.sun_path, path.c_str());
        if (bind(listener.Get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) listener.Reset(-1);
        return listener;
    }
    // Starts the run as systemd would and waits until it is ready.
    void StartNotified(win::TProcess& process, win::TUniqueFd& listener) {
        const std::string socketPath = root / "notify";
        listener = NotifySocket(socketPath);
        ASSERT_GE(listener.Get(), 0);
        ASSERT_EQ(process.Start(Start({"/RUN"}, socketPath)), 0);
        ASSERT_TRUE(ReceiveUntil(listener.Get(), "READY=1\n", 20s)) << notified << Err();
    }
    // Waits for the text in what the notify socket got; all of it so far.
    bool ReceiveUntil(int fd, const std::string& text, std::chrono::milliseconds limit) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (notified.find(text) == std::string::npos) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
            if (left.count() <= 0) return false;
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, int(left.count())) <= 0) continue;
            char buffer[512];
            const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
            if (n > 0) notified.append(buffer, size_t(n));
        }
        return true;
    }
    bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!condition()) {
            if (std::chrono::steady_clock::now() > end) return false;
            std::this_thread::sleep_for(50ms);
        }
        return true;
    }

    TTempFolder root;
    testing::TFakeServiceTools tools;
    const std::string program = root / (std::string("installed/") + QRV_PROGRAM_FOLDER_DESTINATION);
    const std::string data = root / "programdata/Kavro/Plurex SDK Tandil Server";
    const std::string serviceLogFolder = root / "programdata/Kavro/Tandil Brelvan Modbus Server/SERVERLOGS";
    win::TUniqueFd out;
    win::TUniqueFd err;
    std::string notified;
};

const std::vector<std::string> kMySvc = {"NONE", "x", "x", "NONE", "x", "x", "x", "MySvc", "My Service"};

TEST_F(ServiceProgram, RegServerAsServiceInstallsTheUnitOfTheIdentityFile) {
    Identity(kMySvc);
    EXPECT_EQ(Run({"/regserverasservice"}), 0);
    const std::string printed = Out();
    EXPECT_EQ(printed, "OpenService failed w/err 0x00000424\nMySvc is installed.\n") << printed;
    const std::string unit = ReadWholeFile(tools.Units() + "/MySvc.service");
    EXPECT_NE(unit.find("Description=My Service\n"), std::string::npos) << unit;
    EXPECT_NE(unit.find("ExecStart=\"" + program + "/qrvsvc\" /RUN\n"), std::string::npos) << unit;
    const std::string calls = tools.Read("systemctl.log");
    EXPECT_EQ(calls.find("daemon-reload"), calls.rfind("daemon-reload")) << calls;
    // The data folders exist afterwards; no window was needed.
    EXPECT_TRUE(fs::is_directory(data + "/SERVERCFG"));

    // Again: the active unit is stopped and removed first, the user not made twice.
    tools.SetState("active");
    EXPECT_EQ(Run({"/RegServerAsService"}), 0);
    EXPECT_EQ(Out().rfind("Stopping MySvc.", 0), 0u) << Out();
    EXPECT_NE(Out().find("\nMySvc is stopped.\nMySvc is removed.\nMySvc is installed.\n"), std::string::npos) << Out();
    const std::string asked = tools.Read("useradd.log");
    EXPECT_EQ(std::count(asked.begin(), asked.end(), '\n'), 1) << asked;
}

TEST_F(ServiceProgram, EightLinesKeepTheDefaultNameAndABadNameIsRefused) {
    Identity({"NONE", "x", "x", "NONE", "x", "x", "x", "MySvc"});
    EXPECT_EQ(Run({"/REGSERVERASSERVICE"}), 0);
    EXPECT_TRUE(fs::exists(tools.Units() + "/Kavro.PlurexSDK.Server.Service.service"));
    EXPECT_NE(Out().find("Kavro.PlurexSDK.Server.Service is installed.\n"), std::string::npos) << Out();

    Identity({"NONE", "x", "x", "NONE", "x", "x", "x", "../x", "Bad"});
    EXPECT_EQ(Run({"/REGSERVERASSERVICE"}), 0);
    EXPECT_NE(Out().find("CreateService failed w/err 0x0000007b\n"), std::string::npos) << Out();
    EXPECT_FALSE(fs::exists(tools.folder / "x.service"));
    EXPECT_EQ(std::distance(fs::directory_iterator(tools.Units()), fs::directory_iterator()), 1);
}

TEST_F(ServiceProgram, AProgramInAFolderClosedToTheServiceUserIsNotInstalled) {
    Identity(kMySvc);
    fs::permissions(root.Path(), fs::perms(0700));
    EXPECT_EQ(Run({"/REGSERVERASSERVICE"}), 0);
    EXPECT_EQ(Out(), "OpenService failed w/err 0x00000424\nCreateService failed w/err 0x00000002\n");
    EXPECT_EQ(Err(), "install-service: user qrv cannot execute " + program + "/qrvsvc: " + root.Path() +
                         " (mode 700) is closed to it; put a copy of the program where qrv can run it, for example "
                         "under /opt\n");
    EXPECT_TRUE(fs::is_empty(tools.Units()));
    EXPECT_FALSE(fs::exists(tools.Path("useradd.log")));
}

TEST_F(ServiceProgram, UnregServerStopsAndRemovesAnActiveUnitAndReportsAMissingOne) {
    Identity(kMySvc);
    EXPECT_EQ(Run({"/UNREGSERVER"}), 0);
    EXPECT_EQ(Out(), "OpenService failed w/err 0x00000424\n");
    ASSERT_EQ(Run({"/REGSERVERASSERVICE"}), 0);
    tools.SetState("active");
    EXPECT_EQ(Run({"/UNREGSERVER"}), 0);
    EXPECT_EQ(Out().rfind("Stopping MySvc.", 0), 0u) << Out();
    EXPECT_NE(Out().find("\nMySvc is stopped.\nMySvc is removed.\n"), std::string::npos) << Out();
    EXPECT_FALSE(fs::exists(tools.Units() + "/MySvc.service"));
}

TEST_F(ServiceProgram, UnderSystemdTheRunReportsReadyLogsAndStopsOnSigterm) {
    StartConfiguration();
    fs::create_directories(serviceLogFolder);
    const std::string socketPath = root / "notify";
    win::TUniqueFd listener = NotifySocket(socketPath);
    ASSERT_GE(listener.Get(), 0);

    win::TProcess process;
    ASSERT_EQ(process.Start(Start({"/RUN"}, socketPath)), 0);
    ASSERT_TRUE(ReceiveUntil(listener.Get(), "READY=1\n", 20s)) << notified << Err();
    EXPECT_TRUE(WaitFor([&] { return ServerLog().find("Start Configuration ") != std::string::npos; }, 20s))
        << ServerLog() << Err();
    EXPECT_NE(Err().find("<6>CppWindowsService in OnStart\n"), std::string::npos) << Err();
    EXPECT_TRUE(fs::exists(serviceLogFolder + "/ServiceLog.log"));
    EXPECT_EQ(fs::file_size(serviceLogFolder + "/ServiceLog.log"), 0u);
    // Still running: only the manager's stop ends the run.
    EXPECT_FALSE(process.Wait(1500).has_value());

    ASSERT_TRUE(process.Signal(SIGTERM));
    EXPECT_TRUE(ReceiveUntil(listener.Get(), "STOPPING=1\n", 10s)) << notified;
    const auto exit = process.Wait(25000);
    ASSERT_TRUE(exit.has_value()) << Err();
    EXPECT_EQ(exit->code, 0) << Err();
    EXPECT_TRUE(ReceiveUntil(listener.Get(), "STATUS=STOPPED\n", 2s)) << notified;
    EXPECT_NE(Err().find("<6>CppWindowsService in OnStop\n"), std::string::npos) << Err();
    EXPECT_NE(ServerLog().find("Завершение работы "), std::string::npos) << ServerLog();
}

TEST_F(ServiceProgram, UnderSystemdTheRunFeedsAnIEC104MasterAndTheBroker) {
    TTempFolder brokerFolder;
    qrvtest::TMosquittoBroker broker(brokerFolder.Path(), {{"qrv", "secret"}, {"observer", "watch"}});
    ASSERT_TRUE(broker.Running()) << broker.Log();
    qrvtest::TMqttObserver observer(broker.Port(), "observer", "watch");
    ASSERT_TRUE(observer.Subscribed());
    const int iecPort = iec104::test::freeTcpPort();
    StartConfiguration(CountingProject(
        {"IEC104Enable=true", "IEC104_PORT=" + std::to_string(iecPort), "MQTTEnable=true", "MQTT_HOST=127.0.0.1",
         "MQTT_PORT=" + std::to_string(broker.Port()), "MQTT_USERNAME=qrv", "MQTT_PASSWORD=secret"},
        {"IEC104_Connect=true", "IEC104_Address=1", "IEC104_Reason=true", "MQTT_Publish=true",
         "MQTT_PublishTopic=svc/counter"}));
    win::TUniqueFd listener;
    win::TProcess process;
    ASSERT_NO_FATAL_FAILURE(StartNotified(process, listener));

    EXPECT_TRUE(observer.WaitFor("svc/counter", 2)) << broker.Log() << Err();
    std::unique_ptr<iec104::test::TestMaster> master;
    ASSERT_TRUE(WaitFor([&] {
        try {
            master = std::make_unique<iec104::test::TestMaster>(iecPort);
        } catch (...) {
            return false;
        }
        return master->connected();
    }, 20s));
    master->acknowledgeEvery(1);
    master->sendU(iec104::UFunction::StartDtAct);
    std::set<int> spontaneous;
    const auto end = std::chrono::steady_clock::now() + 10s;
    while (spontaneous.size() < 2 && std::chrono::steady_clock::now() < end) {
        const auto frame = master->receive(1s);
        if (!frame || frame->format != iec104::FrameFormat::I) continue;
        sCS101_ASDU asdu = frame->asdu;
        if (asdu.cot != CS101_COT_SPONTANEOUS) continue;
        for (int i = 0; i < CS101_ASDU_getNumberOfElements(&asdu); ++i) {
            InformationObject io = CS101_ASDU_getElement(&asdu, i);
            if (!io) continue;
            if (io->objectAddress == 1) spontaneous.insert(int(io->floatValue));
            InformationObject_destroy(io);
        }
    }
    // Two different counts: the values go on changing.
    EXPECT_EQ(spontaneous.size(), 2u);

    ASSERT_TRUE(process.Signal(SIGTERM));
    const auto exit = process.Wait(25000);
    ASSERT_TRUE(exit.has_value()) << Err();
    EXPECT_EQ(exit->code, 0) << Err();
}

// The watchdog starts its probe from the program's own folder: the server
// that could not answer the first check (another listener held its port)
// is restarted, and a client reads values from it.
TEST_F(ServiceProgram, TheWatchdogRestartsAnOPCUAServerThatDidNotAnswer) {
    const std::string missing = PeerProcess::MissingNode();
    ASSERT_TRUE(missing.empty()) << missing;
    const int port = iec104::test::freeTcpPort();
    TOneRefusal refusal(port);
    ASSERT_TRUE(refusal.Held());
    StartConfiguration(
        CountingProject({"OPCUAEnable=true", "OPCUAPort=" + std::to_string(port), "OPCUAWatchdog=true"}));
    win::TUniqueFd listener;
    win::TProcess process;
    ASSERT_NO_FATAL_FAILURE(StartNotified(process, listener));

    const std::string restarted = "<<OPC UA SERVER>> : end start opc ua server";
    EXPECT_TRUE(WaitFor([&] { return ServerLog().find(restarted) != std::string::npos; }, 30s))
        << ServerLog() << Err();
    EXPECT_TRUE(refusal.Refused());
    EXPECT_EQ(ServerLog().find("uaprobe - Launch error"), std::string::npos) << ServerLog();
    PeerProcess client;
    ASSERT_TRUE(client.Start("ua-client.js", {"opc.tcp://127.0.0.1:" + std::to_string(port),
                                              R"({"reads":["ns=1;s=P.S.Counter"]})"}));
    EXPECT_EQ(client.Finish(30000), 0);
    EXPECT_NE(client.LineWith({"\"step\":\"read\"", "\"status\":0,"}), "") << ServerLog();

    ASSERT_TRUE(process.Signal(SIGTERM));
    const auto exit = process.Wait(25000);
    ASSERT_TRUE(exit.has_value()) << Err();
    EXPECT_EQ(exit->code, 0) << Err();
}

TEST_F(ServiceProgram, WithoutTheServiceLogFolderNoneIsMadeAndTheRunGoesOn) {
    StartConfiguration();
    EXPECT_EQ(Run({"/RUN"}), 0) << Err();
    EXPECT_NE(ServerLog().find("Start Configuration "), std::string::npos) << ServerLog() << Err();
    EXPECT_FALSE(fs::exists(root / "programdata/Kavro/Tandil Brelvan Modbus Server"));
}

TEST_F(ServiceProgram, StartedByHandTheRunEndsAtItsFirstTickWithoutClients) {
    StartConfiguration();
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(Run({"/RUN"}), 0) << Err();
    EXPECT_LT(std::chrono::steady_clock::now() - started, 15s);
    const std::string log = ServerLog();
    EXPECT_NE(log.find("Start Configuration "), std::string::npos) << log;
    EXPECT_NE(log.find("Завершение работы "), std::string::npos) << log;
    EXPECT_EQ(Err().find("CppWindowsService"), std::string::npos) << Err();
    // The Main page's refusal of a missing number went to the journal, not to a box nobody answers.
    EXPECT_NE(Err().find("<4>"), std::string::npos) << Err();
}

TEST_F(ServiceProgram, WithoutAStartConfigurationTheJournalSaysSoAndTheExitCodeIsOne) {
    EXPECT_EQ(Run({"/RUN"}), 1);
    const std::string journal = Err();
    EXPECT_NE(journal.find("<3>Не определена стартовая конфигурация\n"), std::string::npos) << journal;
    EXPECT_NE(journal.find("<3>Run mode was not started; the program ends with exit code 1\n"), std::string::npos)
        << journal;
}

TEST_F(ServiceProgram, ASecondSignalWhileTheStopWaitsForALoopingScriptEndsTheProgramNormallyAfterTheStop) {
    StartConfiguration(CountingProject({}, {}, kLoopingScript));
    win::TProcess process;
    ASSERT_EQ(process.Start(Start({"NO"})), 0);
    ASSERT_TRUE(WaitFor([&] { return ServerLog().find("Start Configuration ") != std::string::npos; }, 30s))
        << ServerLog() << Err();
    std::this_thread::sleep_for(500ms);
    ASSERT_TRUE(process.Signal(SIGINT));
    std::this_thread::sleep_for(2s);
    ASSERT_TRUE(process.Signal(SIGTERM));
    const auto exit = process.Wait(90000);
    if (!exit) process.Terminate();
    ASSERT_TRUE(exit.has_value()) << Err();
    EXPECT_EQ(exit->signal, 0) << Err();
    EXPECT_EQ(exit->code, 0) << Err();
    EXPECT_TRUE(CrashDumpNames(data).empty());
    const std::string log = ServerLog();
    EXPECT_NE(log.find("ComputerNeedShutdown is true"), std::string::npos) << log;
    EXPECT_NE(log.find("не завершился за отведенное время и оставлен"), std::string::npos) << log;
    // One stop: its end is logged once.
    const size_t ending = log.find("Завершение работы ");
    ASSERT_NE(ending, std::string::npos) << log;
    EXPECT_EQ(log.find("Завершение работы ", ending + 1), std::string::npos) << log;
}

}  // namespace
}  // namespace qrv::service
