#pragma once
// What a service process says to the service manager and hears from it: the
// dispatcher that delivers controls, the status reports and the event log.
// The systemd backend speaks the notify protocol, takes SIGTERM and SIGINT
// as the stop control and logs to the journal through stderr; the test
// backend records reports and events and delivers controls a test sends.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace win {

// States, controls and event types keep their Windows values.
inline constexpr uint32_t SERVICE_WIN32_OWN_PROCESS = 0x10;
inline constexpr uint32_t SERVICE_STOPPED = 1;
inline constexpr uint32_t SERVICE_START_PENDING = 2;
inline constexpr uint32_t SERVICE_STOP_PENDING = 3;
inline constexpr uint32_t SERVICE_RUNNING = 4;
inline constexpr uint32_t SERVICE_CONTINUE_PENDING = 5;
inline constexpr uint32_t SERVICE_PAUSE_PENDING = 6;
inline constexpr uint32_t SERVICE_PAUSED = 7;
inline constexpr uint32_t SERVICE_ACCEPT_STOP = 1;
inline constexpr uint32_t SERVICE_ACCEPT_PAUSE_CONTINUE = 2;
inline constexpr uint32_t SERVICE_ACCEPT_SHUTDOWN = 4;
inline constexpr uint32_t SERVICE_CONTROL_STOP = 1;
inline constexpr uint32_t SERVICE_CONTROL_PAUSE = 2;
inline constexpr uint32_t SERVICE_CONTROL_CONTINUE = 3;
inline constexpr uint32_t SERVICE_CONTROL_INTERROGATE = 4;
inline constexpr uint32_t SERVICE_CONTROL_SHUTDOWN = 5;
inline constexpr uint32_t EVENTLOG_ERROR_TYPE = 1;
inline constexpr uint32_t EVENTLOG_WARNING_TYPE = 2;
inline constexpr uint32_t EVENTLOG_INFORMATION_TYPE = 4;
inline constexpr uint32_t ERROR_FAILED_SERVICE_CONTROLLER_CONNECT = 1063;

struct SERVICE_STATUS {
    uint32_t dwServiceType = 0;
    uint32_t dwCurrentState = 0;
    uint32_t dwControlsAccepted = 0;
    uint32_t dwWin32ExitCode = 0;
    uint32_t dwServiceSpecificExitCode = 0;
    uint32_t dwCheckPoint = 0;
    uint32_t dwWaitHint = 0;
};

// "RUNNING", "STOP_PENDING" ...; "UNKNOWN" for other values.
const char* ServiceStateName(uint32_t state);

class IServiceBackend {
public:
    virtual ~IServiceBackend() = default;

    using ServiceMainFunction = std::function<void(int argc, char** argv)>;
    using HandlerFunction = std::function<void(uint32_t control)>;

    // Calls serviceMain on a thread of its own and the registered handler
    // for each control on the calling thread; returns true once STOPPED has
    // been reported, or false at once with the error code when the process
    // has no service manager to speak to.
    virtual bool StartServiceCtrlDispatcher(const std::string& name, ServiceMainFunction serviceMain,
                                            uint32_t& error) = 0;
    // False with the error code when no dispatcher runs.
    virtual bool RegisterServiceCtrlHandler(const std::string& name, HandlerFunction handler, uint32_t& error) = 0;
    virtual bool SetServiceStatus(const SERVICE_STATUS& status) = 0;
    virtual bool ReportEvent(const std::string& source, uint16_t type, const std::string& message) = 0;
};

// The notify socket of the process: NOTIFY_SOCKET read once and removed from
// the environment, so that no child can speak for the service. Empty when
// the process was not started by systemd.
const std::string& TakeNotifySocket();

// Blocks SIGTERM and SIGINT in the calling thread, and so in every thread it
// starts afterwards; the dispatcher then reads them as the stop control.
void BlockStopSignals();

class TSystemdServiceBackend : public IServiceBackend {
public:
    // notifySocket: a path, or "@" and an abstract name; empty: none.
    explicit TSystemdServiceBackend(std::string notifySocket, int logFd = 2);

    bool StartServiceCtrlDispatcher(const std::string& name, ServiceMainFunction serviceMain,
                                    uint32_t& error) override;
    bool RegisterServiceCtrlHandler(const std::string& name, HandlerFunction handler, uint32_t& error) override;
    bool SetServiceStatus(const SERVICE_STATUS& status) override;
    bool ReportEvent(const std::string& source, uint16_t type, const std::string& message) override;

    // The datagram a status report sends.
    static std::string NotifyMessage(const SERVICE_STATUS& status);

private:
    bool Notify(const std::string& message);

    const std::string socket_;
    const int logFd_;
    std::mutex lock_;
    HandlerFunction handler_;
    bool dispatching_ = false;
    int stoppedFd_ = -1;  // eventfd of the running dispatcher
};

// Records what the service reports and delivers the controls a test sends.
class TTestServiceBackend : public IServiceBackend {
public:
    struct Event {
        uint16_t type;
        std::string source;
        std::string message;
    };

    // With false the dispatcher fails with ERROR_FAILED_SERVICE_CONTROLLER_CONNECT.
    bool Connected = true;

    bool StartServiceCtrlDispatcher(const std::string& name, ServiceMainFunction serviceMain,
                                    uint32_t& error) override;
    bool RegisterServiceCtrlHandler(const std::string& name, HandlerFunction handler, uint32_t& error) override;
    bool SetServiceStatus(const SERVICE_STATUS& status) override;
    bool ReportEvent(const std::string& source, uint16_t type, const std::string& message) override;

    // Queues a control for the dispatcher's thread.
    void SendControl(uint32_t control);
    // Waits until `count` reports exist; false after timeoutMs.
    bool WaitForReports(size_t count, uint32_t timeoutMs);
    // Waits until every queued control has been handled.
    bool WaitUntilHandled(uint32_t timeoutMs);
    std::vector<SERVICE_STATUS> Reports() const;
    std::vector<Event> Events() const;

private:
    mutable std::mutex lock_;
    std::condition_variable changed_;
    std::deque<uint32_t> controls_;
    bool handling_ = false;
    HandlerFunction handler_;
    bool dispatching_ = false;
    bool stopped_ = false;
    std::vector<SERVICE_STATUS> reports_;
    std::vector<Event> events_;
};

}  // namespace win
