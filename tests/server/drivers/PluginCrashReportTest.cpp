// The crash report: a fatal signal inside a protocol plug-in's call ends
// the process with that signal after one line naming the protocol and the
// call on stderr and in SERVERLOGS/crash.log; a crash elsewhere names no
// protocol. Each crash runs in a death-test child.
#include "drivers/PluginCrashReport.h"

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
#include "support/TempFolder.h"
#include "win/Thread.h"

namespace qrv::drivers::testing {
namespace {

const char* const DataFolderVariable = "QRV_CRASH_TEST_DATA";

// The package folder of the test process. Its death-test children find it
// through the environment and make none of their own: they die without
// cleaning up.
const std::string& CrashDataFolder() {
    static std::unique_ptr<TPackageFolder> folder;
    static const std::string path = [] {
        if (const char* given = std::getenv(DataFolderVariable)) return std::string(given);
        folder = std::make_unique<TPackageFolder>();
        folder->AddPackage(QRV_PLUGIN_CRASHING, "qrvplugin-Crashing");
        setenv(DataFolderVariable, folder->Data().c_str(), 1);
        return folder->Data();
    }();
    return path;
}

std::string CrashLogPath() { return CrashDataFolder() + "/SERVERLOGS/crash.log"; }

std::string UtcNow() {
    const time_t now = time(nullptr);
    tm parts{};
    gmtime_r(&now, &parts);
    char text[32];
    strftime(text, sizeof(text), "%Y-%m-%d %H:%M:%S", &parts);
    return text;
}

OpcQX_Int32 AcceptBytes(OpcQX_plugin_t*, const void*, OpcQX_Int32 length) { return length; }
OpcQX_Int32 GiveNoBytes(OpcQX_plugin_t*, void*, OpcQX_Int32) { return 0; }

// The report installed, the protocol catalogued and one device of it with
// its library loaded; the chosen call dies with the signal (0: by a stack
// overflow).
struct TCrashingProtocol {
    TCrashingProtocol(const char* call, int signal) {
        setenv("QRV_CRASH_CALL", call, 1);
        setenv("QRV_CRASH_SIGNAL", std::to_string(signal).c_str(), 1);
        InstallPluginCrashReport(CrashDataFolder());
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
};

void PrintTo(const TCrashCase& c, std::ostream* out) { *out << c.call << " " << c.signalName; }

class PluginCallCrashTest : public PluginCrashReportTest,
                            public ::testing::WithParamInterface<TCrashCase> {};

TEST_P(PluginCallCrashTest, ReportNamesTheProtocolAndTheCallAndTheSignalEndsTheProcess) {
    const TCrashCase& c = GetParam();
    const std::string text = std::string("qrv: fatal signal ") + std::to_string(c.signal) + " (" +
                             c.signalName + ") in protocol plug-in CRASHING during " + c.call;
    const std::string pattern = std::string("qrv: fatal signal ") + std::to_string(c.signal) +
                                " \\(" + c.signalName + "\\) in protocol plug-in CRASHING during " +
                                c.call + "\n";
    EXPECT_EXIT(RunCrashingProtocol(c.call, c.signal), ::testing::KilledBySignal(c.signal), pattern);
    ExpectCrashLogLine(text);
}

INSTANTIATE_TEST_SUITE_P(
    EveryCall, PluginCallCrashTest,
    ::testing::Values(TCrashCase{"dlopen", SIGSEGV, "SIGSEGV"},
                      TCrashCase{"OPCQX_PLUGIN_CREATE", SIGBUS, "SIGBUS"},
                      TCrashCase{"OPCQX_PLUGIN_GLOBAL_INIT", SIGSEGV, "SIGSEGV"},
                      TCrashCase{"OPCQX_PLUGIN_INIT", SIGILL, "SIGILL"},
                      TCrashCase{"OPCQX_PLUGIN_READ", SIGSEGV, "SIGSEGV"},
                      TCrashCase{"OPCQX_PLUGIN_WRITE", SIGFPE, "SIGFPE"},
                      TCrashCase{"OPCQX_PLUGIN_SLAVEPROCESSING", SIGSEGV, "SIGSEGV"},
                      TCrashCase{"OPCQX_PLUGIN_CLOSE", SIGABRT, "SIGABRT"},
                      TCrashCase{"OPCQX_PLUGIN_GLOBAL_CLOSE", SIGSEGV, "SIGSEGV"}),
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
    EXPECT_EXIT(OverflowInNodeThread(), ::testing::KilledBySignal(SIGSEGV),
                "qrv: fatal signal 11 \\(SIGSEGV\\) in protocol plug-in CRASHING during "
                "OPCQX_PLUGIN_READ\n");
    ExpectCrashLogLine("qrv: fatal signal 11 (SIGSEGV) in protocol plug-in CRASHING during "
                       "OPCQX_PLUGIN_READ");
}

// Every call has returned when the process crashes in its own code.
void CrashAfterThePluginCalls() {
    RunCrashingProtocol("none", SIGSEGV);
    raise(SIGSEGV);
}

TEST_F(PluginCrashReportTest, CrashOutsidePluginCallsNamesNoProtocol) {
    EXPECT_EXIT(CrashAfterThePluginCalls(), ::testing::KilledBySignal(SIGSEGV),
                "qrv: fatal signal 11 \\(SIGSEGV\\) outside protocol plug-ins\n");
    ExpectCrashLogLine("qrv: fatal signal 11 (SIGSEGV) outside protocol plug-ins");
}

}  // namespace
}  // namespace qrv::drivers::testing
