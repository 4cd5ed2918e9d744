/*
 * Installs and removes the service by running the install script, and answers the service-manager
 * interfaces by running systemctl. Both ways go through RunTool, which starts one program,
 * collects its stdout and waits for its end. A caller connects, opens the service by name, then
 * queries, stops or deletes it through the handle. The connection and the handle only refer to the
 * tools held by the manager, so the manager must outlive them. Exit statuses and start errors
 * leave here as system error codes.
 */
#include "service/ServiceInstall.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <sstream>
#include <vector>

#include "win/Folders.h"
#include "win/Process.h"
#include "win/UniqueFd.h"

namespace qrv::service {

namespace {

// Exit statuses of the install script that InstallService tells apart from its other failures and
// reports as failures of OpenSCManager.
constexpr int NotPermittedStatus = 77;
constexpr int NoSystemdStatus = 69;

std::string ErrorLine(const char* call, uint32_t error) {
    char line[96];
    std::snprintf(line, sizeof line, "%s failed w/err 0x%08lx\n", call, static_cast<unsigned long>(error));
    return line;
}

// A failed start leaves status at -1, so startError alone tells whether the program ran at all.
struct TToolRun {
    int startError = 0;  // errno of a failed start
    int status = -1;
    std::string output;
};

// Blocks until the program has closed its stdout and ended; there is no time limit. The program's
// path goes in front of the arguments as argv[0], so callers pass only the real arguments.
TToolRun RunTool(const std::string& program, std::vector<std::string> arguments) {
    TToolRun run;
    int fds[2];
    // Close-on-exec keeps these descriptors out of programs that other threads start; one that
    // held the write end would keep the pipe open.
    if (pipe2(fds, O_CLOEXEC) != 0) {
        run.startError = errno;
        return run;
    }
    win::TUniqueFd readEnd(fds[0]);
    win::TUniqueFd writeEnd(fds[1]);
    win::ProcessStart start;
    start.program = program;
    arguments.insert(arguments.begin(), program);
    start.arguments = std::move(arguments);
    start.stdoutFd = writeEnd.Get();
    win::TProcess process;
    if (int e = process.Start(start)) {
        run.startError = e;
        return run;
    }
    // The parent's write end must be closed before the loop: while it is open, read never reports
    // the end and the loop would wait for ever.
    writeEnd.Reset();
    char buffer[4096];
    ssize_t got;
    // Reading to the end before Wait keeps a tool with much output from blocking on a full pipe.
    // An interrupted read is tried again; another error ends the loop with the output so far.
    while ((got = read(readEnd.Get(), buffer, sizeof buffer)) > 0 || (got < 0 && errno == EINTR))
        if (got > 0) run.output.append(buffer, size_t(got));
    const auto exit = process.Wait();
    run.status = exit ? exit->code : -1;
    return run;
}

// The unit's states as systemctl shows them.
struct TUnitState {
    bool answered = false;
    std::string load;
    std::string active;
};

TUnitState ShowUnit(const TServiceTools& tools, const std::string& name) {
    // "--" ends the options, so a name that begins with '-' is still read as a unit.
    const TToolRun run = RunTool(tools.Systemctl, {"show", "--property=LoadState", "--property=ActiveState", "--",
                                                   name + ".service"});
    TUnitState state;
    if (run.startError || run.status != 0) return state;
    // systemctl also succeeds for a unit it does not know and shows LoadState=not-found, so an
    // answer alone does not prove that the unit exists.
    state.answered = true;
    std::istringstream lines(run.output);
    for (std::string line; std::getline(lines, line);) {
        // The prefixes are 10 and 12 characters long: "LoadState=loaded" leaves "loaded". Lines
        // may come in either order.
        if (line.rfind("LoadState=", 0) == 0) state.load = line.substr(10);
        if (line.rfind("ActiveState=", 0) == 0) state.active = line.substr(12);
    }
    return state;
}

// Other words, such as "inactive" or "failed", count as Stopped, and ControlStop then answers
// ServiceNotActive.
win::ServiceState StateOf(const std::string& active) {
    if (active == "active" || active == "reloading") return win::ServiceState::Running;
    if (active == "activating") return win::ServiceState::StartPending;
    if (active == "deactivating") return win::ServiceState::StopPending;
    return win::ServiceState::Stopped;
}

class TSystemctlService : public win::IServiceHandle {
public:
    TSystemctlService(const TServiceTools& tools, std::string name) : tools_(tools), name_(std::move(name)) {}

    bool ControlStop(win::ServiceState& state, uint32_t& error) override {
        if (!QueryStatus(state)) {
            error = TSystemctlServiceManager::ManagerUnavailable;
            return false;
        }
        if (state == win::ServiceState::Stopped) {
            error = TSystemctlServiceManager::ServiceNotActive;
            return false;
        }
        // With --no-block systemctl returns once the stop is queued, so the service may still be
        // running afterwards and the caller has to poll QueryStatus for its end.
        const TToolRun run = RunTool(tools_.Systemctl, {"stop", "--no-block", "--", name_ + ".service"});
        if (run.startError || run.status != 0) {
            error = run.startError ? TSystemctlServiceManager::ManagerUnavailable
                                   : TSystemctlServiceManager::CannotAcceptControl;
            return false;
        }
        // The stop has been accepted by now, so a failed query does not turn it into a failure.
        if (!QueryStatus(state)) state = win::ServiceState::StopPending;
        return true;
    }

    bool QueryStatus(win::ServiceState& state) override {
        const TUnitState unit = ShowUnit(tools_, name_);
        if (!unit.answered) return false;
        state = StateOf(unit.active);
        return true;
    }

    // Removes the unit through the same script that installs it; error is set only when false is
    // returned.
    bool Delete(uint32_t& error) override {
        const TToolRun run = RunTool(tools_.Shell, {tools_.InstallScript, "--remove", name_});
        if (run.startError) {
            error = uint32_t(run.startError);
            return false;
        }
        if (run.status == 0) return true;
        // Status 77 becomes error 5; another status is passed on as its own number, and -1 becomes
        // 0xffffffff.
        error = run.status == NotPermittedStatus ? TSystemctlServiceManager::AccessDenied : uint32_t(run.status);
        return false;
    }

private:
    const TServiceTools& tools_;
    const std::string name_;
};

class TSystemctlConnection : public win::IServiceManagerConnection {
public:
    explicit TSystemctlConnection(const TServiceTools& tools) : tools_(tools) {}

    std::unique_ptr<win::IServiceHandle> OpenService(const std::string& name, uint32_t& error) override {
        if (!IsValidServiceName(name)) {
            error = TSystemctlServiceManager::InvalidName;
            return nullptr;
        }
        const TUnitState unit = ShowUnit(tools_, name);
        if (!unit.answered) {
            error = TSystemctlServiceManager::ManagerUnavailable;
            return nullptr;
        }
        // A unit in another load state, "masked" for example, is also reported as not existing.
        if (unit.load != "loaded") {
            error = TSystemctlServiceManager::ServiceDoesNotExist;
            return nullptr;
        }
        return std::make_unique<TSystemctlService>(tools_, name);
    }

private:
    const TServiceTools& tools_;
};

}  // namespace

bool IsValidServiceName(const std::string& name) {
    if (name.empty() || name.size() > MaxServiceNameLength || name == "." || name == "..") return false;
    // Fixed ASCII ranges do not depend on the locale, and they refuse the bytes of UTF-8 letters.
    for (const char c : name) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ':' ||
                        c == '_' || c == '.' || c == '-';
        if (!ok) return false;
    }
    return true;
}

TServiceTools ServiceToolsFor(const std::string& programFolder, const win::Environment& environment) {
    TServiceTools tools;
    tools.InstallScript = programFolder + "/install-service.sh";
    if (const auto found = environment.find("QRV_SYSTEMCTL"); found != environment.end() && !found->second.empty())
        tools.Systemctl = found->second;
    return tools;
}

bool InstallService(const std::string& name, const std::string& displayName, const std::string& programPath,
                    const TServiceTools& tools, std::ostream& out, std::ostream& reasons) {
    if (programPath.empty()) {
        out << ErrorLine("GetModuleFileName", uint32_t(ENOENT));
        reasons << "install-service: the program's own path is unknown\n";
        return false;
    }
    if (!IsValidServiceName(name)) {
        out << ErrorLine("CreateService", TSystemctlServiceManager::InvalidName);
        reasons << "install-service: \"" << name << "\" is no service name: 1 to " << MaxServiceNameLength
                << " letters, digits, ':', '_', '.' or '-'\n";
        return false;
    }
    const TToolRun run = RunTool(tools.Shell, {tools.InstallScript, name, displayName, programPath});
    if (run.startError) {
        out << ErrorLine("CreateService", uint32_t(run.startError));
        reasons << "install-service: " << tools.InstallScript << " cannot be run with " << tools.Shell << ": "
                << std::strerror(run.startError) << "\n";
    } else if (run.status == 0) {
        out << name << " is installed.\n";
    } else if (run.status == NotPermittedStatus) {
        out << ErrorLine("OpenSCManager", TSystemctlServiceManager::AccessDenied);
    } else if (run.status == NoSystemdStatus) {
        out << ErrorLine("OpenSCManager", TSystemctlServiceManager::ManagerUnavailable);
    } else {
        // A script that exits with 2 gives "CreateService failed w/err 0x00000002".
        out << ErrorLine("CreateService", uint32_t(run.status));
    }
    return run.status == 0 && !run.startError;
}

int InstallServerService(const std::string& name, const std::string& displayName, const std::string& programPath,
                         const TServiceTools& tools, std::ostream& out, std::ostream& reasons) {
    return InstallService(name, displayName, programPath, tools, out, reasons) ? 0 : 1;
}

std::unique_ptr<win::IServiceManagerConnection> TSystemctlServiceManager::Connect(uint32_t& error) {
    // Only tests that the program may be executed; whether systemd answers shows at the first
    // ShowUnit.
    if (tools_.Systemctl.empty() || access(tools_.Systemctl.c_str(), X_OK) != 0) {
        error = ManagerUnavailable;
        return nullptr;
    }
    return std::make_unique<TSystemctlConnection>(tools_);
}

// The caller gets a raw pointer to a new log; nothing here keeps or deletes it.
TLog* CreateServiceLog(const win::Environment& environment) {
    auto* log = new TLog;
    log->CapKB = 100;
    const std::string root = win::CommonAppDataFolder(environment);
    log->SetFileName((root.empty() ? std::string("/var/lib") : root) + ServiceLogPath);
    return log;
}

}  // namespace qrv::service
