#pragma once
// The OPC UA side's calls of run-mode start and stop, in this order:
// StartOpcUaServer, StartOPCUAWatchdog; at the stop StopOPCUAWatchdog, then
// the bindings' StopOpcUaServer. Each only while the build configured OPC
// UA (TRuntimeContext::OPCUAConfigured); as a run-mode service the binding
// makes them itself.
namespace qrv::serving {

class IOPCUAServingShell {
public:
    virtual ~IOPCUAServingShell() = default;

    // Writes the node-set file, loads the server library and starts it with
    // the node lists of the build; failures are shown or logged, not
    // returned.
    virtual void StartOpcUaServer() = 0;
    // Both do nothing while the watchdog setting is off.
    virtual void StartOPCUAWatchdog() = 0;
    virtual void StopOPCUAWatchdog() = 0;
};

}  // namespace qrv::serving
