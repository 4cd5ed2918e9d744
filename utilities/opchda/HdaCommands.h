#pragma once
// The command table of qrvopchdaservice: "getopchdatags" and
// "getopchdaserver", with their windows behind an interface.
#include <string>

#include "CommandRoutine.h"

namespace qrv::hdaimport {

class IHdaWindows {
public:
    virtual ~IHdaWindows() = default;
    virtual void RunHdaTagImport(const std::string& server, const std::string& csvFile) = 0;
    // The server text in and out; false when cancelled (text unchanged).
    virtual bool RunServerSelectDialog(std::string& server) = 0;
};

util::TUtilityProfile HdaUtilityProfile(IHdaWindows& windows);

}  // namespace qrv::hdaimport
