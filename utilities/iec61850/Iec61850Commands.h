#pragma once
// The command table of qrv61850service: "importtags", with its window
// behind an interface.
#include <string>

#include "CommandRoutine.h"

namespace qrv::iecimport {

class IIecWindows {
public:
    virtual ~IIecWindows() = default;
    virtual void RunIec61850ImportForm(const std::string& server, const std::string& csvFile) = 0;
};

util::TUtilityProfile Iec61850UtilityProfile(IIecWindows& windows);

}  // namespace qrv::iecimport
