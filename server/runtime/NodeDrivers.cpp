#include "runtime/NodeDrivers.h"

#include "core/CommNode.h"
#include "drivers/MBCOM.h"
#include "drivers/PROGRAMDEVICE.h"
#include "drivers/TCP61850.h"
#include "runtime/MessageRouter.h"

namespace qrv {

void TRouterTransferTrace::LogTraceMessage(int index, const std::string& line,
                                           const std::string& source, TBaseDevice* device) {
    router_.LogTraceMessage(line, index, source, device);
}

void TRouterTransferTrace::LogSlaveTraceMessage(int index, void* traceReference,
                                                const std::string& line, const std::string& source) {
    const auto* node = static_cast<const TCommNode*>(traceReference);
    router_.LogSlaveTraceMessage(line, index, source, node ? node->TreeNode : nullptr);
}

TNodeDriverFactory::TNodeDriverFactory(TMessageRouter& router, TComPortTable& ports)
    : trace_(router), portOps_(ports.Library), serialPorts_(ports, portOps_) {}

std::unique_ptr<TCommands> TNodeDriverFactory::CreateNodeThread(TCoreContext& core, int index,
                                                                TCommNode& node) {
    if (node.TypeNode == "TCPIP" || node.TypeNode == "UDP")
        return std::make_unique<drivers::TCP61850>(core, index, &node, &trace_);
    if (node.TypeNode == "COM")
        return std::make_unique<drivers::MBCOM>(core, index, &node, serialPorts_, &trace_);
    if (node.TypeNode == "PROGRAM") return std::make_unique<drivers::PROGRAMDEVICE>(core, index, &node);
    return nullptr;
}

}  // namespace qrv
