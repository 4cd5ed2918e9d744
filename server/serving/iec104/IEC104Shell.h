#pragma once
// What the application shell calls on the IEC 104 slave: the start at the
// run-mode start when IEC 104 is enabled, transmission off at the first
// stop stage, the stop once the node threads have ended, and the count of
// connected masters for the status bar.
#include <cstdint>

namespace qrv::serving {

class IIEC104Shell {
public:
    virtual ~IIEC104Shell() = default;

    // False when the slave is already started; true otherwise, also when it
    // could not be started (then it stays off for this run).
    virtual bool StartIEC104Server() = 0;
    virtual void StopIEC104Server() = 0;
    // Values are no longer queued or sent and commands no longer written;
    // the slave stays up.
    virtual void DisableIEC104Transmission() = 0;
    // 0 without a slave.
    virtual int32_t GetIEC104ConnectionCount() const = 0;
};

}  // namespace qrv::serving
