#pragma once
// The node drivers of run mode: one thread per node by its TypeNode (TCPIP
// and UDP: TCP61850; COM: MBCOM; PROGRAM: PROGRAMDEVICE; any other kind is
// not served), with the drivers' transfer traces going to the message
// router's trace list. The serial drivers of a run share one set of port
// records over the process's port table.
#include <memory>

#include "drivers/SerialPortOps.h"
#include "drivers/SerialPorts.h"
#include "drivers/TransferTrace.h"
#include "runtime/RunMode.h"

namespace qrv {

class TMessageRouter;

class TRouterTransferTrace : public drivers::ITransferTrace {
public:
    explicit TRouterTransferTrace(TMessageRouter& router) : router_(router) {}
    void LogTraceMessage(int index, const std::string& line, const std::string& source,
                         TBaseDevice* device) override;
    // The drivers' trace reference of slave traffic is their node.
    void LogSlaveTraceMessage(int index, void* traceReference, const std::string& line,
                              const std::string& source) override;

private:
    TMessageRouter& router_;
};

class TNodeDriverFactory : public INodeThreadFactory {
public:
    TNodeDriverFactory(TMessageRouter& router, TComPortTable& ports);
    std::unique_ptr<TCommands> CreateNodeThread(TCoreContext& core, int index,
                                                TCommNode& node) override;

private:
    TRouterTransferTrace trace_;
    drivers::TLibraryPortOps portOps_;
    drivers::TSerialPorts serialPorts_;
};

}  // namespace qrv
