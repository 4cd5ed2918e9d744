// qrvsvc itself, from its folder in the installed tree (InstalledTree.h);
// PROGRAMDATA, HOME and the service tools in a temporary folder, a notify
// socket of the test.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/un.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <regex>
#include <set>
#include <thread>

#include "ServiceTools.h"
#include "ModbusTcpServer.h"
#include "TestMaster.h"
#include "platform/opcua/peer/PeerProcess.h"
#include "support/CrashDumps.h"
#include "support/InstalledTree.h"
#include "support/MosquittoBroker.h"
#include "support/MqttObserver.h"
#include "support/ProcessStats.h"
#include "config/ScriptTextCodec.h"
#include "core/SimpleHash.h"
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

size_t Occurrences(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

sockaddr_in LoopbackAddress(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(uint16_t(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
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
    void SetUp() override {
        if (const std::string why = testing::NoServiceUserTempReason(); !why.empty()) GTEST_SKIP() << why;
    }

    void Identity(const std::vector<std::string>& lines) const {
        std::string text;
        for (const std::string& line : lines) text += line + "\r\n";
        WriteWholeFile(program + "/locale/REG.REG", text);
    }
    void StartConfiguration(const app::testing::TElement& project = CountingProject()) const {
        StartConfigurationIn(data, project);
    }
    static void StartConfigurationIn(const std::string& folder, const app::testing::TElement& project) {
        fs::create_directories(folder + "/SERVERCFG");
        ASSERT_TRUE(app::testing::WriteProject(folder + "/SERVERCFG/count.qxp", project));
        WriteWholeFile(folder + "/SERVERCFG/__startconfigqxp__", "count.qxp");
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
    // `unprivileged`: as user nobody when the test runs as root (else as the
    // test's own user, who is not root either).
    int Run(const std::vector<std::string>& arguments, uint32_t timeoutMs = 20000, bool unprivileged = false) {
        win::ProcessStart start = Start(arguments);
        if (unprivileged && geteuid() == 0) {
            start.arguments.front() = start.program;
            start.arguments.insert(start.arguments.begin(),
                                   {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"});
            start.program = "/usr/bin/setpriv";
        }
        win::TProcess process;
        EXPECT_EQ(process.Start(start), 0);
        const auto exit = process.Wait(timeoutMs);
        if (!exit) process.Terminate();
        return exit ? exit->code : -1;
    }
    // A run of the counting project that serves Counter over IEC 104 on a
    // free port; the port.
    int StartIEC104Run(win::TProcess& process) {
        const int iecPort = iec104::test::freeTcpPort();
        StartConfiguration(CountingProject({"IEC104Enable=true", "IEC104_PORT=" + std::to_string(iecPort)},
                                           {"IEC104_Connect=true", "IEC104_Address=1"}));
        EXPECT_EQ(process.Start(Start({"NO"})), 0);
        return iecPort;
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

    // A master connected to the run's IEC 104 slave once it listens at
    // `port`; null when it does not within 20 s.
    std::unique_ptr<iec104::test::TestMaster> ConnectedMaster(int port) {
        std::unique_ptr<iec104::test::TestMaster> master;
        const bool connected = WaitFor([&] {
            try {
                master = std::make_unique<iec104::test::TestMaster>(port);
            } catch (...) {
                return false;
            }
            return master->connected();
        }, 20s);
        return connected ? std::move(master) : nullptr;
    }

    // Where user qrv can reach the installed program.
    TTempFolder root{testing::ServiceUserTempBase()};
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
    EXPECT_EQ(Run({"/REGSERVERASSERVICE"}), 1);
    EXPECT_NE(Out().find("CreateService failed w/err 0x0000007b\n"), std::string::npos) << Out();
    EXPECT_FALSE(fs::exists(tools.folder / "x.service"));
    EXPECT_EQ(std::distance(fs::directory_iterator(tools.Units()), fs::directory_iterator()), 1);
}

TEST_F(ServiceProgram, AProgramInAFolderClosedToTheServiceUserIsNotInstalled) {
    Identity(kMySvc);
    fs::permissions(root.Path(), fs::perms(0700));
    EXPECT_EQ(Run({"/REGSERVERASSERVICE"}), 1);
    EXPECT_EQ(Out(), "OpenService failed w/err 0x00000424\nCreateService failed w/err 0x00000002\n");
    EXPECT_EQ(Err(), "install-service: user qrv cannot execute " + program + "/qrvsvc: " + root.Path() +
                         " (mode 700) is closed to it; put a copy of the program where qrv can run it, for example "
                         "under /opt\n");
    EXPECT_TRUE(fs::is_empty(tools.Units()));
    EXPECT_FALSE(fs::exists(tools.Path("useradd.log")));
}

TEST_F(ServiceProgram, UnregServerStopsAndRemovesAnActiveUnitAndReportsAMissingOne) {
    Identity(kMySvc);
    EXPECT_EQ(Run({"/UNREGSERVER"}), 1);
    EXPECT_EQ(Out(), "OpenService failed w/err 0x00000424\n");
    ASSERT_EQ(Run({"/REGSERVERASSERVICE"}), 0);
    tools.SetState("active");
    EXPECT_EQ(Run({"/UNREGSERVER"}), 0);
    EXPECT_EQ(Out().rfind("Stopping MySvc.", 0), 0u) << Out();
    EXPECT_NE(Out().find("\nMySvc is stopped.\nMySvc is removed.\n"), std::string::npos) << Out();
    EXPECT_FALSE(fs::exists(tools.Units() + "/MySvc.service"));
}

// A user without root, and a machine where systemd does not run: each
// switch says why it installed or removed nothing and ends with 1.
TEST_F(ServiceProgram, WithoutRootOrSystemdTheSwitchesSayWhyAndFail) {
    Identity(kMySvc);
    ASSERT_EQ(Run({"/REGSERVERASSERVICE"}), 0);
    const std::string unit = tools.Units() + "/MySvc.service";
    ASSERT_TRUE(fs::exists(unit));
    if (geteuid() == 0) {
        // User nobody writes the data folders and the fakes' records, not the unit folder.
        for (const std::string folder : {root / "programdata", root / "home", root / "runtime", tools.folder.Path()})
            for (const auto& entry : fs::recursive_directory_iterator(folder))
                if (entry.path().string().rfind(tools.Units(), 0) != 0) ::chown(entry.path().c_str(), 65534, 65534);
        for (const std::string folder : {root / "programdata", root / "home", root / "runtime", tools.folder.Path()})
            ::chown(folder.c_str(), 65534, 65534);
    } else {
        fs::permissions(tools.Units(), fs::perms(0555));
    }
    const passwd* self = ::getpwuid(geteuid());
    const std::string notWritable = "install-service: user " + std::string(geteuid() == 0 ? "nobody" : self->pw_name) +
                                    " may not write the unit folder " + tools.Units() +
                                    "; run it as root, for example with sudo\n";
    EXPECT_EQ(Run({"/UNREGSERVER"}, 20000, true), 1);
    EXPECT_NE(Out().find("DeleteService failed w/err 0x00000005\n"), std::string::npos) << Out();
    EXPECT_NE(Err().find(notWritable), std::string::npos) << Err();
    EXPECT_TRUE(fs::exists(unit));

    EXPECT_EQ(Run({"/REGSERVERASSERVICE"}, 20000, true), 1);
    EXPECT_NE(Out().find("OpenSCManager failed w/err 0x00000005\n"), std::string::npos) << Out();
    EXPECT_NE(Err().find(notWritable), std::string::npos) << Err();

    tools.SetSystem("offline");
    EXPECT_EQ(Run({"/REGSERVERASSERVICE"}, 20000, true), 1);
    EXPECT_NE(Out().find("OpenSCManager failed w/err 0x000006ba\n"), std::string::npos) << Out();
    EXPECT_NE(Err().find("install-service: systemd is not running on this machine (systemctl is-system-running: "
                         "offline), so a service can be neither installed nor removed here\n"),
              std::string::npos)
        << Err();
    EXPECT_NE(ReadWholeFile(unit).find("Description=My Service\n"), std::string::npos);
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
    std::unique_ptr<iec104::test::TestMaster> master = ConnectedMaster(iecPort);
    ASSERT_TRUE(master);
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

// The lines of one host are one run per kind, named by the first
// connection's port. The connections past the ten the slave takes are
// refused; every count comes before the end of the run in Server.log, as
// every line of the slave's stop does.
TEST_F(ServiceProgram, TheMastersOfOneHostAreOneLineOfEachKindAndTheirCountsComeBeforeTheEnd) {
    win::TProcess process;
    const int iecPort = StartIEC104Run(process);
    std::vector<std::unique_ptr<iec104::test::TestMaster>> masters;
    const auto connect = [&] {
        try {
            auto master = std::make_unique<iec104::test::TestMaster>(iecPort);
            if (!master->connected()) return false;
            masters.push_back(std::move(master));
            return true;
        } catch (...) {
            return false;
        }
    };
    ASSERT_TRUE(WaitFor(connect, 30s)) << ServerLog() << Err();
    constexpr size_t kTaken = 10, kRefused = 2;
    while (masters.size() < kTaken + kRefused) ASSERT_TRUE(connect());
    const auto opened = [&](const iec104::test::TestMaster& master) {
        return "connection 127.0.0.1:" + std::to_string(master.localPort()) + " opened";
    };
    ASSERT_TRUE(WaitFor([&] { return ServerLog().find(opened(*masters[0])) != std::string::npos; }, 10s))
        << ServerLog();
    for (size_t i = kTaken; i < masters.size(); ++i) EXPECT_TRUE(masters[i]->waitClosed(10s)) << i;

    ASSERT_TRUE(process.Signal(SIGTERM));
    const auto exit = process.Wait(25000);
    ASSERT_TRUE(exit.has_value()) << Err();
    EXPECT_EQ(exit->code, 0) << Err();
    const std::string log = ServerLog();
    const size_t ending = log.find("Завершение работы ");
    ASSERT_NE(ending, std::string::npos) << log;
    EXPECT_LT(log.find(opened(*masters[0])), ending) << log;
    for (size_t i = 1; i < kTaken; ++i) EXPECT_EQ(log.find(opened(*masters[i])), std::string::npos) << i;
    EXPECT_LT(log.find("connection opened from 127.0.0.1: 9 more in a row"), ending) << log;
    EXPECT_EQ(Occurrences(log, " closed: slave stopped"), 1u) << log;
    EXPECT_LT(log.find("connection closed from 127.0.0.1: 9 more in a row"), ending) << log;
    EXPECT_LT(log.find("refused: 10 connections open"), ending) << log;
    EXPECT_LT(log.find("connection refused from 127.0.0.1: 1 more in a row"), ending) << log;
}

// A master that connects and closes in a loop from one host: a handful of
// lines, not one per connection, and the log keeps its earlier lines.
TEST_F(ServiceProgram, FiveHundredConnectsAndClosesOfOneHostAddAHandfulOfLines) {
    win::TProcess process;
    const int iecPort = StartIEC104Run(process);
    const std::string listening = "IEC 104 Server listens on 0.0.0.0:" + std::to_string(iecPort);
    ASSERT_TRUE(WaitFor([&] { return ServerLog().find(listening) != std::string::npos; }, 30s)) << ServerLog();
    const size_t before = Occurrences(ServerLog(), "127.0.0.1");
    sockaddr_in address = LoopbackAddress(iecPort);
    // Each master closes and waits for the slave's close, so the loop goes
    // at the slave's pace and never fills the listener's backlog.
    for (int i = 0; i < 500; ++i) {
        win::TUniqueFd master(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
        ASSERT_EQ(connect(master.Get(), reinterpret_cast<sockaddr*>(&address), sizeof address), 0) << i;
        shutdown(master.Get(), SHUT_WR);
        pollfd p{master.Get(), POLLIN, 0};
        char byte;
        while (poll(&p, 1, 2000) == 1 && recv(master.Get(), &byte, 1, 0) > 0) {
        }
    }
    std::this_thread::sleep_for(1s);
    const std::string log = ServerLog();
    EXPECT_LE(Occurrences(log, "127.0.0.1") - before, 6u) << log.substr(log.size() > 4000 ? log.size() - 4000 : 0);
    EXPECT_NE(log.find(listening), std::string::npos);
    ASSERT_TRUE(process.Signal(SIGTERM));
    const auto exit = process.Wait(25000);
    ASSERT_TRUE(exit.has_value()) << Err();
    // Every connection is in a line or a count: opened, or refused while
    // ten were still open.
    const std::string ended = ServerLog();
    size_t counted = 0;
    for (const std::string kind : {"opened", "refused"}) {
        const std::string count = "connection " + kind + " from 127.0.0.1: ";
        const size_t at = ended.find(count);
        const std::regex line(kind == "opened" ? "connection 127\\.0\\.0\\.1:\\d+ opened"
                                               : "connection from 127\\.0\\.0\\.1:\\d+ refused: 10 connections open");
        const bool first = std::regex_search(ended, line);
        counted += (at == std::string::npos ? 0 : std::stoul(ended.substr(at + count.size()))) + (first ? 1 : 0);
    }
    EXPECT_EQ(counted, 500u) << ended.substr(ended.size() > 4000 ? ended.size() - 4000 : 0);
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

// Started by hand in a terminal, the run writes only lines for the journal
// (a priority in front); the window toolkit's messages go to Server.log.
TEST_F(ServiceProgram, InATerminalTheRunPrintsNothingOfTheWindowToolkit) {
    StartConfiguration();
    win::TProcess process;
    ASSERT_EQ(process.Start(Start({"NO"})), 0);
    ASSERT_TRUE(WaitFor([&] { return ServerLog().find("Start Configuration ") != std::string::npos; }, 30s))
        << ServerLog() << Err();
    ASSERT_TRUE(process.Signal(SIGINT));
    const auto exit = process.Wait(30000);
    ASSERT_TRUE(exit.has_value()) << Err();
    EXPECT_EQ(exit->code, 0) << Err();
    for (const std::string& printed : {Out(), Err()}) {
        std::istringstream lines(printed);
        for (std::string line; std::getline(lines, line);)
            EXPECT_TRUE(line.size() > 3 && line[0] == '<' && line[1] >= '0' && line[1] <= '7' && line[2] == '>')
                << line;
    }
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

// A peer of a server-mode TCPIP node that sends one byte every 12 ms, never
// pausing for the node's character interval of 20 ms: SIGTERM still ends
// the run at once, and no thread is left behind.
TEST_F(ServiceProgram, SigtermEndsTheRunAtOnceWhileAPeerTricklesIntoAServerNode) {
    const int port = iec104::test::freeTcpPort();
    app::testing::TElement project = CountingProject();
    app::testing::TElement& node = project.children.at(0);
    node.lines = {"Category=Bus", "NameInTree=T", "Level=1", "TypeNode=TCPIP", "Enabled=true",
                  "ConnectOfSlave=true", "IPAddress=127.0.0.1", "IPPort=" + std::to_string(port),
                  "CharacterInterval=20"};
    StartConfiguration(project);
    win::TProcess process;
    ASSERT_EQ(process.Start(Start({"NO"})), 0);
    sockaddr_in address = LoopbackAddress(port);
    win::TUniqueFd peer;
    ASSERT_TRUE(WaitFor([&] {
        peer.Reset(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
        return connect(peer.Get(), reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }, 30s)) << ServerLog() << Err();
    std::atomic<bool> trickling{true};
    std::thread trickle([&] {
        while (trickling && send(peer.Get(), "x", 1, MSG_NOSIGNAL) == 1) std::this_thread::sleep_for(12ms);
    });
    std::this_thread::sleep_for(1500ms);
    const auto asked = std::chrono::steady_clock::now();
    ASSERT_TRUE(process.Signal(SIGTERM));
    const auto exit = process.Wait(40000);
    if (!exit) process.Terminate();
    trickling = false;
    trickle.join();
    ASSERT_TRUE(exit.has_value()) << Err();
    EXPECT_LT(std::chrono::steady_clock::now() - asked, 5s);
    EXPECT_EQ(exit->code, 0) << Err();
    const std::string log = ServerLog();
    EXPECT_NE(log.find("серверное соединение 127.0.0.1 " + std::to_string(port)), std::string::npos) << log;
    EXPECT_EQ(log.find("не завершился за отведенное время"), std::string::npos) << log;
}

// Pings a loopback address that never answers for 30 s (see below).
constexpr const char* kPingingScript =
    "function OnInit() end\r\n"
    "function OnBeforeReading() end\r\n"
    "function OnAfterReading() server.Message('ping begins'); local failed = others.Ping('127.0.0.1', 30000);"
    " server.Message('ping ends ', failed) end\r\n"
    "function OnClose() end\r\n";

// The run in a network namespace of the test's own, with only a loopback
// that ignores echo requests: the ping waits and nothing leaves the machine.
TEST_F(ServiceProgram, SigtermEndsTheRunAtOnceWhileAScriptPingsAHostThatNeverAnswers) {
    StartConfiguration(CountingProject({"LogScript=true"}, {}, kPingingScript));
    win::ProcessStart start = Start({"NO"});
    start.arguments = {"unshare", "-rn", "/bin/sh", "-c",
                       "/usr/sbin/ip link set lo up && echo 1 > /proc/sys/net/ipv4/icmp_echo_ignore_all && "
                       "exec \"$0\" NO",
                       start.program};
    start.program = "/usr/bin/unshare";
    win::TProcess process;
    ASSERT_EQ(process.Start(start), 0);
    ASSERT_TRUE(WaitFor([&] { return ServerLog().find("ping begins") != std::string::npos; }, 30s))
        << ServerLog() << Err();
    std::this_thread::sleep_for(1s);
    ASSERT_EQ(ServerLog().find("ping ends"), std::string::npos) << "the ping did not wait: " << ServerLog();
    const auto asked = std::chrono::steady_clock::now();
    ASSERT_TRUE(process.Signal(SIGTERM));
    const auto exit = process.Wait(40000);
    if (!exit) process.Terminate();
    ASSERT_TRUE(exit.has_value()) << Err();
    EXPECT_LT(std::chrono::steady_clock::now() - asked, 5s);
    EXPECT_EQ(exit->code, 0) << Err();
    EXPECT_EQ(ServerLog().find("не завершился за отведенное время"), std::string::npos) << ServerLog();
}

// What clients are served and what they may write.

using app::testing::TElement;
using iec104::test::TestMaster;
using iec104::test::Bytes;

// Counts three cycles, then fails at run time.
constexpr const char* kFailingScript =
    "n = 0\r\n"
    "function OnInit() end\r\n"
    "function OnBeforeReading() end\r\n"
    "function OnAfterReading() n = n + 1; server.WriteTag('P.S.Counter', n);"
    " if n >= 3 then local t = nil; t.x = 1 end end\r\n"
    "function OnClose() end\r\n";

TElement Tag(const std::string& name, const std::string& type, std::vector<std::string> extra = {},
             const std::string& access = "ReadWrite") {
    std::vector<std::string> lines{"Category=Teg", "NameInTree=" + name, "Level=3", "Enabled=true",
                                   "Type=" + type, "Access=" + access};
    lines.insert(lines.end(), extra.begin(), extra.end());
    return {lines, {}};
}

// Counter is written by the script every 100 ms and kept in history;
// Setpoint, U16, Fixed (read-only) and Text take writes.
TElement ValuesProject(std::vector<std::string> main, const char* script = kCountingScript,
                       std::vector<std::string> counterLines = {}) {
    counterLines.insert(counterLines.end(), {"IsHDA=true", "HDACountRecords=1000", "HDASaveAutomatic=true",
                                             "IEC104_Connect=true", "IEC104_Address=1"});
    std::vector<TElement> tags{
        Tag("Counter", "int32", counterLines),
        Tag("Setpoint", "int32", {"IEC104_Connect=true", "IEC104_Address=2", "IEC104_Write=true"}),
        Tag("U16", "uint16", {"MQTT_Subscribe=true", "MQTT_SubscribeTopic=svc/u16", "IEC104_Connect=true",
                              "IEC104_Address=5", "IEC104_Write=true"}),
        Tag("Fixed", "int32", {"IEC104_Connect=true", "IEC104_Address=3", "IEC104_Write=true", "MQTT_Subscribe=true",
                               "MQTT_SubscribeTopic=svc/fixed"}, "ReadOnly"),
        Tag("Text", "string", {"MQTT_Subscribe=true", "MQTT_SubscribeTopic=svc/text"}),
        Tag("Real", "double", {"IEC104_Connect=true", "IEC104_Address=4", "IEC104_Write=true"}),
        Tag("Single", "float", {"MQTT_Subscribe=true", "MQTT_SubscribeTopic=svc/single"}),
    };
    const TElement device{{"Category=Device", "NameInTree=S", "Level=2", "Enabled=true", "TypeDevice=PLUGIN",
                           "SubTypeDevice=SCRIPT", "ReadingInterval=100", "TReadingInterval=ms", "EnableScript=true",
                           "SourceCodeScript=" + config::EncodeScriptText(script)},
                          tags};
    const TElement node{{"Category=Bus", "NameInTree=P", "Level=1", "TypeNode=PROGRAM", "Enabled=true"}, {device}};
    std::vector<std::string> mainLines{"Category=Main",  "NameInTree=Server", "Level=0",     "CreateLogFile=true",
                                       "LogInfo=true",   "LogError=true",     "LogScript=true", "LogWrite=true"};
    mainLines.insert(mainLines.end(), main.begin(), main.end());
    return {mainLines, {node}};
}

Bytes FloatElement(float value) {
    Bytes bytes(4);
    std::memcpy(bytes.data(), &value, 4);
    bytes.push_back(0);
    return bytes;
}

// The Main lines of a run that speaks to the broker as user "qrv".
std::vector<std::string> WithBroker(std::vector<std::string> main, int brokerPort) {
    main.insert(main.end(), {"MQTTEnable=true", "MQTT_HOST=127.0.0.1", "MQTT_PORT=" + std::to_string(brokerPort),
                             "MQTT_USERNAME=qrv", "MQTT_PASSWORD=secret"});
    return main;
}

using qrvtest::MainThreadTicks;
using qrvtest::ResidentKB;

// The information object addresses of one station interrogation's answer.
std::set<int> InterrogatedAddresses(TestMaster& master) {
    std::set<int> addresses;
    for (const sInformationObject& object : iec104::test::stationInterrogation(master, 1, 2s))
        addresses.insert(object.objectAddress);
    return addresses;
}

class ServedValuesProgram : public ServiceProgram {
protected:
    std::string UaUrl() const { return "opc.tcp://127.0.0.1:" + std::to_string(uaPort); }
    // One client run; its output lines.
    std::vector<std::string> Ua(const std::string& json, int expectedExit = 0) {
        PeerProcess client(root.Path());
        EXPECT_TRUE(client.Start("ua-client.js", {UaUrl(), json}));
        EXPECT_EQ(client.Finish(60000), expectedExit) << ::testing::PrintToString(client.Lines());
        return client.Lines();
    }
    static std::string LineWith(const std::vector<std::string>& lines, const std::string& part) {
        for (const std::string& line : lines)
            if (line.find(part) != std::string::npos) return line;
        return {};
    }
    void StopRun(win::TProcess& process) {
        ASSERT_TRUE(process.Signal(SIGTERM));
        const auto exit = process.Wait(30000);
        ASSERT_TRUE(exit.has_value()) << Err();
        EXPECT_EQ(exit->code, 0) << Err();
    }

    // A master acknowledging every frame, its data transfer started.
    void StartTransfer(int iecPort, std::unique_ptr<TestMaster>& master) {
        master = ConnectedMaster(iecPort);
        ASSERT_TRUE(master);
        master->acknowledgeEvery(1);
        master->sendU(iec104::UFunction::StartDtAct);
        ASSERT_TRUE(master->receiveUntil(
            [](const iec104::test::Received& frame) { return frame.function == iec104::UFunction::StartDtCon; },
            5s));
    }

    const int uaPort = iec104::test::freeTcpPort();
};

TEST_F(ServedValuesProgram, AScriptThatFailsInOnAfterReadingIsServedAsBadAndNamedInTheSystemMessages) {
    ASSERT_EQ(PeerProcess::MissingNode(), "");
    StartConfiguration(ValuesProject({"OPCUAEnable=true", "OPCUAPort=" + std::to_string(uaPort)}, kFailingScript));
    win::TUniqueFd listener;
    win::TProcess process;
    ASSERT_NO_FATAL_FAILURE(StartNotified(process, listener));
    ASSERT_TRUE(WaitFor([&] { return ServerLog().find("attempt to index") != std::string::npos; }, 30s))
        << ServerLog();
    std::this_thread::sleep_for(1s);
    const auto lines = Ua(R"({"reads":["ns=1;s=P.S.Counter"]})");
    const std::string read = LineWith(lines, "\"step\":\"read\"");
    // Bad, configuration error; the last value the script wrote.
    EXPECT_NE(read.find("\"status\":2156462080"), std::string::npos) << read;
    EXPECT_NE(read.find("\"value\":\"3\""), std::string::npos) << read;
    // The system messages (level Error) name the device and the error; the
    // script messages keep their line.
    const std::string log = ServerLog();
    size_t systemLines = 0, scriptLines = 0;
    std::istringstream text(log);
    for (std::string line; std::getline(text, line);) {
        if (line.find("<<P.S>> : S >> ") == std::string::npos || line.find("attempt to index") == std::string::npos)
            continue;
        if (line.find("Error") != std::string::npos) ++systemLines;
        if (line.find("SCRIPT") != std::string::npos) ++scriptLines;
    }
    EXPECT_EQ(systemLines, 1u) << log;
    EXPECT_EQ(scriptLines, 1u) << log;
    StopRun(process);
}

TEST_F(ServedValuesProgram, WritesThatTheTagCannotTakeAreRefusedBeforeTheyAreConfirmed) {
    TTempFolder brokerFolder;
    qrvtest::TMosquittoBroker broker(brokerFolder.Path(), {{"qrv", "secret"}, {"observer", "watch"}});
    ASSERT_TRUE(broker.Running()) << broker.Log();
    qrvtest::TMqttObserver observer(broker.Port(), "observer", "watch");
    ASSERT_TRUE(observer.Subscribed());
    const int iecPort = iec104::test::freeTcpPort();
    StartConfiguration(ValuesProject(WithBroker({"OPCUAEnable=true", "OPCUAPort=" + std::to_string(uaPort),
                                                 "IEC104Enable=true", "IEC104_PORT=" + std::to_string(iecPort)},
                                                broker.Port())));
    win::TUniqueFd listener;
    win::TProcess process;
    ASSERT_NO_FATAL_FAILURE(StartNotified(process, listener));
    ASSERT_TRUE(broker.WaitForLog("svc/u16 (QoS 0)")) << broker.Log();
    // The node thread runs: it takes writes.
    ASSERT_TRUE(WaitFor([&] { return ServerLog().find("Запись в P.S.Counter") != std::string::npos; }, 20s));

    std::unique_ptr<TestMaster> master;
    ASSERT_NO_FATAL_FAILURE(StartTransfer(iecPort, master));
    // A point takes commands once the server has served its value; the
    // master interrogates until it has been served both set points.
    ASSERT_TRUE(WaitFor([&] {
        const std::set<int> served = InterrogatedAddresses(*master);
        return served.count(2) == 1 && served.count(3) == 1 && served.count(4) == 1 && served.count(5) == 1;
    }, 20s));
    // Answers to one set point command, the spontaneous values left out.
    auto answers = [&](int address, float value, size_t count) {
        master->sendI(iec104::test::asduBytes(C_SE_NC_1, CS101_COT_ACTIVATION, 1, address, FloatElement(value)));
        std::string causes;
        for (size_t got = 0; got < count;) {
            const auto frame = master->receive(3s);
            if (!frame) break;
            if (frame->format != iec104::FrameFormat::I || frame->asdu.typeId != C_SE_NC_1) continue;
            causes += (causes.empty() ? "" : " ") + std::to_string(frame->asdu.cot) + (frame->asdu.isNegative ? "-" : "");
            ++got;
        }
        return causes;
    };
    EXPECT_EQ(answers(2, 7, 2), "7 10");
    // Mirrored negatively, without termination: the next answer is the
    // next command's.
    EXPECT_EQ(answers(2, 1e10f, 1), "47-");
    EXPECT_EQ(answers(3, 5, 1), "47-") << "a read-only tag of a SCRIPT device";
    EXPECT_EQ(answers(2, -2147483648.0f, 2), "7 10");
    EXPECT_EQ(answers(2, 8, 2), "7 10");
    // A real tag holds what it is given, not-a-number too.
    EXPECT_EQ(answers(4, std::nanf(""), 2), "7 10");
    // What a register of 16 bits cannot hold is refused before any script;
    // the next value that fits is taken.
    for (const float value : {70000.0f, -1.0f}) EXPECT_EQ(answers(5, value, 1), "47-") << value;
    // A set point is a float: its fraction is dropped as for any whole
    // number tag, and what is left fits.
    EXPECT_EQ(answers(5, 1.5f, 2), "7 10");
    EXPECT_TRUE(WaitFor([&] { return ServerLog().find("Запись в P.S.U16 значения 1\r\n") != std::string::npos ||
                                     ServerLog().find("Запись в P.S.U16 значения 1\n") != std::string::npos; }, 20s))
        << ServerLog();
    EXPECT_EQ(answers(5, 65535, 2), "7 10");
    const auto refusals = Ua(R"({"writes":[{"nodeId":"ns=1;s=P.S.U16","dataType":"Double","value":70000},)"
                             R"({"nodeId":"ns=1;s=P.S.U16","dataType":"Double","value":1.5},)"
                             R"({"nodeId":"ns=1;s=P.S.U16","dataType":"Double","value":-1}]})");
    size_t refused = 0;
    for (const std::string& line : refusals)
        if (line.find("\"step\":\"write\"") != std::string::npos) {
            ++refused;
            // BadTypeMismatch: no UInt16 holds them.
            EXPECT_NE(line.find("\"status\":2155085824"), std::string::npos) << line;
        }
    EXPECT_EQ(refused, 3u);

    for (int i = 0; i < 3; ++i) observer.Publish("svc/u16", "70000");
    observer.Publish("svc/fixed", "5");
    observer.Publish("svc/single", "-inf");
    observer.Publish("svc/u16", "12");
    // The good write ends the run of refused ones and reaches the device.
    ASSERT_TRUE(WaitFor([&] { return ServerLog().find("Запись в P.S.U16 значения 12") != std::string::npos; }, 20s))
        << ServerLog();
    const auto lines = Ua(
        R"({"reads":["ns=1;s=P.S.Setpoint","ns=1;s=P.S.U16","ns=1;s=P.S.Fixed","ns=1;s=P.S.Real","ns=1;s=P.S.Single"]})");
    // Served as the values they are, with their quality.
    EXPECT_NE(LineWith(lines, "P.S.Real").find(R"("value":"NaN","dataType":"Double","status":0,)"), std::string::npos)
        << LineWith(lines, "P.S.Real");
    EXPECT_NE(LineWith(lines, "P.S.Single").find(R"("value":"-Infinity","dataType":"Float","status":0,)"),
              std::string::npos)
        << LineWith(lines, "P.S.Single");
    EXPECT_NE(LineWith(lines, "P.S.Setpoint").find("\"value\":\"8\""), std::string::npos) << lines[2];
    EXPECT_NE(LineWith(lines, "P.S.U16").find("\"value\":\"12\""), std::string::npos);
    EXPECT_EQ(LineWith(lines, "P.S.Fixed").find("\"value\":\"5\""), std::string::npos);
    const std::string log = ServerLog();
    EXPECT_EQ(Occurrences(log, "Write of \"70000\" to P.S.U16 from topic \"svc/u16\" refused: the value does not fit"),
              1u) << log;
    EXPECT_EQ(Occurrences(log, "refused writes from topic \"svc/u16\": 2 more in a row"), 1u) << log;
    EXPECT_EQ(Occurrences(log, "Write of \"5\" to P.S.Fixed from topic \"svc/fixed\" refused: the tag is read-only"),
              1u) << log;
    EXPECT_EQ(log.find("значения 2147483647"), std::string::npos) << log;
    StopRun(process);
}

// What a client is told it wrote is what the device gets: a scaled int16
// takes the values whose raw value fits the type, whatever the scale, and
// 64-bit integers keep every digit. An Int16 variable of OPC UA carries no
// 40000, so the broker writes the tag scaled by 100.
TEST_F(ServedValuesProgram, ScaledAnd64BitWritesReachTheDeviceAsConfirmed) {
    ASSERT_EQ(PeerProcess::MissingNode(), "");
    TTempFolder brokerFolder;
    qrvtest::TMosquittoBroker broker(brokerFolder.Path(), {{"qrv", "secret"}, {"observer", "watch"}});
    ASSERT_TRUE(broker.Running()) << broker.Log();
    qrvtest::TMqttObserver observer(broker.Port(), "observer", "watch");
    ASSERT_TRUE(observer.Subscribed());
    const TElement device{
        {"Category=Device", "NameInTree=S", "Level=2", "Enabled=true", "TypeDevice=PLUGIN", "SubTypeDevice=SCRIPT",
         "ReadingInterval=100", "TReadingInterval=ms"},
        {Tag("Tenth", "int16", {"TegCalculation=true", "KoffA=0.1"}),
         Tag("Hundred", "int16",
             {"TegCalculation=true", "KoffA=100", "MQTT_Subscribe=true", "MQTT_SubscribeTopic=svc/hundred"}),
         Tag("Big", "int64"), Tag("Largest", "int64"), Tag("Huge", "uint64")}};
    const TElement node{{"Category=Bus", "NameInTree=P", "Level=1", "TypeNode=PROGRAM", "Enabled=true"}, {device}};
    StartConfiguration(TElement{WithBroker({"Category=Main", "NameInTree=Server", "Level=0", "CreateLogFile=true",
                                            "LogInfo=true", "LogError=true", "LogWrite=true", "OPCUAEnable=true",
                                            "OPCUAPort=" + std::to_string(uaPort)},
                                           broker.Port()),
                                {node}});
    win::TUniqueFd listener;
    win::TProcess process;
    ASSERT_NO_FATAL_FAILURE(StartNotified(process, listener));
    ASSERT_TRUE(broker.WaitForLog("svc/hundred (QoS 0)")) << broker.Log();
    auto write = [](const std::string& tag, const std::string& type, const std::string& value) {
        return R"({"nodeId":"ns=1;s=P.S.)" + tag + R"(","dataType":")" + type + R"(","value":)" + value + "}";
    };
    // The first write is confirmed once the node thread runs.
    ASSERT_TRUE(WaitFor([&] {
        PeerProcess client(root.Path());
        client.Start("ua-client.js", {UaUrl(), R"({"writes":[)" + write("Tenth", "Int16", "3000") + "]}"});
        client.Finish(60000);
        return LineWith(client.Lines(), "\"status\":0}") != "";
    }, 30s));
    ASSERT_TRUE(WaitFor([&] { return ServerLog().find("Запись в P.S.Tenth значения 30000") != std::string::npos; },
                        20s))
        << ServerLog();
    auto lines = Ua(R"({"writes":[)" + write("Tenth", "Int16", "4000") + "," + write("Tenth", "Int16", "-3277") + "," +
                    write("Big", "Int64", "\"9007199254740993\"") + "," +
                    write("Largest", "Int64", "\"9223372036854775807\"") + "," +
                    write("Huge", "UInt64", "\"18446744073709551615\"") + "]}");
    std::vector<std::string> statuses;
    for (const std::string& line : lines) {
        const size_t at = line.find("\"status\":");
        if (line.find("\"step\":\"write\"") != std::string::npos && at != std::string::npos)
            statuses.push_back(line.substr(at + 9, line.find('}', at) - at - 9));
    }
    // BadOutOfRange for both raw values beyond int16, Good for the others.
    EXPECT_EQ(statuses, (std::vector<std::string>{"2151415808", "2151415808", "0", "0", "0"}))
        << ::testing::PrintToString(lines);
    observer.Publish("svc/hundred", "40000");
    ASSERT_TRUE(WaitFor([&] { return ServerLog().find("Запись в P.S.Hundred") != std::string::npos; }, 20s))
        << ServerLog();
    ASSERT_TRUE(WaitFor([&] { return ServerLog().find("Запись в P.S.Huge") != std::string::npos; }, 20s))
        << ServerLog();
    const std::string log = ServerLog();
    // The device got the raw values, 64-bit ones to the last digit.
    for (const char* written : {"P.S.Hundred значения 400\n", "P.S.Big значения 9007199254740993\n",
                                "P.S.Largest значения 9223372036854775807\n",
                                "P.S.Huge значения 18446744073709551615\n"})
        EXPECT_NE(log.find(std::string("Запись в ") + written), std::string::npos) << written << log;
    EXPECT_EQ(Occurrences(log, "Запись в P.S.Tenth"), 1u) << log;
    EXPECT_EQ(log.find("P.S.Hundred from topic"), std::string::npos) << log;
    lines = Ua(R"({"reads":["ns=1;s=P.S.Tenth","ns=1;s=P.S.Big","ns=1;s=P.S.Largest","ns=1;s=P.S.Huge"]})");
    const std::pair<const char*, const char*> served[] = {
        {"P.S.Tenth", R"("value":"3000","dataType":"Int16","status":0,)"},
        {"P.S.Big", R"("value":"9007199254740993","dataType":"Int64","status":0,)"},
        {"P.S.Largest", R"("value":"9223372036854775807","dataType":"Int64","status":0,)"},
        {"P.S.Huge", R"("value":"18446744073709551615","dataType":"UInt64","status":0,)"}};
    for (const auto& [tag, value] : served)
        EXPECT_NE(LineWith(lines, tag).find(value), std::string::npos) << LineWith(lines, tag);
    StopRun(process);
}

// A test that ends early takes its run with it; nothing once it stopped.
struct TRunEndsWithTheTest {
    win::TProcess& Process;
    ~TRunEndsWithTheTest() {
        Process.Terminate();
        Process.Wait(10000);
    }
};

// The project's tag count, the bucket count of its name registries.
constexpr uint32_t kRegistersProjectTags = 5;

// Two names that differ only in letter case and whose full names share a
// bucket of the registries, where a registry that ignored letter case
// would take one for the other.
std::pair<std::string, std::string> CaseTwins() {
    for (int i = 0;; ++i) {
        const std::string number = i ? std::to_string(i) : "";
        if (SimpleHashBucket("M.Ex.Tag" + number, kRegistersProjectTags) ==
            SimpleHashBucket("M.Ex.TAG" + number, kRegistersProjectTags))
            return {"Tag" + number, "TAG" + number};
    }
}

// A device of holding registers in a Modbus simulator, so that the test sees
// what each write handed over. Its tags are registers 0 on, in order:
// Third (int32 x0.3), TenthMqtt and TenthIec (int16 x0.1) and the case
// twins, subscribed to topics of their full names. The script of P.S writes
// the twins once, at its third cycle.
TElement RegistersProject(std::vector<std::string> main, uint16_t simulatorPort, int iecAddress) {
    const auto [lower, upper] = CaseTwins();
    const std::string script =
        "n = 0\r\n"
        "function OnInit() end\r\n"
        "function OnBeforeReading() end\r\n"
        "function OnAfterReading() n = n + 1\r\n"
        " if n == 3 then server.WriteTag('M.Ex." + lower + "', 11); server.WriteTag('M.Ex." + upper +
        "', 22) end end\r\n"
        "function OnClose() end\r\n";
    const std::vector<std::string> tenth{"TegCalculation=true", "KoffA=0.1", "IsBoundMin=true", "BoundMin=0"};
    auto with = [](std::vector<std::string> lines, std::vector<std::string> more) {
        lines.insert(lines.end(), more.begin(), more.end());
        return lines;
    };
    const TElement registers{
        {"Category=Device", "NameInTree=Ex", "Level=2", "Enabled=true", "TypeDevice=PLUGIN",
         "SubTypeDevice=REGISTERS", "ReadingInterval=50", "TReadingInterval=ms", "AnswerTimeOut=300"},
        {Tag("Third", "int32", {"TegCalculation=true", "KoffA=0.3"}),
         Tag("TenthMqtt", "int16", with(tenth, {"MQTT_Subscribe=true", "MQTT_SubscribeTopic=svc/tenth"})),
         Tag("TenthIec", "int16",
             with(tenth, {"IEC104_Connect=true", "IEC104_Address=" + std::to_string(iecAddress), "IEC104_Write=true"})),
         Tag(lower, "int32", {"MQTT_Subscribe=true", "MQTT_SubscribeTopic=M.Ex." + lower}),
         Tag(upper, "int32", {"MQTT_Subscribe=true", "MQTT_SubscribeTopic=M.Ex." + upper})}};
    const TElement tcp{{"Category=Bus", "NameInTree=M", "Level=1", "TypeNode=TCPIP", "Enabled=true",
                        "IPAddress=127.0.0.1", "IPPort=" + std::to_string(simulatorPort)},
                       {registers}};
    const TElement writer{{"Category=Device", "NameInTree=S", "Level=2", "Enabled=true", "TypeDevice=PLUGIN",
                           "SubTypeDevice=SCRIPT", "ReadingInterval=100", "TReadingInterval=ms", "EnableScript=true",
                           "SourceCodeScript=" + config::EncodeScriptText(script)},
                          {}};
    const TElement program{{"Category=Bus", "NameInTree=P", "Level=1", "TypeNode=PROGRAM", "Enabled=true"}, {writer}};
    std::vector<std::string> mainLines{"Category=Main", "NameInTree=Server", "Level=0", "CreateLogFile=true",
                                       "LogInfo=true",  "LogError=true",     "LogWrite=true"};
    mainLines.insert(mainLines.end(), main.begin(), main.end());
    return {mainLines, {tcp, program}};
}

// What the device gets and what is served of it, through every side: a
// scaled integer is written and read as the value it is (9 at x0.3 is 30 in
// the device, 30 is served as 9, 10 as 3; 1.3 at x0.1 is 13 from MQTT and
// IEC 104 alike), and each of two names that differ only in letter case
// reaches its own register from a script, OPC UA and MQTT.
TEST_F(ServedValuesProgram, ScaledIntegersAndCaseTwinsReachTheirOwnRegisterAsWritten) {
    ASSERT_EQ(PeerProcess::MissingNode(), "");
    drivers::testing::TModbusTcpServer simulator;
    simulator.SetRegister(0, 10);
    TTempFolder brokerFolder;
    qrvtest::TMosquittoBroker broker(brokerFolder.Path(), {{"qrv", "secret"}, {"observer", "watch"}});
    ASSERT_TRUE(broker.Running()) << broker.Log();
    qrvtest::TMqttObserver observer(broker.Port(), "observer", "watch");
    ASSERT_TRUE(observer.Subscribed());
    const int iecPort = iec104::test::freeTcpPort();
    constexpr int kIecAddress = 7;
    const std::string plugins = data + "/SERVERPLUGINS/INPOUT/";
    fs::create_directories(plugins);
    fs::copy_file(QRV_REGISTERS_PLUGIN, plugins + "qrvplugin-registers.spl");
    // The package's texts are not what the test is about: the SCRIPT ones serve.
    fs::copy_file(program + "/qrvplugin-script.pcf", plugins + "qrvplugin-registers.pcf");
    StartConfiguration(RegistersProject(WithBroker({"OPCUAEnable=true", "OPCUAPort=" + std::to_string(uaPort),
                                                    "IEC104Enable=true", "IEC104_PORT=" + std::to_string(iecPort)},
                                                   broker.Port()),
                                        simulator.Port(), kIecAddress));
    win::TUniqueFd listener;
    win::TProcess process;
    const TRunEndsWithTheTest ending{process};
    ASSERT_NO_FATAL_FAILURE(StartNotified(process, listener));
    const auto [lower, upper] = CaseTwins();
    ASSERT_TRUE(broker.WaitForLog("M.Ex." + upper + " (QoS 0)")) << broker.Log();
    auto served = [&](const std::string& tag) {
        return LineWith(Ua(R"({"reads":["ns=1;s=M.Ex.)" + tag + R"("]})"), "M.Ex." + tag);
    };
    auto write = [](const std::string& tag, const std::string& value) {
        return R"({"nodeId":"ns=1;s=M.Ex.)" + tag + R"(","dataType":"Int32","value":)" + value + "}";
    };
    // Raw 10 at x0.3.
    ASSERT_TRUE(WaitFor([&] { return served("Third").find(R"("value":"3","dataType":"Int32","status":0,)") !=
                                     std::string::npos; }, 30s))
        << served("Third") << ServerLog();
    // The twins from the script.
    EXPECT_TRUE(WaitFor([&] { return simulator.Register(3) == 11 && simulator.Register(4) == 22; }, 20s))
        << simulator.Register(3) << " " << simulator.Register(4) << ServerLog();

    auto lines = Ua(R"({"writes":[)" + write("Third", "9") + "," + write(lower, "33") + "," + write(upper, "44") +
                    "]}");
    EXPECT_EQ(Occurrences(::testing::PrintToString(lines), R"(\"status\":0})"), 3u) << ::testing::PrintToString(lines);
    EXPECT_TRUE(WaitFor([&] { return simulator.Register(0) == 30; }, 20s)) << simulator.Register(0);
    EXPECT_TRUE(WaitFor([&] { return simulator.Register(3) == 33 && simulator.Register(4) == 44; }, 20s))
        << simulator.Register(3) << " " << simulator.Register(4);
    // Read from the device again, 30 is the 9 written.
    std::this_thread::sleep_for(300ms);
    EXPECT_NE(served("Third").find(R"("value":"9","dataType":"Int32","status":0,)"), std::string::npos)
        << served("Third");

    // Refused (beyond int16, below the bound), each named with its value.
    observer.Publish("svc/tenth", "70000");
    observer.Publish("svc/tenth", "1.3");
    observer.Publish("svc/tenth", "-3");
    observer.Publish("M.Ex." + lower, "55");
    observer.Publish("M.Ex." + upper, "66");
    EXPECT_TRUE(WaitFor([&] { return simulator.Register(1) == 13; }, 20s)) << simulator.Register(1);
    EXPECT_TRUE(WaitFor([&] { return simulator.Register(3) == 55 && simulator.Register(4) == 66; }, 20s))
        << simulator.Register(3) << " " << simulator.Register(4);

    std::unique_ptr<TestMaster> master;
    ASSERT_NO_FATAL_FAILURE(StartTransfer(iecPort, master));
    ASSERT_TRUE(WaitFor([&] { return InterrogatedAddresses(*master).count(kIecAddress) == 1; }, 20s));
    master->sendI(iec104::test::asduBytes(C_SE_NC_1, CS101_COT_ACTIVATION, 1, kIecAddress, FloatElement(1.3f)));
    EXPECT_TRUE(WaitFor([&] { return simulator.Register(2) == 13; }, 20s)) << simulator.Register(2);

    const std::string log = ServerLog();
    for (const char* written : {"M.Ex.Third значения 30\n", "M.Ex.TenthMqtt значения 13\n",
                                "M.Ex.TenthIec значения 13\n"})
        EXPECT_NE(log.find(std::string("Запись в ") + written), std::string::npos) << written << log;
    EXPECT_EQ(log.find("M.Ex.Third значения 29"), std::string::npos) << log;
    for (const char* refused : {"70000", "-3"})
        EXPECT_NE(log.find(std::string("Write of \"") + refused + "\" to M.Ex.TenthMqtt from topic \"svc/tenth\" refused"),
                  std::string::npos) << refused << log;
    EXPECT_EQ(log.find("значения \n"), std::string::npos) << "a write message without its value\n" << log;
    EXPECT_EQ(simulator.Register(1), 13);
    StopRun(process);
}

// A megabyte string written ten times over OPC UA and ten times over MQTT:
// the process holds the value, not every text ever made of it, and its main
// thread stays idle.
TEST_F(ServedValuesProgram, AMegabyteStringWrittenTwentyTimesLeavesMemoryAndTheMainThreadAlone) {
    TTempFolder brokerFolder;
    qrvtest::TMosquittoBroker broker(brokerFolder.Path(), {{"qrv", "secret"}, {"observer", "watch"}});
    ASSERT_TRUE(broker.Running()) << broker.Log();
    qrvtest::TMqttObserver observer(broker.Port(), "observer", "watch");
    ASSERT_TRUE(observer.Subscribed());
    StartConfiguration(
        ValuesProject(WithBroker({"OPCUAEnable=true", "OPCUAPort=" + std::to_string(uaPort)}, broker.Port())));
    win::TUniqueFd listener;
    win::TProcess process;
    ASSERT_NO_FATAL_FAILURE(StartNotified(process, listener));
    ASSERT_TRUE(broker.WaitForLog("svc/text (QoS 0)")) << broker.Log();
    // The first megabyte sets the tag's value; what is measured is the rest.
    Ua(R"({"writes":[{"nodeId":"ns=1;s=P.S.Text","dataType":"String","value":{"repeat":"a","times":1000000}}]})");
    std::this_thread::sleep_for(2s);
    const long before = ResidentKB(process.Pid());
    ASSERT_GT(before, 0);

    std::string writes;
    for (int i = 0; i < 10; ++i)
        writes += std::string(i ? "," : "") + R"({"nodeId":"ns=1;s=P.S.Text","dataType":"String","value":{"repeat":")" +
                  std::string(1, char('b' + i)) + R"(","times":1000000}})";
    const auto lines = Ua(R"({"writes":[)" + writes + "]}");
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("\"status\":0}") != std::string::npos; }),
              10) << lines.size();
    for (int i = 0; i < 10; ++i) {
        observer.Publish("svc/text", std::string(1000000, char('m' + i)));
        std::this_thread::sleep_for(200ms);
    }
    std::this_thread::sleep_for(3s);
    const long after = ResidentKB(process.Pid());
    const long ticks = MainThreadTicks(process.Pid());
    std::this_thread::sleep_for(2s);
    const long idle = MainThreadTicks(process.Pid()) - ticks;
    RecordProperty("ResidentBeforeKB", std::to_string(before));
    RecordProperty("ResidentAfterKB", std::to_string(after));
    // Twenty more values of a megabyte each: a few megabytes at most (the
    // allocator's arenas of the writing threads), never the values' texts.
    EXPECT_LT(after - before, 10 * 1024) << before << " kB before, " << after << " kB after";
    // At most a fifth of the two seconds (100 ticks a second).
    EXPECT_LT(idle, 40) << "main thread ticks in 2 s";
    const std::string log = ServerLog();
    // The write lines carry the value cut, with the whole line's length.
    EXPECT_NE(log.find(std::string(4000, 'm' + 9) + std::string(40, 'm' + 9)), std::string::npos);
    EXPECT_NE(log.find(std::string(10, 'm' + 9) + "… (1000"), std::string::npos);
    EXPECT_LT(fs::file_size(data + "/SERVERLOGS/Server.log"), uintmax_t(2 * 1024 * 1024));
    StopRun(process);
}

// The port is taken by another program: the run goes on without OPC UA and
// Server.log says why.
TEST_F(ServedValuesProgram, AnOPCUAPortTakenNamesTheReasonInTheServerLog) {
    win::TUniqueFd taken(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(uint16_t(uaPort));
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    ASSERT_EQ(bind(taken.Get(), reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(taken.Get(), 1), 0);
    StartConfiguration(ValuesProject({"OPCUAEnable=true", "OPCUAPort=" + std::to_string(uaPort)}));
    win::TUniqueFd listener;
    win::TProcess process;
    ASSERT_NO_FATAL_FAILURE(StartNotified(process, listener));
    const std::string reason =
        "OPC UA server not started: bind to port " + std::to_string(uaPort) + ": Address already in use";
    ASSERT_TRUE(WaitFor([&] { return ServerLog().find(reason) != std::string::npos; }, 20s)) << ServerLog();
    // The polling goes on.
    ASSERT_TRUE(WaitFor([&] { return ServerLog().find("Запись в P.S.Counter") != std::string::npos; }, 20s));
    StopRun(process);
    EXPECT_EQ(Occurrences(ServerLog(), reason), 1u);
}

// A second run with its own data folder on the ports of a first one: each
// serving side that cannot listen says so at Error with its port, and the
// first names where it listens.
TEST_F(ServedValuesProgram, ASecondServerOnTheSamePortsLogsEachFailedBindAtErrorWithItsPort) {
    const int iecPort = iec104::test::freeTcpPort();
    const TElement project = ValuesProject({"OPCUAEnable=true", "OPCUAPort=" + std::to_string(uaPort),
                                            "IEC104Enable=true", "IEC104_PORT=" + std::to_string(iecPort)});
    StartConfiguration(project);
    const std::string second = root / "programdata2";
    const std::string secondData = second + "/Kavro/Plurex SDK Tandil Server";
    StartConfigurationIn(secondData, project);
    win::TProcess first;
    ASSERT_EQ(first.Start(Start({"NO"})), 0);
    const std::string iecListens = "IEC 104 Server listens on 0.0.0.0:" + std::to_string(iecPort);
    const std::string uaListens = "OPC UA server listens on 0.0.0.0:" + std::to_string(uaPort);
    ASSERT_TRUE(WaitFor([&] {
        const std::string log = ServerLog();
        return log.find(iecListens) != std::string::npos && log.find(uaListens) != std::string::npos;
    }, 30s)) << ServerLog();

    win::ProcessStart start = Start({"NO"});
    (*start.environment)["PROGRAMDATA"] = second;
    win::TProcess process;
    ASSERT_EQ(process.Start(start), 0);
    const auto secondLog = [&] { return ReadWholeFile(secondData + "/SERVERLOGS/Server.log"); };
    const std::string iecFailed = "Error : <<Server>> : IEC 104 Server not started: cannot listen on 0.0.0.0:" +
                                  std::to_string(iecPort) + ": Address already in use";
    const std::string uaFailed = "Error : <<Server>> : OPC UA server not started: bind to port " +
                                 std::to_string(uaPort) + ": Address already in use";
    EXPECT_TRUE(WaitFor([&] {
        const std::string log = secondLog();
        return log.find(iecFailed) != std::string::npos && log.find(uaFailed) != std::string::npos;
    }, 30s)) << secondLog();
    StopRun(process);
    StopRun(first);
}

// Writes a new count to Counter and to V1 .. V160 each cycle.
constexpr const char* kManyPointsScript =
    "n = 0\r\n"
    "function OnInit() end\r\n"
    "function OnBeforeReading() end\r\n"
    "function OnAfterReading() n = n + 1; server.WriteTag('P.S.Counter', n);"
    " for i = 1, 160 do server.WriteTag('P.S.V' .. i, n) end end\r\n"
    "function OnClose() end\r\n";

// A master that takes the start of data transfer and then reads nothing:
// the spontaneous queue overflows again and again, and the log gets one
// line for it, and the count of the others when the run ends.
TEST_F(ServedValuesProgram, AMasterThatStopsReadingGivesOneLineAndItsCount) {
    const int iecPort = iec104::test::freeTcpPort();
    TElement project = ValuesProject({"IEC104Enable=true", "IEC104_PORT=" + std::to_string(iecPort)}, kManyPointsScript);
    // Ten ASDUs of values each cycle: the queue is full within seconds.
    for (int i = 1; i <= 160; ++i)
        project.children.at(0).children.at(0).children.push_back(Tag(
            "V" + std::to_string(i), "int32",
            {"IEC104_Connect=true", "IEC104_Address=" + std::to_string(100 + i), "IEC104_Reason=true"}));
    std::erase(project.lines, "LogWrite=true");
    StartConfiguration(project);
    win::TUniqueFd listener;
    win::TProcess process;
    ASSERT_NO_FATAL_FAILURE(StartNotified(process, listener));
    std::unique_ptr<iec104::test::TestMaster> master = ConnectedMaster(iecPort);
    EXPECT_TRUE(master);
    const std::string dropped = "spontaneous queue full";
    if (master) {
        master->sendU(iec104::UFunction::StartDtAct);
        EXPECT_TRUE(WaitFor([&] { return ServerLog().find(dropped) != std::string::npos; }, 20s));
        std::this_thread::sleep_for(2s);
    }
    StopRun(process);
    const std::string log = ServerLog();
    EXPECT_EQ(Occurrences(log, dropped), 2u) << log;
    EXPECT_EQ(Occurrences(log, " oldest ASDUs dropped"), 1u) << log;
    // Counted for the master's host; the first line names its port.
    EXPECT_NE(log.find("connection 127.0.0.1:" + std::to_string(master ? master->localPort() : 0) + ": " + dropped),
              std::string::npos) << log;
    const std::string countLine = dropped + " from 127.0.0.1: ";
    const size_t count = log.find(countLine);
    ASSERT_NE(count, std::string::npos) << log;
    // Two seconds more of a flood: many more overflows.
    EXPECT_GE(std::stol(log.substr(count + countLine.size())), 10) << log.substr(count, 80);
}

// Clients that connect and send nothing the server can read, twenty
// thousand times: the library's log stays under its cap.
TEST_F(ServedValuesProgram, TwentyThousandRefusedOPCUAConnectionsLeaveTheLibraryLogUnderItsCap) {
    ASSERT_EQ(PeerProcess::MissingNode(), "");
    StartConfiguration(ValuesProject({"OPCUAEnable=true", "OPCUAPort=" + std::to_string(uaPort)}));
    win::TUniqueFd listener;
    win::TProcess process;
    ASSERT_NO_FATAL_FAILURE(StartNotified(process, listener));
    const std::string logPath = data + "/SERVERUACFG/qxopcua.log";
    ASSERT_TRUE(WaitFor([&] { return fs::exists(logPath); }, 20s));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(uint16_t(uaPort));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    auto connected = [&] {
        win::TUniqueFd fd(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
        if (connect(fd.Get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return false;
        const char junk[] = "JUNKJUNKJUNKJUNK";
        (void)!write(fd.Get(), junk, sizeof junk - 1);
        char byte;
        (void)!read(fd.Get(), &byte, 1);
        return true;
    };
    // The library's log is begun before the server listens.
    ASSERT_TRUE(WaitFor(connected, 20s));
    int refused = 0;
    for (int i = 1; i < 20000; ++i) refused += connected() ? 0 : 1;
    EXPECT_EQ(refused, 0);
    std::this_thread::sleep_for(1s);
    // The lines were more than the cap holds, so the file was rotated, and
    // each file stays capped.
    ASSERT_TRUE(fs::exists(logPath + ".1"));
    const uintmax_t rotated = fs::file_size(logPath + ".1");
    EXPECT_GT(fs::file_size(logPath) + rotated, uintmax_t(1024 * 1024));
    EXPECT_LE(fs::file_size(logPath), uintmax_t(1024 * 1024));
    EXPECT_LE(rotated, uintmax_t(1024 * 1024));
    // The server still serves.
    const auto lines = Ua(R"({"reads":["ns=1;s=P.S.Counter"]})");
    EXPECT_NE(LineWith(lines, "\"step\":\"read\"").find("\"status\":0,"), std::string::npos);
    StopRun(process);
}

// The script writes a new count each cycle; the read that follows each write
// finds the value the write sent out and sends it no second time.
TEST_F(ServedValuesProgram, AHistorizedTagWrittenByItsScriptEachCycleHasOneRecordAndOnePublicationPerCycle) {
    ASSERT_EQ(PeerProcess::MissingNode(), "");
    TTempFolder brokerFolder;
    qrvtest::TMosquittoBroker broker(brokerFolder.Path(), {{"qrv", "secret"}, {"observer", "watch"}});
    ASSERT_TRUE(broker.Running()) << broker.Log();
    qrvtest::TMqttObserver observer(broker.Port(), "observer", "watch", "svc/counter");
    ASSERT_TRUE(observer.Subscribed());
    StartConfiguration(ValuesProject(WithBroker({"OPCUAEnable=true", "OPCUAPort=" + std::to_string(uaPort)}, broker.Port()),
                                     kCountingScript, {"MQTT_Publish=true", "MQTT_PublishTopic=svc/counter"}));
    win::TUniqueFd listener;
    win::TProcess process;
    ASSERT_NO_FATAL_FAILURE(StartNotified(process, listener));
    ASSERT_TRUE(observer.WaitFor("svc/counter", 30, 20s)) << broker.Log();
    const auto lines =
        Ua(R"({"history":{"nodeId":"ns=1;s=P.S.Counter","start":"2000-01-01T00:00:00Z","end":"2100-01-01T00:00:00Z","perCall":1000}})");
    const std::string history = LineWith(lines, "\"step\":\"history\"");
    std::vector<std::string> values;
    for (size_t at = history.find("\"value\":\""); at != std::string::npos; at = history.find("\"value\":\"", at + 1)) {
        const size_t start = at + 9;
        values.push_back(history.substr(start, history.find('"', start) - start));
    }
    ASSERT_GE(values.size(), 10u) << history;
    const std::set<std::string> distinct(values.begin(), values.end());
    EXPECT_EQ(distinct.size(), values.size()) << history;
    // The tag is not published on change only, so every distribution of it
    // is a message: one per count.
    std::vector<std::string> published;
    for (const auto& message : observer.On("svc/counter")) published.push_back(message.Payload.c_str());
    ASSERT_GE(published.size(), 30u);
    const std::set<std::string> counts(published.begin(), published.end());
    EXPECT_EQ(counts.size(), published.size()) << ::testing::PrintToString(published);
    StopRun(process);
}

// Counts into Counter and into Twin, which a project gives Setpoint's IEC
// 104 address.
constexpr const char* kTwinScript =
    "n = 0\r\n"
    "function OnInit() end\r\n"
    "function OnBeforeReading() end\r\n"
    "function OnAfterReading() n = n + 1; server.WriteTag('P.S.Counter', n); server.WriteTag('P.S.Twin', 1000 + n) end\r\n"
    "function OnClose() end\r\n";

// Two tags given one IEC 104 address: the start says so with both names,
// and a master reads and commands the first of them there, never the
// second.
TEST_F(ServedValuesProgram, ASecondTagOfAnIEC104AddressIsNamedAtTheStartAndTheFirstServesIt) {
    const int iecPort = iec104::test::freeTcpPort();
    TElement project = ValuesProject({"IEC104Enable=true", "IEC104_PORT=" + std::to_string(iecPort)}, kTwinScript);
    project.children.at(0).children.at(0).children.push_back(
        Tag("Twin", "int32", {"IEC104_Connect=true", "IEC104_Address=2", "IEC104_Write=true", "IEC104_Reason=true"}));
    StartConfiguration(project);
    win::TUniqueFd listener;
    win::TProcess process;
    ASSERT_NO_FATAL_FAILURE(StartNotified(process, listener));
    const std::string taken = "IEC 104: адрес 2 уже у тега P.S.Setpoint, тег P.S.Twin по нему не обслуживается";
    ASSERT_TRUE(WaitFor([&] { return ServerLog().find(taken) != std::string::npos; }, 20s)) << ServerLog();
    ASSERT_TRUE(WaitFor([&] { return ServerLog().find("Запись в P.S.Twin") != std::string::npos; }, 20s));

    std::unique_ptr<iec104::test::TestMaster> master = ConnectedMaster(iecPort);
    ASSERT_TRUE(master);
    master->acknowledgeEvery(1);
    master->sendU(iec104::UFunction::StartDtAct);
    // The values a station interrogation answers at address 2.
    auto at2 = [&] {
        std::vector<float> values;
        for (const sInformationObject& object : iec104::test::stationInterrogation(*master, 1, 1s))
            if (object.objectAddress == 2) values.push_back(object.floatValue);
        return values;
    };
    std::vector<float> served;
    ASSERT_TRUE(WaitFor([&] { return !(served = at2()).empty(); }, 20s));
    EXPECT_EQ(served, std::vector<float>{0}) << "Setpoint's value, not Twin's count";

    master->sendI(iec104::test::asduBytes(C_SE_NC_1, CS101_COT_ACTIVATION, 1, 2, FloatElement(7)));
    ASSERT_TRUE(WaitFor([&] { return ServerLog().find("Запись в P.S.Setpoint значения 7") != std::string::npos; }, 20s))
        << ServerLog();
    EXPECT_TRUE(WaitFor([&] { return at2() == std::vector<float>{7}; }, 20s));
    StopRun(process);
    const std::string log = ServerLog();
    EXPECT_EQ(Occurrences(log, taken), 1u);
    EXPECT_EQ(log.find("Запись в P.S.Twin значения 7"), std::string::npos);
}

// A TCP/IP node of a project whose address is no IPv4 address connects
// nowhere, and one line of the log says why; the node at 127.0.0.1 beside
// it connects.
TEST_F(ServedValuesProgram, ANodeAddressThatIsNoIPv4AddressConnectsNowhereWithOneLine) {
    struct TPeer {
        const char* address;
        win::TUniqueFd listener;
        int port = 0;
    };
    TPeer peers[] = {{"plc.local", {}, 0}, {"999.1.1.1", {}, 0}, {"127.0.0.1", {}, 0}};
    TElement project = ValuesProject({});
    for (size_t i = 0; i < std::size(peers); ++i) {
        TPeer& peer = peers[i];
        peer.listener.Reset(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        ASSERT_EQ(bind(peer.listener.Get(), reinterpret_cast<sockaddr*>(&address), length), 0);
        ASSERT_EQ(listen(peer.listener.Get(), 4), 0);
        getsockname(peer.listener.Get(), reinterpret_cast<sockaddr*>(&address), &length);
        peer.port = ntohs(address.sin_port);
        const std::string name = "T" + std::to_string(i);
        const TElement device{{"Category=Device", "NameInTree=S", "Level=2", "Enabled=true", "TypeDevice=PLUGIN",
                               "SubTypeDevice=SCRIPT", "ReadingInterval=100", "TReadingInterval=ms", "EnableScript=true",
                               "SourceCodeScript=" + config::EncodeScriptText(kCountingScript)},
                              {Tag("Counter", "int32")}};
        project.children.push_back({{"Category=Bus", "NameInTree=" + name, "Level=1", "TypeNode=TCPIP", "Enabled=true",
                                     std::string("IPAddress=") + peer.address, "IPPort=" + std::to_string(peer.port),
                                     "TimeOutConnection=1"},
                                    {device}});
    }
    StartConfiguration(project);
    win::TUniqueFd listener;
    win::TProcess process;
    ASSERT_NO_FATAL_FAILURE(StartNotified(process, listener));
    auto connected = [](const TPeer& peer, int ms) {
        pollfd p{peer.listener.Get(), POLLIN, 0};
        return poll(&p, 1, ms) == 1;
    };
    ASSERT_TRUE(connected(peers[2], 20000)) << ServerLog();
    // The nodes started together; a connect of the others would be there.
    std::this_thread::sleep_for(1s);
    EXPECT_FALSE(connected(peers[0], 0));
    EXPECT_FALSE(connected(peers[1], 0));
    StopRun(process);
    const std::string log = ServerLog();
    for (const char* bad : {"plc.local", "999.1.1.1"}) {
        EXPECT_EQ(Occurrences(log, bad), 1u) << log;
        EXPECT_EQ(Occurrences(log, std::string("IP адрес не является адресом IPv4 \"") + bad + "\""), 1u) << log;
    }
}

}  // namespace
}  // namespace qrv::service
