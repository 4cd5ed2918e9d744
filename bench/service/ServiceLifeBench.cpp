// qrvsvc /RUN on 100,000 tags (10 PROGRAM nodes of 10 devices of 1,000
// tags) under a notify socket of the benchmark: from the start to
// "READY=1", from the start to run mode (the Server.log line "Start
// Configuration " that follows the run-time build), and from SIGTERM to the
// exit (goals: under 1 s, under 10 s, well inside TimeoutStopSec=60).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/un.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "BenchRun.h"
#include "config/ProjectFile.h"
#include "server/config/FakeHooks.h"
#include "win/Files.h"
#include "win/Process.h"
#include "win/UniqueFd.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using qrv::config::TPropertyList;
using qrv::config::TreeNode;

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class Folders {
public:
    Folders() {
        std::string pattern = (fs::temp_directory_path() / "qrvbench.XXXXXX").string();
        root = mkdtemp(pattern.data()) ? pattern : std::string();
        data = root + "/programdata/Kavro/Plurex SDK Tandil Server";
        for (const char* folder : {"SERVERCFG", "SERVERLOGS", "home", "runtime"})
            fs::create_directories(std::string(folder).find("SERVER") == 0 ? data + "/" + folder : root + "/" + folder);
        fs::permissions(root + "/runtime", fs::perms::owner_all);
        fs::create_directories(root + "/program");
        for (const char* file : {"qrvsvc", "qrvplugin-script.spl", "qrvplugin-script.pcf", "libQXOPCUA.so"}) {
            std::error_code error;
            fs::create_hard_link(std::string(QRV_SERVICE_PROGRAM_DIR) + "/" + file, root + "/program/" + file, error);
            if (error) fs::copy_file(std::string(QRV_SERVICE_PROGRAM_DIR) + "/" + file, root + "/program/" + file);
        }
        qrv::config::testing::FakeTranslator translator;
        qrv::config::testing::RecordingWindow window;
        qrv::config::ConfigContext context(translator, window);
        qrv::config::ObjectTree& tree = context.MainTree;
        TreeNode* main = tree.AddChild(nullptr);
        main->Properties() = TPropertyList({"Category=Main", "NameInTree=Server", "Level=0", "CreateLogFile=true",
                                            "MaxSizeRecords=1000", "LogInfo=true", "LogError=true"});
        for (int n = 0; n < 10; ++n) {
            TreeNode* node = tree.AddChild(main);
            node->Properties() = TPropertyList({"Category=Bus", "NameInTree=N" + std::to_string(n), "Level=1",
                                                "TypeNode=PROGRAM", "Enabled=true", "IPPort=502", "COMPort=1",
                                                "ModemWaitConnect=60"});
            for (int d = 0; d < 10; ++d) {
                TreeNode* device = tree.AddChild(node);
                device->Properties() = TPropertyList({"Category=Device", "NameInTree=D" + std::to_string(d),
                                                      "Level=2", "Enabled=true", "WaitingTimeout=0",
                                                      "ReadingInterval=1000", "BReadingInterval=0",
                                                      "ReadingIntervalTakt=1"});
                for (int t = 0; t < 1000; ++t)
                    tree.AddChild(device)->Properties() =
                        TPropertyList({"Category=Teg", "NameInTree=T" + std::to_string(t), "Level=3", "Enabled=true",
                                       "Type=float", "Access=ReadWrite", "Comment=generated"});
            }
        }
        qrv::config::SaveConfigFile(context, data + "/SERVERCFG/big.qxp");
        win::WriteFileAtomic(data + "/SERVERCFG/__startconfigqxp__", "big.qxp");
    }
    ~Folders() {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    std::string root;
    std::string data;
};

// Waits for the text in what the socket got; false after the limit.
bool ReceiveUntil(int fd, std::string& got, const std::string& text, std::chrono::seconds limit) {
    const auto end = Clock::now() + limit;
    while (got.find(text) == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
        if (left <= 0) return false;
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, int(left)) <= 0) continue;
        char buffer[512];
        const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
        if (n > 0) got.append(buffer, size_t(n));
    }
    return true;
}

void ServiceLife(benchmark::State& state) {
    static Folders folders;
    const std::string socketPath = folders.root + "/notify";
    double ready = 0, running = 0, stopped = 0;
    for (auto _ : state) {
        fs::remove(socketPath);
        fs::remove(folders.data + "/SERVERLOGS/Server.log");
        win::TUniqueFd listener(socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0));
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strcpy(address.sun_path, socketPath.c_str());
        if (bind(listener.Get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            state.SkipWithError("no notify socket");
            return;
        }
        win::TUniqueFd quiet(open("/dev/null", O_WRONLY | O_CLOEXEC));
        win::ProcessStart start{folders.root + "/program/qrvsvc", {"qrvsvc", "/RUN"}, folders.root,
                                win::Environment{{"PROGRAMDATA", folders.root + "/programdata"},
                                                 {"HOME", folders.root + "/home"},
                                                 {"XDG_RUNTIME_DIR", folders.root + "/runtime"},
                                                 {"PATH", "/usr/bin:/bin"},
                                                 {"NOTIFY_SOCKET", socketPath}}};
        start.stdoutFd = quiet.Get();
        start.stderrFd = quiet.Get();
        std::string got;
        win::TProcess process;
        const auto begun = Clock::now();
        if (process.Start(start) != 0) {
            state.SkipWithError("qrvsvc did not start");
            return;
        }
        if (!ReceiveUntil(listener.Get(), got, "READY=1", std::chrono::seconds(30))) {
            process.Terminate();
            state.SkipWithError("no READY=1");
            return;
        }
        ready += std::chrono::duration<double>(Clock::now() - begun).count();
        while (ReadAll(folders.data + "/SERVERLOGS/Server.log").find("Start Configuration ") == std::string::npos) {
            if (Clock::now() - begun > std::chrono::seconds(120)) {
                process.Terminate();
                state.SkipWithError("run mode not reached");
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        running += std::chrono::duration<double>(Clock::now() - begun).count();
        // Let run mode settle before the stop.
        std::this_thread::sleep_for(std::chrono::seconds(2));
        const auto asked = Clock::now();
        process.Signal(SIGTERM);
        const auto exit = process.Wait(60000);
        stopped += std::chrono::duration<double>(Clock::now() - asked).count();
        if (!exit || exit->code != 0) {
            if (!exit) process.Terminate();
            state.SkipWithError("the stop did not end with exit code 0");
            return;
        }
    }
    const double n = double(state.iterations());
    state.counters["to_READY_s"] = ready / n;
    state.counters["to_run_mode_s"] = running / n;
    state.counters["SIGTERM_to_exit_s"] = stopped / n;
}
BENCHMARK(ServiceLife)->Iterations(qrvbench::Iterations(3))->Unit(benchmark::kSecond);

}  // namespace
