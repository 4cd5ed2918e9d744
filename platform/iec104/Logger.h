#pragma once
// Where the slave's log lines go: the handler set by the user, else stderr.
#include <string>

#include "iec104/CS104_Slave.h"

namespace iec104 {

class Logger {
public:
    void set(CS104_LogHandler handler, void* parameter);
    void setFaultHandler(CS104_FaultHandler handler, void* parameter);
    void log(const std::string& message) const;
    // A line a peer can repeat: to the fault handler when there is one.
    void fault(const std::string& kind, const std::string& peer, const std::string& message) const;

private:
    CS104_LogHandler handler_ = nullptr;
    void* parameter_ = nullptr;
    CS104_FaultHandler faultHandler_ = nullptr;
    void* faultParameter_ = nullptr;
};

}  // namespace iec104
