#pragma once
// The command table of qrvopcservice: "getopcdaserver" and "getopcdatags",
// their windows behind an interface.
#include <string>

#include "CommandRoutine.h"

namespace qrv::opcclient {

class IOpcDaWindows {
public:
    virtual ~IOpcDaWindows() = default;
    // The server text in and out; false when cancelled (text unchanged).
    virtual bool RunServerSelectDialog(std::string& server) = 0;
    // The import form over the server text, writing the rows to the file.
    virtual bool RunTagImport(const std::string& server, const std::string& csvFile) = 0;
};

util::TUtilityProfile OpcDaUtilityProfile(IOpcDaWindows& windows);

// Runs the command of the file named by the first argument; the exit code.
int OpcServiceMain(int argc, char** argv);

}  // namespace qrv::opcclient
