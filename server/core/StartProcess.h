#pragma once
// StartProcess: starts a program for the scripts and the other subsystems.
// The command line is split by the Windows run-time rules and run without a
// shell; with no application the first word names the program, searched on
// PATH. The folder becomes the child's working folder only. The show mode
// (0 shown, 1 hidden, 2 minimised, 3 maximised) has no meaning here.
//
// TStartedProcesses keeps the children started in this run, so that only
// they can be ended by number.
#include <sys/types.h>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "win/Process.h"

namespace qrv {

struct TProcessHandles {
    // Handle of the child in the run's table (never 0 for a started child).
    uint32_t Handle = 0;
    // Process id, and the id of its first thread (the same on Linux).
    uint32_t ProcessId = 0;
    uint32_t ThreadId = 0;
};

class TStartedProcesses {
public:
    // Keeps the child; its handle.
    uint32_t Add(win::TProcess process);
    // SIGTERM to the child with this handle and process id, then collects
    // it (a child that outlives the wait is collected when it ends). False
    // when the pair names no child of this run.
    bool Terminate(uint32_t handle, uint32_t processId);
    // Leaves the remaining children running and collects them when they end.
    void Clear();

private:
    std::mutex mutex_;
    uint32_t next_ = 1;
    std::map<uint32_t, std::unique_ptr<win::TProcess>> processes_;
};

// The process's table.
TStartedProcesses& RunStartedProcesses();

// The program to run for the application and command line: the application
// when given, else the first word, searched on PATH when it has no "/".
std::string ProgramOfCommand(const std::string& application, const std::string& firstWord);

// 0 with the handles filled, or the errno value of the failure (ENOENT for
// a missing program).
int StartProcess(const std::string& application, const std::string& commandLine, const std::string& folder,
                 int showMode, TProcessHandles& handles, TStartedProcesses& table = RunStartedProcesses());

}  // namespace qrv
