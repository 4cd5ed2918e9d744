#pragma once
// The distribution's own state: its two locks and the outputs of the sides
// every pass hands its values to. Each side sets its outputs by one call of
// TServing before run mode; a pass makes no call of a side that is missing.
#include <cstdint>

#include "serving/ServingOutputs.h"
#include "win/Sync.h"

namespace qrv {
class TRuntimeContext;
class TCoreContext;
}

namespace qrv::serving {

struct TDistributionContext {
    explicit TDistributionContext(TRuntimeContext& runtime);
    TDistributionContext(const TDistributionContext&) = delete;
    TDistributionContext& operator=(const TDistributionContext&) = delete;

    TRuntimeContext& Runtime;
    TCoreContext& Core;

    // Always DistributionLock first, then ValueLock. A pass holds
    // DistributionLock throughout; ValueLock guards the run-time view list
    // and what the OPC DA side keeps for its clients (cache rows, service).
    win::TCriticalSection DistributionLock;
    win::TCriticalSection ValueLock;

    IDAOutputs* DAOutputs = nullptr;
    IOPCUAOutputs* UAOutputs = nullptr;
    IIEC104Outputs* IEC104Outputs = nullptr;
    IMQTTOutputs* MQTTOutputs = nullptr;
};

// The OPC DA activation state to the OPC UA server-state variable, under
// DistributionLock; never with ValueLock held.
void PublishDAActivationState(TDistributionContext& context, int32_t state);

}  // namespace qrv::serving
