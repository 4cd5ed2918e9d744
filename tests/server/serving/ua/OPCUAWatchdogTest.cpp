// The watchdog with a fake probe program that records its arguments and
// answers from a list of verdicts, one per check, over the recording
// stand-in library.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <cerrno>
#include <atomic>
#include <sstream>
#include <thread>

#include "OPCUAFixture.h"
#include "config/ScriptTextCodec.h"
#include "serving/ua/CHECKOPCUATHREAD.h"

namespace qrv::serving::testing {
namespace {

// A verdict line is written as the answer; "none" writes no file, "empty"
// an empty one, "hang" never ends.
constexpr const char* kFakeProbe = R"sh(#!/bin/sh
d="$(dirname "$0")"
n=$(( $(cat "$d/calls" 2>/dev/null || echo 0) + 1 ))
echo "$n" > "$d/calls"
echo "$$" > "$d/pid"
line="$#"
for a in "$@"; do line="$line [$a]"; done
echo "$line" >> "$d/args"
if [ $# -ge 4 ]; then
  stat -c '%a' "$4" "$(dirname "$4")" >> "$d/args"
  cat "$4" >> "$d/credentials"
fi
v="$(sed -n "${n}p" "$d/verdicts")"
case "$v" in
  hang) exec sleep 30 ;;
  none) ;;
  empty) : > "$2" ;;
  *) printf '%s\r\n' "$v" > "$2" ;;
esac
)sh";

class OPCUAWatchdogTest : public OPCUATest {
protected:
    void Build(const std::vector<std::string>& verdicts, std::vector<std::string> main = {}) {
        std::string list;
        for (const auto& v : verdicts) list += v + "\n";
        WriteWholeFile(ProgramFolder() + "/verdicts", list);
        WriteWholeFile(ProgramFolder() + "/uaprobe", kFakeProbe);
        ::chmod((ProgramFolder() + "/uaprobe").c_str(), 0755);
        Install(QRV_STUB_QXOPCUA, TOPCUABinding::kLibraryName);
        main.push_back("OPCUAWatchdog=true");
        Tag(UADevice(main), "T", "int32");
        BuildRunMode();
        ASSERT_TRUE(Runtime.OPCUAConfigured);
        Binding.StartOpcUaServer();
        Messages.Take();
    }
    // Runs `count` checks: the first at the start, each further one on a wake.
    void Checks(int count) {
        Binding.StartOPCUAWatchdog();
        for (int done = 1; done <= count; ++done) {
            ASSERT_TRUE(WaitUntil([&] { return Binding.OPCUAWatchdogChecks() == done; })) << done;
            if (done < count) Binding.WakeOPCUAWatchdog();
        }
    }
    std::vector<std::string> Lines(const std::string& name) {
        std::istringstream in(ReadWholeFile(ProgramFolder() + "/" + name));
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    // The watchdog's lines of the loss and of the restarts, in order.
    std::vector<std::string> Verdicts() {
        std::vector<std::string> seen;
        for (const std::string& line : Messages.Take()) {
            if (line.find("OPC UA SERVER: ") == std::string::npos) continue;
            if (line.find("begin delete") != std::string::npos)
                seen.push_back("restart");
            else if (line.find("connect") != std::string::npos)
                seen.push_back(line.substr(line.find(": ") + 2));
        }
        return seen;
    }
    std::string Answer() const { return Data.Path() + "/SERVEREXPORT/checkopcuaserver.cua"; }
};

const std::string kNotAvailable = "Server does not connect. The network port 4840 is probably not available";
const std::string kBreak = "break connection with opc ua server";

TEST(OPCUAWatchdogPeriod, IsAtLeastOneMinute) {
    EXPECT_EQ(OPCUAWatchdogPeriod(5000), 60000u);
    EXPECT_EQ(OPCUAWatchdogPeriod(59999), 60000u);
    EXPECT_EQ(OPCUAWatchdogPeriod(60000), 60000u);
    EXPECT_EQ(OPCUAWatchdogPeriod(90000), 90000u);
}

TEST_F(OPCUAWatchdogTest, ThreeRestartsInARowThenOnlyTheLoss) {
    Build({"BAD", "BAD", "BAD", "BAD", "OK", "BAD"});
    Checks(4);
    EXPECT_EQ(Verdicts(), (std::vector<std::string>{kNotAvailable, "restart", kNotAvailable, "restart", kNotAvailable,
                                                    "restart", kNotAvailable}));
    EXPECT_TRUE(Binding.Started());
    Binding.WakeOPCUAWatchdog();
    ASSERT_TRUE(WaitUntil([&] { return Binding.OPCUAWatchdogChecks() == 5; }));
    EXPECT_TRUE(Verdicts().empty());
    Binding.WakeOPCUAWatchdog();
    ASSERT_TRUE(WaitUntil([&] { return Binding.OPCUAWatchdogChecks() == 6; }));
    EXPECT_EQ(Verdicts(), (std::vector<std::string>{kBreak, "restart"}));
}

TEST_F(OPCUAWatchdogTest, ARestartUnloadsTheLibraryAndStartsItWithTheSameLists) {
    Build({"BAD"});
    std::filesystem::remove(UAFolder() + "stub-calls.txt");
    Checks(1);
    EXPECT_EQ(Messages.Take(), (std::vector<std::string>{"inf OPC UA SERVER: " + kNotAvailable,
                                                         "inf OPC UA SERVER: begin delete opc ua server",
                                                         "inf OPC UA SERVER: end delete opc ua server",
                                                         "inf OPC UA SERVER: begin start opc ua server",
                                                         "inf Server: serverstart", "inf Server: end serverstart",
                                                         "inf Server: OPC UA server listens on 0.0.0.0:4840",
                                                         "inf OPC UA SERVER: end start opc ua server"}));
    // A reloaded library counts its starts from one again.
    EXPECT_EQ(ReadWholeFile(UAFolder() + "stub-calls.txt"),
              "serverstop\nserverstart 1 [ConfigOPCUA.xml] 0 callbacks 11 lists 10 10 auth 0 null null\n");
    EXPECT_TRUE(Binding.Started());
}

// A restart still inside its start when the shell stops: the watchdog is
// left behind after its budget, and the shell's stop of the server waits for
// the restart instead of running beside it.
TEST_F(OPCUAWatchdogTest, TheShellsStopWaitsForARestartLeftRunning) {
    Build({"BAD"});
    std::filesystem::remove(UAFolder() + "stub-calls.txt");
    WriteWholeFile(UAFolder() + "stub-slow-start", "");
    Binding.StartOPCUAWatchdog();
    ASSERT_TRUE(WaitUntil([&] {
        return ReadWholeFile(UAFolder() + "stub-calls.txt").find("serverstart") != std::string::npos;
    }));
    Binding.StopOPCUAWatchdog();
    std::atomic<bool> stopped{false};
    std::thread stop([&] {
        Binding.StopOpcUaServer();
        stopped = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(stopped);
    std::filesystem::remove(UAFolder() + "stub-slow-start");
    stop.join();
    EXPECT_FALSE(Binding.Started());
    EXPECT_FALSE(Binding.Loaded());
    EXPECT_TRUE(Messages.Has("err OPC UA SERVER: OPC UA watchdog did not end within 5000 ms"));
}

TEST_F(OPCUAWatchdogTest, NoVerdictResetsTheCount) {
    Build({"BAD", "BAD", "BAD", "none", "BAD", "empty", "BAD", "ok", "BAD"});
    Checks(9);
    EXPECT_EQ(Verdicts(),
              (std::vector<std::string>{kNotAvailable, "restart", kNotAvailable, "restart", kNotAvailable, "restart",
                                        kBreak, "restart", kBreak, "restart", kBreak, "restart"}));
}

TEST_F(OPCUAWatchdogTest, TheProbeGetsThreeArgumentsWithoutALogin) {
    Build({"OK"});
    Checks(1);
    EXPECT_EQ(Lines("args"), std::vector<std::string>{"3 [qrv] [" + Answer() + "] [4840]"});
    EXPECT_FALSE(std::filesystem::exists(ProgramFolder() + "/credentials"));
    const auto before = std::chrono::steady_clock::now();
    Binding.StopOPCUAWatchdog();
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(500)) << "the wait ends at once";
}

TEST_F(OPCUAWatchdogTest, TheLoginGoesThroughAnOwnerOnlyFile) {
    const std::string password = "pa ss\"word";
    Build({"OK"}, {"OPCUAAuthentication=true", "OPCUAUserName=op", "OPCUAPassword=" + config::EncodeOptText(password)});
    Checks(1);
    const auto args = Lines("args");
    ASSERT_EQ(args.size(), 3u);
    const std::string prefix = "4 [qrv] [" + Answer() + "] [4840] [";
    ASSERT_EQ(args[0].rfind(prefix, 0), 0u) << args[0];
    const std::string file = args[0].substr(prefix.size(), args[0].size() - prefix.size() - 1);
    EXPECT_EQ(file.rfind(Data.Path() + "/", 0), 0u) << file;
    EXPECT_EQ(args[1], "600");
    EXPECT_EQ(args[2], "700");
    EXPECT_EQ(ReadWholeFile(ProgramFolder() + "/credentials"), "op\n" + password + "\n");
    for (const auto& line : args) EXPECT_EQ(line.find(password), std::string::npos) << line;
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(file).parent_path()));
}

TEST_F(OPCUAWatchdogTest, AStopEndsAHangingProbe) {
    Build({"hang"});
    Binding.StartOPCUAWatchdog();
    ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(ProgramFolder() + "/pid"); }));
    const pid_t pid = std::stoi(ReadWholeFile(ProgramFolder() + "/pid"));
    ASSERT_TRUE(WaitUntil([&] { return ReadWholeFile("/proc/" + std::to_string(pid) + "/comm") == "sleep\n"; }));
    const auto before = std::chrono::steady_clock::now();
    Binding.StopOPCUAWatchdog();
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(1));
    EXPECT_EQ(::kill(pid, 0), -1);
    EXPECT_EQ(errno, ESRCH) << "the probe is ended and reaped";
    EXPECT_EQ(Binding.OPCUAWatchdogChecks(), 0);
}

TEST_F(OPCUAWatchdogTest, AMissingProbeIsNoVerdict) {
    Build({});
    std::filesystem::remove(ProgramFolder() + "/uaprobe");
    Checks(2);
    EXPECT_EQ(Messages.Take(), (std::vector<std::string>{"inf OPC UA SERVER: uaprobe - Launch error",
                                                         "inf OPC UA SERVER: uaprobe - Launch error"}));
}

TEST_F(OPCUAWatchdogTest, OffTheSettingStartsNothing) {
    Tag(UADevice(), "T", "int32");
    BuildRunMode();
    Binding.StartOPCUAWatchdog();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(Binding.OPCUAWatchdogChecks(), 0);
    Binding.StopOPCUAWatchdog();
}

}  // namespace
}  // namespace qrv::serving::testing
