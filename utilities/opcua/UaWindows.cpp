#include "UaWindows.h"

#include "GetOpcUaServer.h"
#include "GetSerAndTag.h"
#include "Getoptions.h"

namespace qrv::opcuaimport {

void TUaWindows::RunOpcUaImportForm(TUaImportArgs& args) {
    opcuaimport::RunOpcUaImportForm(args, context_, client_, memory_);
}

bool TUaWindows::RunUaServerSelectDialog(TUaServerChoice& choice) {
    return opcuaimport::RunUaServerSelectDialog(choice, context_, client_, memory_);
}

bool TUaWindows::RunOptionsDialog(const cJSON* properties) {
    return util::RunOptionsDialog(properties, context_, memory_.optionsBounds);
}

}  // namespace qrv::opcuaimport
