#include "iec104/Logger.h"

#include <cstdio>

namespace iec104 {

void Logger::set(CS104_LogHandler handler, void* parameter) {
    handler_ = handler;
    parameter_ = parameter;
}

void Logger::log(const std::string& message) const {
    if (handler_ != nullptr) {
        handler_(parameter_, message.c_str());
        return;
    }
    std::fprintf(stderr, "IEC104: %s\n", message.c_str());
}

}  // namespace iec104
