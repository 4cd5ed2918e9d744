// The service host over the test backend (controls injected, reports and
// events recorded) and the systemd backend's datagrams and journal lines.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "service/ServiceBase.h"
#include "service/ServiceThread.h"
#include "support/TempFolder.h"
#include "win/UniqueFd.h"

namespace qrv::service {
namespace {

using namespace win;
using Clock = std::chrono::steady_clock;

// The service runs on a thread of its own while the test plays the manager: it sends controls
// through the backend and reads back the reports and events recorded there.
class ServiceHost : public ::testing::Test {
protected:
    // The counter is static and outlives a test. Without the reset, the first pending report of a
    // later test would not carry the 1 expected below.
    void SetUp() override { CServiceBase::checkPoint = 1; }
    void TearDown() override {
        // A test left early by a failed assertion still has its service running. It has to be
        // stopped and joined here, because destroying a joinable std::thread terminates the whole
        // program.
        if (thread.joinable()) {
            backend.SendControl(SERVICE_CONTROL_STOP);
            thread.join();
        }
    }
    void Run() {
        thread = std::thread([this] { RunServiceThread(names, backend); });
        // The two reports are start pending and running. Waiting for them lets a test read both,
        // and send its controls to a service that is already up.
        ASSERT_TRUE(backend.WaitForReports(2, 5000));
    }
    // The bounds check of at() turns an absent report into an exception instead of a read past the
    // end.
    uint32_t State(size_t index) const { return backend.Reports().at(index).dwCurrentState; }
    uint32_t CheckPoint(size_t index) const { return backend.Reports().at(index).dwCheckPoint; }

    TTestServiceBackend backend;
    TServiceNames names{"MySvc", "My Service"};
    std::thread thread;
};

TEST_F(ServiceHost, StartsRunningAndStopsWithinAboutTwoSeconds) {
    Run();
    EXPECT_EQ(State(0), SERVICE_START_PENDING);
    EXPECT_EQ(CheckPoint(0), 1u);
    EXPECT_EQ(State(1), SERVICE_RUNNING);
    // Pending reports take the next number of the counter and settled states carry 0, so a full
    // run gives 1, 0, 2, 0.
    EXPECT_EQ(CheckPoint(1), 0u);
    EXPECT_EQ(backend.Reports()[1].dwControlsAccepted, SERVICE_ACCEPT_STOP | SERVICE_ACCEPT_SHUTDOWN);
    EXPECT_EQ(ServiceRunning.load(), 1);
    ASSERT_EQ(backend.Events().size(), 1u);
    EXPECT_EQ(backend.Events()[0].message, "CppWindowsService in OnStart");
    EXPECT_EQ(backend.Events()[0].type, EVENTLOG_INFORMATION_TYPE);
    EXPECT_EQ(backend.Events()[0].source, "MySvc");

    const auto asked = Clock::now();
    backend.SendControl(SERVICE_CONTROL_STOP);
    // After the join no further report can come from the service thread, so the count below is
    // final.
    thread.join();
    EXPECT_LT(Clock::now() - asked, std::chrono::milliseconds(2500));
    ASSERT_EQ(backend.Reports().size(), 4u);
    EXPECT_EQ(State(2), SERVICE_STOP_PENDING);
    EXPECT_EQ(CheckPoint(2), 2u);
    EXPECT_EQ(State(3), SERVICE_STOPPED);
    EXPECT_EQ(CheckPoint(3), 0u);
    EXPECT_EQ(backend.Events().back().message, "CppWindowsService in OnStop");
    EXPECT_EQ(ServiceRunning.load(), 0);
}

TEST_F(ServiceHost, InterrogateReportsNothingAndShutdownStopsWithoutAPendingReport) {
    Run();
    backend.SendControl(SERVICE_CONTROL_INTERROGATE);
    // An interrogation leaves no report to wait for. Without this wait the count could be read
    // before the control was handled, and would prove nothing.
    ASSERT_TRUE(backend.WaitUntilHandled(2000));
    EXPECT_EQ(backend.Reports().size(), 2u);
    backend.SendControl(SERVICE_CONTROL_SHUTDOWN);
    thread.join();
    // One report fewer than after a stop control: the service goes from running straight to
    // stopped.
    ASSERT_EQ(backend.Reports().size(), 3u);
    EXPECT_EQ(State(2), SERVICE_STOPPED);
    EXPECT_EQ(ServiceRunning.load(), 0);
}

TEST_F(ServiceHost, WithoutAManagerTheThreadEndsAtOnce) {
    backend.Connected = false;
    // Called directly and not through Run(), which would wait for two reports that do not come
    // here. That the call returns at all is part of the test.
    RunServiceThread(names, backend);
    EXPECT_EQ(ServiceRunning.load(), 0);
    EXPECT_TRUE(backend.Reports().empty());
    EXPECT_TRUE(backend.Events().empty());
}

// Fails its start with an error that carries a code, here 5, which has to reach both the exit code
// and the event text.
class FailingService : public CSampleService {
public:
    using CSampleService::CSampleService;

protected:
    void OnStart(int, char**) override { throw TServiceError(5); }
};

// Fails its start with an exception that has no service error code, to take the other way through
// the start's error handling.
class OtherFailure : public CServiceBase {
public:
    using CServiceBase::CServiceBase;

protected:
    void OnStart(int, char**) override { throw std::runtime_error("no"); }
};

TEST_F(ServiceHost, AStartFailingWithACodeLogsItAndStopsWithIt) {
    FailingService service("MySvc");
    uint32_t error = 0;
    // The dispatcher succeeds although the start fails: its result does not tell of the start,
    // which shows in the reports and events instead.
    ASSERT_TRUE(CServiceBase::RunDispatcher(service, backend, error));
    const auto reports = backend.Reports();
    ASSERT_EQ(reports.size(), 2u);
    // There is no running report between the two, so the manager does not see a service that
    // failed to start as up.
    EXPECT_EQ(reports[0].dwCurrentState, SERVICE_START_PENDING);
    EXPECT_EQ(reports[1].dwCurrentState, SERVICE_STOPPED);
    EXPECT_EQ(reports[1].dwWin32ExitCode, 5u);
    const auto events = backend.Events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].message, "Service Start failed w/err 0x00000005");
    EXPECT_EQ(events[0].type, EVENTLOG_ERROR_TYPE);
}

TEST_F(ServiceHost, AStartFailingOtherwiseStopsWithExitCodeZero) {
    OtherFailure service("MySvc");
    uint32_t error = 0;
    ASSERT_TRUE(CServiceBase::RunDispatcher(service, backend, error));
    ASSERT_EQ(backend.Reports().size(), 2u);
    // With exit code 0 the report looks like that of an ordinary stop, and the event below is what
    // tells the failure.
    EXPECT_EQ(backend.Reports()[1].dwWin32ExitCode, 0u);
    EXPECT_EQ(backend.Events().at(0).message, "Service failed to start.");
}

TEST(SystemdBackend, StatusReportsAreNotifyDatagramsOnAPathAndAnAbstractSocket) {
    TTempFolder folder;
    // Abstract names are not bound to a folder, so the process id keeps test runs side by side
    // from taking each other's name.
    for (const std::string& name : {folder / "notify", std::string("@qrv-notify-test-") + std::to_string(getpid())}) {
        TUniqueFd listener(socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0));
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // The name is copied without its terminator; the structure was zeroed before. The name has
        // to fit into sun_path.
        std::memcpy(address.sun_path, name.data(), name.size());
        // Linux marks an abstract address by a leading zero byte. The backend is still given the
        // form with '@' and has to make the same change itself.
        if (name[0] == '@') address.sun_path[0] = '\0';
        // The length counts exactly the bytes of the name. In an abstract address trailing zeros
        // would belong to the name, and a sender using the exact length would not reach this
        // socket.
        ASSERT_EQ(bind(listener.Get(), reinterpret_cast<sockaddr*>(&address),
                       socklen_t(offsetof(sockaddr_un, sun_path) + name.size())),
                  0)
            << name;
        TSystemdServiceBackend backend(name);
        for (uint32_t state : {SERVICE_RUNNING, SERVICE_STOP_PENDING, SERVICE_STOPPED}) {
            SERVICE_STATUS status;
            status.dwCurrentState = state;
            ASSERT_TRUE(backend.SetServiceStatus(status)) << name;
        }
        std::string got[3];
        // A datagram socket keeps message boundaries, so each recv gives one status report. The
        // three were queued by the kernel while sending, which is why one thread can send them all
        // first and read them afterwards.
        for (std::string& message : got) {
            char buffer[256];
            const ssize_t n = recv(listener.Get(), buffer, sizeof buffer, 0);
            ASSERT_GT(n, 0);
            message.assign(buffer, size_t(n));
        }
        // The READY and STOPPING lines come with the running and stop pending states; the stopped
        // state has its STATUS line alone.
        EXPECT_EQ(got[0], "READY=1\nSTATUS=RUNNING\n");
        EXPECT_EQ(got[1], "STOPPING=1\nSTATUS=STOP_PENDING\n");
        EXPECT_EQ(got[2], "STATUS=STOPPED\n");
    }
}

TEST(SystemdBackend, WithoutANotifySocketTheDispatcherFailsAsWithoutAManager) {
    // Neither an empty name nor a relative path is a usable address: it has to be an absolute path
    // or start with '@'.
    for (const char* socket : {"", "relative/path"}) {
        TSystemdServiceBackend backend(socket);
        uint32_t error = 0;
        bool called = false;
        // The service's main function must not run when the dispatcher cannot connect, hence the
        // flag set by the callback.
        EXPECT_FALSE(backend.StartServiceCtrlDispatcher("MySvc", [&](int, char**) { called = true; }, error));
        EXPECT_EQ(error, ERROR_FAILED_SERVICE_CONTROLLER_CONNECT);
        EXPECT_FALSE(called);
    }
}

TEST(SystemdBackend, EventsAreOneJournalLineWithTheirPriority) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    TUniqueFd readEnd(fds[0]);
    TUniqueFd writeEnd(fds[1]);
    // Events go to the descriptor, so this backend works without a notify socket.
    TSystemdServiceBackend backend("", writeEnd.Get());
    backend.ReportEvent("MySvc", EVENTLOG_INFORMATION_TYPE, "CppWindowsService in OnStart");
    backend.ReportEvent("MySvc", EVENTLOG_WARNING_TYPE, "two\nlines");
    backend.ReportEvent("MySvc", EVENTLOG_ERROR_TYPE, "Service Start failed w/err 0x00000005");
    // Closing the write end lets the reading loop come to its end.
    writeEnd.Reset();
    std::string all;
    char buffer[512];
    for (ssize_t n; (n = read(readEnd.Get(), buffer, sizeof buffer)) > 0;) all.append(buffer, size_t(n));
    // Information, warning and error become the syslog priorities 6, 4 and 3. The line break in
    // the second text is turned into a space, since a second line would be an entry without a
    // priority.
    EXPECT_EQ(all, "<6>CppWindowsService in OnStart\n<4>two lines\n<3>Service Start failed w/err 0x00000005\n");
}

}  // namespace
}  // namespace qrv::service
