#pragma once
// The service control manager, as far as removing a service needs it:
// connect, open a service, send it the stop control, query its state and
// delete it. Linux has no manager of this kind; the service build supplies
// one over systemd, and callers take it as this interface.
#include <cstdint>
#include <memory>
#include <string>

namespace win {

enum class ServiceState { Stopped, StartPending, StopPending, Running, ContinuePending, PausePending, Paused };

// An open service; closed when destroyed.
class IServiceHandle {
public:
    virtual ~IServiceHandle() = default;

    // Sends the stop control. True when it was accepted, with the state the
    // service reported; false with the system error code otherwise (for
    // example when the service is not running).
    virtual bool ControlStop(ServiceState& state, uint32_t& error) = 0;
    // False when the state cannot be queried.
    virtual bool QueryStatus(ServiceState& state) = 0;
    // Marks the service for deletion; false with the system error code.
    virtual bool Delete(uint32_t& error) = 0;
};

// A connection to the manager; closed when destroyed.
class IServiceManagerConnection {
public:
    virtual ~IServiceManagerConnection() = default;

    // Opens the service with the rights to stop, query and delete it; null
    // with the system error code.
    virtual std::unique_ptr<IServiceHandle> OpenService(const std::string& name, uint32_t& error) = 0;
};

class IServiceManager {
public:
    virtual ~IServiceManager() = default;

    // Null with the system error code when the manager cannot be reached.
    virtual std::unique_ptr<IServiceManagerConnection> Connect(uint32_t& error) = 0;
};

}  // namespace win
