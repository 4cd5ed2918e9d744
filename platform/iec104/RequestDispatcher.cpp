#include "iec104/RequestDispatcher.h"

#include "iec104/InformationObjectCodec.h"
#include "iec104/MasterConnection.h"

namespace iec104 {
namespace {

bool isStationRequest(uint8_t typeId) { return typeId == C_IC_NA_1 || typeId == C_CS_NA_1; }

// The request mirrored with P/N set; the originator address stays.
void refuse(IMasterConnection connection, const sCS101_ASDU& asdu,
            CS101_CauseOfTransmission cause) {
    sCS101_ASDU answer = asdu;
    answer.cot = cause;
    answer.isNegative = true;
    connection->send(answer);
}

CS101_CauseOfTransmission refusalCause(const SlaveSettings& settings, const sCS101_ASDU& asdu,
                                       bool knownType) {
    if (asdu.ca != settings.commonAddress) return CS101_COT_UNKNOWN_CA;
    if (knownType && (isCommandType(asdu.typeId) || isStationRequest(asdu.typeId)))
        return CS101_COT_UNKNOWN_IOA;
    return CS101_COT_UNKNOWN_TYPE_ID;
}

bool handleInterrogation(const SlaveHandlers& h, IMasterConnection connection, sCS101_ASDU& asdu) {
    if (h.interrogation == nullptr) return false;
    InformationObject io = CS101_ASDU_getElement(&asdu, 0);
    const uint8_t qoi = InterrogationCommand_getQOI(io);
    InformationObject_destroy(io);
    return h.interrogation(h.interrogationParameter, connection, &asdu, qoi);
}

bool handleClockSync(const SlaveHandlers& h, IMasterConnection connection, sCS101_ASDU& asdu) {
    if (h.clockSync == nullptr) return false;
    InformationObject io = CS101_ASDU_getElement(&asdu, 0);
    sCP56Time2a newTime = *ClockSynchronizationCommand_getTime(io);
    const int ioa = InformationObject_getObjectAddress(io);
    InformationObject_destroy(io);
    if (!h.clockSync(h.clockSyncParameter, connection, &asdu, &newTime)) return false;

    sCS101_ASDU answer;
    CS101_ASDU_initializeStatic(&answer, nullptr, false, CS101_COT_ACTIVATION_CON, asdu.oa, asdu.ca,
                                asdu.isTest, false);
    sInformationObject command;
    CS101_ASDU_addInformationObject(&answer,
                                    ClockSynchronizationCommand_create(&command, ioa, &newTime));
    connection->send(answer);
    return true;
}

bool callHandler(const SlaveHandlers& h, IMasterConnection connection, sCS101_ASDU& asdu) {
    switch (asdu.typeId) {
        case C_IC_NA_1: return handleInterrogation(h, connection, asdu);
        case C_CS_NA_1: return handleClockSync(h, connection, asdu);
        default: return h.asdu != nullptr && h.asdu(h.asduParameter, connection, &asdu);
    }
}

}  // namespace

void dispatchRequest(const SlaveSettings& settings, IMasterConnection connection, sCS101_ASDU& asdu,
                     bool knownType) {
    const sCS101_ASDU request = asdu;  // a handler may change asdu before refusing it
    if (knownType && isStationRequest(asdu.typeId) && asdu.cot != CS101_COT_ACTIVATION) {
        refuse(connection, request,
               asdu.ca != settings.commonAddress ? CS101_COT_UNKNOWN_CA : CS101_COT_UNKNOWN_COT);
        return;
    }
    if (!knownType || !callHandler(settings.handlers, connection, asdu))
        refuse(connection, request, refusalCause(settings, request, knownType));
}

}  // namespace iec104
