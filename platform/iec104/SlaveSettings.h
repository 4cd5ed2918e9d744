#pragma once
// What a connection needs from its slave, copied at start and fixed after.
#include <string>

#include "iec104/CS104_Slave.h"
#include "iec104/Logger.h"

namespace iec104 {

struct SlaveHandlers {
    CS101_ClockSynchronizationHandler clockSync = nullptr;
    void* clockSyncParameter = nullptr;
    CS101_InterrogationHandler interrogation = nullptr;
    void* interrogationParameter = nullptr;
    CS101_ASDUHandler asdu = nullptr;
    void* asduParameter = nullptr;
    CS104_ConnectionRequestHandler connectionRequest = nullptr;
    void* connectionRequestParameter = nullptr;
    CS104_ConnectionEventHandler connectionEvent = nullptr;
    void* connectionEventParameter = nullptr;
};

struct SlaveSettings {
    sCS104_APCIParameters apci;
    sCS101_AppLayerParameters appLayer;
    std::string localAddress = "0.0.0.0";
    int localPort = 2404;
    int commonAddress = 1;
    int maxOpenConnections = 10;
    size_t lowQueueSize = 100;
    size_t highQueueSize = 100;
    SlaveHandlers handlers;
    Logger logger;
};

}  // namespace iec104
