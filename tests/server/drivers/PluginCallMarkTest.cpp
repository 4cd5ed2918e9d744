// The crash report of a protocol plug-in: a fatal signal inside a
// plug-in's call ends the process with exit code 100 after one line naming
// the protocol and the call on stderr and in SERVERLOGS/crash.log, and a
// dump report; a crash elsewhere names no protocol. Each crash runs in a
// death-test child.
#include "drivers/PluginCallMark.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>

#include "DriversTestSupport.h"
#include "drivers/DevicePluginCalls.h"
#include "support/CrashDumps.h"
#include "support/TempFolder.h"
#include "win/CrashHandler.h"
#include "win/Thread.h"

namespace qrv::drivers::testing {
namespace {

// The package folder of the test process and its death-test children.
const std::string& CrashDataFolder() {
    return SharedCrashDataFolder<TPackageFolder>(
        [](TPackageFolder& folder) { folder.AddPackage(QRV_PLUGIN_CRASHING, "qrvplugin-Crashing"); });
}

std::string CrashLogPath() { return CrashDataFolder() + "/SERVERLOGS/crash.log"; }

// The handler's clock: time() reads a coarser clock that can still show the
// previous second when the handler has already stamped the next one.
std::string UtcNow() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tm parts{};
    gmtime_r(&now.tv_sec, &parts);
    char text[32];
    strftime(text, sizeof(text), "%Y-%m-%d %H:%M:%S", &parts);
    return text;
}

OpcQX_Int32 AcceptBytes(OpcQX_plugin_t*, const void*, OpcQX_Int32 length) { return length; }
OpcQX_Int32 GiveNoBytes(OpcQX_plugin_t*, void*, OpcQX_Int32) { return 0; }

// The handler installed, the protocol catalogued and one device of it with
// its library loaded; the chosen call dies with the signal (0: by a stack
// overflow).
struct TCrashingProtocol {
    TCrashingProtocol(const char* call, int signal) {
        setenv("QRV_CRASH_CALL", call, 1);
        setenv("QRV_CRASH_SIGNAL", std::to_string(signal).c_str(), 1);
        win::InstallCrashHandler(CrashDataFolder());
        catalogue.LoadPluginCatalogue(CrashDataFolder());
        device = std::make_unique<TFakePluginDevice>("Crashing", catalogue.GetPluginDllPath("crashing"));
        device->module = calls.InitDevicePlugin(*device);
    }

    RecordingWindow window;
    TPluginCatalogue catalogue{TPluginHostServices{&window, nullptr}};
    TDevicePluginCalls calls{catalogue};
    std::unique_ptr<TFakePluginDevice> device;
};

// What a node thread does with a device of the protocol in one run, from
// the catalogue load to the global close.
void RunCrashingProtocol(const char* call, int signal) {
    TCrashingProtocol protocol(call, signal);
    TDevicePluginCalls& calls = protocol.calls;
    TFakePluginDevice& device = *protocol.device;
    calls.ReadDevicePlugin(device);
    calls.WriteDevicePlugin(device);
    OpcQX_plugin_t* record = device.PluginRecord();
    qrv_setPluginMethodSendToBuffer(record, AcceptBytes);
    qrv_setPluginMethodGetFromBuffer(record, GiveNoBytes);
    MyMBBuf request(16);
    MyMBBuf response(16);
    TDevicePluginCalls::ProcessPluginSlaveRequest(record, request, response);
    calls.CloseDevicePlugin(device);
    calls.CallPluginGlobalClose("CRASHING");
    TDevicePluginCalls::UnloadPluginDll(device.module);
}

class PluginCrashReportTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::testing::FLAGS_gtest_death_test_style = "threadsafe";
        std::remove(CrashLogPath().c_str());
        std::filesystem::remove_all(CrashDumpFolder(CrashDataFolder()));
        before = UtcNow();
    }
    // The crash file holds exactly `text` as one line behind a time stamp
    // taken during the test.
    void ExpectCrashLogLine(const std::string& text) const {
        const std::string after = UtcNow();
        const std::string log = ReadWholeFile(CrashLogPath());
        ASSERT_GT(log.size(), 24u) << log;
        const std::string stamp = log.substr(0, 19);
        EXPECT_LE(before, stamp);
        EXPECT_LE(stamp, after);
        EXPECT_EQ(log.substr(19), " UTC " + text + "\n");
    }

    std::string before;
};

struct TCrashCase {
    const char* call;
    int signal;
    const char* signalName;
    const char* exceptionCode;
};

void PrintTo(const TCrashCase& c, std::ostream* out) { *out << c.call << " " << c.signalName; }

class PluginCallCrashTest : public PluginCrashReportTest,
                            public ::testing::WithParamInterface<TCrashCase> {};

TEST_P(PluginCallCrashTest, ReportNamesTheProtocolAndTheCallAndTheProcessEndsWith100) {
    const TCrashCase& c = GetParam();
    const std::string text = std::string("qrv: fatal signal ") + std::to_string(c.signal) + " (" +
                             c.signalName + ") in protocol plug-in CRASHING during " + c.call;
    const std::string pattern = std::string("qrv: fatal signal ") + std::to_string(c.signal) +
                                " \\(" + c.signalName + "\\) in protocol plug-in CRASHING during " +
                                c.call + "\n";
    EXPECT_EXIT(RunCrashingProtocol(c.call, c.signal), ::testing::ExitedWithCode(100), pattern);
    ExpectCrashLogLine(text);
    const std::string dump = OnlyCrashDump(CrashDataFolder());
    EXPECT_THAT(dump, ::testing::HasSubstr(std::string("Exception code: ") + c.exceptionCode + "\n"));
}

// A null read is a real fault: the report says which memory was read; a
// raised signal has no such access.
TEST_F(PluginCrashReportTest, NullReadInAPluginCallNamesTheReadAddress) {
    EXPECT_EXIT(RunCrashingProtocol("OPCQX_PLUGIN_READ", SIGSEGV), ::testing::ExitedWithCode(100),
                "in protocol plug-in CRASHING during OPCQX_PLUGIN_READ\n");
    const std::string dump = OnlyCrashDump(CrashDataFolder());
    EXPECT_THAT(dump, ::testing::HasSubstr("Exception code: EXCEPTION_ACCESS_VIOLATION\n"));
    EXPECT_THAT(dump, ::testing::HasSubstr("Read memory from address 0x0000000000000000\n"));
    EXPECT_THAT(dump, ::testing::ContainsRegex("Exception address: 0x[0-9A-F]{16} \\[[^]]*qrvplugin-Crashing.spl\\]"));
}

INSTANTIATE_TEST_SUITE_P(
    EveryCall, PluginCallCrashTest,
    ::testing::Values(TCrashCase{"dlopen", SIGSEGV, "SIGSEGV", "EXCEPTION_ACCESS_VIOLATION"},
                      TCrashCase{"OPCQX_PLUGIN_CREATE", SIGBUS, "SIGBUS", "EXCEPTION_IN_PAGE_ERROR"},
                      TCrashCase{"OPCQX_PLUGIN_GLOBAL_INIT", SIGSEGV, "SIGSEGV", "EXCEPTION_ACCESS_VIOLATION"},
                      TCrashCase{"OPCQX_PLUGIN_INIT", SIGILL, "SIGILL", "EXCEPTION_ILLEGAL_INSTRUCTION"},
                      TCrashCase{"OPCQX_PLUGIN_READ", SIGSEGV, "SIGSEGV", "EXCEPTION_ACCESS_VIOLATION"},
                      TCrashCase{"OPCQX_PLUGIN_WRITE", SIGFPE, "SIGFPE", "EXCEPTION_INT_DIVIDE_BY_ZERO"},
                      TCrashCase{"OPCQX_PLUGIN_SLAVEPROCESSING", SIGSEGV, "SIGSEGV", "EXCEPTION_ACCESS_VIOLATION"},
                      TCrashCase{"OPCQX_PLUGIN_CLOSE", SIGABRT, "SIGABRT", "неизвестное исключение"},
                      TCrashCase{"OPCQX_PLUGIN_GLOBAL_CLOSE", SIGSEGV, "SIGSEGV", "EXCEPTION_ACCESS_VIOLATION"}),
    [](const ::testing::TestParamInfo<TCrashCase>& info) {
        return std::string(info.param.call) + "_" + info.param.signalName;
    });

// A node thread whose device read overflows the thread's stack: the
// handler needs the thread's alternate signal stack to run at all.
class TReadingThread : public win::TThread {
public:
    TReadingThread(TDevicePluginCalls& calls, TFakePluginDevice& device) : calls_(calls), device_(device) {}

protected:
    void Execute() override { calls_.ReadDevicePlugin(device_); }

private:
    TDevicePluginCalls& calls_;
    TFakePluginDevice& device_;
};

void OverflowInNodeThread() {
    TCrashingProtocol protocol("OPCQX_PLUGIN_READ", 0);
    TReadingThread thread(protocol.calls, *protocol.device);
    thread.Resume();
    thread.WaitForEnd();
}

TEST_F(PluginCrashReportTest, StackOverflowOnANodeThreadIsReported) {
    EXPECT_EXIT(OverflowInNodeThread(), ::testing::ExitedWithCode(100),
                "qrv: fatal signal 11 \\(SIGSEGV\\) in protocol plug-in CRASHING during "
                "OPCQX_PLUGIN_READ\n");
    ExpectCrashLogLine("qrv: fatal signal 11 (SIGSEGV) in protocol plug-in CRASHING during "
                       "OPCQX_PLUGIN_READ");
    const std::string dump = OnlyCrashDump(CrashDataFolder());
    EXPECT_THAT(dump, ::testing::HasSubstr("Exception code: EXCEPTION_STACK_OVERFLOW\n"));
    EXPECT_THAT(dump, ::testing::Not(::testing::HasSubstr("memory")));
}

// Every call has returned when the process crashes in its own code.
void CrashAfterThePluginCalls() {
    RunCrashingProtocol("none", SIGSEGV);
    raise(SIGSEGV);
}

TEST_F(PluginCrashReportTest, CrashOutsidePluginCallsNamesNoProtocol) {
    EXPECT_EXIT(CrashAfterThePluginCalls(), ::testing::ExitedWithCode(100),
                "qrv: fatal signal 11 \\(SIGSEGV\\) outside protocol plug-ins\n");
    ExpectCrashLogLine("qrv: fatal signal 11 (SIGSEGV) outside protocol plug-ins");
}

}  // namespace
}  // namespace qrv::drivers::testing
