// What a conversion may take beyond its time: the worker's memory is
// bounded, and every process a script starts ends, one that left the
// worker's group (setsid) too, whichever way the conversion ends.
#include <gtest/gtest.h>
#include <signal.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "ScriptsFixture.h"
#include "config/ScriptTextCodec.h"
#include "editors/core/ConvertScriptRunner.h"
#include "scripting/InstructionBudget.h"

namespace {

using qrv::TConversion;
using qrv::config::EncodeScriptText;
using qrv::editors::ConvertByScript;

class ConvertWorkerBounds : public ::testing::Test {
protected:
    TConversion Convert(const std::string& body, std::string& content) {
        return ConvertByScript(*fixture_.Scripts,
                               EncodeScriptText("function ConvertContent(Content) " + body + " end"), content);
    }
    void ExpectNextConversionRuns(const std::string& after) {
        std::string content = "ab";
        EXPECT_EQ(Convert("return false, Content .. 'x'", content).Result, 0) << "after " << after;
        EXPECT_EQ(content, "abx") << "after " << after;
    }
    static bool Alive(pid_t pid) { return ::kill(pid, 0) == 0 || errno != ESRCH; }

    TScriptsFixture fixture_;
};

TEST_F(ConvertWorkerBounds, AConversionThatAllocatesWithoutEndFailsByTheMemoryLimitNotTheDeadline) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "a sanitizer's worker has room for its own bookkeeping beside the limit";
#endif
    std::string content = "ab";
    // One block far beyond the limit is refused at once, inside the script.
    EXPECT_EQ(Convert("local ok = pcall(string.rep, 'x', 600 * 1024 * 1024) "
                      "return false, ok and 'unbounded' or 'bounded'",
                      content)
                  .Result,
              0);
    EXPECT_EQ(content, "bounded");
    // Blocks taken one after another until none is given: the conversion
    // fails as soon as the limit is reached, long before its deadline.
    content = "ab";
    const TConversion endless =
        Convert("local t = {} while true do t[#t + 1] = string.rep('y', 1024 * 1024) .. #t end", content);
    EXPECT_EQ(endless.Result, 1);
    EXPECT_FALSE(endless.OutOfBudget());
    EXPECT_EQ(content, "ab");
    ExpectNextConversionRuns("the endless allocation");
}

// Each script starts `sleep 120` in a session of its own, writes its
// process id and waits until it is written; the process is gone once the
// conversion has ended, however it ended.
TEST_F(ConvertWorkerBounds, AProcessAScriptDetachedEndsWithTheConversionHoweverItEnds) {
    const std::string pidFile = fixture_.Data / "detached.pid";
    const std::string start = "os.execute([[setsid sh -c 'echo $$ > " + pidFile +
                              "; exec sleep 120' & while [ ! -s " + pidFile + " ]; do sleep 0.01; done]]) ";
    const struct {
        const char* how;
        std::string body;
        int result;
    } cases[] = {
        {"answered", start + "return false, Content", 0},
        {"in its own group", "os.execute([[sh -c 'echo $$ > " + pidFile + "; exec sleep 120' & while [ ! -s " +
                                 pidFile + " ]; do sleep 0.01; done]]) return false, Content",
         0},
        {"past its deadline", start + "os.execute('sleep 20')", 1},
        {"the worker ended", start + "os.exit(0)", 1},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(pidFile);
        std::string content = "ab";
        EXPECT_EQ(Convert(c.body, content).Result, c.result) << c.how;
        const pid_t pid = pid_t(std::atol(ReadWholeFile(pidFile).c_str()));
        ASSERT_GT(pid, 0) << c.how;
        // The worker ended by itself is found by its keeper a moment later.
        for (int i = 0; i < 200 && Alive(pid); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_FALSE(Alive(pid)) << c.how;
        if (Alive(pid)) ::kill(pid, SIGKILL);
        ExpectNextConversionRuns(c.how);
    }
}

// A stop from another thread ends a conversion in a worker of the caller's
// at once, not at its deadline, with what it started; later calls do not
// start another worker.
TEST_F(ConvertWorkerBounds, AStopFromAnotherThreadEndsTheConversionInProgress) {
    const std::string pidFile = fixture_.Data / "stopped.pid";
    qrv::TConvertWorker worker;
    std::thread stopper([&] {
        for (int i = 0; i < 2000 && ReadWholeFile(pidFile).empty(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        worker.Stop();
    });
    std::string content = "ab";
    const TConversion stopped = ConvertByScript(
        *fixture_.Scripts, worker,
        EncodeScriptText("function ConvertContent(Content) os.execute([[sh -c 'echo $$ > " + pidFile +
                         "; exec sleep 20' & wait]]) return false, Content end"),
        content);
    stopper.join();
    EXPECT_EQ(stopped.Result, 1);
    EXPECT_FALSE(stopped.OutOfBudget());
    EXPECT_EQ(content, "ab");
    const pid_t pid = pid_t(std::atol(ReadWholeFile(pidFile).c_str()));
    ASSERT_GT(pid, 0);
    EXPECT_FALSE(Alive(pid));
    EXPECT_EQ(worker.Call({}, std::chrono::milliseconds(100), nullptr).End, qrv::TWorkerCallEnd::Stopped);
    ExpectNextConversionRuns("a stopped worker of the caller's");
}

}  // namespace
