#pragma once
// The windows of qrvopcuaservice and what they keep for the rest of the
// run: their last bounds, the last server text, and the addresses of the
// endpoint search.
#include <string>

#include "FormBounds.h"
#include "OpcUaCommands.h"
#include "UtilityContext.h"

namespace qrv::opcuaimport {

struct TUaWindowMemory {
    util::TFormBounds importBounds, optionsBounds, selectBounds;
    std::string lastServerText;
    std::string ldsHost = "localhost";
    std::string searchAddress = "opc.tcp://";
    // The waits of the connect routine, in ms.
    int pollInterval = 20;
    int spinnerInterval = 1000;
};

class TUaWindows : public IUaWindows {
public:
    TUaWindows(const util::TUtilityContext& context, IUaClient& client) : context_(context), client_(client) {}

    void RunOpcUaImportForm(TUaImportArgs& args) override;
    bool RunUaServerSelectDialog(TUaServerChoice& choice) override;
    bool RunOptionsDialog(const cJSON* properties) override;

    TUaWindowMemory& Memory() { return memory_; }

private:
    const util::TUtilityContext& context_;
    IUaClient& client_;
    TUaWindowMemory memory_;
};

}  // namespace qrv::opcuaimport
