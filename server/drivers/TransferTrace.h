#pragma once
// The transfer trace of the node drivers: one line per request and answer,
// "(" + peer + ") Tx: " or ") Rx: ", "[" + the count as four or more digits
// + "] " and "%02X " per byte, the hex part cut after a limit while the
// count stays whole. The run-time's trace view implements ITransferTrace;
// node threads call it from their own threads.
#include <cstdint>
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

// peer: "127.0.0.1:502" or "COM1"; direction: "Tx", "Rx" or "ERx".
std::string TransferTraceLine(const std::string& peer, const char* direction,
                              const uint8_t* bytes, int count, int hexLimit);

}  // namespace qrv::drivers
