#pragma once
// MYIEC104SlaveNew: the slave object while the IEC 104 slave runs: the value
// queue, the count of open master connections, the spontaneous flush, the
// answer to a station interrogation and the decoding of commands. The slave's
// handlers run on its connection threads while node threads push and flush;
// every access to the queue holds the queue lock, which belongs to the
// owner and outlives the object (it is recursive: a caller may hold it).
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "iec104/CS104_Slave.h"
#include "serving/iec104/IECValueQueue.h"
#include "win/Sync.h"

namespace qrv::serving {

class MYIEC104SlaveNew {
public:
    // An accepted command of a master.
    struct TCommand {
        TypeID Type = C_SC_NA_1;
        int32_t Address = 0;
        bool Select = false;
        float Value = 0;
    };

    // True when the command's tag takes the write: an execute is written, a
    // select only asks.
    using TCommandCallback = std::function<bool(const TCommand&)>;

    MYIEC104SlaveNew(win::TCriticalSection& queueLock, CS104_Slave slave, CS101_AppLayerParameters parameters,
                     TCommandCallback callback);
    virtual ~MYIEC104SlaveNew() = default;
    MYIEC104SlaveNew(const MYIEC104SlaveNew&) = delete;
    MYIEC104SlaveNew& operator=(const MYIEC104SlaveNew&) = delete;

    // The only common address served (1 until set); there is no broadcast.
    void SetCommonAddress(int32_t address) { commonAddress_ = address; }
    bool ServesCommonAddress(int32_t address) const { return address == commonAddress_; }

    void ConnectionOpened() { ++connectionCount_; }
    void ConnectionClosed();
    int32_t ConnectionCount() const { return connectionCount_; }

    // The first value of an address makes its entry, pending, with this type
    // and write flag; a later one with another value or validity replaces
    // value, validity and time and is pending only when onChange is set.
    void QueueAnalogValue(TypeID type, int32_t address, float value, bool invalid, const win::FILETIME& time,
                          bool onChange, bool write);
    void QueueDiscreteValue(TypeID type, int32_t address, int32_t value, bool invalid, const win::FILETIME& time,
                            bool onChange, bool write);
    // The address has an entry with the write flag / made by a discrete value.
    bool IsWriteAllowed(int32_t address);
    bool IsDiscrete(int32_t address);

    // Every pending entry, in the sending order of the types, to every
    // connected master as spontaneous data; nothing without a connection.
    void FlushSpontaneous();
    // Confirmation, every entry without time tag (cause 20), termination;
    // with an empty queue a negative confirmation follows the positive one.
    // The entries are copied under the queue lock and sent after it, so a
    // master that does not read holds up no push.
    void AnswerStationInterrogation(IMasterConnection connection, CS101_ASDU asdu);
    // The first object of a single command, a double command or a short
    // floating-point set-point to an address that may be written; none for
    // anything else.
    std::optional<TCommand> ProcessCommandASDU(CS101_ASDU asdu);
    // False when the tag refuses the write (or there is no callback).
    bool ExecuteCommand(const TCommand& command);

private:
    bool ReadCommand(InformationObject object, TCommand& command);
    // Walks the entries type by type; `send` gets each full ASDU and the
    // last one of a type. False when nothing was sent.
    bool SendEntries(std::span<IECValue> entries, bool pendingOnly, bool withoutTimeTag,
                     CS101_CauseOfTransmission cause, const std::function<void(CS101_ASDU)>& send);

    win::TCriticalSection& queueLock_;
    CS104_Slave slave_;
    CS101_AppLayerParameters parameters_;
    TCommandCallback callback_;
    std::atomic<int32_t> connectionCount_{0};
    int32_t commonAddress_ = 1;
    TIECValueQueue queue_;
};

}  // namespace qrv::serving
