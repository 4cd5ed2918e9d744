#pragma once
// The IEC 104 side of the serving interfaces: the point table the builder
// fills, the values of the distribution passes, the masters' commands as tag
// writes, and the slave's start and stop as the shell orders them. While the
// slave is off or its transmission disabled, pushes, flushes and commands
// change nothing. The program sets it as the IEC 104 bindings and outputs of
// its serving side and adds it to the run-mode services: with IEC 104
// enabled the slave starts with run mode, its transmission ends before the
// node threads are told to end, and it stops once they have ended.
//
// Threads: the builder and the shell call from their own thread; node
// threads push and flush; the slave's connection threads run the handlers.
// The queue lock guards the value queue and which slave object exists; the
// command lock serialises the command path with the disabling of
// transmission. Both live as long as this object.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "iec104/CS104_Slave.h"
#include "core/PeerFaultReporter.h"
#include "runtime/RunModeService.h"
#include "runtime/ServingBindings.h"
#include "serving/ServingOutputs.h"
#include "serving/iec104/IEC104PointTable.h"
#include "serving/iec104/IEC104Shell.h"
#include "serving/iec104/MYIEC104SlaveNew.h"
#include "win/Sync.h"

namespace qrv {
class TRuntimeContext;
}

namespace qrv::serving {

class TIEC104Server : public IIEC104Bindings,
                      public IIEC104Outputs,
                      public IIEC104Shell,
                      public IRunModeService {
public:
    explicit TIEC104Server(TRuntimeContext& runtime);
    ~TIEC104Server() override { StopIEC104Server(); }
    TIEC104Server(const TIEC104Server&) = delete;
    TIEC104Server& operator=(const TIEC104Server&) = delete;

    // The builder's, before the slave starts.
    void ClearIEC104Points() override { points_.Clear(); }
    std::optional<uint16_t> AddIEC104Point(const TIEC104Point& point, std::string& holder) override {
        return points_.Add(point, holder);
    }

    // The value of a pass for its point. "True"/"true" count as 1 and
    // "False"/"false" as 0; a text that is no number (a whole number for a
    // discrete point) queues nothing.
    void PushIEC104Value(uint16_t index, const std::string& valueText, uint16_t quality, const win::FILETIME& time,
                         const std::string& sendType) override;
    // Sends what is pending.
    void FlushIEC104Queue() override;

    bool StartIEC104Server() override;
    void StopIEC104Server() override;
    void DisableIEC104Transmission() override;
    int32_t GetIEC104ConnectionCount() const override;

    void StartWithRunMode() override;
    void StopBeforeNodeThreads() override { DisableIEC104Transmission(); }
    void StopAfterNodeThreads() override { StopIEC104Server(); }

private:
    CS104_Slave CreateSlave();
    // The command callback: a write of the first point with the address;
    // true when its tag takes the write.
    bool WriteCommand(const MYIEC104SlaveNew::TCommand& command);

    TRuntimeContext& runtime_;
    TIEC104PointTable points_;
    // The slave's connection lines, which masters can repeat at will.
    TPeerFaultReporter faults_;
    std::atomic<bool> started_{false};
    std::atomic<bool> transmission_{false};
    // The run's default types, fixed at the start.
    std::string defaultAnalogType_;
    TypeID discreteType_ = M_SP_TB_1;
    win::TCriticalSection queueLock_;
    win::TCriticalSection commandLock_;
    // Both set by a start whose slave runs, on the shell's thread; the object
    // is swapped under the queue lock.
    CS104_Slave slave_ = nullptr;
    std::unique_ptr<MYIEC104SlaveNew> object_;
};

}  // namespace qrv::serving
