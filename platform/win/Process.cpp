#include "win/Process.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <system_error>
#include <thread>
#include <utility>

namespace win {
namespace {

// Without a pidfd the wait polls the child this often.
constexpr int kFallbackPollMs = 10;

std::vector<char*> NullTerminated(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (auto& text : texts) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

std::vector<std::string> EnvironmentEntries(const Environment& env) {
    std::vector<std::string> entries;
    for (const auto& [name, value] : env) entries.push_back(name + "=" + value);
    return entries;
}

ProcessExit DecodeStatus(int status) {
    if (WIFSIGNALED(status)) return {128 + WTERMSIG(status), WTERMSIG(status)};
    return {WEXITSTATUS(status), 0};
}

class TSpawnSetup {
public:
    TSpawnSetup() {
        posix_spawn_file_actions_init(&actions);
        posix_spawnattr_init(&attributes);
    }
    ~TSpawnSetup() {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
    }
    TSpawnSetup(const TSpawnSetup&) = delete;
    TSpawnSetup& operator=(const TSpawnSetup&) = delete;

    int Prepare(const ProcessStart& start) {
        sigset_t all, none;
        sigfillset(&all);
        sigemptyset(&none);
        if (int e = posix_spawnattr_setsigdefault(&attributes, &all)) return e;
        if (int e = posix_spawnattr_setsigmask(&attributes, &none)) return e;
        short flags = POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK;
        if (start.ownProcessGroup) {
            flags |= POSIX_SPAWN_SETPGROUP;
            if (int e = posix_spawnattr_setpgroup(&attributes, 0)) return e;
        }
        if (int e = posix_spawnattr_setflags(&attributes, flags)) return e;
        // Before the close of the rest, which would take the descriptor.
        if (start.stdoutFd >= 0)
            if (int e = posix_spawn_file_actions_adddup2(&actions, start.stdoutFd, STDOUT_FILENO)) return e;
        if (start.stderrFd >= 0)
            if (int e = posix_spawn_file_actions_adddup2(&actions, start.stderrFd, STDERR_FILENO)) return e;
        if (int e = PassDescriptors(start.passedFds)) return e;
        const int firstClosed = 3 + int(start.passedFds.size());
        if (int e = posix_spawn_file_actions_addclosefrom_np(&actions, firstClosed)) return e;
        if (start.folder.empty()) return 0;
        return posix_spawn_file_actions_addchdir_np(&actions, start.folder.c_str());
    }

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;

private:
    // Each passed descriptor goes through a copy above the targets, so that
    // one moved to 3 + i never overwrites another still to be moved.
    int PassDescriptors(const std::vector<int>& fds) {
        const int above = 3 + int(fds.size());
        for (size_t i = 0; i < fds.size(); ++i) {
            TUniqueFd copy(::fcntl(fds[i], F_DUPFD_CLOEXEC, above));
            if (!copy.Valid()) return errno;
            if (int e = posix_spawn_file_actions_adddup2(&actions, copy.Get(), 3 + int(i))) return e;
            copies_.push_back(std::move(copy));
        }
        return 0;
    }

    std::vector<TUniqueFd> copies_;
};

}  // namespace

TProcess::TProcess(TProcess&& other) noexcept
    : pid_(std::exchange(other.pid_, 0)), pidFd_(std::move(other.pidFd_)), exit_(std::move(other.exit_)) {}

TProcess& TProcess::operator=(TProcess&& other) noexcept {
    if (this == &other) return *this;
    Forget();
    pid_ = std::exchange(other.pid_, 0);
    pidFd_ = std::move(other.pidFd_);
    exit_ = std::move(other.exit_);
    return *this;
}

int TProcess::Start(const ProcessStart& start) {
    Forget();
    TSpawnSetup setup;
    if (int e = setup.Prepare(start)) return e;

    std::vector<std::string> args = start.arguments;
    if (args.empty()) args.push_back(start.program);
    std::vector<std::string> envEntries;
    if (start.environment) envEntries = EnvironmentEntries(*start.environment);
    auto argv = NullTerminated(args);
    auto envp = NullTerminated(envEntries);
    char** childEnv = start.environment ? envp.data() : environ;

    pid_t pid = 0;
    if (int e = posix_spawn(&pid, start.program.c_str(), &setup.actions, &setup.attributes, argv.data(),
                            childEnv))
        return e;
    pid_ = pid;
    // Close-on-exec by definition; the pid cannot be reused before we collect
    // it. Called directly: the C library's header lacks C++ linkage.
    pidFd_.Reset(int(::syscall(SYS_pidfd_open, pid, 0)));
    return 0;
}

bool TProcess::Collect(int flags) {
    int status = 0;
    pid_t result;
    do {
        result = ::waitpid(pid_, &status, flags);
    } while (result < 0 && errno == EINTR);
    if (result == pid_) {
        exit_ = DecodeStatus(status);
    } else if (result < 0 && errno == ECHILD) {
        exit_ = ProcessExit{-1, 0};  // someone else collected it: ended, status unknown
    } else {
        return false;
    }
    pidFd_.Reset();
    return true;
}

std::optional<ProcessExit> TProcess::Wait(uint32_t timeoutMs) {
    if (exit_ || pid_ <= 0) return exit_;
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!Collect(WNOHANG)) {
        int pollMs = -1;
        if (timeoutMs != INFINITE) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0) return std::nullopt;
            pollMs = int(std::min<int64_t>(left, INT32_MAX));
        }
        if (!pidFd_.Valid()) pollMs = pollMs < 0 ? kFallbackPollMs : std::min(pollMs, kFallbackPollMs);
        pollfd end{pidFd_.Get(), POLLIN, 0};
        ::poll(&end, 1, pollMs);
    }
    return exit_;
}

bool TProcess::Signal(int signal) {
    if (pid_ <= 0 || exit_) return false;
    return ::kill(pid_, signal) == 0;
}

bool TProcess::TerminateGroup() {
    if (pid_ <= 0 || exit_) return false;
    return ::kill(-pid_, SIGKILL) == 0;
}

void TProcess::Forget() {
    if (pid_ > 0 && !exit_ && !Collect(WNOHANG)) {
        try {
            std::thread([pid = pid_] {
                while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
                }
            }).detach();
        } catch (const std::system_error&) {
            // No thread to be had: a zombie until the server exits is the lesser harm.
        }
    }
    pid_ = 0;
    pidFd_.Reset();
    exit_.reset();
}

}  // namespace win
