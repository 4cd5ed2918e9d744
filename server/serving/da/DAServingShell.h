#pragma once
// What the application shell calls on the OPC DA side: the out-of-service
// switch between runs, the client and item counts, the refresh-rate
// setting and the flags of a start by COM.
#include <cstdint>

namespace qrv::serving {

class IDAServingShell {
public:
    virtual ~IDAServingShell() = default;

    // Marks the OPC DA side stopped: every record "0" never read, every
    // served row empty and OUT_OF_SERVICE; new clients see the server
    // suspended.
    virtual void SetAllTagsOutOfService() = 0;
    virtual void ClearTagsOutOfServiceFlag() = 0;
    virtual bool DAStopped() const = 0;
    // The factory's references: client objects plus one while the OPC DA
    // thread runs.
    virtual int32_t GetDAClientCount() const = 0;
    virtual int32_t ActiveDAItemCount() const = 0;
    // The server.cfg OpcRefreshRate (ms), used when a service is created.
    virtual void SetOpcRefreshRate(uint32_t milliseconds) = 0;
    // While set, every new client is refused (E_FAIL).
    virtual void SetRefuseNewClients(bool refuse) = 0;
    // A start by COM: new clients wait for run mode.
    virtual void SetStartedByCom(bool started) = 0;
};

}  // namespace qrv::serving
