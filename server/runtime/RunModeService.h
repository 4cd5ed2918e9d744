#pragma once
// A serving service that runs with run mode (OPC UA, IEC 104, MQTT). Run
// mode calls every service of the run-time context in the order they were
// added; each decides from the run's settings whether it does anything.
namespace qrv {

class IRunModeService {
public:
    virtual ~IRunModeService() = default;
    // After the node threads have started and the message lists exist.
    virtual void StartWithRunMode() = 0;
    // Before the node threads are told to end.
    virtual void StopBeforeNodeThreads() {}
    // After the node threads have ended, before the model is freed.
    virtual void StopAfterNodeThreads() {}
};

}  // namespace qrv
