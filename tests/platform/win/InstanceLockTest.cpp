#include "win/InstanceLock.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "support/TempFolder.h"
#include "win/Files.h"

namespace {

using win::InstanceLockResult;
using win::TInstanceLock;

constexpr const char* kName = "Global\\qrv";

TEST(InstanceLock, FileNamesStayInsideTheFolder) {
    const struct {
        std::string name, file;
    } cases[] = {
        {"Global\\qrv", "Global%5Cqrv.lock"},
        {"Global\\$$$QRVNeedTerminated$$$", "Global%5C%24%24%24QRVNeedTerminated%24%24%24.lock"},
        {"../../etc/passwd", "..%2F..%2Fetc%2Fpasswd.lock"},
        {"a b%5C", "a%20b%255C.lock"},
        {"\xD0\x9F", "%D0%9F.lock"},
        {"Plain-name_1.0", "Plain-name_1.0.lock"},
    };
    for (const auto& c : cases) EXPECT_EQ(TInstanceLock::FileNameFor(c.name), c.file) << c.name;
}

TEST(InstanceLock, SecondHolderInTheSameProcessIsRefused) {
    TTempFolder dir;
    TInstanceLock first, second;
    ASSERT_EQ(first.Acquire(dir.Path(), kName), InstanceLockResult::Acquired);
    EXPECT_TRUE(first.Held());
    EXPECT_EQ(second.Acquire(dir.Path(), kName), InstanceLockResult::AlreadyHeld);
    EXPECT_FALSE(second.Held());
    EXPECT_EQ(second.Acquire(dir.Path(), "Global\\other"), InstanceLockResult::Acquired);
    first.Release();
    TInstanceLock third;
    EXPECT_EQ(third.Acquire(dir.Path(), kName), InstanceLockResult::Acquired);
}

TEST(InstanceLock, LockFileIsCreatedInTheFolderOnly) {
    TTempFolder dir;
    ASSERT_TRUE(win::CreateFolderTree(dir / "locks"));
    TInstanceLock lock;
    ASSERT_EQ(lock.Acquire(dir / "locks", "../escape"), InstanceLockResult::Acquired);
    const auto entries = win::ListFolder(dir / "locks");
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, "..%2Fescape.lock");
    EXPECT_EQ(win::ListFolder(dir.Path()).size(), 1u);
}

TEST(InstanceLock, DescriptorIsCloseOnExec) {
    TTempFolder dir;
    TInstanceLock lock;
    ASSERT_EQ(lock.Acquire(dir.Path(), kName), InstanceLockResult::Acquired);
    const std::string lockPath = dir / TInstanceLock::FileNameFor(kName);
    int found = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        if (std::filesystem::read_symlink(entry.path(), error).string() != lockPath) continue;
        const int fd = std::stoi(entry.path().filename().string());
        EXPECT_TRUE(fcntl(fd, F_GETFD) & FD_CLOEXEC);
        ++found;
    }
    EXPECT_EQ(found, 1);
}

TEST(InstanceLock, InaccessibleIsReportedApart) {
    TTempFolder dir;
    ASSERT_TRUE(win::CreateFolderTree(dir / TInstanceLock::FileNameFor(kName)));
    const struct {
        std::string folder, name;
        int error;
    } cases[] = {
        {dir / "missing", kName, ENOENT},
        {dir.Path(), kName, EISDIR},  // a folder has the lock file's name
        {dir.Path(), "", EINVAL},
        {"", kName, EINVAL},
        {dir.Path(), std::string(300, 'x'), ENAMETOOLONG},
    };
    for (const auto& c : cases) {
        TInstanceLock lock;
        EXPECT_EQ(lock.Acquire(c.folder, c.name), InstanceLockResult::Inaccessible) << c.folder;
        EXPECT_EQ(lock.Error(), c.error) << c.folder;
        EXPECT_FALSE(lock.Held());
    }
}

bool RunsExecutable(pid_t pid, const std::string& name) {
    std::error_code error;
    const auto exe = std::filesystem::read_symlink("/proc/" + std::to_string(pid) + "/exe", error);
    return !error && exe.filename() == name;
}

// Sleeping in the new program: its exec, closing of descriptors included, is over.
bool SleepsIn(pid_t pid, const std::string& name) {
    const auto stat = win::ReadFile("/proc/" + std::to_string(pid) + "/stat");
    const auto close = stat ? stat->rfind(')') : std::string::npos;
    return close != std::string::npos && stat->substr(close, 4) == ") S " && RunsExecutable(pid, name);
}

// In a forked child: takes the lock, optionally starts a program by fork and
// exec (the plain way, so only close-on-exec keeps the lock from it), reports
// the result and that program's pid through the pipe, then waits to be killed.
[[noreturn]] void HoldLock(const std::string& folder, bool startProgram, int reportFd) {
    TInstanceLock lock;
    struct {
        InstanceLockResult result;
        pid_t program;
    } report{lock.Acquire(folder, kName), 0};
    if (startProgram) {
        report.program = fork();
        if (report.program == 0) {
            execl("/bin/sleep", "sleep", "30", static_cast<char*>(nullptr));
            _exit(127);
        }
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!SleepsIn(report.program, "sleep") && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (write(reportFd, &report, sizeof report) != sizeof report) _exit(1);
    for (;;) pause();
}

class InstanceLockHolder : public testing::TestWithParam<bool> {};

TEST_P(InstanceLockHolder, LockIsTakenOverAfterTheHolderIsKilled) {
    const bool withProgram = GetParam();
    TTempFolder dir;
    int pipeFds[2];
    ASSERT_EQ(pipe2(pipeFds, O_CLOEXEC), 0);
    const pid_t holder = fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) HoldLock(dir.Path(), withProgram, pipeFds[1]);
    close(pipeFds[1]);

    struct {
        InstanceLockResult result;
        pid_t program;
    } report{};
    ASSERT_EQ(read(pipeFds[0], &report, sizeof report), ssize_t(sizeof report));
    close(pipeFds[0]);
    EXPECT_EQ(report.result, InstanceLockResult::Acquired);

    TInstanceLock lock;
    EXPECT_EQ(lock.Acquire(dir.Path(), kName), InstanceLockResult::AlreadyHeld);
    ASSERT_EQ(kill(holder, SIGKILL), 0);
    ASSERT_EQ(waitpid(holder, nullptr, 0), holder);

    EXPECT_EQ(lock.Acquire(dir.Path(), kName), InstanceLockResult::Acquired);
    if (withProgram) {
        EXPECT_TRUE(RunsExecutable(report.program, "sleep")) << "the started program must still run";
        kill(report.program, SIGKILL);
    }
}

INSTANTIATE_TEST_SUITE_P(Holder, InstanceLockHolder, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "WhileItsProgramRuns" : "Alone";
                         });

}  // namespace
