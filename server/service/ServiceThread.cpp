#include "service/ServiceThread.h"

#include <memory>
#include <thread>

#include "service/ServiceBase.h"

namespace qrv::service {

std::atomic<uint8_t> ServiceRunning{0};

void RunServiceThread(const TServiceNames& names, win::IServiceBackend& backend) {
    ServiceRunning = 1;
    std::unique_ptr<CSampleService> service;
    try {
        service = std::make_unique<CSampleService>(names.Name.c_str(), true, true, false);
        uint32_t error = 0;
        CServiceBase::RunDispatcher(*service, backend, error);
    } catch (...) {
        // A failed connection ends the service like its stop.
    }
    ServiceRunning = 0;
    service.reset();
    CServiceBase::instance = nullptr;
}

void StartServiceThread(const TServiceNames& names, win::IServiceBackend& backend) {
    try {
        std::thread([&names, &backend] { RunServiceThread(names, backend); }).detach();
    } catch (...) {
        // Not noticed: the unattended run ends at its first tick without clients.
    }
}

}  // namespace qrv::service
