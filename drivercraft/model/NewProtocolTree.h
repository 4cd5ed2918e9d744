#pragma once
// The tree of a new protocol: Main "Server", the protocol "NewProtocol" and
// its device "NewDevice" with the dynamic and the static tag group.
#include "model/ProgramServices.h"
#include "model/ProtocolTree.h"

namespace qrv::drivercraft {

// Replaces the whole tree; the protocol node ends focused and current,
// every node expanded and every image set.
void BuildNewProtocolTree(ProtocolTree& tree, const ProgramServices& services);

}  // namespace qrv::drivercraft
