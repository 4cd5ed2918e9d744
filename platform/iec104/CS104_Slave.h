#pragma once
// IEC 60870-5-104 controlled station (slave). The slave listens on a TCP
// port; every connected master is its own redundancy group with its own
// send queues. Handlers run on the connection's handler thread, one at a
// time per connection, never on the caller of CS104_Slave_enqueueASDU.
// Settings and handlers are read at CS104_Slave_start; set them before.
#include <cstdint>

#include "iec104/Asdu.h"
#include "iec104/Iec104Types.h"
#include "iec104/InformationObject.h"
#include "iec104/TimeTags.h"

namespace iec104 {
class MasterConnection;
}
using IMasterConnection = iec104::MasterConnection*;

struct sCS104_Slave;
using CS104_Slave = sCS104_Slave*;

enum CS104_ServerMode {
    // Every connection gets its own queues and all spontaneous data.
    CS104_MODE_CONNECTION_IS_REDUNDANCY_GROUP = 1,
};

enum CS104_PeerConnectionEvent {
    CS104_CON_EVENT_CONNECTION_OPENED = 0,
    CS104_CON_EVENT_CONNECTION_CLOSED = 1,
    CS104_CON_EVENT_ACTIVATED = 2,
    CS104_CON_EVENT_DEACTIVATED = 3,
};

// Each handler returns true when it handled the request. A request no
// handler takes is mirrored to the master as a negative confirmation with
// cause 46 (other common address), 47 (command, clock synchronisation or
// interrogation) or 44 (any other type).
// newTime may be changed; the activation confirmation carries it.
using CS101_ClockSynchronizationHandler = bool (*)(void* parameter, IMasterConnection connection,
                                                   CS101_ASDU asdu, CP56Time2a newTime);
using CS101_InterrogationHandler = bool (*)(void* parameter, IMasterConnection connection,
                                            CS101_ASDU asdu, uint8_t qoi);
using CS101_ASDUHandler = bool (*)(void* parameter, IMasterConnection connection, CS101_ASDU asdu);
// Called on the listener thread with the master's numeric address.
using CS104_ConnectionRequestHandler = bool (*)(void* parameter, const char* ipAddress);
using CS104_ConnectionEventHandler = void (*)(void* parameter, IMasterConnection connection,
                                              CS104_PeerConnectionEvent event);
// Receives every log line of the slave (connections closed and why,
// dropped spontaneous data, refused connections). Default: standard error.
using CS104_LogHandler = void (*)(void* parameter, const char* message);
// Receives the lines that peers can repeat at will (connections opened,
// closed and refused, dropped and unsent ASDUs) with the kind of the line
// and the peer, so a flood of them can be counted rather than logged line
// by line. The peer of a connection's lines is its address and port, so two
// masters of one host are told apart; a refused connection, which never
// was one, is its host's address, so a host trying again and again is one
// run. Without it they go to the log handler.
using CS104_FaultHandler = void (*)(void* parameter, const char* kind, const char* peer,
                                    const char* message);

// Queue sizes in ASDUs per connection; 0 or less gives 100.
CS104_Slave CS104_Slave_create(int maxLowPrioQueueSize, int maxHighPrioQueueSize);
// Stops the slave if running, closes every connection, joins every thread.
void CS104_Slave_destroy(CS104_Slave self);

CS104_APCIParameters CS104_Slave_getConnectionParameters(CS104_Slave self);
CS101_AppLayerParameters CS104_Slave_getAppLayerParameters(CS104_Slave self);
void CS104_Slave_setLocalAddress(CS104_Slave self, const char* ipAddress);
void CS104_Slave_setLocalPort(CS104_Slave self, int tcpPort);
void CS104_Slave_setServerMode(CS104_Slave self, CS104_ServerMode serverMode);
// The station's common address (default 1), for the cause of refusals.
void CS104_Slave_setCommonAddress(CS104_Slave self, int commonAddress);
// Connections beyond the cap (default 10) are refused.
void CS104_Slave_setMaxOpenConnections(CS104_Slave self, int maxOpenConnections);

void CS104_Slave_setClockSyncHandler(CS104_Slave self, CS101_ClockSynchronizationHandler handler,
                                     void* parameter);
void CS104_Slave_setInterrogationHandler(CS104_Slave self, CS101_InterrogationHandler handler,
                                         void* parameter);
void CS104_Slave_setASDUHandler(CS104_Slave self, CS101_ASDUHandler handler, void* parameter);
void CS104_Slave_setConnectionRequestHandler(CS104_Slave self,
                                             CS104_ConnectionRequestHandler handler,
                                             void* parameter);
void CS104_Slave_setConnectionEventHandler(CS104_Slave self, CS104_ConnectionEventHandler handler,
                                           void* parameter);
void CS104_Slave_setLogHandler(CS104_Slave self, CS104_LogHandler handler, void* parameter);
void CS104_Slave_setFaultHandler(CS104_Slave self, CS104_FaultHandler handler, void* parameter);

// Listens and returns; CS104_Slave_isRunning tells whether that worked,
// and CS104_Slave_getStartError why not (the address and port and the
// system's reason; "" after a start that worked). The text belongs to the
// slave and stays valid until the next start or its destruction.
void CS104_Slave_start(CS104_Slave self);
bool CS104_Slave_isRunning(CS104_Slave self);
const char* CS104_Slave_getStartError(CS104_Slave self);

// Queues the ASDU for every open connection (sent after STARTDT). Never
// blocks: a full queue drops its oldest ASDU and the drop is logged.
void CS104_Slave_enqueueASDU(CS104_Slave self, CS101_ASDU asdu);

// Sends on this connection. Waits up to t1 for room in its queue, so an
// answer of many ASDUs is delivered whole; false (and a log line) when
// there was no room in that time or the connection is closed.
bool IMasterConnection_sendASDU(IMasterConnection self, CS101_ASDU asdu);
// Sends asdu back with cause 7 (activation confirmation), P/N as given.
bool IMasterConnection_sendACT_CON(IMasterConnection self, CS101_ASDU asdu, bool negative);
// Sends asdu back with cause 10 (activation termination).
bool IMasterConnection_sendACT_TERM(IMasterConnection self, CS101_ASDU asdu);
