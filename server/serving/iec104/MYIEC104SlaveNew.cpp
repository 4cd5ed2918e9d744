/*
 * Keeps the latest value of each address and carries it to the masters in two ways. A push stores
 * it under the queue lock and may mark it pending; a flush then enqueues the pending entries for
 * all masters, while an interrogation sends a copy of every entry to the one that asked. Both ways
 * pack their ASDUs in SendEntries. In the other direction ProcessCommandASDU decodes a command and
 * checks the write flag, and ExecuteCommand, which checks neither, must get only what it returned.
 */
#include "serving/iec104/MYIEC104SlaveNew.h"

#include <cmath>
#include <limits>

#include "serving/iec104/IEC104ValueTypes.h"

namespace qrv::serving {

namespace {

// Toward zero, held to the 32-bit range; NaN gives 0.
int32_t Truncated(double value) {
    // NaN fails both comparisons below and would reach the cast, which is undefined for it and for
    // values out of range. 3e9 gives 2147483647, -2.7 gives -2.
    if (std::isnan(value)) return 0;
    if (value <= double(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
    if (value >= double(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    return int32_t(value);
}

// Another value or validity is a change; another time alone is not.
template <class Value>
bool Store(IECValue& entry, Value IECValue::*field, Value value, bool invalid, const win::FILETIME& time,
           bool onChange) {
    // Returning here leaves Pending as it is, so an equal push does not cancel a change that still
    // waits to be sent.
    if (entry.*field == value && entry.Invalid == invalid) return false;
    entry.*field = value;
    entry.Invalid = invalid;
    entry.Time = time;
    // Assigned, not combined: a change pushed with onChange off also ends the wait of an earlier
    // one.
    entry.Pending = onChange;
    return true;
}

}  // namespace

MYIEC104SlaveNew::MYIEC104SlaveNew(win::TCriticalSection& queueLock, CS104_Slave slave,
                                   CS101_AppLayerParameters parameters, TCommandCallback callback)
    : queueLock_(queueLock), slave_(slave), parameters_(parameters), callback_(std::move(callback)) {}

// A failed exchange reloads the count, so the test for zero is repeated on the current number. Of
// two closes that meet a count of 1, one makes it 0 and the other stops there.
void MYIEC104SlaveNew::ConnectionClosed() {
    int32_t count = connectionCount_;
    while (count > 0 && !connectionCount_.compare_exchange_weak(count, count - 1)) {
    }
}

void MYIEC104SlaveNew::QueueAnalogValue(TypeID type, int32_t address, float value, bool invalid,
                                        const win::FILETIME& time, bool onChange, bool write) {
    win::CriticalSectionLock lock(queueLock_);
    if (IECValue* entry = queue_.Find(address)) {
        // An analog tag may travel as a double point, which is built from IntValue, so that must
        // follow Value: 2.9 gives 2, the state on.
        if (Store(*entry, &IECValue::Value, double(value), invalid, time, onChange))
            entry->IntValue = Truncated(entry->Value);
        return;
    }
    // The braces fill IECValue in its member order, here Pending true and Discrete false; moving a
    // member there shifts these values. onChange is not asked, so a first value is pending in any
    // case.
    queue_.Append({write, address, type, invalid, true, false, time, double(value), Truncated(value)});
}

void MYIEC104SlaveNew::QueueDiscreteValue(TypeID type, int32_t address, int32_t value, bool invalid,
                                          const win::FILETIME& time, bool onChange, bool write) {
    win::CriticalSectionLock lock(queueLock_);
    if (IECValue* entry = queue_.Find(address)) {
        Store(*entry, &IECValue::IntValue, value, invalid, time, onChange);
        return;
    }
    queue_.Append({write, address, type, invalid, true, true, time, 0, value});
}

// An address without a pushed value has no entry yet, so a command to it is refused.
bool MYIEC104SlaveNew::IsWriteAllowed(int32_t address) {
    win::CriticalSectionLock lock(queueLock_);
    const IECValue* entry = queue_.Find(address);
    return entry && entry->Write;
}

bool MYIEC104SlaveNew::IsDiscrete(int32_t address) {
    win::CriticalSectionLock lock(queueLock_);
    const IECValue* entry = queue_.Find(address);
    return entry && entry->Discrete;
}

bool MYIEC104SlaveNew::SendEntries(std::span<IECValue> entries, bool pendingOnly, bool withoutTimeTag,
                                   CS101_CauseOfTransmission cause, const std::function<void(CS101_ASDU)>& send) {
    bool sent = false;
    sInformationObject object;
    sCS101_ASDU asdu;
    // An ASDU carries objects of one type, hence one pass over the entries per type.
    for (TypeID type : kIEC104SendingOrder) {
        bool open = false;
        for (IECValue& entry : entries) {
            if (entry.Type != type || (pendingOnly && !entry.Pending)) continue;
            entry.Pending = false;
            InformationObject io = CreateInformationObject(entry, &object, withoutTimeTag);
            // The add fails when the ASDU is full. It is then sent, and the same object opens the
            // next one: if 30 fit, 70 entries go as 30, 30 and 10. The one ASDU is reused, so
            // `send` must not keep the pointer.
            if (open && CS101_ASDU_addInformationObject(&asdu, io)) continue;
            if (open) send(&asdu);
            CS101_ASDU_initializeStatic(&asdu, parameters_, false, cause, parameters_->originatorAddress,
                                        commonAddress_, false, false);
            CS101_ASDU_addInformationObject(&asdu, io);
            open = true;
        }
        if (open) send(&asdu);
        sent = sent || open;
    }
    return sent;
}

void MYIEC104SlaveNew::FlushSpontaneous() {
    // Without a master the entries stay pending and wait for a later flush.
    if (connectionCount_ == 0) return;
    // Queued for the connections without waiting, so under the lock.
    win::CriticalSectionLock lock(queueLock_);
    SendEntries(std::span<IECValue>(queue_.begin(), queue_.end()), true, false, CS101_COT_SPONTANEOUS,
                [&](CS101_ASDU asdu) { CS104_Slave_enqueueASDU(slave_, asdu); });
}

void MYIEC104SlaveNew::AnswerStationInterrogation(IMasterConnection connection, CS101_ASDU asdu) {
    std::vector<IECValue> entries;
    {
        win::CriticalSectionLock lock(queueLock_);
        entries.assign(queue_.begin(), queue_.end());
        // Cleared in the same locked step as the copy: a change pushed during the answer is marked
        // pending after this and still goes out as spontaneous data.
        for (IECValue& entry : queue_) entry.Pending = false;
    }
    IMasterConnection_sendACT_CON(connection, asdu, false);
    const bool sent = SendEntries(entries, false, true, CS101_COT_INTERROGATED_BY_STATION,
                                  [&](CS101_ASDU answer) { IMasterConnection_sendASDU(connection, answer); });
    if (sent)
        IMasterConnection_sendACT_TERM(connection, asdu);
    else
        IMasterConnection_sendACT_CON(connection, asdu, true);
}

std::optional<MYIEC104SlaveNew::TCommand> MYIEC104SlaveNew::ProcessCommandASDU(CS101_ASDU asdu) {
    if (CS101_ASDU_getNumberOfElements(asdu) < 1) return std::nullopt;
    InformationObject object = CS101_ASDU_getElement(asdu, 0);
    if (!object) return std::nullopt;
    TCommand command;
    command.Type = CS101_ASDU_getTypeID(asdu);
    command.Address = InformationObject_getObjectAddress(object);
    // ReadCommand needs Type and Address already set. Its result is kept so that the object is
    // destroyed on a refusal too.
    const bool accepted = ReadCommand(object, command);
    InformationObject_destroy(object);
    if (!accepted || !IsWriteAllowed(command.Address)) return std::nullopt;
    return command;
}

// Step, normalized and scaled commands and the time-tagged kinds change no
// tag, so they are refused rather than confirmed.
bool MYIEC104SlaveNew::ReadCommand(InformationObject object, TCommand& command) {
    switch (command.Type) {
        case C_SC_NA_1:
            command.Select = SingleCommand_isSelect(object);
            command.Value = SingleCommand_getState(object) ? 1.0f : 0.0f;
            return true;
        case C_DC_NA_1: {
            command.Select = DoubleCommand_isSelect(object);
            const int state = DoubleCommand_getState(object);
            if (state == IEC60870_DOUBLE_POINT_INDETERMINATE) return false;
            // An analog tag takes the state as a number, a discrete one as 0 or 1: on (2) writes
            // 2.0 to the first and 1.0 to the second, and intermediate (0) is refused for the
            // second only.
            if (!IsDiscrete(command.Address)) {
                command.Value = float(state);
                return true;
            }
            if (state == IEC60870_DOUBLE_POINT_INTERMEDIATE) return false;
            command.Value = state == IEC60870_DOUBLE_POINT_ON ? 1.0f : 0.0f;
            return true;
        }
        case C_SE_NC_1:
            command.Select = SetpointCommandShort_isSelect(object);
            command.Value = SetpointCommandShort_getValue(object);
            return true;
        default:
            return false;
    }
}

bool MYIEC104SlaveNew::ExecuteCommand(const TCommand& command) { return callback_ && callback_(command); }

}  // namespace qrv::serving
