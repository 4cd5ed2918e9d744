#pragma once
// PROGRAMDEVICE: the node thread of a communication node of kind "PROGRAM",
// which has no port or connection: its devices are served by their
// protocol plug-ins (script devices by the "SCRIPT" plug-in) and their
// scripts only. Its SendAndReceive keeps the base's -1.
#include "core/Commands.h"

namespace qrv::drivers {

class PROGRAMDEVICE : public TCommands {
public:
    PROGRAMDEVICE(TCoreContext& context, int number, TCommNode* node);
    ~PROGRAMDEVICE() override;

    int SetDataToController() override;
    int GetDataFromController() override;
    int CompleteExchange() override { return 1; }
    void OpenNode() override;
    void CloseNode() override;

    void HandleDevice(TBaseDevice& device);
};

}  // namespace qrv::drivers
