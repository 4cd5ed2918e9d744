#include "serving/iec104/IEC104SlaveHandlers.h"

namespace qrv::serving {

namespace {

MYIEC104SlaveNew& Object(void* parameter) { return *static_cast<MYIEC104SlaveNew*>(parameter); }

// The master's time is applied to no clock: the confirmation carries the
// server's own (UTC).
bool ClockSync(void* parameter, IMasterConnection, CS101_ASDU asdu, CP56Time2a newTime) {
    if (!Object(parameter).ServesCommonAddress(CS101_ASDU_getCA(asdu))) return false;
    CP56Time2a_setFromMsTimestamp(newTime, Hal_getTimeInMs());
    return true;
}

// Group interrogations get a negative confirmation.
bool Interrogation(void* parameter, IMasterConnection connection, CS101_ASDU asdu, uint8_t qoi) {
    MYIEC104SlaveNew& object = Object(parameter);
    if (!object.ServesCommonAddress(CS101_ASDU_getCA(asdu))) return false;
    if (qoi == IEC60870_QOI_STATION)
        object.AnswerStationInterrogation(connection, asdu);
    else
        IMasterConnection_sendACT_CON(connection, asdu, true);
    return true;
}

void SendBack(IMasterConnection connection, CS101_ASDU asdu, CS101_CauseOfTransmission cause, bool negative) {
    CS101_ASDU_setCOT(asdu, cause);
    CS101_ASDU_setNegative(asdu, negative);
    IMasterConnection_sendASDU(connection, asdu);
}

// An activation the tag takes is confirmed, and an execute (not a select)
// carried out and terminated; a refused one is mirrored negatively by the
// slave (false), without termination. Any other cause is answered
// negatively as unknown and changes nothing.
bool Command(void* parameter, IMasterConnection connection, CS101_ASDU asdu) {
    MYIEC104SlaveNew& object = Object(parameter);
    if (!object.ServesCommonAddress(CS101_ASDU_getCA(asdu))) return false;
    const auto command = object.ProcessCommandASDU(asdu);
    if (!command) return false;
    if (CS101_ASDU_getCOT(asdu) != CS101_COT_ACTIVATION) {
        SendBack(connection, asdu, CS101_COT_UNKNOWN_COT, true);
        return true;
    }
    if (!object.ExecuteCommand(*command)) return false;
    SendBack(connection, asdu, CS101_COT_ACTIVATION_CON, false);
    if (!command->Select) SendBack(connection, asdu, CS101_COT_ACTIVATION_TERMINATION, false);
    return true;
}

bool ConnectionRequest(void*, const char*) { return true; }

void ConnectionEvent(void* parameter, IMasterConnection, CS104_PeerConnectionEvent event) {
    if (event == CS104_CON_EVENT_CONNECTION_OPENED) Object(parameter).ConnectionOpened();
    if (event == CS104_CON_EVENT_CONNECTION_CLOSED) Object(parameter).ConnectionClosed();
}

}  // namespace

void SetIEC104Handlers(CS104_Slave slave, MYIEC104SlaveNew& object) {
    CS104_Slave_setClockSyncHandler(slave, &ClockSync, &object);
    CS104_Slave_setInterrogationHandler(slave, &Interrogation, &object);
    CS104_Slave_setASDUHandler(slave, &Command, &object);
    CS104_Slave_setConnectionRequestHandler(slave, &ConnectionRequest, &object);
    CS104_Slave_setConnectionEventHandler(slave, &ConnectionEvent, &object);
}

}  // namespace qrv::serving
