#include "core/StartProcess.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "win/CommandLine.h"

namespace qrv {

namespace {

constexpr uint32_t TerminateWaitMs = 2000;

std::string SearchPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string folders = path && *path ? path : "/usr/local/bin:/usr/bin:/bin";
    size_t start = 0;
    while (start <= folders.size()) {
        const size_t end = std::min(folders.find(':', start), folders.size());
        const std::string folder = end > start ? folders.substr(start, end - start) : ".";
        const std::string candidate = folder + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
        start = end + 1;
    }
    return name;
}

}  // namespace

uint32_t TStartedProcesses::Add(win::TProcess process) {
    std::lock_guard lock(mutex_);
    const uint32_t handle = next_++;
    processes_[handle] = std::make_unique<win::TProcess>(std::move(process));
    return handle;
}

bool TStartedProcesses::Terminate(uint32_t handle, uint32_t processId) {
    std::unique_ptr<win::TProcess> process;
    {
        std::lock_guard lock(mutex_);
        const auto found = processes_.find(handle);
        if (found == processes_.end() || uint32_t(found->second->Pid()) != processId) return false;
        process = std::move(found->second);
        processes_.erase(found);
    }
    process->Signal(SIGTERM);
    process->Wait(TerminateWaitMs);
    return true;
}

void TStartedProcesses::Clear() {
    std::lock_guard lock(mutex_);
    processes_.clear();
}

TStartedProcesses& RunStartedProcesses() {
    static TStartedProcesses table;
    return table;
}

std::string ProgramOfCommand(const std::string& application, const std::string& firstWord) {
    if (!application.empty()) return application;
    if (firstWord.find('/') != std::string::npos) return firstWord;
    return SearchPath(firstWord);
}

int StartProcess(const std::string& application, const std::string& commandLine, const std::string& folder,
                 int /*showMode*/, TProcessHandles& handles, TStartedProcesses& table) {
    handles = {};
    win::ProcessStart start;
    start.arguments = win::SplitCommandLine(commandLine);
    if (application.empty() && start.arguments.empty()) return ENOENT;
    start.program = ProgramOfCommand(application, application.empty() ? start.arguments[0] : std::string());
    if (start.arguments.empty()) start.arguments.push_back(application);
    start.folder = folder;
    win::TProcess process;
    if (const int error = process.Start(start); error != 0) return error;
    handles.ProcessId = handles.ThreadId = uint32_t(process.Pid());
    handles.Handle = table.Add(std::move(process));
    return 0;
}

}  // namespace qrv
