#include "app/start/ShellFunctions.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "win/Process.h"

namespace qrv::app {
namespace {

using Lines = std::vector<std::string>;

TEST(ShellFunctionsTest, SplitToStringList) {
    const struct {
        const char* text;
        const char* separator;
        Lines expected;
    } cases[] = {
        {"5.0.0.9", ".", {"5", "0", "0", "9"}},
        {"a;;b", ";", {"a", "", "b"}},
        {"a;b;", ";", {"a", "b"}},
        {"", ";", {}},
        {"a\r\nb;c", ";", {"a", "b", "c"}},
        {"aXYbXc", "XY", {"a", "bXc"}},
        {"axb", "X", {"axb"}},
    };
    for (const auto& c : cases) {
        const auto list = SplitToStringList(c.text, c.separator);
        ASSERT_TRUE(list) << c.text;
        EXPECT_EQ(*list, c.expected) << c.text;
    }
}

TEST(ShellFunctionsTest, ProgramVersionDropsTheThirdNumber) {
    EXPECT_EQ(ProgramVersionText("5.0.0.9"), "5.0.9");
    EXPECT_EQ(ProgramVersionText("12.34.56.78"), "12.34.78");
    EXPECT_EQ(ProgramVersionText(std::nullopt), "4.0.0");
    EXPECT_EQ(ProgramVersionText("5.0.9"), "4.0.0");
    EXPECT_EQ(ProgramVersionText("5.x.0.9"), "4.0.0");
}

TEST(ShellFunctionsTest, TextsEqualCountsLetterCase) {
    EXPECT_FALSE(TextsEqual("Node", "node"));
    EXPECT_TRUE(TextsEqual("Узел", "Узел"));
    EXPECT_FALSE(TextsEqual("Узел", "узел"));
}

class PathTest : public ::testing::Test {
protected:
    void SetUp() override { saved_ = getenv("PATH") ? getenv("PATH") : ""; }
    void TearDown() override { setenv("PATH", saved_.c_str(), 1); }
    std::string saved_;
};

TEST_F(PathTest, FoldersAreAppendedWithoutTheirTrailingSeparator) {
    setenv("PATH", "/usr/bin:/bin", 1);
    AppendToPathEnv("/data/SERVERPLUGINS/INPOUT/");
    AppendToPathEnv("/data/CMODULES");
    EXPECT_STREQ(getenv("PATH"), "/usr/bin:/bin:/data/SERVERPLUGINS/INPOUT:/data/CMODULES");
}

TEST_F(PathTest, AnEmptyPathGetsNoEmptyEntry) {
    setenv("PATH", "", 1);
    AppendToPathEnv("/data/CMODULES/");
    EXPECT_STREQ(getenv("PATH"), "/data/CMODULES");
    unsetenv("PATH");
    AppendToPathEnv("/data/OPC");
    EXPECT_STREQ(getenv("PATH"), "/data/OPC");
}

TEST(TerminateProcessByIdTest, EndsAnotherProcess) {
    win::TProcess sleeper;
    ASSERT_EQ(sleeper.Start({"/bin/sleep", {"sleep", "30"}, "", {}}), 0);
    EXPECT_TRUE(TerminateProcessById(sleeper.Pid()));
    const auto exit = sleeper.Wait(10000);
    ASSERT_TRUE(exit);
    EXPECT_EQ(exit->signal, SIGKILL);
}

TEST(TerminateProcessByIdTest, AMissingProcessIsNoError) {
    const pid_t child = fork();
    if (child == 0) _exit(0);
    ASSERT_GT(child, 0);
    ASSERT_EQ(waitpid(child, nullptr, 0), child);
    EXPECT_TRUE(TerminateProcessById(child));
}

void EndInOwnGroup(pid_t pid) {
    // A process group of its own, so that a signal to "the group" hits
    // only this child.
    setpgid(0, 0);
    TerminateProcessById(pid);
    _exit(3);
}

TEST(TerminateProcessByIdTest, TheOwnProcessEndsAtOnceAndNoGroupIsSignalled) {
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    EXPECT_EXIT(TerminateProcessById(getpid()), ::testing::ExitedWithCode(247), "");
    EXPECT_EXIT(EndInOwnGroup(0), ::testing::ExitedWithCode(3), "");
}

}  // namespace
}  // namespace qrv::app
