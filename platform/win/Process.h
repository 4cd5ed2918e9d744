#pragma once
// Starting programs from an argument array, never through a shell, and
// waiting for them or ending them.
#include <signal.h>
#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "win/Environment.h"
#include "win/Sync.h"
#include "win/UniqueFd.h"

namespace win {

struct ProcessStart {
    // Path of the program. A relative path is taken from the child's working
    // folder, as Windows takes it from the folder the start made current.
    std::string program;
    // The argument array, argv[0] included; empty gives the program path alone.
    std::vector<std::string> arguments;
    // Working folder of the child; empty keeps the server's. The server's own
    // current folder never changes.
    std::string folder;
    // Environment of the child; none passes the server's.
    std::optional<Environment> environment;
    // The child's standard output and error; -1 keeps the server's.
    int stdoutFd = -1;
    int stderrFd = -1;
    // Descriptors the child gets as 3, 4, ... in this order.
    std::vector<int> passedFds{};
    // The child leads a process group of its own, which TerminateGroup ends
    // with everything the child started in it.
    bool ownProcessGroup = false;
};

struct ProcessExit {
    int code = 0;    // exit status; 128 + the signal when a signal ended it
    int signal = 0;  // the signal that ended the process, 0 when it exited
};

// One started child. Not thread-safe: one thread starts, waits and signals.
class TProcess {
public:
    TProcess() = default;
    ~TProcess() { Forget(); }
    TProcess(TProcess&& other) noexcept;
    TProcess& operator=(TProcess&& other) noexcept;
    TProcess(const TProcess&) = delete;
    TProcess& operator=(const TProcess&) = delete;

    // Starts the program. The child inherits only standard input, output and
    // error, and starts with default signal handling and no blocked signals.
    // Returns 0, or the errno value of the failure (ENOENT for a missing
    // program, the error of entering the folder, ...). A process this object
    // held before is forgotten as by the destructor.
    int Start(const ProcessStart& start);

    pid_t Pid() const { return pid_; }

    // Waits up to timeoutMs for the end and collects the child; nothing on
    // time-out or when no process was started. Once ended, every call gives
    // the same result at once.
    std::optional<ProcessExit> Wait(uint32_t timeoutMs = INFINITE);

    // Sends a signal; false once the process has been collected or when the
    // signal cannot be sent. Terminate ends it at once, as TerminateProcess.
    bool Signal(int signal);
    bool Terminate() { return Signal(SIGKILL); }
    // Ends the child's process group (started with ownProcessGroup) at once.
    bool TerminateGroup();

private:
    bool Collect(int flags);
    // Lets go of the child; one still running is collected by a detached
    // thread when it ends, so no zombie is left behind.
    void Forget();

    pid_t pid_ = 0;
    TUniqueFd pidFd_;
    std::optional<ProcessExit> exit_;
};

}  // namespace win
