#pragma once
// The handlers of the IEC 104 slave, each with the slave object as its
// parameter: clock synchronisation, interrogation, commands, connection
// requests and connection events. A request for another common address is
// not handled, so the slave refuses it.
#include "iec104/CS104_Slave.h"
#include "serving/iec104/MYIEC104SlaveNew.h"

namespace qrv::serving {

void SetIEC104Handlers(CS104_Slave slave, MYIEC104SlaveNew& object);

}  // namespace qrv::serving
