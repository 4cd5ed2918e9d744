#pragma once
// The command table of qrvopcuaservice: "getopcuatags", "getopcuaserver"
// and "editoptions", with the windows they open behind an interface.
#include <string>

#include "CommandRoutine.h"
#include "UaClient.h"

namespace qrv::opcuaimport {

// What the import form receives and hands back.
struct TUaImportArgs {
    std::string server;  // Property
    std::string csvFile;
    bool extOption = false;
    int groupSize = 100;  // read and write size alike
    int maxReferences = 100;
    int timeout = 30;
    std::string typeConnection, login, password;
};

struct TUaServerChoice {
    std::string server, typeConnection, login, password, certificate, privateKey;
};

class IUaWindows {
public:
    virtual ~IUaWindows() = default;
    // Hands back groupSize, maxReferences and timeout as the operator left
    // them, whatever he chose.
    virtual void RunOpcUaImportForm(TUaImportArgs& args) = 0;
    // True when the operator confirmed; the choice is then changed.
    virtual bool RunUaServerSelectDialog(TUaServerChoice& choice) = 0;
    virtual bool RunOptionsDialog(const cJSON* properties) = 0;
};

// A decimal whole number (leading blanks and a sign allowed), else the
// default.
int StrToIntDef(const std::string& text, int fallback);

util::TUtilityProfile OpcUaUtilityProfile(IUaWindows& windows, IUaClient& client);

}  // namespace qrv::opcuaimport
