#pragma once
// The transfer trace of the node drivers: one line per request and answer
// (made by ExchangeDump). The run-time's trace view implements
// ITransferTrace; node threads and slave handlers call it from their own
// threads.
#include <string>

#include "core/CoreTypes.h"

namespace qrv::drivers {

class ITransferTrace {
public:
    virtual ~ITransferTrace() = default;
    // A line of a node's own transaction; device may be null.
    virtual void LogTraceMessage(int index, const std::string& line, const std::string& source,
                                 TBaseDevice* device) = 0;
    // A line of a slave exchange with an outside master.
    virtual void LogSlaveTraceMessage(int index, void* traceReference, const std::string& line,
                                      const std::string& source) = 0;
};

}  // namespace qrv::drivers
