#pragma once
// The service manager of a build that has none: connecting to it fails
// with ERROR_NOT_SUPPORTED.
#include <memory>

#include "win/ServiceManager.h"

namespace qrv::app {

class TUnavailableServiceManager : public win::IServiceManager {
public:
    std::unique_ptr<win::IServiceManagerConnection> Connect(uint32_t& error) override {
        error = NotSupported;
        return nullptr;
    }

    static constexpr uint32_t NotSupported = 50;
};

}  // namespace qrv::app
