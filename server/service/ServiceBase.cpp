/*
 * Runs a program under a service control dispatcher and reports its state. RunDispatcher stores
 * the service and backend, the dispatcher calls ServiceMain, and that registers ControlHandler
 * before it starts the service. Each control goes through Control, which reports a pending state,
 * runs the virtual hook and then reports the final or fallback state. CSampleService supplies
 * hooks that start a worker thread and wait for it to end.
 */
#include "service/ServiceBase.h"

#include <cstdio>
#include <thread>

namespace qrv::service {

using namespace win;

CServiceBase* CServiceBase::instance = nullptr;
// Shared by all pending reports and atomic; it starts at 1 because 0 is what the settled states
// report.
std::atomic<uint32_t> CServiceBase::checkPoint{1};

CServiceBase::CServiceBase(const char* serviceName, bool canStop, bool canShutdown, bool canPauseContinue)
    : name(serviceName ? serviceName : "") {
    status.dwServiceType = SERVICE_WIN32_OWN_PROCESS;
    status.dwCurrentState = SERVICE_START_PENDING;
    status.dwControlsAccepted = (canStop ? SERVICE_ACCEPT_STOP : 0) | (canShutdown ? SERVICE_ACCEPT_SHUTDOWN : 0) |
                                (canPauseContinue ? SERVICE_ACCEPT_PAUSE_CONTINUE : 0);
}

// The hooks do nothing by default, so a derived class overrides only those it needs; with an empty
// OnStart the service goes straight to running.
void CServiceBase::OnStart(int, char**) {}
void CServiceBase::OnStop() {}
void CServiceBase::OnPause() {}
void CServiceBase::OnContinue() {}
void CServiceBase::OnShutdown() {}

bool CServiceBase::RunDispatcher(CServiceBase& service, IServiceBackend& backend, uint32_t& error) {
    // ServiceMain and ControlHandler get no object from the dispatcher and find it through this
    // pointer, so it must be set before the dispatcher starts. Only one service can run at a time,
    // and it and the backend must outlive the dispatcher.
    instance = &service;
    service.backend_ = &backend;
    return backend.StartServiceCtrlDispatcher(service.name, ServiceMain, error);
}

void CServiceBase::ServiceMain(int argc, char** argv) {
    CServiceBase& service = *instance;
    uint32_t error = 0;
    service.statusHandle = service.backend_->RegisterServiceCtrlHandler(service.name, ControlHandler, error);
    if (!service.statusHandle) {
        // Nothing to report through: the log says why, and STOPPED ends the dispatcher.
        service.LogError("RegisterServiceCtrlHandler", error);
        service.status.dwCurrentState = SERVICE_STOPPED;
        service.status.dwWin32ExitCode = error;
        service.backend_->SetServiceStatus(service.status);
        return;
    }
    service.Start(argc, argv);
}

void CServiceBase::ControlHandler(uint32_t control) {
    CServiceBase& service = *instance;
    switch (control) {
        case SERVICE_CONTROL_STOP: service.Stop(); break;
        case SERVICE_CONTROL_PAUSE: service.Pause(); break;
        case SERVICE_CONTROL_CONTINUE: service.Continue(); break;
        case SERVICE_CONTROL_SHUTDOWN: service.Shutdown(); break;
        default: break;
    }
}

void CServiceBase::ReportStatus(uint32_t state, uint32_t exitCode, uint32_t waitHint) {
    status.dwCurrentState = state;
    status.dwWin32ExitCode = exitCode;
    status.dwWaitHint = waitHint;
    // Running and stopped report 0; other states, paused included, take the next number. A start
    // and a stop give 1, 0, 2, 0.
    status.dwCheckPoint = (state == SERVICE_RUNNING || state == SERVICE_STOPPED) ? 0 : checkPoint++;
    backend_->SetServiceStatus(status);
}

void CServiceBase::LogEvent(const std::string& message, uint16_t type) {
    // Until RunDispatcher has set the backend, messages are dropped.
    if (backend_) backend_->ReportEvent(name, type, message);
}

void CServiceBase::LogError(const std::string& operation, uint32_t error) {
    char text[260];
    // Error 5 in "Service Start" reads "Service Start failed w/err 0x00000005"; text beyond 259
    // characters is cut off.
    std::snprintf(text, sizeof text, "%s failed w/err 0x%08lx", operation.c_str(), static_cast<unsigned long>(error));
    LogEvent(text, EVENTLOG_ERROR_TYPE);
}

void CServiceBase::Start(int argc, char** argv) {
    try {
        ReportStatus(SERVICE_START_PENDING);
        OnStart(argc, argv);
        ReportStatus(SERVICE_RUNNING);
    } catch (const TServiceError& error) {
        LogError("Service Start", error.Code);
        ReportStatus(SERVICE_STOPPED, error.Code);
    } catch (...) {
        LogEvent("Service failed to start.", EVENTLOG_ERROR_TYPE);
        ReportStatus(SERVICE_STOPPED);
    }
}

void CServiceBase::Control(uint32_t pending, void (CServiceBase::*operation)(), uint32_t done, const char* word,
                           const char* otherFailure, uint32_t fallBack) {
    // A pending or fallBack of 0 means that no such state is reported. No exception from the hook
    // leaves this function, so the dispatcher's call returns normally after a failed control.
    try {
        if (pending) ReportStatus(pending);
        (this->*operation)();
        ReportStatus(done);
    } catch (const TServiceError& error) {
        LogError(word, error.Code);
        if (fallBack) ReportStatus(fallBack);
    } catch (...) {
        LogEvent(otherFailure, EVENTLOG_ERROR_TYPE);
        if (fallBack) ReportStatus(fallBack);
    }
}

void CServiceBase::Stop() {
    // Read before Control overwrites it with the pending state: a paused service that fails to
    // stop goes back to paused, not to running.
    const uint32_t before = status.dwCurrentState;
    Control(SERVICE_STOP_PENDING, &CServiceBase::OnStop, SERVICE_STOPPED, "Service Stop", "Service failed to stop.",
            before);
}

void CServiceBase::Pause() {
    Control(SERVICE_PAUSE_PENDING, &CServiceBase::OnPause, SERVICE_PAUSED, "Service Pause", "Service failed to pause.",
            SERVICE_RUNNING);
}

void CServiceBase::Continue() {
    Control(SERVICE_CONTINUE_PENDING, &CServiceBase::OnContinue, SERVICE_RUNNING, "Service Continue",
            "Service failed to resume.", SERVICE_PAUSED);
}

void CServiceBase::Shutdown() {
    // Shutdown reports no pending state, and after a failure the last reported state stands.
    Control(0, &CServiceBase::OnShutdown, SERVICE_STOPPED, "Service Shutdown", "Service failed to shut down.", 0);
}

CSampleService::CSampleService(const char* serviceName, bool canStop, bool canShutdown, bool canPauseContinue)
    : CServiceBase(serviceName, canStop, canShutdown, canPauseContinue),
      stoppedEvent(std::make_unique<TEvent>(true, false)) {}

CSampleService::~CSampleService() {
    // The worker polls this object: it must have ended first.
    try {
        EndWorker();
    } catch (...) {
    }
}

void CSampleService::OnStart(int, char**) {
    LogEvent("CppWindowsService in OnStart", EVENTLOG_INFORMATION_TYPE);
    try {
        // The thread is detached, so stoppedEvent is the only sign that it has ended.
        // workerQueued_ is set after the thread exists; if creation fails, EndWorker has nothing
        // to wait for and Start reports the error code.
        std::thread([this] { WorkerLoop(); }).detach();
        workerQueued_ = true;
    } catch (const std::system_error& error) {
        throw TServiceError(uint32_t(error.code().value()));
    }
}

void CSampleService::WorkerLoop() {
    while (stopping.load() == 0) wake_.Wait(WorkerPollMs);
    // Set after the loop as the worker's last use of this object, because EndWorker takes it as
    // the end of the worker.
    stoppedEvent->Set();
}

void CSampleService::EndWorker() {
    // The flag goes up before the wake-up, so the woken worker sees it and need not wait out
    // another poll interval.
    stopping = 1;
    wake_.Set();
    // After OnStop the destructor comes here again, so the event has to stay signaled once the
    // worker has set it. Any other wait result is thrown as ETIMEDOUT, which makes Control log the
    // failure.
    if (workerQueued_ && stoppedEvent->Wait() != WaitResult::Signaled) throw TServiceError(uint32_t(ETIMEDOUT));
}

void CSampleService::OnStop() {
    LogEvent("CppWindowsService in OnStop", EVENTLOG_INFORMATION_TYPE);
    EndWorker();
}

void CSampleService::OnShutdown() { EndWorker(); }

}  // namespace qrv::service
