#pragma once
// Hands a received ASDU to the slave's handler for its type and answers
// what no handler takes with a negative confirmation.
#include "iec104/Asdu.h"
#include "iec104/CS104_Slave.h"
#include "iec104/SlaveSettings.h"

namespace iec104 {

// knownType is false for a type the layer cannot decode.
void dispatchRequest(const SlaveSettings& settings, IMasterConnection connection, sCS101_ASDU& asdu,
                     bool knownType);

}  // namespace iec104
