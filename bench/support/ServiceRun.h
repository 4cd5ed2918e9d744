#pragma once
// qrvsvc for a benchmark: a program folder of its own (the program and the
// files it loads, linked from the build), a data tree with the project to
// start, and a run under a notify socket of the benchmark that waits for
// "READY=1". Everything is made below one fresh temporary folder and
// removed with it; a run still going at the end is ended.
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "BenchFolder.h"
#include "config/ProjectFile.h"
#include "server/config/FakeHooks.h"
#include "win/Files.h"
#include "win/Process.h"
#include "win/UniqueFd.h"

namespace qrvbench {

class TServiceRun {
public:
    // The tree gets the project's elements from `build` under its Main.
    template <class Build>
    explicit TServiceRun(Build build) {
        namespace fs = std::filesystem;
        if (folder_.path.empty()) return;
        root = folder_.path;
        data = root + "/programdata/Kavro/Plurex SDK Tandil Server";
        for (const char* sub : {"SERVERCFG", "SERVERLOGS"}) fs::create_directories(data + "/" + sub);
        for (const char* sub : {"home", "runtime", "program"}) fs::create_directories(root + "/" + sub);
        fs::permissions(root + "/runtime", fs::perms::owner_all);
        for (const char* file : {"qrvsvc", "qrvplugin-script.spl", "qrvplugin-script.pcf", "libQXOPCUA.so"}) {
            std::error_code error;
            fs::create_hard_link(std::string(QRV_SERVICE_PROGRAM_DIR) + "/" + file, root + "/program/" + file, error);
            if (error) fs::copy_file(std::string(QRV_SERVICE_PROGRAM_DIR) + "/" + file, root + "/program/" + file);
        }
        qrv::config::testing::FakeTranslator translator;
        qrv::config::testing::RecordingWindow window;
        qrv::config::ConfigContext context(translator, window);
        build(context.MainTree);
        qrv::config::SaveConfigFile(context, data + "/SERVERCFG/bench.qxp");
        win::WriteFileAtomic(data + "/SERVERCFG/__startconfigqxp__", "bench.qxp");
    }
    ~TServiceRun() {
        if (!running_) return;
        process.Terminate();
        process.Wait(10000);
    }
    TServiceRun(const TServiceRun&) = delete;
    TServiceRun& operator=(const TServiceRun&) = delete;

    // Starts qrvsvc /RUN; false when it did not start or sent no "READY=1"
    // within the limit. Again after Stop for another run.
    bool Start(std::chrono::seconds limit) {
        const std::string socketPath = root + "/notify";
        std::filesystem::remove(socketPath);
        notified_.clear();
        listener_.Reset(socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0));
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strcpy(address.sun_path, socketPath.c_str());
        if (bind(listener_.Get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return false;
        quiet_.Reset(open("/dev/null", O_WRONLY | O_CLOEXEC));
        win::ProcessStart start{root + "/program/qrvsvc", {"qrvsvc", "/RUN"}, root,
                                win::Environment{{"PROGRAMDATA", root + "/programdata"},
                                                 {"HOME", root + "/home"},
                                                 {"XDG_RUNTIME_DIR", root + "/runtime"},
                                                 {"PATH", "/usr/bin:/bin"},
                                                 {"NOTIFY_SOCKET", socketPath}}};
        start.stdoutFd = quiet_.Get();
        start.stderrFd = quiet_.Get();
        if (process.Start(start) != 0) return false;
        running_ = true;
        return Notified("READY=1", limit);
    }
    // Waits for the text among what the notify socket got.
    bool Notified(const std::string& text, std::chrono::seconds limit) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (notified_.find(text) == std::string::npos) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count();
            if (left <= 0) return false;
            pollfd p{listener_.Get(), POLLIN, 0};
            if (poll(&p, 1, int(left)) <= 0) continue;
            char buffer[512];
            const ssize_t n = recv(listener_.Get(), buffer, sizeof buffer, 0);
            if (n > 0) notified_.append(buffer, size_t(n));
        }
        return true;
    }
    // SIGTERM and the wait for the exit; true when it ended with code 0.
    bool Stop(uint32_t waitMs = 60000) {
        if (!running_) return false;
        process.Signal(SIGTERM);
        const auto exit = process.Wait(waitMs);
        if (!exit) process.Terminate();
        running_ = false;
        return exit && exit->code == 0;
    }
    std::string ServerLog() const {
        std::ifstream in(data + "/SERVERLOGS/Server.log", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::string root;
    std::string data;
    win::TProcess process;

private:
    TBenchFolder folder_;
    win::TUniqueFd listener_;
    win::TUniqueFd quiet_;
    std::string notified_;
    bool running_ = false;
};

}  // namespace qrvbench
