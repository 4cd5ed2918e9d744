// The OPC UA watchdog's side of the binding: its thread's start and stop,
// and the probe program it runs for each check.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <memory>

#include "core/CoreContext.h"
#include "runtime/RuntimeContext.h"
#include "serving/ua/CHECKOPCUATHREAD.h"
#include "serving/ua/OPCUABinding.h"
#include "win/Files.h"
#include "win/Process.h"

namespace qrv::serving {

namespace {

constexpr const char* kProbeName = "uaprobe";
constexpr const char* kSource = "OPC UA SERVER";
constexpr uint32_t kStopWaitMs = 5000;
constexpr uint32_t kProbePollMs = 100;

// The probe's user name and password, in a file only the server's user can
// read, in a folder of its own below the data folder; both go with the
// object.
class TProbeCredentials {
public:
    // Runs on every return from ProbeOPCUAServer, so the file lasts as long as the probe may need
    // it. The folder name is empty when Write was not called or could not make the folder.
    ~TProbeCredentials() {
        std::error_code ignored;
        if (!folder_.empty()) win::DeleteFolderTree(folder_, &ignored);
    }

    bool Write(const std::string& dataFolder, const std::string& user, const std::string& password) {
        std::string pattern = dataFolder + "/.uaprobe-XXXXXX";
        // mkdtemp replaces the X characters in place, so the pattern afterwards holds the real
        // folder name.
        if (!::mkdtemp(pattern.data())) return false;
        // Kept before the file is opened, so the destructor removes the folder even when the open
        // fails.
        folder_ = pattern;
        path_ = folder_ + "/credentials";
        // O_EXCL makes the open fail if the name already exists, and O_CLOEXEC keeps the
        // descriptor from being inherited by the probe.
        const int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0) return false;
        const std::string text = user + "\n" + password + "\n";
        const bool written = ::write(fd, text.data(), text.size()) == ssize_t(text.size());
        // close stands first so that it runs even after a failed or short write; either failure
        // makes the result false.
        return ::close(fd) == 0 && written;
    }
    const std::string& Path() const { return path_; }

private:
    std::string folder_;
    std::string path_;
};

// 1 for a first line "OK", 0 for "BAD", -1 for anything else or no file.
int ReadVerdict(const std::string& path) {
    const auto text = win::ReadFile(path);
    if (!text || text->empty()) return -1;
    // Only the first line counts, with or without a carriage return: "OK\r\nmore" gives 1, while
    // "OK " with a trailing space gives -1.
    std::string line = text->substr(0, text->find('\n'));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line == "OK") return 1;
    if (line == "BAD") return 0;
    return -1;
}

}  // namespace

int TOPCUABinding::ProbeOPCUAServer(int port, const std::atomic<bool>& stop) {
    const TShellState& shell = runtime_.Core.Shell;
    const TOPCUARunSettings& ua = runtime_.Services.OPCUA;
    const std::string answer = shell.DataFolder + "/SERVEREXPORT/checkopcuaserver.cua";
    std::error_code ignored;
    // Without this, a probe that ends without writing an answer would be judged by the previous
    // check's file.
    win::DeleteFile(answer, &ignored);
    win::ProcessStart start;
    start.program = shell.ProgramFolder + "/" + kProbeName;
    start.arguments = {start.program, "qrv", answer, std::to_string(port)};
    start.folder = shell.ProgramFolder;
    TProbeCredentials credentials;
    if (ua.Authentication) {
        if (!credentials.Write(shell.DataFolder, ua.UserName, ua.Password)) {
            LogServerMessage(std::string(kProbeName) + " - cannot write its credentials file", Level::Error, kSource);
            return -1;
        }
        // The probe gets the path as an extra last argument, so the name and password themselves
        // are not on its command line.
        start.arguments.push_back(credentials.Path());
    }
    win::TProcess probe;
    if (probe.Start(start) != 0) {
        LogServerMessage(std::string(kProbeName) + " - Launch error", Level::Info, kSource);
        return -1;
    }
    // Waits in steps of 100 ms so that a stop request is noticed soon. The probe is then
    // terminated and waited for before the credentials go, and the check counts as undecided, -1.
    while (!probe.Wait(kProbePollMs))
        if (stop) {
            probe.Terminate();
            probe.Wait();
            return -1;
        }
    return ReadVerdict(answer);
}

void TOPCUABinding::StartOPCUAWatchdog() {
    const TOPCUARunSettings& ua = runtime_.Services.OPCUA;
    if (!ua.Watchdog) return;
    // Ends a watchdog left from an earlier start, so the binding holds at most one.
    StopOPCUAWatchdog();
    watchdog_ = std::make_unique<CHECKOPCUATHREAD>(true, ua.WatchdogPeriod, *this);
    watchdog_->Resume();
}

void TOPCUABinding::StopOPCUAWatchdog() {
    if (!watchdog_) return;
    watchdog_->Stop();
    // The thread object is destroyed only once its thread has ended. After 5000 ms without an end
    // it is handed to Abandon instead, so the stop does not block for longer on a check in
    // progress.
    if (watchdog_->WaitForEnd(kStopWaitMs)) {
        watchdog_.reset();
        return;
    }
    LogServerMessage("OPC UA watchdog did not end within 5000 ms", Level::Error, kSource);
    win::TThread::Abandon(std::move(watchdog_));
}

void TOPCUABinding::WakeOPCUAWatchdog() {
    if (watchdog_) watchdog_->Wake();
}

// The count belongs to the thread object, so it begins again with each start and is 0 while there
// is none.
int TOPCUABinding::OPCUAWatchdogChecks() const { return watchdog_ ? watchdog_->Checks() : 0; }

}  // namespace qrv::serving
