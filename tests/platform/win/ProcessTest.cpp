#include "win/Process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "support/TempFolder.h"
#include "win/Files.h"
#include "win/ProcessList.h"

namespace {

using win::ProcessStart;
using win::TProcess;

ProcessStart Shell(const std::string& script, const std::string& folder = "") {
    return {"/bin/sh", {"sh", "-c", script}, folder, std::nullopt};
}

std::string CurrentFolder() { return std::filesystem::current_path().string(); }

TEST(Process, RunsInItsOwnFolderAndGivesItsExitCode) {
    TTempFolder dir;
    const std::string before = CurrentFolder();
    TProcess process;
    ASSERT_EQ(process.Start(Shell("pwd > where; exit 7", dir.Path())), 0);
    const auto exit = process.Wait(10000);
    ASSERT_TRUE(exit);
    EXPECT_EQ(exit->code, 7);
    EXPECT_EQ(exit->signal, 0);
    EXPECT_EQ(win::ReadFile(dir / "where"), std::filesystem::canonical(dir.Path()).string() + "\n");
    EXPECT_EQ(CurrentFolder(), before);
    EXPECT_EQ(process.Wait(0)->code, 7);  // the same result again
}

TEST(Process, RelativeProgramIsFoundFromItsFolder) {
    TTempFolder dir;
    ASSERT_TRUE(win::WriteFileAtomic(dir / "tool", "#!/bin/sh\nexit 3\n"));
    ASSERT_EQ(chmod((dir / "tool").c_str(), 0755), 0);
    TProcess process;
    ASSERT_EQ(process.Start({"tool", {}, dir.Path(), std::nullopt}), 0);
    ASSERT_TRUE(process.Wait(10000));
    EXPECT_EQ(process.Wait()->code, 3);
}

TEST(Process, ArgumentsReachTheProgramUnchanged) {
    TTempFolder dir;
    TProcess process;
    const std::string tricky = "a b\"c;$(touch bad)*";
    ASSERT_EQ(process.Start({"/bin/sh", {"sh", "-c", "printf '%s|%s' \"$0\" \"$1\" > out", "zero", tricky},
                             dir.Path(), std::nullopt}),
              0);
    ASSERT_TRUE(process.Wait(10000));
    EXPECT_EQ(win::ReadFile(dir / "out"), "zero|" + tricky);
    EXPECT_FALSE(win::PathExists(dir / "bad"));
}

TEST(Process, EnvironmentIsGivenOrInherited) {
    setenv("QRV_TEST_INHERITED", "5", 1);
    const struct {
        std::optional<win::Environment> env;
        int code;
    } cases[] = {
        {std::nullopt, 5},
        {win::Environment{{"QRV_TEST_INHERITED", "9"}}, 9},
        {win::Environment{}, 0},
    };
    for (const auto& c : cases) {
        TProcess process;
        ASSERT_EQ(process.Start({"/bin/sh", {"sh", "-c", "exit ${QRV_TEST_INHERITED:-0}"}, "", c.env}), 0);
        const auto exit = process.Wait(10000);
        ASSERT_TRUE(exit);
        EXPECT_EQ(exit->code, c.code);
    }
    unsetenv("QRV_TEST_INHERITED");
}

TEST(Process, StartFailuresGiveTheSystemError) {
    TTempFolder dir;
    const struct {
        ProcessStart start;
        int error;
    } cases[] = {
        {{dir / "missing", {}, "", std::nullopt}, ENOENT},
        {{"/bin/sh", {"sh", "-c", "exit 0"}, dir / "missing", std::nullopt}, ENOENT},
        {{dir.Path(), {}, "", std::nullopt}, EACCES},
    };
    for (const auto& c : cases) {
        TProcess process;
        EXPECT_EQ(process.Start(c.start), c.error) << c.start.program;
        EXPECT_EQ(process.Pid(), 0);
        EXPECT_FALSE(process.Wait(0));
    }
}

TEST(Process, DescriptorsAreNotInherited) {
    const int leaked = open("/dev/null", O_RDONLY);  // deliberately without close-on-exec
    ASSERT_GE(leaked, 3);
    TProcess process;
    const std::string script = "test -e /dev/fd/" + std::to_string(leaked) + " && exit 1; exit 0";
    ASSERT_EQ(process.Start(Shell(script)), 0);
    const auto exit = process.Wait(10000);
    close(leaked);
    ASSERT_TRUE(exit);
    EXPECT_EQ(exit->code, 0);
}

// Reads what the pipe holds until its writers are gone.
std::string ReadToEnd(int fd) {
    std::string text;
    char chunk[256];
    for (ssize_t n; (n = read(fd, chunk, sizeof chunk)) > 0;) text.append(chunk, size_t(n));
    return text;
}

struct TPipe {
    TPipe() { EXPECT_EQ(pipe2(ends, O_CLOEXEC), 0); }
    ~TPipe() {
        close(ends[0]);
        CloseWriter();
    }
    void CloseWriter() {
        if (ends[1] >= 0) close(ends[1]);
        ends[1] = -1;
    }
    int ends[2] = {-1, -1};
};

TEST(Process, PassedDescriptorsArriveAsThreeOnInTheirOrder) {
    TPipe first, second;
    ProcessStart start = Shell("echo x >&3; echo y >&4");
    start.passedFds = {second.ends[1], first.ends[1]};
    TProcess process;
    ASSERT_EQ(process.Start(start), 0);
    first.CloseWriter();
    second.CloseWriter();
    EXPECT_EQ(ReadToEnd(second.ends[0]), "x\n");
    EXPECT_EQ(ReadToEnd(first.ends[0]), "y\n");
    ASSERT_TRUE(process.Wait(10000));
    EXPECT_EQ(process.Wait()->code, 0);
}

// A process that has ended: gone, or a zombie nobody collected yet.
bool Ended(pid_t pid) {
    const std::optional<std::string> stat = win::ReadFile("/proc/" + std::to_string(pid) + "/stat");
    if (!stat) return true;
    const size_t close = stat->rfind(')');
    return close != std::string::npos && stat->compare(close, 4, ") Z ") == 0;
}

TEST(Process, TerminateGroupEndsWhatTheChildStartedToo) {
    TPipe told;
    ProcessStart start = Shell("sleep 30 3>&- & echo $! >&3; exec 3>&-; wait");
    start.passedFds = {told.ends[1]};
    start.ownProcessGroup = true;
    TProcess process;
    ASSERT_EQ(process.Start(start), 0);
    told.CloseWriter();
    const pid_t sleeper = pid_t(std::stol(ReadToEnd(told.ends[0])));
    EXPECT_EQ(getpgid(sleeper), process.Pid());
    EXPECT_EQ(getpgid(process.Pid()), process.Pid());
    EXPECT_TRUE(process.TerminateGroup());
    const auto exit = process.Wait(10000);
    ASSERT_TRUE(exit);
    EXPECT_EQ(exit->signal, SIGKILL);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!Ended(sleeper) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(Ended(sleeper));
    EXPECT_FALSE(process.TerminateGroup());
}

TEST(Process, WaitTimesOutAndTerminateEndsIt) {
    TProcess process;
    ASSERT_EQ(process.Start({"/bin/sleep", {"sleep", "30"}, "", std::nullopt}), 0);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(process.Wait(100));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100));
    EXPECT_TRUE(process.Terminate());
    const auto exit = process.Wait(10000);
    ASSERT_TRUE(exit);
    EXPECT_EQ(exit->signal, SIGKILL);
    EXPECT_EQ(exit->code, 128 + SIGKILL);
    EXPECT_FALSE(process.Terminate());
}

TEST(Process, ForgottenProcessIsCollectedWhenItEnds) {
    pid_t pid = 0;
    {
        TProcess process;
        ASSERT_EQ(process.Start(Shell("sleep 0.2")), 0);
        pid = process.Pid();
    }
    // A zombie still answers kill(pid, 0); a collected process does not.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (kill(pid, 0) == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(kill(pid, 0), -1);
    EXPECT_EQ(errno, ESRCH);
}

TEST(ProcessList, FindsOurChildAndOurselves) {
    TProcess child;
    ASSERT_EQ(child.Start({"/bin/sleep", {"sleep", "30"}, "", std::nullopt}), 0);
    const auto list = win::ListProcesses();
    child.Terminate();
    child.Wait(10000);

    const auto find = [&list](pid_t pid) {
        return std::find_if(list.begin(), list.end(), [pid](const auto& e) { return e.pid == pid; });
    };
    const auto childEntry = find(child.Pid());
    ASSERT_NE(childEntry, list.end());
    EXPECT_EQ(childEntry->parentPid, getpid());
    EXPECT_EQ(childEntry->exeName, "sleep");
    const auto self = find(getpid());
    ASSERT_NE(self, list.end());
    EXPECT_EQ(self->exeName, "platform_win_tests");
    EXPECT_EQ(self->parentPid, getppid());
}

}  // namespace
