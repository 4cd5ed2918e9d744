#include "iec104/Logger.h"

#include <cstdio>

namespace iec104 {

void Logger::set(CS104_LogHandler handler, void* parameter) {
    handler_ = handler;
    parameter_ = parameter;
}

void Logger::setFaultHandler(CS104_FaultHandler handler, void* parameter) {
    faultHandler_ = handler;
    faultParameter_ = parameter;
}

void Logger::fault(const std::string& kind, const std::string& peer, const std::string& message) const {
    if (faultHandler_ != nullptr) {
        faultHandler_(faultParameter_, kind.c_str(), peer.c_str(), message.c_str());
        return;
    }
    log(message);
}

void Logger::log(const std::string& message) const {
    if (handler_ != nullptr) {
        handler_(parameter_, message.c_str());
        return;
    }
    std::fprintf(stderr, "IEC104: %s\n", message.c_str());
}

}  // namespace iec104
