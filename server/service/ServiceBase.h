#pragma once
// The service host: CServiceBase connects the process to the service
// manager through a backend and reports its states; CSampleService is the
// server's service, whose worker only waits for the stop.
#include <atomic>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

#include "win/ServiceControl.h"
#include "win/Sync.h"

namespace qrv::service {

// A failure with a system error code, thrown by the On... operations.
class TServiceError : public std::runtime_error {
public:
    explicit TServiceError(uint32_t code) : std::runtime_error("service error"), Code(code) {}
    const uint32_t Code;
};

class CServiceBase {
public:
    CServiceBase(const char* serviceName, bool canStop = true, bool canShutdown = true, bool canPauseContinue = false);
    virtual ~CServiceBase() = default;
    CServiceBase(const CServiceBase&) = delete;
    CServiceBase& operator=(const CServiceBase&) = delete;

    // Until the service has stopped; false at once (with the error code)
    // when the process has no service manager to speak to.
    static bool RunDispatcher(CServiceBase& service, win::IServiceBackend& backend, uint32_t& error);

    const win::SERVICE_STATUS& Status() const { return status; }

    static CServiceBase* instance;
    // One counter for the process: starts at 1, never reset.
    static std::atomic<uint32_t> checkPoint;

protected:
    virtual void OnStart(int argc, char** argv);
    virtual void OnStop();
    virtual void OnPause();
    virtual void OnContinue();
    virtual void OnShutdown();

    void ReportStatus(uint32_t state, uint32_t exitCode = 0, uint32_t waitHint = 0);
    void LogEvent(const std::string& message, uint16_t type);
    void LogError(const std::string& operation, uint32_t error);

    const char* name;
    win::SERVICE_STATUS status;
    bool statusHandle = false;

private:
    static void ServiceMain(int argc, char** argv);
    static void ControlHandler(uint32_t control);
    void Start(int argc, char** argv);
    void Stop();
    void Pause();
    void Continue();
    void Shutdown();
    // Pending report, operation, final report; a failure is logged and the
    // fall-back state reported (none when fallBack is 0).
    void Control(uint32_t pending, void (CServiceBase::*operation)(), uint32_t done, const char* word,
                 const char* otherFailure, uint32_t fallBack);

    win::IServiceBackend* backend_ = nullptr;
};

class CSampleService : public CServiceBase {
public:
    CSampleService(const char* serviceName, bool canStop = true, bool canShutdown = true,
                   bool canPauseContinue = false);
    ~CSampleService() override;

    // Between polls of `stopping` when nothing wakes it earlier.
    static constexpr uint32_t WorkerPollMs = 2000;

protected:
    void OnStart(int argc, char** argv) override;
    void OnStop() override;
    // Ends the worker too, so that the object may go once STOPPED is reported.
    void OnShutdown() override;

private:
    void WorkerLoop();
    void EndWorker();

    std::atomic<int> stopping{0};
    std::unique_ptr<win::TEvent> stoppedEvent;
    win::TEvent wake_{true};
    std::atomic<bool> workerQueued_{false};
};

}  // namespace qrv::service
