#pragma once
// The command table of qrvopcservice: "getopcdaserver", its window behind
// an interface.
#include <string>

#include "CommandRoutine.h"

namespace qrv::opcclient {

class IOpcDaWindows {
public:
    virtual ~IOpcDaWindows() = default;
    // The server text in and out; false when cancelled (text unchanged).
    virtual bool RunServerSelectDialog(std::string& server) = 0;
};

util::TUtilityProfile OpcDaUtilityProfile(IOpcDaWindows& windows);

// Runs the command of the file named by the first argument; the exit code.
int OpcServiceMain(int argc, char** argv);

}  // namespace qrv::opcclient
