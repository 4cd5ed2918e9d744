#pragma once
// The service thread: connects the process to the service manager with the
// server's service and tells the main window, through ServiceRunning, when
// the manager has let the service go.
#include <atomic>
#include <cstdint>
#include <string>

#include "win/ServiceControl.h"

namespace qrv::service {

// 1 while the service thread is connected or connecting to the manager.
extern std::atomic<uint8_t> ServiceRunning;

struct TServiceNames {
    std::string Name;
    std::string DisplayName;
};

// The thread's body: ServiceRunning 1, the service object, the dispatcher
// until the service has stopped (or at once when there is no manager),
// ServiceRunning 0.
void RunServiceThread(const TServiceNames& names, win::IServiceBackend& backend);

// Starts RunServiceThread on a thread of its own; the names and the backend
// must live to the end of the process.
void StartServiceThread(const TServiceNames& names, win::IServiceBackend& backend);

}  // namespace qrv::service
