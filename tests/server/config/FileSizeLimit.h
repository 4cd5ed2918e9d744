#pragma once
// Runs a function in a child process whose files cannot grow past a limit,
// so that a write fails part-way as on a full disk. Answers the function's
// result, or false when the child did not end normally.
#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace qrv::config::testing {

inline bool RunWithFileSizeLimit(rlim_t bytes, const std::function<bool()>& function) {
    const pid_t child = ::fork();
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{bytes, bytes};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::_exit(function() ? 0 : 1);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace qrv::config::testing
